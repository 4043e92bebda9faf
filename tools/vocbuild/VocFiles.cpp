#include "tools/vocbuild/VocFiles.h"

#include <QHash>
#include <algorithm>
#include <cmath>

#include "dictionary/Normalize.h"
#include "platform/Codepage1251.h"
#include "platform/TextCompare.h"

namespace quill::vocbuild {
namespace {

// The form under which the lookup's comparison treats two keys as equal.
QString foldedForm(const QString& form) {
    QString out = form;
    for (QChar& c : out)
        c = QChar(foldCase(c.unicode()));
    return out;
}

bool printableAscii(const QString& s) {
    return std::all_of(s.begin(), s.end(), [](QChar c) { return c.unicode() >= 0x20 && c.unicode() < 0x7F; });
}

bool hasCyrillic(const QString& s) {
    return std::any_of(s.begin(), s.end(), [](QChar c) { return c.unicode() >= 0x0400 && c.unicode() < 0x0500; });
}

void sortHeadwords(std::vector<VocHeadword>* headwords) {
    std::sort(headwords->begin(), headwords->end(),
              [](const VocHeadword& a, const VocHeadword& b) { return compareText(a.form, b.form) < 0; });
}

const QString kServiceEntry = QStringLiteral("служебные записи dictd (00-database-...)");
const QString kAbbreviation = QStringLiteral("статьи списка помет (_разг., _n. ...)");
const QString kBadKey = QStringLiteral("заголовок с буквами вне латиницы");
const QString kEmptyKey = QStringLiteral("заголовок пуст после нормализации");
const QString kNoText = QStringLiteral("в статье нет перевода");

}  // namespace

qsizetype VocFile::lineCount() const {
    qsizetype n = 0;
    for (const VocHeadword& h : headwords)
        n += h.lines.size();
    return n;
}

QByteArray VocFile::bytes(int* unmapped) const {
    QByteArray out;
    out.reserve(lineCount() * 120);
    int missing = 0;
    for (const VocHeadword& h : headwords) {
        for (const QString& line : h.lines) {
            int u = 0;
            out += textToCp1251(line, Unmappable::Skip, ' ', &u);
            out += "\r\n";
            missing += u;
        }
    }
    if (unmapped)
        *unmapped = missing;
    return out;
}

QString romanNumeral(int n) {
    static const char* const kNumerals[] = {"I",  "II",  "III",  "IV",  "V",  "VI",  "VII",  "VIII",  "IX",  "X",
                                            "XI", "XII", "XIII", "XIV", "XV", "XVI", "XVII", "XVIII", "XIX", "XX"};
    if (n >= 1 && n <= 20)
        return QLatin1String(kNumerals[n - 1]);
    return QString::number(n);
}

QStringList homonymLines(const QString& key, const QStringList& texts, int* beyondFour) {
    QStringList lines;
    if (texts.size() == 1) {
        // A text that starts with I or V would put a homonym mark right after
        // the Tab; the space in front is dropped again when the text is read.
        const QString& t = texts.first();
        const bool mark = t.startsWith(u'I') || t.startsWith(u'V');
        lines.append(key + u'\t' + (mark ? QStringLiteral(" ") : QString()) + t);
        return lines;
    }
    for (qsizetype i = 0; i < texts.size(); ++i) {
        if (i < 4) {
            lines.append(key + u' ' + romanNumeral(int(i + 1)) + u'\t' + texts[i]);
        } else {
            lines.last() += QStringLiteral("; ") + romanNumeral(int(i + 1)) + u' ' + texts[i];
            if (beyondFour)
                ++*beyondFour;
        }
    }
    return lines;
}

QString lookupText(const QStringList& lines) {
    QStringList shown;
    for (const QString& line : lines) {
        // The key ends at the first Tab or capital I; the text starts there.
        qsizetype sep = 0;
        while (sep < line.size() && line[sep] != u'\t' && line[sep] != u'I')
            ++sep;
        QString text = line.mid(sep);
        text.replace(u'\t', u' ');
        qsizetype lead = 0;
        while (lead < text.size() && text[lead] == u' ')
            ++lead;
        shown.append(text.mid(lead));
    }
    return shown.join(QStringLiteral("; \r\n"));
}

VocFile assembleEnglishRussian(const std::vector<DictdArticle>& articles, BuildStats* stats,
                               std::vector<InversionSource>* inversion) {
    struct Part {
        QString indexKey;  // small letters
        QString headword;  // as the article writes it
        QStringList texts;
    };
    struct Group {
        QString form;
        std::vector<Part> parts;
    };
    std::vector<Group> groups;
    QHash<QString, qsizetype> byForm;

    for (const DictdArticle& a : articles) {
        ++stats->sourceArticles;
        const QString word = a.indexWord.trimmed();
        if (word.startsWith(QLatin1String("00-database-")) || word.startsWith(QLatin1String("00database"))) {
            ++stats->leftOut[kServiceEntry];
            continue;
        }
        // The article list of labels ("_разг.", "_n.", "-л.") explains marks;
        // its headwords are no words to look up.
        if (word.startsWith(u'_') || hasCyrillic(word)) {
            ++stats->leftOut[kAbbreviation];
            continue;
        }
        const QString key = LowerLatin(toCodePage(word));
        if (!printableAscii(key)) {
            ++stats->leftOut[kBadKey];
            continue;
        }
        const QString form = NormalizeKey(LowerLatin(key));
        if (form.isEmpty()) {
            ++stats->leftOut[kEmptyKey];
            continue;
        }
        const Article article = parseArticle(toCodePage(a.text, &stats->droppedCharacters));
        Part part{key, article.headword, {}};
        if (part.headword.compare(word, Qt::CaseInsensitive) != 0)
            part.headword = word;
        InversionSource source{part.headword, int(a.text.size()), {}};
        for (const Homonym& h : article.homonyms) {
            const QString text = renderHomonym(h);
            if (!text.isEmpty())
                part.texts.append(text);
            const std::vector<Gloss> g = russianGlosses(h);
            source.glosses.insert(source.glosses.end(), g.begin(), g.end());
        }
        if (part.texts.isEmpty()) {
            ++stats->leftOut[kNoText];
            continue;
        }
        if (inversion)
            inversion->push_back(std::move(source));

        const QString folded = foldedForm(form);
        const auto it = byForm.constFind(folded);
        if (it == byForm.constEnd()) {
            byForm.insert(folded, qsizetype(groups.size()));
            groups.push_back(Group{form, {std::move(part)}});
        } else {
            groups[size_t(*it)].parts.push_back(std::move(part));
            ++stats->sharedKeys;
        }
    }

    VocFile file;
    file.headwords.reserve(groups.size());
    for (Group& g : groups) {
        // The key is the spelling that is its own comparison form ("coop"
        // before "co-op", "d" before "'d"), its articles first.
        std::stable_partition(g.parts.begin(), g.parts.end(), [&](const Part& p) { return p.indexKey == g.form; });
        const Part& main = g.parts.front();
        QStringList texts;
        for (const Part& p : g.parts) {
            // Articles of another spelling say which one they explain.
            const QString prefix = p.headword == main.headword ? QString() : p.headword + QStringLiteral(": ");
            for (const QString& t : p.texts)
                texts.append(prefix + t);
        }
        if (texts.size() > 1)
            ++stats->homonymHeadwords;
        VocHeadword h;
        h.key = main.indexKey;
        h.form = g.form;
        h.lines = homonymLines(h.key, texts, &stats->beyondFour);
        h.expectedLookup = lookupText(h.lines);
        file.headwords.push_back(std::move(h));
    }
    sortHeadwords(&file.headwords);
    return file;
}

VocFile assembleRussianEnglish(const std::vector<InversionSource>& inversion, BuildStats* stats, int limit) {
    struct Candidate {
        double score;  // smaller first
        QString english;
    };
    struct Russian {
        QString spelling;
        int spellingTier;
        QString form;
        QHash<QString, double> best;  // English headword -> its best score
    };
    std::vector<Russian> words;
    QHash<QString, qsizetype> byForm;

    for (const InversionSource& src : inversion) {
        // Parts of words ("-proof", "arch-") are no equivalents on their own.
        if (src.english.startsWith(u'-') || src.english.endsWith(u'-'))
            continue;
        // One step of centrality is worth a sixfold longer article.
        const double common = std::log2(double(std::max(src.weight, 1)));
        for (const Gloss& g : src.glosses) {
            const QString form = NormalizeKey(g.russian);
            if (form.isEmpty())
                continue;
            const QString folded = foldedForm(form);
            auto it = byForm.find(folded);
            if (it == byForm.end()) {
                it = byForm.insert(folded, qsizetype(words.size()));
                words.push_back(Russian{g.russian, g.tier, form, {}});
            }
            Russian& r = words[size_t(*it)];
            if (g.tier < r.spellingTier) {
                r.spelling = g.russian;
                r.spellingTier = g.tier;
            }
            const double score = 2.5 * g.tier - common;
            const auto b = r.best.find(src.english);
            if (b == r.best.end())
                r.best.insert(src.english, score);
            else if (score < *b)
                *b = score;
        }
    }

    VocFile file;
    file.headwords.reserve(words.size());
    for (const Russian& r : words) {
        std::vector<Candidate> c;
        c.reserve(size_t(r.best.size()));
        for (auto it = r.best.constBegin(); it != r.best.constEnd(); ++it)
            c.push_back(Candidate{it.value(), it.key()});
        std::sort(c.begin(), c.end(), [](const Candidate& a, const Candidate& b) {
            if (a.score != b.score)
                return a.score < b.score;
            return a.english < b.english;
        });
        QStringList english;
        for (size_t i = 0; i < c.size() && i < size_t(limit); ++i)
            english.append(c[i].english);
        VocHeadword h;
        h.key = r.spelling;
        h.form = r.form;
        h.lines = homonymLines(h.key, {english.join(QStringLiteral(", "))});
        h.expectedLookup = lookupText(h.lines);
        file.headwords.push_back(std::move(h));
    }
    sortHeadwords(&file.headwords);
    stats->russianHeadwords = int(file.headwords.size());
    return file;
}

}  // namespace quill::vocbuild
