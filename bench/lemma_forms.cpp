// Dictionary forms of the words of English texts, for bench/lemma_quality.py:
//   lemma_forms [--suffix-rules] VOCE-R FILE... > forms.tsv
// prints one line per distinct word, "word<Tab>count<Tab>dictionary form",
// most frequent first.  Words are runs of Latin letters with an apostrophe
// between two letters; a word is listed in small letters unless it never
// occurs so (a name keeps its capital).  The forms come from the English
// rules over the given dictionary, once per distinct word; with
// --suffix-rules from the key "Формы вместе" groups by without English rules
// (the key groupForms of frequency/WordForms.h gives it), for comparison.
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QHash>
#include <QTextStream>
#include <algorithm>
#include <cstdio>
#include <vector>

#include "english/EnglishRules.h"
#include "frequency/WordForms.h"
#include "platform/FileSystem.h"

namespace {

bool isLatin(QChar c) {
    const char16_t u = c.unicode();
    return (u >= u'a' && u <= u'z') || (u >= u'A' && u <= u'Z');
}
bool isApostrophe(QChar c) {
    return c == u'\'' || c == QChar(0x2019);
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QStringList args = app.arguments();
    const bool suffixRules = args.removeAll(QStringLiteral("--suffix-rules")) > 0;
    if (args.size() < 3) {
        std::fprintf(stderr, "usage: lemma_forms [--suffix-rules] VOCE-R FILE...\n");
        return 2;
    }
    QFile voc(args[1]);
    if (!voc.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "cannot read %s\n", qPrintable(args[1]));
        return 1;
    }
    quill::FileSystem fs{quill::DriveTable()};
    quill::Translation translation(fs);
    if (const quill::Outcome loaded = translation.reloadBytes(voc.readAll()); !loaded) {
        std::fprintf(stderr, "%s\n", qPrintable(loaded.message()));
        return 1;
    }

    struct Tally {
        qint64 count = 0;
        QString first;
        bool small = false;
    };
    QHash<QString, Tally> words;
    qint64 running = 0;
    for (qsizetype f = 2; f < args.size(); ++f) {
        QFile in(args[f]);
        if (!in.open(QIODevice::ReadOnly))
            continue;
        const QString text = QString::fromUtf8(in.readAll());
        qsizetype i = 0;
        const qsizetype n = text.size();
        while (i < n) {
            if (!isLatin(text[i])) {
                ++i;
                continue;
            }
            qsizetype j = i;
            while (j < n && (isLatin(text[j]) || (isApostrophe(text[j]) && j + 1 < n && isLatin(text[j + 1]))))
                ++j;
            const QString w = text.mid(i, j - i);
            Tally& t = words[w.toLower()];
            if (t.count++ == 0)
                t.first = w;
            t.small = t.small || w == w.toLower();
            ++running;
            i = j;
        }
    }

    quill::EnglishRules rules;
    // Hunspell reads its dictionary when first asked: read here, so "forms"
    // is the time of the forms alone.
    const bool hunspell = rules.stems().available();
    QElapsedTimer timer;
    timer.start();
    rules.sync(translation);
    const qint64 indexMs = timer.elapsed();
    std::vector<std::pair<QString, const Tally*>> list;
    for (auto it = words.cbegin(); it != words.cend(); ++it)
        list.emplace_back(it->small ? it.key() : it->first, &*it);
    std::sort(list.begin(), list.end(), [](const auto& a, const auto& b) {
        return a.second->count != b.second->count ? a.second->count > b.second->count : a.first < b.first;
    });
    timer.restart();
    QTextStream out(stdout);
    QStringList lemmas;
    lemmas.reserve(qsizetype(list.size()));
    rules.reserveLemmas(qsizetype(list.size()));
    for (const auto& [word, tally] : list)
        lemmas << (suffixRules ? quill::groupForms({{word, 1, 0}}, translation).front().key : rules.lemma(word));
    const qint64 lemmaMs = timer.elapsed();
    for (std::size_t k = 0; k < list.size(); ++k)
        out << list[k].first << '\t' << list[k].second->count << '\t' << lemmas[qsizetype(k)] << '\n';
    out.flush();
    std::fprintf(stderr, "%lld running words, %lld distinct; headword index %lld ms; forms %lld ms; hunspell %s\n",
                 static_cast<long long>(running), static_cast<long long>(list.size()), static_cast<long long>(indexMs),
                 static_cast<long long>(lemmaMs), hunspell ? "yes" : "no");
    return 0;
}
