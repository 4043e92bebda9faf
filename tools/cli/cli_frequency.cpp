// count and export: the frequency list of a text file, as the word list
// window shows it, and the frequency dictionary that its save button writes.
#include <QJsonArray>
#include <QJsonDocument>
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string_view>
#include <type_traits>
#include <vector>

#include "frequency/CountEngine.h"
#include "frequency/Coverage.h"
#include "frequency/FrequencyExport.h"
#include "frequency/KnownForms.h"
#include "frequency/ListItem.h"
#include "frequency/TextSource.h"
#include "frequency/WordCount.h"
#include "tools/cli/Cli.h"
#include "tools/cli/CliCommon.h"
#include "tools/cli/CliLearner.h"

namespace quill::cli {
namespace {

// Counts FILE with the known words of the program folder left out (by the
// rules of English with `english`), as the word list window counts: standard
// input is streamed block by block (a regular file there is counted as a
// file); a file named on the command line is opened by exactly the path
// given, a book's extracted text counted as a text file's bytes are.  Null
// after printing a message.
std::shared_ptr<const WordRanking> countRanking(const CliContext& c, wordCount* counter, const QString& file,
                                                bool english) {
    if (!readKnownWords(c, counter))
        return nullptr;
    CountOptions options;
    options.english = english;
    CountEngine engine(*counter, c.fs);
    CountReport report = engine.count(
        isStandardStream(file) ? CountSource::standardInput(standardInputName()) : CountSource::hostPath(file),
        options);
    if (report.status != CountStatus::Done) {
        printError(report.error);
        return nullptr;
    }
    return std::move(report.ranking);
}

// Appends `s` inside a JSON string (no quotes), byte for byte as Qt's JSON
// writer has it: printable ASCII but the quote and the backslash straight,
// the Tab as \t, any other character of 16 bits as UTF-8; the rest (control
// characters, surrogates) through Qt's writer itself.
void putJsonChars(QByteArray& out, QStringView s) {
    const qsizetype at = out.size();
    out.resize(at + 3 * s.size());
    char* p = out.data() + at;
    for (const QChar ch : s) {
        const char16_t u = ch.unicode();
        if (u >= 0x20 && u < 0x80 && u != u'"' && u != u'\\') {
            *p++ = char(u);
        } else if (u == u'\t') {
            *p++ = '\\';
            *p++ = 't';
        } else if (u >= 0x80 && u < 0x800) {
            *p++ = char(0xC0 | (u >> 6));
            *p++ = char(0x80 | (u & 0x3F));
        } else if (u >= 0x800 && (u < 0xD800 || u > 0xDFFF)) {
            *p++ = char(0xE0 | (u >> 12));
            *p++ = char(0x80 | ((u >> 6) & 0x3F));
            *p++ = char(0x80 | (u & 0x3F));
        } else {
            out.truncate(at);
            const QByteArray a = QJsonDocument(QJsonArray{QJsonValue(s.toString())}).toJson(QJsonDocument::Compact);
            out += QByteArrayView(a).sliced(2, a.size() - 4);
            return;
        }
    }
    out.truncate(p - out.constData());
}

// The same for text of any kind (a count's words are Latin-1).
void putJsonChars(QByteArray& out, QAnyStringView s) {
    s.visit([&out](auto chars) {
        if constexpr (std::is_same_v<decltype(chars), QStringView>)
            putJsonChars(out, chars);
        else
            putJsonChars(out, QStringView(chars.toString()));
    });
}

// Appends `s` as a JSON string.
void putJsonString(QByteArray& out, QAnyStringView s) {
    out += '"';
    putJsonChars(out, s);
    out += '"';
}

// The filler of a list item of `word` (listItemText): 30 less the word's
// width, none when the word is wider than the column.
qint64 fillerOfWidth(qint64 sum) {
    return std::max<qint64>(0, 30 - sum / 200);
}
qint64 fillerOf(QStringView word) {
    qint64 sum = 0;
    for (const QChar c : word)
        sum += 256 - c.unicode();
    return fillerOfWidth(sum);
}
qint64 fillerOf(std::string_view latin1) {
    qint64 sum = 0;
    for (const char c : latin1)
        sum += 256 - uchar(c);
    return fillerOfWidth(sum);
}

// Writes the list item of `word` and `count` into a JSON string at `p`
// (the word needs no escaping): the word, its filler, \t and the count.
char* writeItemJson(char* p, std::string_view word, qint64 count) {
    std::memcpy(p, word.data(), word.size());
    p += word.size();
    const qint64 filler = fillerOf(word);
    std::memset(p, ' ', std::size_t(filler));
    p += filler;
    *p++ = '\\';
    *p++ = 't';
    return writeDecimal(quint64(count), p);
}

// Appends row `r`'s text (formGroupText) as a JSON string, written piece by
// piece rather than made first: the list item of its word and count (the
// word, its filler, the Tab, the count), then, unless the row is its word
// alone, " — " and the forms joined by ", ".
void putRowText(QByteArray& out, const GroupedForms& groups, qsizetype r, QAnyStringView word, qint64 count) {
    out += '"';
    putJsonChars(out, word);
    const QString spelled = word.toString();
    const qint64 filler = fillerOf(QStringView(spelled));
    const qsizetype at = out.size();
    out.resize(at + filler + 2 + 20);
    char* p = out.data() + at;
    std::memset(p, ' ', std::size_t(filler));
    p += filler;
    *p++ = '\\';
    *p++ = 't';
    p = writeDecimal(quint64(count), p);
    out.truncate(p - out.constData());
    if (!groups.single(r)) {
        out += " \xE2\x80\x94 ";  // " — "
        for (qsizetype k = 0; k < groups.formCount(r); ++k) {
            if (k)
                out += ", ";
            putJsonChars(out, groups.form(r, k));
        }
    }
    out += '"';
}

// The bytes of a count's word that goes into JSON as it is: printable ASCII
// with no quote or backslash (a count's words are letters and apostrophes);
// empty for any other text.
std::string_view plainJson(QAnyStringView word) {
    return word.visit([](auto chars) {
        if constexpr (std::is_same_v<decltype(chars), QLatin1StringView>) {
            for (const char c : chars) {
                if (c < 0x20 || c >= 0x7F || c == '"' || c == '\\')
                    return std::string_view();
            }
            return std::string_view(chars.data(), std::size_t(chars.size()));
        } else {
            return std::string_view();
        }
    });
}

// Writes out what `line` holds once it has reached a megabyte, so a list of
// a million rows never stands whole in memory beside the count.
void flushFull(QByteArray& line) {
    constexpr qsizetype kFlush = qsizetype(1) << 20;
    if (line.size() >= kFlush) {
        writeOutput(line);
        line.resize(0);  // keeps the reserved megabyte (clear() frees it)
    }
}

// The output of a long list, written out a megabyte at a time from room
// made once: a row is written at a pointer rather than growing a QByteArray
// of its own, and the list never stands whole in memory beside the count.
class ListOutput {
public:
    explicit ListOutput(QByteArrayView head) : bytes_(kFlush + 4096) { append(head); }
    /// Room for `n` bytes at the end; advance() says where they ended.
    char* room(std::size_t n) {
        if (used_ + n > bytes_.size())
            bytes_.resize(used_ + n);
        return bytes_.data() + used_;
    }
    void advance(const char* end) {
        used_ = std::size_t(end - bytes_.data());
        if (used_ >= kFlush)
            finish();
    }
    void append(QByteArrayView s) {
        char* p = room(std::size_t(s.size()));
        std::memcpy(p, s.data(), std::size_t(s.size()));
        advance(p + s.size());
    }
    /// Writes out what is held.
    void finish() {
        writeOutput(QByteArrayView(bytes_.data(), qsizetype(used_)));
        used_ = 0;
    }
    /// A row made piece by piece before it is appended (its room kept).
    QByteArray row;

private:
    static constexpr std::size_t kFlush = std::size_t(1) << 20;
    std::vector<char> bytes_;
    std::size_t used_ = 0;
};

// Appends the row `r` of `groups` as the item {"word", "count", "text",
// "forms"}, and ", lemma" before the closing brace when given.  A row that
// is a count's word alone (most rows of a long list) is written straight
// into the output's room, as the plain list's items are.
void putGroupItem(ListOutput& out, const GroupedForms& groups, qsizetype r, const QString* lemma = nullptr) {
    const QAnyStringView word = groups.word(r);
    const qint64 count = groups.count(r);
    const std::string_view w = lemma ? std::string_view() : plainJson(word);
    if (!w.empty() && groups.single(r)) {
        char* p = out.room(3 * w.size() + 160);
        auto put = [&p](std::string_view s) {
            std::memcpy(p, s.data(), s.size());
            p += s.size();
        };
        put(r ? ",{\"word\":\"" : "{\"word\":\"");
        put(w);
        put("\",\"count\":");
        p = writeDecimal(quint64(count), p);
        put(",\"text\":\"");
        p = writeItemJson(p, w, count);
        put("\",\"forms\":[\"");
        put(w);
        put("\"]}");
        out.advance(p);
        return;
    }
    QByteArray& line = out.row;
    line.resize(0);
    line += r ? ",{\"word\":" : "{\"word\":";
    putJsonString(line, word);
    line += ",\"count\":";
    char digits[20];
    line.append(digits, writeDecimal(quint64(count), digits) - digits);
    line += ",\"text\":";
    putRowText(line, groups, r, word, count);
    line += ",\"forms\":[";
    for (qsizetype k = 0; k < groups.formCount(r); ++k) {
        if (k)
            line += ',';
        putJsonString(line, groups.form(r, k));
    }
    line += ']';
    if (lemma) {
        line += ",\"lemma\":";
        putJsonString(line, *lemma);
    }
    line += '}';
    out.append(line);
}

// The head of a count's JSON up to the items' opening bracket.
QByteArray countHead(const wordCount& counter, const WordRanking& ranking, qsizetype listed) {
    QByteArray line = jsonText({{QStringLiteral("total"), counter.TotalWords},
                                {QStringLiteral("distinct"), ranking.distinct()},
                                {QStringLiteral("listed"), qint64(listed)}});
    line.chop(1);
    line += ",\"items\":[";
    return line;
}

// count --forms: the groups of the ranking under the dictionary's keys,
// each row written as it is read from the compact groups.
int writeFormsCount(const CliContext& c, const wordCount& counter, const std::shared_ptr<const WordRanking>& ranking) {
    Bgn bgn(c.fs);
    Translation translation(c.fs);
    if (!loadDictionaries(c, &bgn, &translation))
        return 1;
    LookupState state = translation.lookupState();
    const GroupedForms groups = groupRankingForms(ranking, nullptr, translation.table(), &state);
    ListOutput out(countHead(counter, *ranking, groups.size()));
    CoverageTally coverage(ranking->knownWords(), counter.TotalWords);
    for (qsizetype r = 0; r < groups.size(); ++r) {
        putGroupItem(out, groups, r);
        coverage.add(groups.count(r));
    }
    out.append(']' + coverageJson(coverage.result()) + "}\n");
    out.finish();
    return 0;
}

// count --english: the known words matched with their dictionary forms too,
// and each item with its "lemma" after the members the plain count has.
// Written row by row as the list with forms is.
int writeEnglishCount(const CliContext& c, wordCount& counter, const WordRanking& ranking, bool forms) {
    Bgn bgn(c.fs);
    Translation translation(c.fs);
    if (!loadDictionaries(c, &bgn, &translation))
        return 1;
    const std::unique_ptr<EnglishRules> english = englishRules();
    EnglishRules& rules = *english;
    rules.sync(translation);
    CountResult result = wordCount::resultOf(ranking);
    rules.reserveLemmas(result.items.size());
    leaveOutKnownForms(result, counter.Known, rules);
    const std::vector<RankedWord> ranked = rankedWords(result);
    CoverageTally coverage(result.knownWords, counter.TotalWords);
    if (forms) {
        const GroupedForms groups = groupEnglishForms(ranked, rules);
        ListOutput out(countHead(counter, ranking, groups.size()));
        for (qsizetype r = 0; r < groups.size(); ++r) {
            const QString lemma = rules.lemma(groups.form(r, 0).toString());
            putGroupItem(out, groups, r, &lemma);
            coverage.add(groups.count(r));
        }
        out.append(']' + coverageJson(coverage.result()) + "}\n");
        out.finish();
        return 0;
    }
    QByteArray line = countHead(counter, ranking, qsizetype(ranked.size()));
    line.reserve((qsizetype(1) << 20) + 4096);
    for (std::size_t i = 0; i < ranked.size(); ++i) {
        const RankedWord& w = ranked[i];
        line += i ? ",{\"word\":" : "{\"word\":";
        putJsonString(line, w.word);
        line += ",\"count\":";
        char digits[20];
        line.append(digits, writeDecimal(quint64(w.count), digits) - digits);
        line += ",\"text\":";
        putJsonString(line, result.items.at(qsizetype(i)));
        line += ",\"lemma\":";
        putJsonString(line, rules.lemma(w.word));
        line += '}';
        coverage.add(w.count);
        flushFull(line);
    }
    line += ']' + coverageJson(coverage.result()) + "}\n";
    writeOutput(line);
    return 0;
}

}  // namespace

int runCount(const QStringList& arguments) {
    QStringList args = arguments;
    const bool forms = takeFlag(args, QStringLiteral("--forms"));
    const bool english = takeFlag(args, QStringLiteral("--english"));
    CliContext c;
    int code = 0;
    if (!setUp(args, 1, 1, &c, &code))
        return code;

    wordCount counter(c.fs);
    const std::shared_ptr<const WordRanking> counted = countRanking(c, &counter, args.at(0), english);
    if (!counted)
        return 1;
    const WordRanking& ranking = *counted;
    if (english)
        return writeEnglishCount(c, counter, ranking, forms);
    if (forms)
        return writeFormsCount(c, counter, counted);
    // The plain list is written straight from the ranking, each item's text
    // built once.
    const qsizetype listed = ranking.size();

    // One JSON object whose items keep the member order word, count, text.
    // A list has tens of thousands of items, so they are written directly
    // rather than through a JSON document each.
    QByteArray line = jsonText({{QStringLiteral("total"), counter.TotalWords},
                                {QStringLiteral("distinct"), ranking.distinct()},
                                {QStringLiteral("listed"), qint64(listed)}});
    line.chop(1);
    line += ",\"items\":[";
    // The coverage is summed row by row as the rows go out.
    CoverageTally coverage(ranking.knownWords(), counter.TotalWords);
    {
        // Written out a megabyte at a time, so a list of a million words
        // never stands whole in memory beside the ranking.
        line.reserve((qsizetype(1) << 20) + 256);
        for (qsizetype i = 0; i < ranking.size(); ++i) {
            // Words are letters and apostrophes: nothing to escape.  The
            // item is written straight into the room made for it.
            const QByteArrayView word = ranking.word(i);
            const qsizetype at = line.size();
            line.resize(at + 2 * word.size() + 128);
            char* p = line.data() + at;
            auto put = [&p](std::string_view s) {
                std::memcpy(p, s.data(), s.size());
                p += s.size();
            };
            put(i ? ",{\"word\":\"" : "{\"word\":\"");
            put(std::string_view(word.data(), std::size_t(word.size())));
            put("\",\"count\":");
            p = writeDecimal(quint64(ranking.count(i)), p);
            put(",\"text\":\"");
            p = ranking.writeItemText(i, p, true);
            put("\"}");
            line.truncate(p - line.constData());
            coverage.add(ranking.count(i));
            flushFull(line);
        }
    }
    line += ']' + coverageJson(coverage.result()) + "}\n";
    writeOutput(line);
    return 0;
}

int runExport(const QStringList& arguments) {
    QStringList args = arguments;
    const bool english = takeFlag(args, QStringLiteral("--english"));
    CliContext c;
    int code = 0;
    if (!setUp(args, 2, 2, &c, &code))
        return code;

    wordCount counter(c.fs);
    const std::shared_ptr<const WordRanking> counted = countRanking(c, &counter, args.at(0), english);
    if (!counted)
        return 1;
    const CountResult result = wordCount::resultOf(*counted);

    Bgn bgn(c.fs);
    Translation translation(c.fs);
    if (!loadDictionaries(c, &bgn, &translation))
        return 1;

    return writeResult(c, args.at(1), frequencyDictionary(result.items, translation));
}

}  // namespace quill::cli
