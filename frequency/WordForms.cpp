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
    Text16 key;             // unless keyIsOwn
    bool keyIsOwn = false;  // the key is the word's own lower-case form
    Text16 shown;
    bool shownIsKey = true;
    bool isBase = false;
    Text16 form;                 // the word as it is looked up
    std::uint64_t formHash = 0;  // its hash in the dictionary's key filter
};

// The placing once it is known whether the word has an entry of its own:
// then the word itself, else the base that `suffixRules` finds an entry
// for, else the word alone (keyIsOwn: the key is its own form, which the
// caller holds).
template <class SuffixRules>
void placeAt(Placing& p, QStringView own, bool ownEntry, SuffixRules&& suffixRules) {
    Inflection rule;
    if (!ownEntry)
        rule = suffixRules();
    p.shownIsKey = true;
    p.keyIsOwn = !rule.found;
    if (p.keyIsOwn) {
        p.isBase = true;
        return;
    }
    p.key = std::move(rule.base);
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
// bases have entries, without their translations or a LookupState.  In two
// steps, so the key filter's part for a batch of words is fetched from
// memory at once: prepare makes the form looked up and starts the fetch,
// the call places.
struct EntryPlacer {
    const EntryProbe& probe;
    void prepare(QStringView word, Placing& p) const {
        p.form.assign(text16(word));
        normalizeKey16(p.form);
        lowerLatinInPlace(p.form.data(), p.form.size());
        p.formHash = probe.prepare(p.form);
    }
    void operator()(QStringView, QStringView own, Placing& p) const {
        placeAt(p, own, probe.has(p.form, p.formHash), [&] { return inflectBase(probe, p.form); });
    }
};

// The tag of a lower-case form: 31 bits of its key filter hash and the top
// bit set (so never kAnyTag, which any form may have).
constexpr quint32 kAnyTag = 0;
quint32 tagOf(std::uint64_t filterHash) {
    return quint32(filterHash >> 32) | 0x80000000u;
}

// A placing in one step: nothing to make ready for a batch.
template <class Place>
struct OneStep {
    Place place;
    void prepare(QStringView, Placing& p) const {
        p.form.clear();
        p.keyIsOwn = false;
    }
    void operator()(QStringView word, QStringView own, Placing& p) { place(word, own, p); }
};
// Spelled out for compilers without deduction for aggregates (clang before 17).
template <class Place>
OneStep(Place) -> OneStep<Place>;

// `word` in lower case into `out`, which it returns: ASCII at once,
// anything else as QString::toLower has it.
QStringView lowerInto(QStringView word, Text16& out) {
    bool ascii = true;
    for (QChar c : word)
        ascii = ascii && c.unicode() < 0x80;
    if (!ascii) {
        out.assign(text16(word.toString().toLower()));
        return QStringView(out.data(), qsizetype(out.size()));
    }
    out.resize(std::size_t(word.size()));
    for (qsizetype i = 0; i < word.size(); ++i) {
        const char16_t c = word[i].unicode();
        out[std::size_t(i)] = c >= u'A' && c <= u'Z' ? char16_t(c + 32) : c;
    }
    return QStringView(out.data(), qsizetype(out.size()));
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

// The words of a list given as RankedWords: spellings of any kind, copied
// into the groups; two of them may be one word in different letter case.
struct RankedList {
    const std::vector<RankedWord>& ranked;
    static constexpr bool kDistinctOwnForms = false;
    std::size_t size() const { return ranked.size(); }
    QStringView spelling(std::size_t i, Text16&) const { return ranked[i].word; }
    qint64 count(std::size_t i) const { return ranked[i].count; }
    qint32 firstSeen(std::size_t i) const { return ranked[i].firstSeen; }
    const std::shared_ptr<const WordRanking>* held() const { return nullptr; }
};

// The items of a ranking (those at `rows` when given): Latin-1 words made
// UTF-16 in one reused buffer.  A count's words differ in more than letter
// case, so no two have the same lower-case form; the groups spell them from
// the count.
struct RankingList {
    const std::shared_ptr<const WordRanking>& counted;
    const std::vector<qint32>* rows;
    static constexpr bool kDistinctOwnForms = true;
    const WordRanking& ranking() const { return *counted; }
    qsizetype item(std::size_t i) const { return rows ? qsizetype((*rows)[i]) : qsizetype(i); }
    std::size_t size() const { return rows ? rows->size() : std::size_t(ranking().size()); }
    QStringView spelling(std::size_t i, Text16& buffer) const {
        const QByteArrayView bytes = ranking().word(item(i));
        if (buffer.size() < std::size_t(bytes.size()))
            buffer.resize(std::size_t(bytes.size()));
        for (qsizetype k = 0; k < bytes.size(); ++k)
            buffer[std::size_t(k)] = char16_t(uchar(bytes[k]));
        return QStringView(buffer.data(), bytes.size());
    }
    qint64 count(std::size_t i) const { return ranking().count(item(i)); }
    qint32 firstSeen(std::size_t i) const { return qint32(ranking().firstSeen(item(i))); }
    const std::shared_ptr<const WordRanking>* held() const { return &counted; }
};

// An open-addressed table of group numbers keyed by the groups' keys, grown
// with the groups it holds (a list of many distinct words mostly has rows
// alone, which never come here).  Each slot: a group's number plus one (0:
// free) and, above it, 32 bits of its key's hash, so a probe reads a key's
// text only when those agree.
class GroupTable {
public:
    GroupTable() : slots_(64, 0) {}
    // Room for `groups` groups at once.
    void reserve(std::size_t groups) {
        std::size_t size = slots_.size();
        while (size < 2 * groups)
            size *= 2;
        if (size > slots_.size())
            grow(size, [](quint32) { return std::size_t(0); });
    }
    std::size_t mask() const { return slots_.size() - 1; }
    const quint64* slotFor(std::size_t hash) const { return &slots_[hash & mask()]; }
    // The group of `key` (hash `hash`), or -1; `keyOf(g)` gives a group's key.
    template <class KeyOf>
    qint64 find(Text16View key, std::size_t hash, KeyOf&& keyOf) const {
        const quint64 tag = quint64(hash >> 32) << 32;
        for (std::size_t s = hash & mask();; s = (s + 1) & mask()) {
            const quint64 entry = slots_[s];
            if (entry == 0)
                return -1;
            if ((entry & ~quint64(0xffffffff)) == tag && keyOf(quint32(entry) - 1) == key)
                return qint64(quint32(entry) - 1);
        }
    }
    // Adds group `g` of key hash `hash` (not held yet); `hashOfGroup(g)`
    // gives a held group's hash when the table grows.
    template <class HashOfGroup>
    void add(quint32 g, std::size_t hash, HashOfGroup&& hashOfGroup) {
        if (2 * (++held_) > slots_.size())
            grow(slots_.size() * 2, hashOfGroup);
        place(g, hash);
    }

private:
    template <class HashOfGroup>
    void grow(std::size_t size, HashOfGroup&& hashOfGroup) {
        Slots old(size, 0);
        old.swap(slots_);
        for (const quint64 entry : old) {
            if (entry != 0)
                place(quint32(entry) - 1, hashOfGroup(quint32(entry) - 1));
        }
    }
    void place(quint32 g, std::size_t hash) {
        std::size_t s = hash & mask();
        while (slots_[s] != 0)
            s = (s + 1) & mask();
        slots_[s] = (quint64(hash >> 32) << 32) | (g + 1);
    }
    // Megabytes when every word of a long list is grouped.
    using Slots = std::vector<quint64, HugePageAllocator<quint64>>;
    Slots slots_;
    std::size_t held_ = 0;
};

}  // namespace

// The groups of `words` under the placings that `place(word, own, placing)`
// gives, `own` being the word in lower case, after `place.prepare(word,
// placing)` for the batch.  A word placed under its own
// lower-case form starts a row alone unless another word's key is that
// form; only the words that join others (and the bases they join) make
// groups.  When two listed words may have the same lower-case form, every
// word goes into a group.
template <class Words, class Place>
GroupedForms groupWords(const Words& words, Place&& place) {
    using Group = GroupedForms::Group;
    using Listed = GroupedForms::Listed;
    constexpr quint32 kGroupRow = GroupedForms::kGroupRow;
    GroupedForms out;
    const std::size_t n = words.size();
    // Filled word by word below, so no time goes on zeroing it first.
    out.words_.reserve(n);
    if (const std::shared_ptr<const WordRanking>* held = words.held()) {
        out.ranking_ = *held;
    } else {
        out.wordAt_.reserve(n + 1);
        out.spellings_.reserve(n * 6);
    }
    // Set: the word is placed under its own lower-case form and makes a row
    // alone as long as no group has that key.
    std::vector<quint64> alone((n + 63) / 64, 0);
    // The grouped words with their groups, in list order: those that join a
    // key, then (below) the bases that such keys found.
    std::vector<std::pair<quint32, quint32>> joined;
    GroupTable table;
    if (!Words::kDistinctOwnForms)
        table.reserve(n);
    Text16 buffer;
    Text16 own;
    auto keyOf = [&out](quint32 g) {
        const Group& group = out.groups_[g];
        return Text16View(out.texts_.data() + group.keyAt, group.keyLength);
    };
    auto hashOfGroup = [&keyOf](quint32 g) { return hashOf(keyOf(g)); };
    auto append = [&out](Text16View s) {
        const auto at = quint32(out.texts_.size());
        out.texts_.insert(out.texts_.end(), s.begin(), s.end());
        return at;
    };
    auto join = [&out, &words](quint32 g, std::size_t i) {
        Group& group = out.groups_[g];
        group.count += words.count(i);
        group.firstSeen = std::min(group.firstSeen, words.firstSeen(i));
        ++group.members;
    };
    // Words are placed a batch at a time and their keys' slots fetched from
    // memory together, so a list of many groups waits for the table once
    // per batch rather than once per word.  Placed and grouped in list order
    // all the same.
    constexpr std::size_t kBatch = 16;
    Placing placings[kBatch];
    std::size_t hashes[kBatch];
    Text16 spelled[kBatch];
    QStringView spellings[kBatch];
    for (std::size_t from = 0; from < n; from += kBatch) {
        const std::size_t batch = std::min(kBatch, n - from);
        for (std::size_t j = 0; j < batch; ++j) {
            spellings[j] = words.spelling(from + j, spelled[j]);
            place.prepare(spellings[j], placings[j]);
        }
        for (std::size_t j = 0; j < batch; ++j) {
            const std::size_t i = from + j;
            const QStringView word = spellings[j];
            out.words_.push_back({words.firstSeen(i), kAnyTag, words.count(i)});
            Listed& listed = out.words_.back();
            if (!out.ranking_) {
                out.wordAt_.push_back(quint32(out.spellings_.size()));
                out.spellings_.insert(out.spellings_.end(), word.utf16(), word.utf16() + word.size());
            }
            const QStringView ownForm = lowerInto(word, own);
            place(word, ownForm, placings[j]);
            if (placings[j].keyIsOwn && !Words::kDistinctOwnForms)
                placings[j].key.assign(text16(ownForm));
            if (Words::kDistinctOwnForms && placings[j].isBase) {
                // Its tag, for the search below: the filter hash of the form
                // looked up when that is its own form, else none (kAnyTag).
                const Placing& p = placings[j];
                listed.tag = Text16View(p.form) == text16(ownForm) ? tagOf(p.formHash) : kAnyTag;
                continue;
            }
            hashes[j] = hashOf(placings[j].key);
            __builtin_prefetch(table.slotFor(hashes[j]));
        }
        for (std::size_t j = 0; j < batch; ++j) {
            const std::size_t i = from + j;
            const Placing& placing = placings[j];
            if (Words::kDistinctOwnForms && placing.isBase) {
                alone[i / 64] |= quint64(1) << (i % 64);
                continue;
            }
            const Text16View key = placing.key;
            qint64 found = table.find(key, hashes[j], keyOf);
            if (found < 0) {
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
                found = qint64(out.groups_.size() - 1);
                table.add(quint32(found), hashes[j], hashOfGroup);
            }
            join(quint32(found), i);
            // The base itself shows as spelled in the text.
            if (placing.isBase)
                out.groups_[std::size_t(found)].base = qint32(i);
            joined.push_back({quint32(i), quint32(found)});
        }
    }
    if (!out.ranking_)
        out.wordAt_.push_back(quint32(out.spellings_.size()));

    // The words placed under their own form whose form another word joined:
    // the base of that group.  Only the words whose tag a group's key has
    // (in a small set of the keys' tags) are looked for in the table.
    if (Words::kDistinctOwnForms && !out.groups_.empty()) {
        std::size_t tagBits = std::size_t(1) << 15;
        while (tagBits < 64 * out.groups_.size())
            tagBits *= 2;
        std::vector<quint64> keyTags(tagBits / 64, 0);
        for (quint32 g = 0; g < out.groups_.size(); ++g) {
            const quint32 t = tagOf(VocKeyFilter::hashOf(keyOf(g))) & quint32(tagBits - 1);
            keyTags[t / 64] |= quint64(1) << (t % 64);
        }
        std::vector<std::pair<quint32, quint32>> bases;
        for (std::size_t block = 0; block < alone.size(); ++block) {
            for (quint64 bits = alone[block]; bits != 0; bits &= bits - 1) {
                const std::size_t i = block * 64 + std::size_t(__builtin_ctzll(bits));
                const quint32 tag = out.words_[i].tag;
                const quint32 t = tag & quint32(tagBits - 1);
                if (tag != kAnyTag && !(keyTags[t / 64] & (quint64(1) << (t % 64))))
                    continue;
                const Text16View key = text16(lowerInto(words.spelling(i, buffer), own));
                const qint64 g = table.find(key, hashOf(key), keyOf);
                if (g < 0)
                    continue;
                join(quint32(g), i);
                out.groups_[std::size_t(g)].base = qint32(i);
                bases.push_back({quint32(i), quint32(g)});
                alone[block] &= ~(quint64(1) << (i % 64));
            }
        }
        if (!bases.empty()) {
            std::vector<std::pair<quint32, quint32>> all(joined.size() + bases.size());
            std::merge(joined.begin(), joined.end(), bases.begin(), bases.end(), all.begin());
            joined.swap(all);
        }
    }

    // Each group's words, in list order.
    quint32 next = 0;
    for (Group& g : out.groups_) {
        g.firstMember = next;
        next += g.members;
        g.members = 0;
    }
    out.members_.resize(joined.size());
    for (const auto& [i, g] : joined) {
        Group& group = out.groups_[g];
        out.members_[group.firstMember + group.members++] = i;
    }
    decltype(joined)().swap(joined);

    // Ranked by count descending, ties by the earliest first occurrence;
    // first occurrences are distinct, so the order is total.  The rows
    // alone come in list order, which a count ranks that way already: then
    // only the groups are sorted, and the two runs merged.
    auto countOf = [&out](quint32 row) {
        return row & kGroupRow ? out.groups_[row & ~kGroupRow].count : out.words_[row].count;
    };
    auto firstOf = [&out](quint32 row) {
        return row & kGroupRow ? out.groups_[row & ~kGroupRow].firstSeen : out.words_[row].firstSeen;
    };
    auto ahead = [&](quint32 a, quint32 b) {
        const qint64 ca = countOf(a), cb = countOf(b);
        return ca != cb ? ca > cb : firstOf(a) < firstOf(b);
    };
    std::size_t alones = 0;
    for (const quint64 bits : alone)
        alones += std::size_t(__builtin_popcountll(bits));
    out.order_.reserve(alones + out.groups_.size());
    bool ranked = true;
    for (std::size_t block = 0; block < alone.size(); ++block) {
        for (quint64 bits = alone[block]; bits != 0; bits &= bits - 1) {
            const auto i = quint32(block * 64 + std::size_t(__builtin_ctzll(bits)));
            if (!out.order_.empty() && ahead(i, out.order_.back()))
                ranked = false;
            out.order_.push_back(i);
        }
    }
    for (std::size_t g = 0; g < out.groups_.size(); ++g)
        out.order_.push_back(quint32(g) | kGroupRow);
    if (ranked) {
        std::sort(out.order_.begin() + qsizetype(alones), out.order_.end(), ahead);
        std::inplace_merge(out.order_.begin(), out.order_.begin() + qsizetype(alones), out.order_.end(), ahead);
    } else {
        std::sort(out.order_.begin(), out.order_.end(), ahead);
    }
    return out;
}

namespace {

// Groups `words` by the dictionary's placings, the lookups' state left as
// the last word's lookups leave it (the words are placed without one; the
// last word is looked up again for it).
template <class Words>
GroupedForms groupByDictionary(const Words& words, const VocCore& table, LookupState& state) {
    const EntryProbe probe(table);
    GroupedForms groups = groupWords(words, EntryPlacer{probe});
    if (words.size() > 0) {
        Text16 buffer;
        Text16 own;
        Placing last;
        const QStringView word = words.spelling(words.size() - 1, buffer);
        placeByDictionary(table, word, lowerInto(word, own), state, last);
    }
    return groups;
}

}  // namespace

QAnyStringView GroupedForms::spelling(quint32 word) const {
    if (ranking_) {
        const QByteArrayView bytes = ranking_->wordFirstSeen(words_[word].firstSeen);
        return QLatin1String(bytes.data(), bytes.size());
    }
    return QStringView(spellings_.data() + wordAt_[word], qsizetype(wordAt_[word + 1] - wordAt_[word]));
}

QAnyStringView GroupedForms::word(qsizetype row) const {
    if (!isGroup(row))
        return spelling(order_[std::size_t(row)]);
    const Group& g = groupAt(row);
    return g.base >= 0 ? spelling(quint32(g.base)) : QAnyStringView(text(g.shownAt, g.shownLength));
}

QString GroupedForms::key(qsizetype row) const {
    if (isGroup(row))
        return text(groupAt(row).keyAt, groupAt(row).keyLength).toString();
    // A row alone is keyed by its word's own lower-case form.
    Text16 own;
    return lowerInto(word(row).toString(), own).toString();
}

QAnyStringView GroupedForms::form(qsizetype row, qsizetype k) const {
    if (!isGroup(row))
        return spelling(order_[std::size_t(row)]);
    return spelling(members_[groupAt(row).firstMember + quint32(k)]);
}

bool GroupedForms::single(qsizetype row) const {
    return !isGroup(row) || (formCount(row) == 1 && form(row, 0) == word(row));
}

FormGroup GroupedForms::group(qsizetype row) const {
    FormGroup g;
    g.key = key(row);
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

GroupedForms groupRankingForms(std::shared_ptr<const WordRanking> ranking, const std::vector<qint32>* rows,
                               const VocCore& table, LookupState* state) {
    return groupByDictionary(RankingList{ranking, rows}, table, *state);
}

std::vector<FormGroup> groupForms(const std::vector<RankedWord>& ranked, EnglishRules& rules) {
    return groupEnglishForms(ranked, rules).rows();
}

GroupedForms groupEnglishForms(const std::vector<RankedWord>& ranked, EnglishRules& rules) {
    return groupWords(RankedList{ranked}, OneStep{[&](QStringView word, QStringView own, Placing& p) {
                          const QString spelled = word.toString();
                          const QString form = rules.lemma(spelled);
                          const QString key = englishFormKey(rules, spelled);
                          p.key.assign(text16(key));
                          p.shown.assign(text16(form));
                          p.shownIsKey = false;
                          // "email" is the base of a group shown as the dictionary's "e-mail".
                          p.isBase = englishKey(own.toString()) == key;
                      }});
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
