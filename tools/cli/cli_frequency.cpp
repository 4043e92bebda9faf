// count and export: the frequency list of a text file, as the word list
// window shows it, and the frequency dictionary that its save button writes.
#include "Cli.h"
#include "CliCommon.h"
#include "CliLearner.h"
#include "FrequencyExport.h"
#include "WordCount.h"

#include <QDir>

#include <cstdio>

namespace quill::cli {
namespace {

// The Windows-style name of a host path given on the command line.
QString windowsName(const CliContext& c, const QString& hostPath) {
    return c.fs.toWindows(QDir::cleanPath(QDir::current().absoluteFilePath(hostPath)));
}

// Appends `text` as a JSON string (UTF-8; quotes, backslashes and control
// characters escaped).
void appendJsonString(QByteArray* out, QStringView text) {
    out->append('"');
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        if (c >= 0x20 && c < 0x80 && c != '"' && c != '\\') {
            out->append(char(c));
            continue;
        }
        switch (c) {
        case '"': out->append("\\\""); break;
        case '\\': out->append("\\\\"); break;
        case '\t': out->append("\\t"); break;
        case '\n': out->append("\\n"); break;
        case '\r': out->append("\\r"); break;
        case '\b': out->append("\\b"); break;
        case '\f': out->append("\\f"); break;
        default:
            if (c < 0x20) {
                out->append(QByteArrayLiteral("\\u00") + QByteArray::number(c, 16).rightJustified(2, '0'));
            } else {
                // A run of other characters at once, so surrogate pairs stay whole.
                qsizetype j = i + 1;
                while (j < text.size() && text[j].unicode() >= 0x80)
                    ++j;
                out->append(text.sliced(i, j - i).toUtf8());
                i = j - 1;
            }
        }
    }
    out->append('"');
}

// Loads the known words of the program folder without creating the file.
bool loadKnownReadOnly(const CliContext& c, wordCount* counter) {
    counter->Known.clear(100);
    const QString path = counter->knownPath();
    if (!c.fs.fileExists(path))
        return true;
    QByteArray bytes;
    QString error;
    if (!c.fs.readFile(path, &bytes, &error)) {
        printError(error);
        return false;
    }
    counter->loadKnownBytes(bytes);
    return true;
}

// Counts FILE with the known words of the program folder left out.
bool countFile(const CliContext& c, wordCount* counter, const QString& file, CountResult* result) {
    if (!loadKnownReadOnly(c, counter))
        return false;
    QString error;
    if (isStandardStream(file)) {
        QByteArray bytes;
        if (!readStandardInput(&bytes, &error)) {
            printError(error);
            return false;
        }
        *result = counter->countBytes(bytes);
        return true;
    }
    if (!counter->CountWords(windowsName(c, file), result, &error)) {
        printError(error);
        return false;
    }
    return true;
}

}  // namespace

int runCount(const QStringList& arguments) {
    QStringList args = arguments;
    const bool forms = takeFlag(args, QStringLiteral("--forms"));
    CliContext c;
    int code = 0;
    if (!setUp(args, 1, 1, &c, &code))
        return code;

    wordCount counter(c.fs);
    CountResult result;
    if (!countFile(c, &counter, args.at(0), &result))
        return 1;
    // The list with forms together, or the plain one in the same shape.
    std::vector<FormGroup> rows;
    if (forms && !formRows(c, result, &rows))
        return 1;
    if (!forms)
        rows = singleGroups(rankedWords(result));

    // One JSON object whose items keep the member order word, count, text.
    // A list has tens of thousands of items, so they are written directly
    // rather than through a JSON document each.
    QByteArray line = jsonText({{QStringLiteral("total"), counter.TotalWords},
                                {QStringLiteral("distinct"), result.distinct},
                                {QStringLiteral("listed"), qint64(rows.size())}});
    line.chop(1);
    line.reserve(line.size() + result.items.size() * 90);
    line += ",\"items\":[";
    if (forms)
        line += formItemsJson(rows);
    for (qsizetype i = 0; !forms && i < result.items.size(); ++i) {
        const QString& text = result.items.at(i);
        line += i ? ",{\"word\":" : "{\"word\":";
        appendJsonString(&line, itemWord(text));
        line += ",\"count\":";
        line += QByteArray::number(itemCount(text));
        line += ",\"text\":";
        appendJsonString(&line, text);
        line += '}';
    }
    line += ']' + coverageJson(coverageOf(result.knownWords, counter.TotalWords, rowCounts(rows))) + "}\n";
    writeOutput(line);
    return 0;
}

int runExport(const QStringList& arguments) {
    QStringList args = arguments;
    CliContext c;
    int code = 0;
    if (!setUp(args, 2, 2, &c, &code))
        return code;

    wordCount counter(c.fs);
    CountResult result;
    if (!countFile(c, &counter, args.at(0), &result))
        return 1;

    Bgn bgn(c.fs);
    Translation translation(c.fs);
    if (!loadDictionaries(c, &bgn, &translation))
        return 1;

    if (isStandardStream(args.at(1))) {
        writeOutput(frequencyDictionary(result.items, translation));
        return 0;
    }
    const QString out = windowsName(c, args.at(1));
    QString error;
    if (out.isEmpty() || !c.fs.replaceFile(out, frequencyDictionary(result.items, translation), &error)) {
        printError(error.isEmpty() ? QStringLiteral("Не удалось записать файл «%1».").arg(args.at(1)) : error);
        return 1;
    }
    return 0;
}

}  // namespace quill::cli
