#include "About.h"

#include "FileSystem.h"

namespace quill {

QString informationText() {
    static const char* const texts[] = {
        "Программа помогает быстро выучить Английский.",
        "Она считает сколько раз каждое слово встречается в тексте и составляет их список в порядке убывания.",
        "Кликнув на любом слове в списке можно получить его перевод.",
        "Полученный частотный словарь можно сохранить в виде текстового файла.",
        "В англо-русском словаре 34500 слов, а в русско-английском — 32430. Оба словаря работают одновременно. "
        "Не надо ничего переключать как в некоторых других словарях.",
        "Если вы никогда не пользуетесь англо-русским или русско-английским словарем, то есть возможность их "
        "раздельной загрузки.",
        "Можно также быстро перевести слово введя его в текстовом поле вверху формы.",
    };
    QString s;
    for (const char* t : texts)
        s += QString::fromUtf8(t) + QStringLiteral("\r\n");
    s += QStringLiteral("\r\n");
    return s + kAuthorLine;
}

QString FindMailProgram(const FileSystem& fs, const QString& path, int* unreadable) {
    const Result<std::vector<FolderInfo>> subs = fs.subFolders(path);
    if (!subs) {
        if (unreadable)
            ++*unreadable;
        return QString();
    }
    for (const FolderInfo& sub : *subs) {
        if (sub.Path.contains(QLatin1String("Outlook"), Qt::CaseInsensitive))
            return sub.Path + QStringLiteral("\\msimn.exe");
        const QString found = FindMailProgram(fs, sub.Path, unreadable);
        if (!found.isEmpty())
            return found;
    }
    return QString();
}

}  // namespace quill
