// The known-words import.  Input: the known file's bytes, a 0 byte, the word
// list (any bytes: UTF-8 or code page 1251, spaces, commas, Tabs, lines).
//
// Properties: every word of the list is one the known file can hold; the
// import counts each of them as added or already known and the list's other
// pieces as skipped; afterwards every word of the list is known, the file
// keeps its old bytes as its beginning and gains exactly the added words,
// and a second import of the same list adds nothing.
#include <QFile>

#include "frequency/KnownImport.h"
#include "tests/fuzz/FuzzCheck.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace quill;
    const auto [file, list] = fuzz::splitAtZero(data, size);
    const FileSystem& fs = fuzz::scratchFileSystem();
    const QString host = fuzz::writeScratchFile(QStringLiteral("known"), file);

    const WordList words = parseWordList(list);
    for (const QString& w : words.words)
        FUZZ_CHECK(knownFileCanHold(w), "word the file cannot hold: " + w.toStdString());

    wordCount counter(fs);
    const Outcome loaded = counter.LoadKnownWords();
    FUZZ_CHECK(loaded.ok(), loaded.message().toStdString());
    ImportOutcome outcome;
    const Outcome imported = importKnownWords(counter, list, &outcome);
    FUZZ_CHECK(imported.ok(), imported.message().toStdString());
    FUZZ_CHECK(outcome.added + outcome.alreadyKnown == words.words.size(), "every word counted once");
    FUZZ_CHECK(outcome.skipped == words.skipped, "skipped pieces");
    for (const QString& w : words.words)
        FUZZ_CHECK(counter.Known.contains(w), "not known after the import: " + w.toStdString());

    QFile f(host);
    FUZZ_CHECK(f.open(QIODevice::ReadOnly), "read back");
    const QByteArray after = f.readAll();
    FUZZ_CHECK(after.startsWith(file), "old bytes lost");
    QByteArray tail = after.mid(file.size());
    if (!file.isEmpty() && !file.endsWith(' ') && outcome.added > 0) {
        FUZZ_CHECK(tail.startsWith(' '), "space after an unfinished last word");
        tail.remove(0, 1);
    }
    FUZZ_CHECK(tail.count(' ') == outcome.added && (tail.isEmpty() || tail.endsWith(' ')), "added words");

    wordCount again(fs);
    FUZZ_CHECK(again.LoadKnownWords().ok(), "reload");
    for (const QString& w : words.words)
        FUZZ_CHECK(again.Known.contains(w), "not in the file: " + w.toStdString());
    ImportOutcome second;
    FUZZ_CHECK(importKnownWords(again, list, &second).ok() && second.added == 0, "second import added words");
    return 0;
}
