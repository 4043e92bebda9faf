// The entry box's request: the dictionary check, the lookup, the completion list and
// the suffix rules for missing English words.
#include "tests/dictionary/DictFixture.h"

namespace quill::test {
namespace {

class TranslateTest : public TableTest {
protected:
    void SetUp() override {
        load({"act\tv действовать", "box\tn коробка", "cat\tn кошка", "catsup\tn кетчуп", "city\tn город", "go\tv идти",
              "kind\ta добрый", "news\tn новости", "quick\ta быстрый", "read\tv читать", "run\t1) v бежать; 2) n бег",
              "use\tv использовать", "walk\tv идти пешком", "бег\tn run", "дом\tn house"});
    }
    TranslateResult run(const QString& text, const QString& mode = QStringLiteral("Both")) {
        list.type(text);
        TranslateResult r = t.request(list.text, list.caret, mode);
        list.apply(r.completions);
        return r;
    }
    EntryAndList list;
};

TEST_F(TranslateTest, FoundWordsAndTheSuffixRules) {
    const struct {
        const char* typed;
        const char* text;
        bool found;  // LookupFound afterwards: of the last lookup made
    } cases[] = {
        {"cat", "n кошка", true},
        {"CAT", "n кошка", true},
        {"news", "n новости", true},  // found words never go through the rules
        {"бег", "n run", true},
        {"cities", "n город", true},
        {"boxes", "сущ. от n коробка", true},
        {"goes", "сущ. от v идти", true},  // -es comes before -s
        {"kindness", "сущ. от a добрый", true},
        {"cats", "pl. n кошка", true},
        {"runs", "3-е лицо 1) v бежать; 2) n бег", true},
        {"used", "p.p. v использовать", true},
        {"walked", "p.p. v идти пешком", true},  // walke is missing, walk is not
        {"action", "v действовать", true},
        {"reading", "ing-овая форма, образ. от v читать", true},
        {"quickly", "нареч., образ. от a быстрый", true},
        {"foxes", "сущ. от Нет перевода", false},  // a rule applies even when its base is missing
        {"zzed", "p.p. Нет перевода", false},
        {"qwerty", "Нет перевода", false},
        {"s", "Нет перевода", false},
        {"домик", "Нет перевода", false},
    };
    for (const auto& c : cases) {
        const TranslateResult r = run(QString::fromUtf8(c.typed));
        EXPECT_TRUE(r.shown) << c.typed;
        EXPECT_FALSE(r.cleared) << c.typed;
        EXPECT_EQ(qtText(r.text), QString::fromUtf8(c.text)) << c.typed;
        EXPECT_EQ(t.LookupFound, c.found) << c.typed;
        EXPECT_EQ(r.found, c.found) << c.typed;
    }
}

// Grouping a list asks the suffix rules for bases only: the same base and
// `found` as the entry box's rules, with no text made.
TEST_F(TranslateTest, TheSuffixRulesForABaseAloneFindTheSameBase) {
    const EntryProbe probe(t.table());
    for (const char* typed : {"cities", "boxes", "goes", "kindness", "cats", "runs", "used", "walked", "action",
                              "reading", "quickly", "foxes", "zzed", "qwerty", "s", "ies", "ed", "домик", "CATS"}) {
        const Text16 form = typedForm16(text16(QString::fromUtf8(typed)));
        LookupState state;
        const Inflection full = inflect(t.table(), form, state);
        const Inflection bare = inflectBase(probe, form);
        EXPECT_EQ(qtText(bare.base), qtText(full.base)) << typed;
        EXPECT_EQ(bare.found, full.found) << typed;
        EXPECT_TRUE(bare.text.empty()) << typed;
    }
}

TEST_F(TranslateTest, TheListReflectsTheTypedWordNotItsBase) {
    EXPECT_EQ(qtText(run(QStringLiteral("cats")).text), QStringLiteral("pl. n кошка"));
    EXPECT_EQ(list.items, QStringList{QStringLiteral("catsup")});
    run(QStringLiteral("cities"));
    EXPECT_EQ(list.items, QStringList());
}

TEST_F(TranslateTest, PartOfSpeechLabels) {
    load({"b1\tn предмет", "b2\tсм. n вещь", "b3\tv делать", "b4\t1) v бежать; 2) n бег", "b5\tприлаг. и n вещь",
          "b6\tприлаг. и v делать", "b7\tприлаг. и v или n вещь", "b8\ta быстрый", "b9\tN ВЕЩЬ", "c1\tnv",
          "c2\tbn  v"});
    const struct {
        const char* typed;
        const char* text;
    } cases[] = {
        {"b1s", "pl. n предмет"},                   // begins with n
        {"b2s", "pl. см. n вещь"},                  // " n " in the first 10 characters
        {"b3s", "3-е лицо v делать"},               // begins with v
        {"b4s", "3-е лицо 1) v бежать; 2) n бег"},  // " v " early wins over " n " later
        {"b5s", "pl. прилаг. и n вещь"},            // " n " later
        {"b6s", "3-е лицо прилаг. и v делать"},     // " v " later
        {"b7s", "pl. прилаг. и v или n вещь"},      // " n " later wins over " v " later
        {"b8s", "a быстрый"},
        {"b9s", "pl. N ВЕЩЬ"},  // case is ignored
        {"c1s", "nv"},
        {"c2s", "bn  v"},
        {"b0s", "Нет перевода"},  // missing base: no label
    };
    for (const auto& c : cases)
        EXPECT_EQ(qtText(run(QString::fromUtf8(c.typed)).text), QString::fromUtf8(c.text)) << c.typed;
}

TEST_F(TranslateTest, TheLoadModeDecidesWhichWordsAreLookedUp) {
    const struct {
        const char* mode;
        const char* typed;
        bool shown;
    } cases[] = {
        {"E-R", "cat", true},   {"E-R", "дом", false}, {"e-r", "дом", false},  {"E-R", "zzz", true},
        {"E-R", "{cat", false}, {"R-E", "дом", true},  {"R-E", "cat", false},  {"r-e", "cat", false},
        {"R-E", "Дом", true},   {"R-E", "ёж", true},   {"R-E", "їжак", false}, {"Both", "cat", true},
        {"Both", "дом", true},  {"", "дом", true},
    };
    for (const auto& c : cases) {
        list.items = {QStringLiteral("kept")};
        const TranslateResult r = run(QString::fromUtf8(c.typed), QString::fromUtf8(c.mode));
        EXPECT_EQ(r.shown, c.shown) << c.mode << " " << c.typed;
        EXPECT_FALSE(r.cleared);
        if (!c.shown) {
            EXPECT_EQ(list.items, QStringList{QStringLiteral("kept")}) << c.mode << " " << c.typed;
            EXPECT_TRUE(r.text.empty());
        }
    }
}

TEST_F(TranslateTest, AnEmptyWordOnlyClearsTheList) {
    for (const char* typed : {"", " - ", "'()|`"}) {
        list.items = {QStringLiteral("old")};
        t.LookupIndex = 42;
        const TranslateResult r = run(QString::fromUtf8(typed));
        EXPECT_TRUE(r.cleared) << typed;
        EXPECT_FALSE(r.shown) << typed;
        EXPECT_TRUE(list.items.isEmpty()) << typed;
        EXPECT_EQ(t.LookupIndex, 42) << typed;  // no lookup was made
    }
}

// What the program says for a word of a list: its own entry, else what the
// entry box shows for it.  The export takes own entries only.
TEST_F(TranslateTest, TheAnswerForAListedWord) {
    load({"cat\tn кошка", "dont\tне делай", "none\tнет перевода", "walk\tv идти пешком"});
    const struct {
        const char* word;
        bool found, own;
        const char* key;
        const char* text;
    } cases[] = {
        {"cat", true, true, "cat", "n кошка"},
        {"Cat", true, true, "cat", "n кошка"},
        {"don't", true, false, "dont", "не делай"},  // only its comparison form has an entry
        {"cats", true, false, "cat", "pl. n кошка"},
        {"walked", true, false, "walk", "p.p. v идти пешком"},
        {"foxes", false, false, "", "сущ. от Нет перевода"},
        {"qwerty", false, false, "", "Нет перевода"},
        // A text that reads as the not-found one is no translation to export.
        {"none", true, false, "none", "нет перевода"},
    };
    for (const auto& c : cases) {
        const WordAnswer a = t.answer(QString::fromUtf8(c.word));
        EXPECT_EQ(a.found, c.found) << c.word;
        EXPECT_EQ(a.ownEntry, c.own) << c.word;
        EXPECT_EQ(a.key, QString::fromUtf8(c.key)) << c.word;
        EXPECT_EQ(a.text, QString::fromUtf8(c.text)) << c.word;
        const WordAnswer own = t.answer(QString::fromUtf8(c.word), Translation::Reach::OwnEntry);
        EXPECT_EQ(own.ownEntry, c.own) << c.word;
        EXPECT_EQ(own.found, c.own) << c.word;
        if (c.own) {
            EXPECT_EQ(own.text, a.text) << c.word;
        }
    }
}

}  // namespace
}  // namespace quill::test
