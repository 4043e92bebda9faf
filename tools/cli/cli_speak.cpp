// speak: words said aloud in English by the system's speech engine.
#include "platform/speech/QtSpeech.h"
#include "tools/cli/Cli.h"
#include "tools/cli/CliCommon.h"

namespace quill::cli {

int runSpeak(const QStringList& arguments) {
    QStringList args = arguments;
    for (qsizetype i = 0; i < optionsEnd(args); ++i)
        if (args.at(i).size() > 1 && args.at(i).startsWith(QLatin1Char('-')))
            return usageError(QStringLiteral("неизвестный параметр «%1»").arg(args.at(i)));
    if (const qsizetype end = optionsEnd(args); end < args.size())
        args.remove(end);
    const QString text = args.join(QLatin1Char(' ')).trimmed();
    if (text.isEmpty())
        return usageError(QStringLiteral("не указано слово"));
    QtSpeech speech;
    // Long enough for a sentence; an engine that never ends is not waited for.
    if (const Outcome spoken = speech.sayAndWait(text, 30000); !spoken) {
        printError(QStringLiteral("quillmere-cli: %1").arg(spoken.message()));
        return 1;
    }
    return 0;
}

}  // namespace quill::cli
