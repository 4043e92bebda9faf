// Throughput of the frequency count on a large text of real English.
//
// The text is built at run time from the English prose installed on the
// machine (licence texts, package documentation, manual pages), repeated
// until it reaches the wanted size, and written into a temporary folder.
// Nothing of it is kept.
//
//   bench_count [benchmark flags]          count a fresh corpus (>= 100 MB)
//   bench_count --write-corpus FILE [MB]   only write the corpus to FILE
//
// QUILL_COUNT_CORPUS=FILE makes the benchmarks use an existing corpus file.
#include <benchmark/benchmark.h>

#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSet>
#include <QTemporaryDir>
#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string_view>

#include "frequency/CountEngine.h"
#include "frequency/WordCount.h"
#include "platform/FileSystem.h"

namespace {

constexpr qint64 kDefaultMegabytes = 100;

bool isDocument(const QFileInfo& f) {
    const QString name = f.fileName();
    const QString suffix = f.suffix().toLower();
    return name == QLatin1String("copyright") || name.startsWith(QLatin1String("README")) ||
           name == QLatin1String("NEWS") || suffix == QLatin1String("txt") || suffix == QLatin1String("md") ||
           suffix == QLatin1String("rst");
}

// A line of running text: mostly letters and spaces with ordinary
// punctuation, at least six words.  Drops paths, URLs, code and tables.
bool isProseLine(QByteArrayView line) {
    qsizetype letters = 0, plain = 0, spaces = 0;
    for (char c : line) {
        const bool letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
        letters += letter;
        spaces += c == ' ';
        plain += letter || c == ' ' || std::strchr(",.;:'\"()!?-", c) != nullptr;
    }
    return line.size() >= 30 && spaces >= 5 && plain * 100 >= line.size() * 97 && letters * 3 >= line.size() * 2;
}

// Appends the prose lines of `text` to `out`.
void appendProse(QByteArrayView text, QByteArray* out) {
    for (QByteArrayView line : QByteArray::fromRawData(text.data(), text.size()).split('\n')) {
        line = line.trimmed();
        if (isProseLine(line)) {
            out->append(line.data(), line.size());
            out->append('\n');
        }
    }
}

// The text of a manual page source: requests and comments dropped, font
// changes and special characters taken out of the running text.
QByteArray manualText(QByteArrayView source) {
    QByteArray out;
    out.reserve(source.size());
    for (QByteArrayView line : QByteArray::fromRawData(source.data(), source.size()).split('\n')) {
        if (line.startsWith('.') || line.startsWith('\''))
            continue;
        for (qsizetype i = 0; i < line.size(); ++i) {
            const char c = line[i];
            if (c != '\\' || i + 1 >= line.size()) {
                out.append(c);
                continue;
            }
            const char e = line[++i];
            auto skipName = [&] {  // (xx, [name] or one character
                if (i + 1 >= line.size())
                    return;
                if (line[i + 1] == '(')
                    i += 3;
                else if (line[i + 1] == '[')
                    while (i < line.size() && line[i] != ']')
                        ++i;
                else
                    ++i;
            };
            if (e == 'f' || e == '*' || e == 'n')
                skipName();
            else if (e == '(')
                i += 2;
            else if (e == '[')
                while (i < line.size() && line[i] != ']')
                    ++i;
            else if (e == 's')
                while (i + 1 < line.size() && (line[i + 1] == '+' || line[i + 1] == '-' || std::isdigit(line[i + 1])))
                    ++i;
            else if (e == '-')
                out.append('-');
            else if (e == ' ' || e == '~')
                out.append(' ');
            else if (e == '\\')
                out.append('\\');
            // Anything else (\&, \|, \^, \c, \e, ...) stands for no text.
        }
        out.append('\n');
    }
    return out;
}

// The English prose of the machine, in a stable order: licence texts,
// package documentation (each distinct file once) and the English manual
// pages, reduced to their lines of running text.
QByteArray gatherTexts() {
    QByteArray all;
    QSet<QByteArray> seen;
    auto add = [&](const QByteArray& text) {
        const QByteArray digest = QCryptographicHash::hash(text, QCryptographicHash::Sha1);
        if (!seen.contains(digest)) {
            seen.insert(digest);
            appendProse(text, &all);
        }
    };

    QStringList files;
    for (const QString& f : QDir(QStringLiteral("/usr/share/common-licenses")).entryList(QDir::Files, QDir::Name))
        files << QStringLiteral("/usr/share/common-licenses/") + f;
    QStringList docs;
    QDirIterator it(QStringLiteral("/usr/share/doc"), QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        it.next();
        const QFileInfo info = it.fileInfo();
        if (!info.isSymLink() && info.size() < 4 * 1024 * 1024 && isDocument(info))
            docs << info.filePath();
    }
    docs.sort();
    files << docs;
    for (const QString& path : files) {
        QFile f(path);
        if (f.open(QIODevice::ReadOnly))
            add(f.readAll());
    }

    // Manual pages are compressed; gzip (always installed) unpacks them in
    // batches.
    QStringList pages;
    for (int section = 1; section <= 8; ++section) {
        const QDir dir(QStringLiteral("/usr/share/man/man%1").arg(section));
        for (const QString& f : dir.entryList({QStringLiteral("*.gz")}, QDir::Files, QDir::Name))
            pages << dir.filePath(f);
    }
    for (qsizetype i = 0; i < pages.size(); i += 500) {
        QProcess gzip;
        gzip.start(QStringLiteral("gzip"), QStringList{QStringLiteral("-dc")} + pages.mid(i, 500));
        gzip.waitForFinished(-1);
        add(manualText(gzip.readAllStandardOutput()));
    }
    return all;
}

bool writeCorpus(const QString& path, qint64 bytes) {
    const QByteArray texts = gatherTexts();
    if (texts.size() < 1024 * 1024) {
        std::fprintf(stderr, "bench_count: too little English text on this machine (%lld bytes)\n",
                     static_cast<long long>(texts.size()));
        return false;
    }
    std::fprintf(stderr, "bench_count: %.1f MB of distinct English prose, repeated to %.1f MB\n",
                 double(texts.size()) / 1e6, double(bytes) / 1e6);
    QFile out(path);
    if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    // Whole copies, then the lines of one more up to the wanted size.
    qint64 written = 0;
    while (written < bytes) {
        QByteArrayView part = texts;
        if (part.size() > bytes - written) {
            const qsizetype cut = texts.indexOf('\n', bytes - written);
            part = part.first(cut < 0 ? part.size() : cut + 1);
        }
        if (out.write(part.data(), part.size()) != part.size())
            return false;
        written += part.size();
    }
    return true;
}

// The corpus of this run: QUILL_COUNT_CORPUS, or one written into a
// temporary folder on first use.
struct Corpus {
    QTemporaryDir dir;
    QString path;
    QByteArray bytes;

    static Corpus& get() {
        static Corpus c;
        return c;
    }

private:
    Corpus() {
        if (const char* given = std::getenv("QUILL_COUNT_CORPUS"); given && *given) {
            path = QString::fromLocal8Bit(given);
        } else {
            path = dir.filePath(QStringLiteral("corpus.txt"));
            if (!writeCorpus(path, kDefaultMegabytes * 1000 * 1000))
                std::abort();
        }
        QFile f(path);
        if (!f.open(QIODevice::ReadOnly))
            std::abort();
        bytes = f.readAll();
    }
};

void BM_CountBytes(benchmark::State& state) {
    const Corpus& corpus = Corpus::get();
    quill::FileSystem fs;
    quill::wordCount counter(fs);
    quill::CountResult r;
    for (auto _ : state) {
        r = counter.countBytes(corpus.bytes);
        benchmark::DoNotOptimize(r.items.size());
    }
    state.SetBytesProcessed(state.iterations() * corpus.bytes.size());
    state.counters["words"] = double(r.total);
    state.counters["distinct"] = double(r.distinct);
    state.counters["MB"] = double(corpus.bytes.size()) / 1e6;
}
BENCHMARK(BM_CountBytes)->Unit(benchmark::kMillisecond)->MinTime(3.0);

// The count as the window runs it (CountEngine over a drive-letter path).
void BM_CountWords(benchmark::State& state) {
    const Corpus& corpus = Corpus::get();
    const QFileInfo info(corpus.path);
    quill::DriveTable drives;
    drives.map(u'C', info.absolutePath());
    quill::FileSystem fs(drives);
    quill::wordCount counter(fs);
    const QString path = QStringLiteral("C:\\") + info.fileName();
    for (auto _ : state) {
        quill::CountEngine engine(counter, fs);
        const quill::CountReport r = engine.count(quill::CountSource::programPath(path), {});
        if (!r.ok())
            state.SkipWithError("the corpus could not be read");
        else
            benchmark::DoNotOptimize(r.ranking->size());
    }
    state.SetBytesProcessed(state.iterations() * info.size());
}
BENCHMARK(BM_CountWords)->Unit(benchmark::kMillisecond)->MinTime(3.0);

// Reading the same file alone, for comparison.
void BM_ReadFileOnly(benchmark::State& state) {
    const Corpus& corpus = Corpus::get();
    quill::DriveTable drives;
    drives.map(u'C', QFileInfo(corpus.path).absolutePath());
    quill::FileSystem fs(drives);
    const QString path = QStringLiteral("C:\\") + QFileInfo(corpus.path).fileName();
    for (auto _ : state) {
        const QByteArray bytes = fs.readFile(path).value();
        benchmark::DoNotOptimize(bytes.data());
    }
    state.SetBytesProcessed(state.iterations() * QFileInfo(corpus.path).size());
}
BENCHMARK(BM_ReadFileOnly)->Unit(benchmark::kMillisecond)->MinTime(1.0);

}  // namespace

int main(int argc, char** argv) {
    if (argc >= 3 && std::string_view(argv[1]) == "--write-corpus") {
        const qint64 megabytes = argc >= 4 ? std::max(1LL, std::atoll(argv[3])) : kDefaultMegabytes;
        return writeCorpus(QString::fromLocal8Bit(argv[2]), megabytes * 1000 * 1000) ? 0 : 1;
    }
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
