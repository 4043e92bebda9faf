// The export of the frequency dictionary.  Input: a dictionary file, a 0
// byte, a text.  The text's list is exported with the dictionary; the bytes
// must be exactly one record per listed word with a translation, in list
// order, each the word, a Tab, the translation as a fresh lookup of that
// word alone gives it (code page 1251, "?" for what it cannot hold) and
// CR LF: lookup state carried from one item to the next changes nothing.
#include "frequency/FrequencyExport.h"
#include "frequency/WordCount.h"
#include "platform/Codepage1251.h"
#include "platform/TextCompare.h"
#include "tests/fuzz/FuzzCheck.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace quill;
    const auto [file, text] = fuzz::splitAtZero(data, size);
    static const FileSystem fs;
    Translation t(fs);
    if (!t.LoadVocBytes(file))
        return 0;  // out of memory: the table stays as it was
    wordCount counter(fs);
    const CountResult list = counter.countBytes(text);
    QStringList items = list.items;
    if (items.size() > 200)
        items.resize(200);

    const QByteArray out = frequencyDictionary(items, t);

    QByteArray expected;
    for (const QString& item : items) {
        Translation fresh(fs);
        FUZZ_CHECK(fresh.LoadVocBytes(file), "the same bytes load again");
        const QString word = itemWord(item);
        const QString translation = fresh.FindTranslation(word);
        if (textEquals(translation, qtText(kNoTranslation)))
            continue;
        FUZZ_CHECK(fresh.LookupFound, "a translation without a found entry");
        expected += textToCp1251(word, Unmappable::Replace, '?') + '\t' +
                    textToCp1251(translation, Unmappable::Replace, '?') + "\r\n";
    }
    FUZZ_CHECK(out == expected, "export differs from item-by-item lookups");
    // Exporting again gives the same bytes.
    FUZZ_CHECK(frequencyDictionary(items, t) == out, "second export differs");
    return 0;
}
