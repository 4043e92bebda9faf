#pragma once
// Books made for the tests from a text on the machine (the GNU GPL that every
// Debian system carries): pandoc writes EPUB, FB2, HTML, DOCX and ODT from
// one Markdown source, groff writes PDF from the same paragraphs.  The plain
// text the books are compared with holds exactly those words.

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QString>
#include <QStringList>

#include "tests/support/CliRun.h"

namespace quill::test {

struct BookSource {
    QString markdown;  // chapters under "# " headings; the last paragraph has a footnote
    QString roff;      // the same chapters for groff -ms, without the footnote
    QByteArray plain;  // headings and paragraphs, the footnote's text last
    QByteArray plainNoNote;
};

/// Letters, apostrophes and sentence punctuation only, so no markup reads
/// anything into it; a paragraph starts with a letter.
inline QString sanitised(const QString& paragraph) {
    QString s = paragraph;
    s.replace(QRegularExpression(QStringLiteral("[^A-Za-z' .,;:?!]")), QStringLiteral(" "));
    s = s.simplified();
    while (!s.isEmpty() && !s.front().isLetter())
        s.remove(0, 1);
    return s;
}

inline BookSource makeBookSource(int paragraphs = 60) {
    QFile gpl(QStringLiteral("/usr/share/common-licenses/GPL-3"));
    BookSource src;
    if (!gpl.open(QIODevice::ReadOnly))
        return src;
    const QStringList raw = QString::fromUtf8(gpl.readAll()).split(QRegularExpression(QStringLiteral("\\n\\s*\\n")));
    QStringList paras;
    for (const QString& p : raw) {
        const QString s = sanitised(p);
        if (s.count(QLatin1Char(' ')) >= 3)
            paras.append(s);
        if (paras.size() == paragraphs)
            break;
    }
    const QStringList chapters = {QStringLiteral("Chapter Alpha"), QStringLiteral("Chapter Beta"),
                                  QStringLiteral("Chapter Gamma"), QStringLiteral("Chapter Delta")};
    const QString note = QStringLiteral("Zanzibar quokka footnote words.");
    src.roff = QStringLiteral(".nh\n");
    QString plain;
    const int perChapter = (int(paras.size()) + int(chapters.size()) - 1) / int(chapters.size());
    for (int i = 0; i < paras.size(); ++i) {
        if (i % perChapter == 0) {
            const QString& h = chapters[i / perChapter];
            src.markdown += QStringLiteral("# %1\n\n").arg(h);
            src.roff += QStringLiteral(".SH\n%1\n").arg(h);
            plain += h + QStringLiteral("\n\n");
        }
        const bool last = i == paras.size() - 1;
        src.markdown += paras[i] + (last ? QStringLiteral("[^1]\n\n") : QStringLiteral("\n\n"));
        src.roff += QStringLiteral(".PP\n");
        // Lines of groff input that start with an apostrophe would be requests.
        for (const QString& word : paras[i].split(QLatin1Char(' ')))
            src.roff += (word.startsWith(QLatin1Char('\'')) ? QStringLiteral("\\&") : QString()) + word + u'\n';
        plain += paras[i] + QStringLiteral("\n\n");
    }
    src.markdown += QStringLiteral("[^1]: %1\n").arg(note);
    src.plainNoNote = plain.toUtf8();
    src.plain = (plain + note + u'\n').toUtf8();
    return src;
}

/// Writes the book of `src` in `format` ("epub", "fb2", "html", "docx",
/// "odt", "pdf") into `folder`; its path, empty where the tool failed.
inline QString makeBook(const BookSource& src, const QString& folder, const QString& format) {
    const QString md = folder + QStringLiteral("/source.md");
    const QString ms = folder + QStringLiteral("/source.ms");
    QFile(md).remove();
    QFile m(md);
    if (!m.open(QIODevice::WriteOnly) || m.write(src.markdown.toUtf8()) < 0)
        return {};
    m.close();
    const QString out = folder + QStringLiteral("/book.") + format;
    CliRun r;
    if (format == QLatin1String("pdf")) {
        QFile r2(ms);
        if (!r2.open(QIODevice::WriteOnly) || r2.write(src.roff.toUtf8()) < 0)
            return {};
        r2.close();
        r = runProgram(QStringLiteral("sh"),
                       {QStringLiteral("-c"), QStringLiteral("groff -ms -Tpdf '%1' > '%2'").arg(ms, out)});
    } else {
        QStringList args = {
            QStringLiteral("-f"),         QStringLiteral("commonmark_x-smart"), md, QStringLiteral("-o"), out,
            QStringLiteral("--metadata"), QStringLiteral("pagetitle=Fixture")};
        if (format == QLatin1String("html"))
            args << QStringLiteral("-s");
        r = runProgram(QStringLiteral("pandoc"), args);
    }
    return r.exitCode == 0 && QFile::exists(out) ? out : QString();
}

}  // namespace quill::test
