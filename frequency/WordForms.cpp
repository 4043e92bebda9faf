#include "frequency/WordForms.h"

#include <QHash>
#include <algorithm>

#include "frequency/ListItem.h"
#include "platform/TextCompare.h"

namespace quill {

std::vector<RankedWord> rankedWords(const CountResult& result) {
    std::vector<RankedWord> out;
    out.reserve(std::size_t(result.items.size()));
    for (qsizetype i = 0; i < result.items.size(); ++i) {
        const QString& item = result.items.at(i);
        out.push_back({itemWord(item), itemCount(item), result.firstSeen.value(i, qint32(i))});
    }
    return out;
}

std::vector<RankedWord> rankedWords(const WordRanking& ranking) {
    std::vector<RankedWord> out;
    out.reserve(std::size_t(ranking.size()));
    for (qsizetype i = 0; i < ranking.size(); ++i)
        out.push_back({QString::fromLatin1(ranking.word(i)), ranking.count(i), qint32(ranking.firstSeen(i))});
    return out;
}

namespace {

// Where a word goes: its group's key, what the group shows when none of its
// forms is the base (the key itself unless `shown` is set), and whether
// this word is the base.  Filled anew for each word; the buffers are kept.
struct Placing {
    Text16 key;
    Text16 shown;
    bool shownIsKey = true;
    bool isBase = false;
    Text16 form;  // the word as it is looked up
};

// The placing once it is known whether the word has an entry of its own:
// then the word itself, else the base that `suffixRules` finds an entry
// for, else the word alone.
template <class SuffixRules>
void placeAt(Placing& p, QStringView own, bool ownEntry, SuffixRules&& suffixRules) {
    Inflection rule;
    if (!ownEntry)
        rule = suffixRules();
    if (rule.found)
        p.key = std::move(rule.base);
    else
        p.key.assign(text16(own));
    p.shownIsKey = true;
    p.isBase = text16(own) == Text16View(p.key);
}

// The dictionary's placing of `word`, whose own lower-case form is `own`:
// the word itself when the table has an entry for it, else the base the
// suffix rules found an entry for, else the word alone.  On the engine's
// text: a list of a million words asks this a million times, and the
// translations it looks up are never shown.
void placeByDictionary(const VocCore& t, QStringView word, QStringView own, LookupState& state, Placing& p) {
    const Text16 form = typedForm16(text16(word));
    placeAt(p, own, lookUp(t, form, state).found, [&] { return inflect(t, form, state); });
}

// The same placing through `probe`: whether the word and the suffix rules'
// bases have entries, without their translations or a LookupState.
void placeByEntries(const EntryProbe& probe, QStringView word, QStringView own, Placing& p) {
    p.form.assign(text16(word));
    normalizeKey16(p.form);
    lowerLatinInPlace(p.form.data(), p.form.size());
    placeAt(p, own, probe.has(p.form), [&] { return inflectBase(probe, p.form); });
}

// `word` in lower case into `out`: ASCII at once, anything else as
// QString::toLower has it.
void lowerInto(QStringView word, QString& out) {
    bool ascii = true;
    for (QChar c : word)
        ascii = ascii && c.unicode() < 0x80;
    if (!ascii) {
        out = word.toString().toLower();
        return;
    }
    out.resize(word.size());
    QChar* to = out.data();
    for (qsizetype i = 0; i < word.size(); ++i) {
        const char16_t c = word[i].unicode();
        to[i] = QChar(c >= u'A' && c <= u'Z' ? char16_t(c + 32) : c);
    }
}

std::size_t hashOf(Text16View s) {
    // FNV-1a over the code units.
    std::size_t h = 1469598103934665603ull;
    for (char16_t c : s) {
        h ^= std::size_t(c);
        h *= 1099511628211ull;
    }
    // A final mix, so the table's low bits depend on every character.
    h ^= h >> 33;
    h *= 0xff51afd7ed558ccdull;
    return h ^ (h >> 33);
}

// The words of a list given as RankedWords.
struct RankedList {
    const std::vector<RankedWord>& ranked;
    std::size_t size() const { return ranked.size(); }
    QStringView spelling(std::size_t i, QString&) const { return ranked[i].word; }
    qint64 count(std::size_t i) const { return ranked[i].count; }
    qint32 firstSeen(std::size_t i) const { return ranked[i].firstSeen; }
};

// The items of a ranking (those at `rows` when given): Latin-1 words made
// UTF-16 in one reused buffer.
struct RankingList {
    const WordRanking& ranking;
    const std::vector<qint32>* rows;
    qsizetype item(std::size_t i) const { return rows ? qsizetype((*rows)[i]) : qsizetype(i); }
    std::size_t size() const { return rows ? rows->size() : std::size_t(ranking.size()); }
    QStringView spelling(std::size_t i, QString& buffer) const {
        const QByteArrayView bytes = ranking.word(item(i));
        buffer.resize(bytes.size());
        QChar* to = buffer.data();
        for (qsizetype k = 0; k < bytes.size(); ++k)
            to[k] = QChar(char16_t(uchar(bytes[k])));
        return buffer;
    }
    qint64 count(std::size_t i) const { return ranking.count(item(i)); }
    qint32 firstSeen(std::size_t i) const { return qint32(ranking.firstSeen(item(i))); }
};

}  // namespace

// The groups of `words` under the placings that `place(word, own, placing)`
// gives, `own` being the word in lower case.  Groups are found through an
// open-addressed table of group numbers keyed by the keys' text.
template <class Words, class Place>
GroupedForms groupWords(const Words& words, Place&& place) {
    using Group = GroupedForms::Group;
    GroupedForms out;
    const std::size_t n = words.size();
    out.wordAt_.reserve(n + 1);
    // Most words of a long list are their own group: room for all at once.
    out.groups_.reserve(n);
    out.texts_.reserve(n * 6);
    out.spellings_.reserve(n * 6);
    std::size_t tableSize = 16;
    while (tableSize < 2 * n)
        tableSize *= 2;
    // Each slot: a group's number plus one (0: free) and, above it, 32 bits
    // of its key's hash, so a probe reads a key's text only when those agree.
    std::vector<quint64, HugePageAllocator<quint64>> table(tableSize, 0);
    std::vector<quint32, HugePageAllocator<quint32>> groupOf(n);
    QString buffer;
    QString own;
    auto append = [&out](Text16View s) {
        const auto at = quint32(out.texts_.size());
        out.texts_.insert(out.texts_.end(), s.begin(), s.end());
        return at;
    };
    // Words are placed a batch at a time and their keys' slots fetched from
    // memory together, so a list of many distinct words waits for the table
    // once per batch rather than once per word.  Placed and grouped in list
    // order all the same.
    constexpr std::size_t kBatch = 16;
    Placing placings[kBatch];
    std::size_t hashes[kBatch];
    for (std::size_t from = 0; from < n; from += kBatch) {
        const std::size_t batch = std::min(kBatch, n - from);
        for (std::size_t j = 0; j < batch; ++j) {
            const QStringView word = words.spelling(from + j, buffer);
            out.wordAt_.push_back(quint32(out.spellings_.size()));
            out.spellings_.insert(out.spellings_.end(), word.utf16(), word.utf16() + word.size());
            lowerInto(word, own);
            place(word, QStringView(own), placings[j]);
            hashes[j] = hashOf(placings[j].key);
            __builtin_prefetch(&table[hashes[j] & (tableSize - 1)]);
        }
        for (std::size_t j = 0; j < batch; ++j) {
            const std::size_t i = from + j;
            const Placing& placing = placings[j];
            const Text16View key = placing.key;
            const std::size_t hash = hashes[j];
            const quint64 tag = quint64(hash >> 32) << 32;
            std::size_t slot = hash & (tableSize - 1);
            quint32 g = 0;
            for (;; slot = (slot + 1) & (tableSize - 1)) {
                const quint64 entry = table[slot];
                if (entry == 0) {
                    Group fresh;
                    fresh.firstSeen = words.firstSeen(i);
                    fresh.keyAt = append(key);
                    fresh.keyLength = quint32(key.size());
                    if (placing.shownIsKey) {
                        fresh.shownAt = fresh.keyAt;
                        fresh.shownLength = fresh.keyLength;
                    } else {
                        fresh.shownAt = append(placing.shown);
                        fresh.shownLength = quint32(placing.shown.size());
                    }
                    out.groups_.push_back(fresh);
                    g = quint32(out.groups_.size() - 1);
                    table[slot] = tag | (g + 1);
                    break;
                }
                if ((entry & ~quint64(0xffffffff)) != tag)
                    continue;
                const quint32 held = quint32(entry);
                const Group& candidate = out.groups_[held - 1];
                if (Text16View(out.texts_.data() + candidate.keyAt, candidate.keyLength) == key) {
                    g = held - 1;
                    break;
                }
            }
            Group& group = out.groups_[g];
            group.count += words.count(i);
            group.firstSeen = std::min(group.firstSeen, words.firstSeen(i));
            ++group.members;
            // The base itself shows as spelled in the text.
            if (placing.isBase)
                group.base = qint32(i);
            groupOf[i] = g;
        }
    }
    out.wordAt_.push_back(quint32(out.spellings_.size()));
    decltype(table)().swap(table);

    // Each group's words, in list order.
    quint32 next = 0;
    for (Group& g : out.groups_) {
        g.firstMember = next;
        next += g.members;
        g.members = 0;
    }
    out.members_.resize(n);
    for (std::size_t i = 0; i < n; ++i) {
        Group& g = out.groups_[groupOf[i]];
        out.members_[g.firstMember + g.members++] = quint32(i);
    }

    // Ranked by count descending, ties by the earliest first occurrence;
    // first occurrences are distinct, so the order is total.
    out.order_.resize(out.groups_.size());
    for (std::size_t g = 0; g < out.order_.size(); ++g)
        out.order_[g] = quint32(g);
    const auto& gs = out.groups_;
    std::sort(out.order_.begin(), out.order_.end(), [&gs](quint32 a, quint32 b) {
        return gs[a].count != gs[b].count ? gs[a].count > gs[b].count : gs[a].firstSeen < gs[b].firstSeen;
    });
    return out;
}

namespace {

// Groups `words` by the dictionary's placings, the lookups' state left as
// the last word's lookups leave it (the words are placed without one; the
// last word is looked up again for it).
template <class Words>
GroupedForms groupByDictionary(const Words& words, const VocCore& table, LookupState& state) {
    const EntryProbe probe(table);
    GroupedForms groups =
        groupWords(words, [&](QStringView word, QStringView own, Placing& p) { placeByEntries(probe, word, own, p); });
    if (words.size() > 0) {
        QString buffer;
        QString own;
        Placing last;
        const QStringView word = words.spelling(words.size() - 1, buffer);
        lowerInto(word, own);
        placeByDictionary(table, word, own, state, last);
    }
    return groups;
}

}  // namespace

QStringView GroupedForms::word(qsizetype row) const {
    const Group& g = at(row);
    return g.base >= 0 ? spelling(quint32(g.base)) : text(g.shownAt, g.shownLength);
}

QStringView GroupedForms::form(qsizetype row, qsizetype k) const {
    return spelling(members_[at(row).firstMember + quint32(k)]);
}

FormGroup GroupedForms::group(qsizetype row) const {
    FormGroup g;
    g.key = key(row).toString();
    g.word = word(row).toString();
    g.count = count(row);
    g.firstSeen = firstSeen(row);
    const qsizetype forms = formCount(row);
    g.forms.reserve(forms);
    for (qsizetype k = 0; k < forms; ++k)
        g.forms.append(form(row, k).toString());
    return g;
}

std::vector<FormGroup> GroupedForms::rows() const {
    std::vector<FormGroup> out;
    out.reserve(std::size_t(size()));
    for (qsizetype r = 0; r < size(); ++r)
        out.push_back(group(r));
    return out;
}

std::vector<FormGroup> groupForms(const std::vector<RankedWord>& ranked, Translation& t) {
    // LookupState ends as the last word's lookups leave it.
    LookupState state = t.lookupState();
    const GroupedForms groups = groupByDictionary(RankedList{ranked}, t.table(), state);
    t.setLookupState(std::move(state));
    return groups.rows();
}

GroupedForms groupRankingForms(const WordRanking& ranking, const std::vector<qint32>* rows, const VocCore& table,
                               LookupState* state) {
    return groupByDictionary(RankingList{ranking, rows}, table, *state);
}

std::vector<FormGroup> groupForms(const std::vector<RankedWord>& ranked, EnglishRules& rules) {
    return groupEnglishForms(ranked, rules).rows();
}

GroupedForms groupEnglishForms(const std::vector<RankedWord>& ranked, EnglishRules& rules) {
    return groupWords(RankedList{ranked}, [&](QStringView word, QStringView own, Placing& p) {
        const QString spelled = word.toString();
        const QString form = rules.lemma(spelled);
        const QString key = englishFormKey(rules, spelled);
        p.key.assign(text16(key));
        p.shown.assign(text16(form));
        p.shownIsKey = false;
        // "email" is the base of a group shown as the dictionary's "e-mail".
        p.isBase = englishKey(own.toString()) == key;
    });
}

QString englishFormKey(EnglishRules& rules, const QString& word) {
    return englishKey(rules.lemma(word)).toLower();
}

std::vector<FormGroup> singleGroups(const std::vector<RankedWord>& ranked) {
    std::vector<FormGroup> groups;
    groups.reserve(ranked.size());
    for (const RankedWord& w : ranked)
        groups.push_back({w.word.toLower(), w.word, w.count, w.firstSeen, {w.word}});
    return groups;
}

QString formGroupText(const FormGroup& group) {
    QString text = listItemText(group.word, group.count);
    if (group.forms != QStringList{group.word})
        text += QStringLiteral(" — ") + group.forms.join(QStringLiteral(", "));
    return text;
}

}  // namespace quill
