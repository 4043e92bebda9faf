// translate: each word as if typed into the entry box of a fresh main window.
#include <QJsonArray>

#include "dictionary/TranslateRequest.h"
#include "tools/cli/Cli.h"
#include "tools/cli/CliCommon.h"

namespace quill::cli {

int runTranslate(const QStringList& arguments) {
    QStringList args = arguments;
    CliContext c;
    int code = 0;
    if (!setUp(args, 1, -1, &c, &code))
        return code;

    Bgn bgn(c.fs);
    Translation translation(c.fs);
    if (!loadDictionaries(c, &bgn, &translation))
        return 1;

    for (const QString& argument : args) {
        // Decoded as the system decodes arguments (a byte that is not UTF-8
        // becomes U+FFFD), not as a file name's bytes.
        const QString word = QString::fromLocal8Bit(DriveTable::hostBytes(argument));
        // The completion list of a fresh main window whose entry box holds
        // the word with the caret at its end.
        CompletionItems view(word);
        const TranslateResult r = translateAndFill(translation, word, bgn.LoadMode, view);
        printJson({{QStringLiteral("input"), word},
                   {QStringLiteral("shown"), r.shown},
                   {QStringLiteral("text"), r.shown ? r.text : QString()},
                   {QStringLiteral("found"), r.shown && translation.LookupFound},
                   {QStringLiteral("completions"), QJsonArray::fromStringList(view.items)}});
    }
    return 0;
}

}  // namespace quill::cli
