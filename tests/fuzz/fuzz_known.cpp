// The known-words file through load and mark.  Input: the file's bytes, a 0
// byte, words to mark (code page 1251, one per line).
//
// Properties: every loaded word is non-empty, has no space, begins with a
// letter, sits under its letter and passes the known test; marking keeps the
// file's old bytes as its beginning; after a new load every old word and
// every marked word that the file can hold is known.
#include <QFile>

#include "frequency/WordCount.h"
#include "platform/Codepage1251.h"
#include "tests/fuzz/FuzzCheck.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace quill;
    const auto [file, marks] = fuzz::splitAtZero(data, size);
    const FileSystem& fs = fuzz::scratchFileSystem();
    const QString host = fuzz::writeScratchFile(QStringLiteral("known"), file);

    wordCount counter(fs);
    const Outcome loadedFile = counter.LoadKnownWords();
    FUZZ_CHECK(loadedFile.ok(), loadedFile.message().toStdString());
    QStringList loaded;
    for (int letter = 'a'; letter <= 'z'; ++letter) {
        FUZZ_CHECK(counter.Known.count(letter) < counter.Known.rowBound(), "row bound");
        for (int row = 0; row < counter.Known.count(letter); ++row) {
            const QString w = counter.Known.word(letter, row);
            FUZZ_CHECK(!w.isEmpty() && !w.contains(QLatin1Char(' ')), "word " + w.toStdString());
            FUZZ_CHECK(KnownIndex::letterOf(w) == letter, "letter of " + w.toStdString());
            FUZZ_CHECK(counter.Known.contains(w), "known test of " + w.toStdString());
            loaded.append(w);
        }
    }

    QStringList toMark;
    for (const QByteArray& line : marks.split('\n'))
        if (!marks.isEmpty())
            toMark.append(cp1251ToText(line));
    if (toMark.size() > 50)
        toMark.resize(50);
    const Outcome marked = counter.MarkKnown(toMark);
    FUZZ_CHECK(marked.ok(), marked.message().toStdString());

    QFile f(host);
    FUZZ_CHECK(f.open(QIODevice::ReadOnly), "read back");
    const QByteArray after = f.readAll();
    FUZZ_CHECK(after.startsWith(file), "old bytes lost");

    wordCount again(fs);
    const Outcome reloaded = again.LoadKnownWords();
    FUZZ_CHECK(reloaded.ok(), reloaded.message().toStdString());
    for (const QString& w : loaded)
        FUZZ_CHECK(again.Known.contains(w), "old word lost: " + w.toStdString());
    for (const QString& w : toMark) {
        int unmapped = 0;
        textToCp1251(w, Unmappable::Skip, ' ', &unmapped);
        if (KnownIndex::letterOf(w) < 0 || unmapped > 0 || w.contains(QLatin1Char(' ')))
            continue;
        FUZZ_CHECK(again.Known.contains(w), "marked word lost: " + w.toStdString());
    }
    return 0;
}
