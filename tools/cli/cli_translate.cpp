// translate: each word as if typed into the entry box of a fresh main window.
#include <QJsonArray>

#include "dictionary/TranslateRequest.h"
#include "english/EnglishRules.h"
#include "tools/cli/Cli.h"
#include "tools/cli/CliCommon.h"

namespace quill::cli {

int runTranslate(const QStringList& arguments) {
    QStringList args = arguments;
    // --english: what the program says with English rules, and "suggestions"
    // for a word the dictionary lacks.
    const bool english = args.removeAll(QStringLiteral("--english")) > 0;
    CliContext c;
    int code = 0;
    if (!setUp(args, 1, -1, &c, &code))
        return code;

    Bgn bgn(c.fs);
    Translation translation(c.fs);
    if (!loadDictionaries(c, &bgn, &translation))
        return 1;

    std::unique_ptr<EnglishRules> rules;
    if (english)
        rules = std::make_unique<EnglishRules>();
    for (const QString& argument : args) {
        // Decoded as the system decodes arguments (a byte that is not UTF-8
        // becomes U+FFFD), not as a file name's bytes.
        const QString word = QString::fromLocal8Bit(DriveTable::hostBytes(argument));
        // The completion list of a fresh main window whose entry box holds
        // the word with the caret at its end.
        CompletionItems view(word);
        WordAnswer answer;
        const TranslateResult r = rules ? translateEnglish(translation, *rules, word, bgn.LoadMode, view, &answer)
                                        : translateAndFill(translation, word, bgn.LoadMode, view);
        JsonMembers out{{QStringLiteral("input"), word},
                        {QStringLiteral("shown"), r.shown},
                        {QStringLiteral("text"), r.shown ? r.text : QString()},
                        {QStringLiteral("found"), r.shown && translation.LookupFound},
                        {QStringLiteral("completions"), QJsonArray::fromStringList(view.items)}};
        if (r.shown && !answer.suggestions.isEmpty())
            out.append({QStringLiteral("suggestions"), QJsonArray::fromStringList(answer.suggestions)});
        printJson(out);
    }
    return 0;
}

}  // namespace quill::cli
