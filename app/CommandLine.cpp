#include "app/CommandLine.h"

#include <QDir>

namespace quill {

StartRequest parseCommandLine(const QStringList& args, const QString& workingFolder) {
    StartRequest r;
    bool lookup = false;
    bool optionsEnded = false;
    QStringList words;
    for (const QString& arg : args) {
        if (!optionsEnded && arg == QLatin1String("--")) {
            optionsEnded = true;
        } else if (!optionsEnded && arg == QLatin1String("--lookup")) {
            lookup = true;
        } else if (!optionsEnded && arg.startsWith(QLatin1String("--lookup="))) {
            lookup = true;
            words.append(arg.mid(9));
        } else if (!optionsEnded && (arg == QLatin1String("--help") || arg == QLatin1String("-h"))) {
            r.help = true;
        } else if (!optionsEnded && arg == QLatin1String("--version")) {
            r.version = true;
        } else if (!optionsEnded && arg.startsWith(QLatin1Char('-')) && arg.size() > 1) {
            r.error = QStringLiteral("неизвестный параметр «%1»").arg(arg);
            return r;
        } else {
            words.append(arg);
        }
    }
    if (lookup) {
        r.request.kind = DesktopRequest::Kind::LookUp;
        r.request.text = words.join(QLatin1Char(' '));
        r.fromSelection = words.isEmpty();
    } else if (words.size() > 1) {
        r.error = QStringLiteral("можно открыть только один файл за раз");
    } else if (words.size() == 1) {
        if (words.first().isEmpty()) {
            r.error = QStringLiteral("пустое имя файла");
            return r;
        }
        r.request.kind = DesktopRequest::Kind::Open;
        r.request.text = QDir::cleanPath(QDir(workingFolder).absoluteFilePath(words.first()));
    }
    return r;
}

QString commandLineHelp() {
    return QStringLiteral(
        "Использование:\n"
        "  quillmere                 запустить программу (или показать уже запущенную)\n"
        "  quillmere ФАЙЛ            частотный анализ текстового файла\n"
        "  quillmere --lookup [СЛОВО]\n"
        "                            перевести слово; без СЛОВА — выделенный текст,\n"
        "                            а если ничего не выделено, то текст буфера обмена\n"
        "  quillmere --help          эта справка\n"
        "  quillmere --version       версия программы\n"
        "Программа работает в одном экземпляре: повторный запуск передаёт запрос\n"
        "уже запущенной программе и завершается.\n");
}

}  // namespace quill
