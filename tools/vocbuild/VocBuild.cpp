/*
 * Builds the two dictionary files and replaces the old ones only after checking the new ones.
 * buildDictionaries reads the source, assembles the English-Russian VocFile and, from the
 * inversion data it gathers, the Russian-English one, turns both into bytes and writes them under
 * temporary names. verifyFiles then loads those temporaries through Translation and checkTable
 * compares what the loader holds with the VocFile data; only after that are the temporaries
 * renamed to the final names. Every failure before the rename removes both temporaries.
 * BuildResult::report formats the counts gathered on the way.
 */
#include "tools/vocbuild/VocBuild.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <cstdio>

#include "dictionary/Normalize.h"
#include "dictionary/Translation.h"
#include "platform/FileSystem.h"
#include "platform/TextCompare.h"
#include "tools/vocbuild/DictdSource.h"

namespace quill::vocbuild {
namespace {

const QString kEnglishFile = QStringLiteral("vocE-R");
const QString kRussianFile = QStringLiteral("vocR-E");

// A Translation reading the host folder as its program folder, drive C:.
FileSystem folderAsProgram(const QString& folder) {
    DriveTable drives;
    drives.map(u'C', QFileInfo(folder).absoluteFilePath());
    FileSystem fs(drives);
    fs.setProgramFolder(QStringLiteral("C:\\"));
    return fs;
}

QString shortened(const QString& s) {
    // Texts longer than 80 characters are cut to 80 plus "..." to keep failure messages readable;
    // shorter ones pass unchanged.
    return s.size() > 80 ? s.left(80) + QStringLiteral("...") : s;
}

// The table holds the lines of `files` in order and finds every headword.
Outcome checkTable(Translation& t, const std::vector<const VocFile*>& files, const QString& what) {
    // The expected count is the sum of the files' lines: files of 5 and 3 lines must give
    // VocLoaded 8 and VocTop 7.
    qsizetype lines = 0;
    for (const VocFile* f : files)
        lines += f->lineCount();
    if (t.VocLoaded != lines || t.VocTop != lines - 1)
        return Outcome::failure(
            QStringLiteral("%1: загрузчик прочёл %2 строк вместо %3.").arg(what).arg(t.VocLoaded).arg(lines));
    QString previous;
    // Keys are compared after NormalizeKey with compareText; equal neighbours pass, and the first
    // decrease is reported with a 1-based row number.
    for (qint32 i = 0; i <= t.VocTop; ++i) {
        const QString form = NormalizeKey(t.GetEntryKey(i));
        if (i > 0 && compareText(previous, form) > 0)
            return Outcome::failure(QStringLiteral("%1: нарушен порядок ключей в строке %2 («%3» после «%4»).")
                                        .arg(what)
                                        .arg(i + 1)
                                        .arg(form, previous));
        previous = form;
    }
    // Every headword's form must be found and must yield exactly its expectedLookup text.
    for (const VocFile* f : files) {
        for (const VocHeadword& h : f->headwords) {
            const LookupResult looked = t.lookUp(h.form);
            const QString found = qtText(looked.text);
            if (!looked.found)
                return Outcome::failure(QStringLiteral("%1: поиск не находит заголовок «%2».").arg(what, h.key));
            if (found != h.expectedLookup)
                return Outcome::failure(QStringLiteral("%1: для «%2» поиск выдаёт «%3» вместо «%4».")
                                            .arg(what, h.key, shortened(found), shortened(h.expectedLookup)));
        }
    }
    return {};
}

Outcome writeFile(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    // A failed open, a short write or a failed flush removes the partial file so no half-written
    // temporary is left; the message is built first so it still describes the failed write.
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(bytes) != bytes.size() || !f.flush()) {
        const QString message = QStringLiteral("Не удалось записать %1: %2.").arg(path, f.errorString());
        f.close();
        QFile::remove(path);
        return Outcome::failure(message);
    }
    f.close();
    return {};
}

}  // namespace

// The total left out is summed first, then each reason is listed with its count.
QString BuildResult::report() const {
    QString r;
    r += QStringLiteral("Статей в источнике: %1\n").arg(stats.sourceArticles);
    r += QStringLiteral("vocE-R: %1 заголовков, %2 строк, %3 байт; с нумерованными омонимами: %4 заголовков")
             .arg(englishHeadwords)
             .arg(englishLines)
             .arg(englishBytes)
             .arg(stats.homonymHeadwords);
    r += QStringLiteral(" (омонимов от V и выше, дописанных в строку IV: %1)\n").arg(stats.beyondFour);
    r += QStringLiteral("  статей с тем же ключом, что у другой, слитых с ней в одну группу омонимов: %1\n")
             .arg(stats.sharedKeys);
    r += QStringLiteral("vocR-E: %1 заголовков, %2 байт\n").arg(russianHeadwords).arg(russianBytes);
    int left = 0;
    for (int n : stats.leftOut)
        left += n;
    r += QStringLiteral("Пропущено заголовков: %1\n").arg(left);
    for (auto it = stats.leftOut.constBegin(); it != stats.leftOut.constEnd(); ++it)
        r += QStringLiteral("  %1: %2\n").arg(it.key()).arg(it.value());
    if (stats.droppedCharacters > 0)
        r += QStringLiteral("Знаков без замены в кодовой странице 1251 (опущены): %1\n").arg(stats.droppedCharacters);
    // Milliseconds become seconds with two decimals: 1234 gives "1.23".
    r += QStringLiteral("Время сборки: %1 с\n").arg(double(milliseconds) / 1000.0, 0, 'f', 2);
    return r;
}

// Three separate tables are checked, each file alone and then both together; the scoped blocks
// destroy each table before the next is built.
Outcome verifyFiles(const QString& folder, const QString& englishName, const VocFile& english,
                    const QString& russianName, const VocFile& russian) {
    const FileSystem fs = folderAsProgram(folder);
    {
        Translation t(fs);
        if (Outcome loaded = t.LoadVocFile(u'\\' + englishName); !loaded)
            return loaded;
        if (Outcome checked = checkTable(t, {&english}, kEnglishFile); !checked)
            return checked;
    }
    {
        Translation t(fs);
        if (Outcome loaded = t.LoadVocFile(u'\\' + russianName); !loaded)
            return loaded;
        if (Outcome checked = checkTable(t, {&russian}, kRussianFile); !checked)
            return checked;
    }
    // Both together, as the program loads them by default: every English key
    // must sort before every Russian one.
    Translation t(fs);
    // English is loaded first, so checkTable expects the English lines followed by the Russian
    // ones.
    for (const QString& name : {englishName, russianName}) {
        if (Outcome loaded = t.LoadVocFile(u'\\' + name); !loaded)
            return loaded;
    }
    return checkTable(t, {&english, &russian}, QStringLiteral("vocE-R и vocR-E вместе"));
}

Result<BuildResult> buildDictionaries(const QString& sourceFolder, const QString& outFolder) {
    QElapsedTimer clock;
    clock.start();
    BuildResult result;

    Result<std::vector<DictdArticle>> articles = readDictd(sourceFolder, QStringLiteral("mueller7"));
    if (!articles)
        return articles.outcome();

    std::vector<InversionSource> inversion;
    const VocFile english = assembleEnglishRussian(*articles, &result.stats, &inversion);
    // Replacing the vector releases the source articles before the Russian file is assembled,
    // since only the inversion data is needed from here on.
    articles = std::vector<DictdArticle>();
    const VocFile russian = assembleRussianEnglish(inversion, &result.stats);
    if (english.headwords.empty() || russian.headwords.empty())
        return Outcome::failure(QStringLiteral("В источнике не нашлось ни одной пригодной статьи."));

    int unmapped = 0;
    int more = 0;
    // Both files are expected to hold only code page 1251 characters already, so any unmappable
    // character counts as an internal error.
    const QByteArray englishBytes = english.bytes(&unmapped);
    const QByteArray russianBytes = russian.bytes(&more);
    if (unmapped + more > 0)
        return Outcome::failure(QStringLiteral("Внутренняя ошибка: %1 знаков не представимы в кодовой странице 1251.")
                                    .arg(unmapped + more));

    if (!QDir().mkpath(outFolder))
        return Outcome::failure(QStringLiteral("Не удалось создать папку %1.").arg(outFolder));
    const QDir out(outFolder);
    // The process id keeps the temporary names of concurrent runs apart, e.g. "vocE-R.tmp4321".
    const QString suffix = QStringLiteral(".tmp%1").arg(QCoreApplication::applicationPid());
    const QString englishTemp = kEnglishFile + suffix;
    const QString russianTemp = kRussianFile + suffix;
    const auto cleanUp = [&] {
        QFile::remove(out.filePath(englishTemp));
        QFile::remove(out.filePath(russianTemp));
    };
    // If either write fails, both temporaries are removed, including one already written.
    for (const auto& [temp, bytes] : {std::pair{englishTemp, &englishBytes}, std::pair{russianTemp, &russianBytes}}) {
        if (Outcome written = writeFile(out.filePath(temp), *bytes); !written) {
            cleanUp();
            return written;
        }
    }
    // The check runs on the temporaries, so the final files are untouched when it fails.
    if (const Outcome verified = verifyFiles(outFolder, englishTemp, english, russianTemp, russian); !verified) {
        cleanUp();
        return Outcome::failure(QStringLiteral("Проверка построенных словарей не пройдена, файлы в %1 не изменены. %2")
                                    .arg(outFolder, verified.message()));
    }
    // Each temporary is renamed in turn, English first; on failure cleanUp removes whatever
    // temporaries remain.
    for (const auto& [temp, name] : {std::pair{englishTemp, kEnglishFile}, std::pair{russianTemp, kRussianFile}}) {
        // rename() replaces the old file in one step.
        if (std::rename(QFile::encodeName(out.filePath(temp)).constData(),
                        QFile::encodeName(out.filePath(name)).constData()) != 0) {
            const QString message = QStringLiteral("Не удалось переименовать %1 в %2.").arg(out.filePath(temp), name);
            cleanUp();
            return Outcome::failure(message);
        }
    }

    // The counts are filled only once both files are in place.
    result.englishHeadwords = qsizetype(english.headwords.size());
    result.englishLines = english.lineCount();
    result.russianHeadwords = qsizetype(russian.headwords.size());
    result.englishBytes = englishBytes.size();
    result.russianBytes = russianBytes.size();
    result.milliseconds = clock.elapsed();
    return result;
}

}  // namespace quill::vocbuild
