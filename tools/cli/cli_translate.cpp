// translate: each word as if typed into the entry box of a fresh main window,
// from the command line or from standard input line by line.
#include <QJsonArray>
#include <cstdio>
#include <cstdlib>
#include <memory>

#include "dictionary/Translation.h"
#include "english/EnglishRules.h"
#include "tools/cli/Cli.h"
#include "tools/cli/CliCommon.h"
#include "tools/cli/CliLearner.h"

namespace quill::cli {
namespace {

// --exact: the headword itself, looked up as the entry box looks it up, with
// no completion walk and no suffix rules.  The answer has the same members;
// its completion list is empty.
TranslateResult exactAnswer(Translation& t, const QString& input, const QString& loadMode) {
    TranslateResult out;
    const Text16 word = typedForm16(text16(input));
    if (word.empty()) {
        out.cleared = true;
        return out;
    }
    // The dictionary check of the entry box.
    if (!passesFilter(word, loadFilterOf(text16(loadMode))))
        return out;
    LookupResult looked = t.lookUp(word);
    out.found = looked.found;
    out.text = looked.found ? std::move(looked.text) : Text16(kNoTranslation);
    replaceTabsInPlace(out.text.data(), out.text.size());
    out.shown = true;
    return out;
}

class Translator {
public:
    // `rules`: the English rules (--english), or none.
    Translator(Translation& translation, const Bgn& bgn, bool exact, EnglishRules* rules)
        : translation_(translation), bgn_(bgn), exact_(exact), rules_(rules) {}

    // One JSON line for one word; with the English rules, "suggestions" for
    // a word the dictionary lacks.
    void answer(const QString& word) {
        // The entry box of a fresh main window set to the word, the caret at
        // its end.
        const int caret = int(word.size());
        WordAnswer english;
        const TranslateResult r = exact_ ? exactAnswer(translation_, word, bgn_.LoadMode)
                                  : rules_
                                      ? translateEnglish(translation_, *rules_, word, caret, bgn_.LoadMode, &english)
                                      : translation_.request(word, caret, bgn_.LoadMode);
        JsonMembers out{{QStringLiteral("input"), word},
                        {QStringLiteral("shown"), r.shown},
                        {QStringLiteral("text"), r.shown ? qtText(r.text) : QString()},
                        {QStringLiteral("found"), r.shown && r.found},
                        {QStringLiteral("completions"), QJsonArray::fromStringList(qtTexts(r.completions.items))}};
        if (r.shown && !english.suggestions.isEmpty())
            out.append({QStringLiteral("suggestions"), QJsonArray::fromStringList(english.suggestions)});
        printJson(out);
    }

    // Each line of standard input as a word, answered as soon as the line
    // is read, so a program on the other end of a pipe can ask word by word.
    // False after printing a message when the input cannot be read.
    bool answerInput() {
        char* line = nullptr;
        std::size_t capacity = 0;
        ssize_t n;
        while ((n = ::getline(&line, &capacity, stdin)) >= 0) {
            QByteArray bytes(line, n);
            if (bytes.endsWith('\n'))
                bytes.chop(1);
            if (bytes.endsWith('\r'))
                bytes.chop(1);
            answer(QString::fromUtf8(bytes));
        }
        const bool failed = std::ferror(stdin);
        std::free(line);
        if (failed)
            printError(QStringLiteral("Не удалось прочитать стандартный ввод."));
        return !failed;
    }

private:
    Translation& translation_;
    const Bgn& bgn_;
    bool exact_;
    EnglishRules* rules_;
};

}  // namespace

int runTranslate(const QStringList& arguments) {
    QStringList args = arguments;
    const bool exact = takeFlag(args, QStringLiteral("--exact"));
    // --english: what the program says with English rules.
    const bool english = takeFlag(args, QStringLiteral("--english"));
    CliContext c;
    int code = 0;
    if (!setUp(args, 0, -1, &c, &code))
        return code;

    Bgn bgn(c.fs);
    Translation translation(c.fs);
    if (!loadDictionaries(c, &bgn, &translation))
        return 1;

    std::unique_ptr<EnglishRules> rules;
    if (english)
        rules = englishRules();
    Translator translator(translation, bgn, exact, rules.get());
    if (args.isEmpty())
        return translator.answerInput() ? 0 : 1;
    for (const QString& argument : args) {
        if (isStandardStream(argument)) {
            if (!translator.answerInput())
                return 1;
            continue;
        }
        // Decoded as the system decodes arguments (a byte that is not UTF-8
        // becomes U+FFFD), not as a file name's bytes.
        translator.answer(QString::fromLocal8Bit(DriveTable::hostBytes(argument)));
    }
    return 0;
}

}  // namespace quill::cli
