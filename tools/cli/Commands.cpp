// quillmere-cli: translate words, count a text's words, export a frequency
// dictionary, with the engine code of Quillmere 4.3.  This is the whole
// companion on Qt Core, built as a module that the quillmere-cli executable
// (front.cpp) loads for every request its quick path leaves to it.
#include <QCoreApplication>
#include <csignal>
#include <new>

#include "tools/cli/Cli.h"
#include "tools/cli/CliCommon.h"

namespace quill::cli {
namespace {

// Each command's synopsis and help; the whole help lists the synopses.
struct CommandHelp {
    const char* name;
    const char* synopsis;
    const char* text;
};

const CommandHelp kCommands[] = {
    {"translate", "quillmere-cli translate [--dir ПАПКА] [--exact] [--english] [СЛОВО...]",
     "Переводит каждое СЛОВО так, как его перевело бы поле ввода программы, и печатает\n"
     "на каждое слово строку JSON: input, shown, text, found, completions.\n"
     "Без СЛОВ (или вместо СЛОВА «-») читает слова со стандартного ввода, по одному\n"
     "в строке, и отвечает на каждую строку сразу, как только её прочтёт.\n"
     "  --exact      только сама словарная статья: без списка продолжений\n"
     "               и без правил окончаний\n"
     "  --english    по правилам английского языка: словарная форма слова\n"
     "               и, если слова нет в словаре, «suggestions» — похожие слова\n"},
    {"count", "quillmere-cli count [--dir ПАПКА] [--forms] [--english] ФАЙЛ",
     "Считает слова текстового ФАЙЛА и печатает частотный список в JSON, без\n"
     "известных слов.\n"
     "  --forms      формы одного слова вместе\n"
     "  --english    разбор по правилам английского языка: слова, регистр букв\n"
     "               и словарные формы\n"},
    {"export", "quillmere-cli export [--dir ПАПКА] [--english] ФАЙЛ ВЫХОД",
     "Записывает частотный словарь ФАЙЛА с переводами в ВЫХОД, как кнопка\n"
     "сохранения окна списка слов.\n"
     "  --english    разбор по правилам английского языка: слова, регистр букв\n"
     "               и словарные формы\n"},
    {"cards", "quillmere-cli cards [--dir ПАПКА] [--forms] [--top N] [--english] ФАЙЛ ВЫХОД",
     "Записывает в ВЫХОД карточки для Anki по частотному списку ФАЙЛА.\n"
     "  --forms      формы одного слова вместе\n"
     "  --top N      только N самых частых слов\n"
     "  --english    разбор по правилам английского языка: слова, регистр букв\n"
     "               и словарные формы\n"},
    {"known", "quillmere-cli known [--dir ПАПКА] list | add ФАЙЛ",
     "list печатает известные слова, по одному в строке; add добавляет к ним\n"
     "слова из ФАЙЛА и печатает JSON: added, already_known, skipped.\n"},
    {"speak", "quillmere-cli speak СЛОВО...",
     "Произносит слова по-английски синтезатором речи системы (speech-dispatcher\n"
     "или flite).  Переменная QUILLMERE_SPEECH_ENGINE выбирает синтезатор.\n"},
};

const char kOptions[] =
    "  --dir ПАПКА  папка программы, чьи словари, настройки и известные слова\n"
    "               используются (по умолчанию папка самой quillmere-cli)\n"
    "  --help, -h   эта справка\n";

const char kNotes[] =
    "ФАЙЛ «-» читается со стандартного ввода, ВЫХОД «-» пишется в стандартный\n"
    "вывод.  Параметры пишутся где угодно до «--» («--dir ПАПКА» или\n"
    "«--dir=ПАПКА»); после «--» всё — слова и файлы.\n"
    "Коды выхода: 0 — готово, 1 — файл или папка не читаются, 2 — неверный вызов.\n";

QByteArray wholeHelp() {
    QByteArray out = "Использование:\n";
    for (const CommandHelp& c : kCommands)
        out += QByteArray("  ") + c.synopsis + '\n';
    out += "  quillmere-cli КОМАНДА --help\n  quillmere-cli --help | -h\n  quillmere-cli --version\n";
    out += kNotes;
    out += "Подробнее: man quillmere-cli.\n";
    return out;
}

QByteArray commandHelp(const CommandHelp& c) {
    QByteArray out = QByteArray("Использование: ") + c.synopsis + "\n" + c.text;
    if (qstrcmp(c.name, "speak") != 0)
        out += kOptions;
    else
        out += "  --help, -h   эта справка\n";
    return out;
}

bool isHelp(const QString& arg) {
    return arg == QLatin1String("--help") || arg == QLatin1String("-h");
}

}  // namespace

int usage() {
    return usageError(QStringLiteral("неверный вызов"));
}

}  // namespace quill::cli

namespace quill::cli {
namespace {

int dispatch(QStringList args) {
    args.removeFirst();
    if (args.isEmpty())
        return usageError(QStringLiteral("не указана команда"));
    const QString command = args.takeFirst();
    if (isHelp(command)) {
        writeOutput(wholeHelp());
        return 0;
    }
    if (command == QLatin1String("--version")) {
        writeOutput("quillmere-cli " QUILL_VERSION "\n");
        return 0;
    }
    const CommandHelp* known = nullptr;
    for (const CommandHelp& c : kCommands)
        if (command == QLatin1String(c.name))
            known = &c;
    if (!known)
        return usageError(command.startsWith(QLatin1Char('-'))
                              ? QStringLiteral("неизвестный параметр «%1»").arg(command)
                              : QStringLiteral("неизвестная команда «%1»").arg(command));
    setCommandName(command);
    // "--help" anywhere among the command's options.
    for (qsizetype i = 0; i < optionsEnd(args); ++i) {
        if (isHelp(args.at(i))) {
            writeOutput(commandHelp(*known));
            return 0;
        }
    }
    if (command == QLatin1String("translate"))
        return runTranslate(args);
    if (command == QLatin1String("count"))
        return runCount(args);
    if (command == QLatin1String("export"))
        return runExport(args);
    if (command == QLatin1String("cards"))
        return runCards(args);
    if (command == QLatin1String("known"))
        return runKnown(args);
    return runSpeak(args);
}

}  // namespace
}  // namespace quill::cli

extern "C" __attribute__((visibility("default"))) int quillmereCliMain(int argc, char** argv) {
    // A reader that goes away (quillmere-cli ... | head) shows up as EPIPE on
    // the next write, which ends the program quietly (writeOutput).
    std::signal(SIGPIPE, SIG_IGN);
    try {
        QCoreApplication app(argc, argv);
        // The arguments as the bytes the shell passed: a file name that is
        // not UTF-8 is still the file's name.
        return quill::cli::dispatch(quill::cli::argumentsOf(argc, argv));
    } catch (const std::bad_alloc&) {
        // Whatever was being built is dropped; files are written whole or
        // not at all, so nothing is left half done.
        quill::cli::printError(quill::cli::outOfMemoryMessage());
        return 1;
    }
}
