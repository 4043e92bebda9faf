// Writes the known-words file or the options file over and over through the
// program's own code, for the kill test:
//   kill_writer known FOLDER    marks "w1", "w2", ... as known, one per write
//   kill_writer options FOLDER  writes records 1, 2, ... (see optionsRecord)
//   kill_writer start FOLDER    what the program does first at start-up
// and, for the test of writers side by side, a fixed number of writes:
//   kill_writer mark FOLDER PREFIX N     marks PREFIX1 .. PREFIXN, one per write
//   kill_writer import FOLDER PREFIX N   imports PREFIXab .. (i = 1..N in letters), one word a list
//   kill_writer records FOLDER FIRST N   writes options records FIRST .. FIRST+N-1
// FOLDER is the program folder, mapped as drive C:.
#include <QCoreApplication>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "frequency/KnownImport.h"
#include "frequency/WordCount.h"
#include "platform/FileSystem.h"
#include "settings/Bgn.h"
#include "windows/Program.h"

namespace {

// Record n of the options file: three base-200 digits of n, each plus 1,
// then 1 + n % 3, so a damaged or mixed record shows.
quill::Options optionsRecord(int n) {
    return {quint8(1 + n % 200), quint8(1 + n / 200 % 200), quint8(1 + n / 40000), quint8(1 + n % 3)};
}

int recordNumber(const quill::Options& o) {
    return (o.TextBoxFontSize - 1) + 200 * (o.LabelFontSize - 1) + 40000 * (o.ButtonFontSize - 1);
}

// Tells the test that the writes begin now (one byte on standard output).
void ready() {
    std::fputc('.', stdout);
    std::fflush(stdout);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3 && argc != 5) {
        std::fprintf(stderr, "usage: kill_writer known|options|start FOLDER | mark|import|records FOLDER FROM N\n");
        return 2;
    }
    quill::DriveTable drives;
    drives.map(u'C', QString::fromLocal8Bit(argv[2]));
    quill::FileSystem fs(drives);
    fs.setProgramFolder(QStringLiteral("C:\\"));

    if (std::strcmp(argv[1], "start") == 0) {
        quill::Program::clearInterruptedWrites(fs);
        return 0;
    }
    if (argc == 5) {
        const int n = std::atoi(argv[4]);
        if (std::strcmp(argv[1], "mark") == 0) {
            // As the window does: the index is read once, then each mark
            // writes the file.
            quill::wordCount counter(fs);
            if (const quill::Outcome loaded = counter.LoadKnownWords(); !loaded) {
                std::fprintf(stderr, "%s\n", qPrintable(loaded.message()));
                return 1;
            }
            for (int i = 1; i <= n; ++i) {
                const QString word = QString::fromLatin1(argv[3]) + QString::number(i);
                if (const quill::Outcome marked = counter.MarkKnown({word}); !marked) {
                    std::fprintf(stderr, "%s\n", qPrintable(marked.message()));
                    return 1;
                }
            }
            return 0;
        }
        if (std::strcmp(argv[1], "import") == 0) {
            // As the window does: the index is read once, then each import
            // checks its word and writes the file.
            quill::wordCount counter(fs);
            if (const quill::Outcome loaded = counter.LoadKnownWords(); !loaded) {
                std::fprintf(stderr, "%s\n", qPrintable(loaded.message()));
                return 1;
            }
            for (int i = 1; i <= n; ++i) {
                quill::ImportOutcome outcome;
                // Letters only, as a word list's words are: PREFIX then i in base 26.
                const QByteArray list = QByteArray(argv[3]) + char('a' + i / 26) + char('a' + i % 26);
                if (const quill::Outcome imported = quill::importKnownWords(counter, list, &outcome); !imported) {
                    std::fprintf(stderr, "%s\n", qPrintable(imported.message()));
                    return 1;
                }
            }
            return 0;
        }
        if (std::strcmp(argv[1], "records") == 0) {
            quill::Bgn bgn(fs);
            for (int i = 0; i < n; ++i) {
                bgn.Options = optionsRecord(std::atoi(argv[3]) + i);
                if (const quill::Outcome written = bgn.writeOptions(); !written) {
                    std::fprintf(stderr, "%s\n", qPrintable(written.message()));
                    return 1;
                }
            }
            return 0;
        }
        return 2;
    }
    if (std::strcmp(argv[1], "known") == 0) {
        quill::wordCount counter(fs);
        if (const quill::Outcome loaded = counter.LoadKnownWords(); !loaded) {
            std::fprintf(stderr, "%s\n", qPrintable(loaded.message()));
            return 1;
        }
        int n = 0;
        for (int letter = 'a'; letter <= 'z'; ++letter)
            n += counter.Known.count(letter);
        ready();
        for (;;) {
            if (const quill::Outcome marked = counter.MarkKnown({QStringLiteral("w%1").arg(++n)}); !marked) {
                std::fprintf(stderr, "%s\n", qPrintable(marked.message()));
                return 1;
            }
        }
    }
    if (std::strcmp(argv[1], "options") == 0) {
        quill::Bgn bgn(fs);
        if (const quill::Outcome read = bgn.readOptions(); !read) {
            std::fprintf(stderr, "%s\n", qPrintable(read.message()));
            return 1;
        }
        ready();
        for (int n = recordNumber(bgn.Options) + 1;; ++n) {
            bgn.Options = optionsRecord(n);
            if (const quill::Outcome written = bgn.writeOptions(); !written) {
                std::fprintf(stderr, "%s\n", qPrintable(written.message()));
                return 1;
            }
        }
    }
    return 2;
}
