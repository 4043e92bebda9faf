/*
 * Reads and rewrites freedesktop launcher files line by line, treating a line that starts with "["
 * as a group header and acting only inside the [Desktop Entry] group. launcherProgram returns the
 * first TryExec value found there, with its escapes undone. pointLauncherAt replaces that group's
 * Exec, TryExec, Path and Icon lines and adds any it lacks. Each value goes through escapeString,
 * and the Exec value is quoted by launcherExecValue before that.
 */
#include "setup/Launcher.h"

#include <QFileInfo>
#include <QList>

namespace quill {
namespace {

// Escapes of every string value: backslash, control characters, a leading space.
QString escapeString(const QString& value) {
    // Only a space in the first position becomes \s, because launcherProgram trims values and
    // would otherwise lose it; inner spaces stay as they are.
    QString out;
    out.reserve(value.size() + 8);
    for (qsizetype i = 0; i < value.size(); ++i) {
        const QChar c = value.at(i);
        if (c == QLatin1Char('\\'))
            out += QLatin1String("\\\\");
        else if (c == QLatin1Char('\n'))
            out += QLatin1String("\\n");
        else if (c == QLatin1Char('\t'))
            out += QLatin1String("\\t");
        else if (c == QLatin1Char('\r'))
            out += QLatin1String("\\r");
        else if (c == QLatin1Char(' ') && i == 0)
            out += QLatin1String("\\s");
        else
            out += c;
    }
    return out;
}

// The value is written as given, so callers escape it first; no newline is added, since
// pointLauncherAt's join supplies them.
QByteArray keyLine(const char* key, const QString& value) {
    return QByteArray(key) + '=' + value.toUtf8();
}

QString unescapeString(const QString& value) {
    QString out;
    out.reserve(value.size());
    for (qsizetype i = 0; i < value.size(); ++i) {
        const QChar c = value.at(i);
        if (c != QLatin1Char('\\') || i + 1 == value.size()) {
            out += c;
            continue;
        }
        const QChar e = value.at(++i);
        if (e == QLatin1Char('s'))
            out += QLatin1Char(' ');
        else if (e == QLatin1Char('n'))
            out += QLatin1Char('\n');
        else if (e == QLatin1Char('t'))
            out += QLatin1Char('\t');
        else if (e == QLatin1Char('r'))
            out += QLatin1Char('\r');
        else
            out += e;
    }
    return out;
}

}  // namespace

// Lines are trimmed, so indentation and a \r before the newline do not matter; a key with spaces
// before "=" still matches, and the first TryExec of the group wins.
QString launcherProgram(const QByteArray& launcher) {
    bool inEntry = false;
    for (const QByteArray& raw : launcher.split('\n')) {
        const QByteArray line = raw.trimmed();
        if (line.startsWith('[')) {
            inEntry = line == "[Desktop Entry]";
            continue;
        }
        const qsizetype eq = line.indexOf('=');
        if (inEntry && eq > 0 && line.left(eq).trimmed() == "TryExec")
            return unescapeString(QString::fromUtf8(line.mid(eq + 1).trimmed()));
    }
    return QString();
}

// For /a/b"c the quoting gives "/a/b\"c", and escapeString then doubles that backslash, giving
// "/a/b\\"c"; /a/50% becomes "/a/50%%".
QString launcherExecValue(const QString& programHostPath) {
    // One quoted argument: inside the quotes ", `, $ and \ take a backslash,
    // and a literal % is written twice (field codes start with %).
    QString quoted = QStringLiteral("\"");
    for (const QChar c : programHostPath) {
        if (c == QLatin1Char('"') || c == QLatin1Char('`') || c == QLatin1Char('$') || c == QLatin1Char('\\'))
            quoted += QLatin1Char('\\');
        if (c == QLatin1Char('%'))
            quoted += QLatin1Char('%');
        quoted += c;
    }
    quoted += QLatin1Char('"');
    return escapeString(quoted);
}

QByteArray pointLauncherAt(const QByteArray& launcher, const QString& programHostPath, const QString& iconHostPath) {
    const QString folder = QFileInfo(programHostPath).absolutePath();
    const QByteArray exec = keyLine("Exec", launcherExecValue(programHostPath));
    const QByteArray tryExec = keyLine("TryExec", escapeString(programHostPath));
    const QByteArray path = keyLine("Path", escapeString(folder));
    const bool setIcon = !iconHostPath.isEmpty();
    const QByteArray icon = keyLine("Icon", escapeString(iconHostPath));

    QList<QByteArray> lines = launcher.split('\n');
    // A final newline leaves an empty last element after the split; dropping it keeps join from
    // writing it as a line, and the newline is put back at the end.
    const bool finalNewline = launcher.endsWith('\n');
    if (finalNewline)
        lines.removeLast();

    QList<QByteArray> out;
    bool inEntry = false;
    bool seenEntry = false;
    bool haveExec = false, haveTryExec = false, havePath = false, haveIcon = false;
    qsizetype entryEnd = -1;  // where missing keys of the group go
    for (const QByteArray& raw : lines) {
        const QByteArray line = raw.trimmed();
        if (line.startsWith('[')) {
            if (inEntry)
                entryEnd = out.size();
            inEntry = line == "[Desktop Entry]";
            seenEntry = seenEntry || inEntry;
            out.append(raw);
            continue;
        }
        if (inEntry) {
            const qsizetype eq = line.indexOf('=');
            const QByteArray key = eq < 0 ? QByteArray() : line.left(eq).trimmed();
            if (key == "Exec") {
                out.append(exec);
                haveExec = true;
                continue;
            }
            if (key == "TryExec") {
                out.append(tryExec);
                haveTryExec = true;
                continue;
            }
            if (key == "Path") {
                out.append(path);
                havePath = true;
                continue;
            }
            // Without an icon path, an existing Icon line is kept as it was.
            if (key == "Icon" && setIcon) {
                out.append(icon);
                haveIcon = true;
                continue;
            }
        }
        out.append(raw);
    }
    if (inEntry)
        entryEnd = out.size();
    // With no [Desktop Entry] group at all, the header goes first and the added keys go right
    // after it, ahead of every original line.
    if (!seenEntry) {
        out.prepend("[Desktop Entry]");
        entryEnd = 1;
    }
    QList<QByteArray> missing;
    if (!haveExec)
        missing.append(exec);
    if (!haveTryExec)
        missing.append(tryExec);
    if (!havePath)
        missing.append(path);
    if (setIcon && !haveIcon)
        missing.append(icon);
    // Before the blank lines that close the group, if any.
    while (entryEnd > 0 && out.at(entryEnd - 1).trimmed().isEmpty())
        --entryEnd;
    for (qsizetype i = 0; i < missing.size(); ++i)
        out.insert(entryEnd + i, missing.at(i));

    QByteArray result = out.join('\n');
    // A newline ends the result when the input had one or when lines were added, so added keys
    // never leave the file without a final newline.
    if (finalNewline || !missing.isEmpty() || !seenEntry)
        result += '\n';
    return result;
}

}  // namespace quill
