// A dictionary file through the loader, the lookup, the completion list and
// the suffix rules.  Input: the file's bytes, then optionally a 0 byte and
// typed words (code page 1251, one per line).
//
// Properties: every entry lies inside the file and is cut at its separator
// and CR; in a file whose keys are in ascending comparison order every key
// is found; every completion item begins with the typed word; a request
// gives the same answer twice.  The chunk classifiers (SSE2, and the one
// the processor gets) mark the same separators and CRs as a plain reading.
#include <algorithm>
#include <cstdint>
#include <string>

#include "dictionary/Normalize.h"
#include "dictionary/Translation.h"
#include "dictionary/VocLines.h"
#include "platform/Codepage1251.h"
#include "platform/TextCompare.h"
#include "tests/fuzz/FuzzCheck.h"

using namespace quill;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const auto [file, typed] = fuzz::splitAtZero(data, size);
    static const FileSystem fs;
    Translation t(fs);
    if (!t.LoadVocBytes(file))
        return 0;  // out of memory: the table stays as it was

    FUZZ_CHECK(t.VocTop == t.VocLoaded - 1, "top");
    FUZZ_CHECK(qsizetype(t.VocTable.size()) == t.VocLoaded, "table size");
    qint64 covered = 0;
    for (qint32 i = 0; i < t.VocLoaded; ++i) {
        const VocEntry& e = t.VocTable[size_t(i)];
        FUZZ_CHECK(e.keyLength >= 0 && e.textLength >= 1, "lengths");
        covered += e.keyLength + e.textLength;
        const QByteArrayView key(e.key, e.keyLength);
        const QByteArrayView text(e.text(), e.textLength);
        FUZZ_CHECK(!key.contains('\t') && !key.contains('I'), "key holds a separator");
        FUZZ_CHECK(text.front() == '\t' || text.front() == 'I', "text starts with its separator");
        FUZZ_CHECK(!text.contains('\r'), "text runs over its CR");
    }
    FUZZ_CHECK(covered <= file.size(), "entries cover more than the file");

#if defined(__x86_64__)
    for (qsizetype c = 0; c + 64 <= file.size() && c < 64 * 64; c += 64) {
        const char* p = file.constData() + c;
        voclines::Masks plain;
        for (int i = 0; i < 64; ++i) {
            plain.separators |= std::uint64_t(p[i] == '\t' || p[i] == 'I') << i;
            plain.crs |= std::uint64_t(p[i] == '\r') << i;
        }
        for (const voclines::Masks& m : {voclines::masksSse2(p), voclines::maskFunction()(p)})
            FUZZ_CHECK(m.separators == plain.separators && m.crs == plain.crs, "masks of a chunk");
    }
#endif

    // Keys in ascending comparison order: each one is found.
    const qint32 checked = std::min<qint32>(t.VocLoaded, 300);
    QStringList forms;
    for (qint32 i = 0; i < t.VocLoaded; ++i)
        forms.append(NormalizeKey(t.GetEntryKey(i)));
    bool sorted = true;
    for (qint32 i = 1; i < t.VocLoaded && sorted; ++i)
        sorted = compareText(forms.at(i - 1), forms.at(i)) <= 0;
    if (sorted) {
        for (qint32 i = 0; i < checked; ++i) {
            if (forms.at(i).isEmpty())
                continue;
            t.FindTranslation(forms.at(i));
            FUZZ_CHECK(t.LookupFound, "present key not found: " + forms.at(i).toStdString());
        }
    }

    // Typed words: the whole request, twice.
    const QList<QByteArray> words = typed.split('\n');
    for (qsizetype w = 0; w < words.size() && w < 16; ++w) {
        const QString entry = cp1251ToText(words.at(w));
        for (const QString& mode : {QStringLiteral("Both"), QStringLiteral("E-R"), QStringLiteral("R-E")}) {
            const int caret = int(entry.size());
            const TranslateResult first = t.request(entry, caret, mode);
            const QStringList items = qtTexts(first.completions.items);
            const TranslateResult second = t.request(entry, caret, mode);
            FUZZ_CHECK(first.shown == second.shown && first.found == second.found && first.text == second.text &&
                           first.completions.items == second.completions.items,
                       "a request answers differently the second time");
            FUZZ_CHECK(first.text.find(u'\t') == Text16::npos, "Tab left in the shown text");
            FUZZ_CHECK(items.size() <= 500, "too many completion items");
            const QString prefix = LowerLatin(NormalizeKey(entry));
            for (const QString& item : items) {
                const bool rawHead = compareText(QStringView(item).left(prefix.size()), prefix) == 0;
                const bool formHead = compareText(QStringView(NormalizeKey(item)).left(prefix.size()), prefix) == 0;
                FUZZ_CHECK(rawHead || formHead,
                           "completion item " + item.toStdString() + " does not begin with " + prefix.toStdString());
            }
        }
    }
    return 0;
}
