// The count by the rules of English beside the default count, on one corpus
// in one run: pairs of counts (default, then English, then the next pair in
// the other order), each timed in CPU time of the whole process (every
// counting thread) and in wall-clock time; prints each pair and the medians
// and the median of the per-pair CPU ratios.  Reports only.
//
//   bench_count_english FILE [PAIRS]
//   bench_count_english FILE RUNS plain|english
//
// The second form counts RUNS times one way only and prints each run's CPU
// time, for a profiler (perf record, perf stat) to see that count alone.
//
// FILE is a large English text, for example the corpus that
// `bench_count --write-corpus FILE 200` writes (bench/bench_count_english.sh
// does both).
#include <fcntl.h>
#include <time.h>
#include <unistd.h>

#include <QString>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string_view>
#include <vector>

#include "frequency/TextCount.h"

namespace {

double seconds(clockid_t clock) {
    timespec t{};
    clock_gettime(clock, &t);
    return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

struct Run {
    double cpu = 0;
    double wall = 0;
    qint64 total = 0;
    qint64 distinct = 0;
};

Run countOnce(const char* path, bool english) {
    const int fd = ::open(path, O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        std::perror(path);
        std::exit(1);
    }
    quill::CountOptions options;
    options.english = english;
    const double cpu0 = seconds(CLOCK_PROCESS_CPUTIME_ID);
    const double wall0 = seconds(CLOCK_MONOTONIC);
    const quill::Result<quill::WordRanking> counted = quill::TextCounter(options).countDescriptor(
        *quill::DiskCalls::shared(), fd, QString::fromLocal8Bit(path), nullptr);
    Run r;
    r.cpu = seconds(CLOCK_PROCESS_CPUTIME_ID) - cpu0;
    r.wall = seconds(CLOCK_MONOTONIC) - wall0;
    ::close(fd);
    if (!counted) {
        std::fprintf(stderr, "the count of %s failed\n", path);
        std::exit(1);
    }
    const quill::WordRanking& ranking = *counted;
    r.total = ranking.total();
    r.distinct = ranking.distinct();
    return r;
}

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    const std::size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: bench_count_english FILE [PAIRS]\n");
        return 2;
    }
    const char* path = argv[1];
    const int pairs = argc > 2 ? std::max(1, std::atoi(argv[2])) : 7;
    if (argc > 3) {
        const bool english = std::string_view(argv[3]) == "english";
        if (!english && std::string_view(argv[3]) != "plain") {
            std::fprintf(stderr, "the third argument is plain or english\n");
            return 2;
        }
        std::vector<double> cpu;
        for (int i = 0; i < pairs; ++i) {
            cpu.push_back(countOnce(path, english).cpu);
            std::printf("%s cpu s %.3f\n", english ? "--english" : "count", cpu.back());
        }
        std::printf("median %.3f\n", median(cpu));
        return 0;
    }
    countOnce(path, false);  // the file into the page cache, the code warm
    std::vector<double> cpuPlain, cpuEnglish, wallPlain, wallEnglish, ratio;
    Run plain, english;
    std::printf("pair  count cpu s  wall s   --english cpu s  wall s   cpu ratio\n");
    for (int i = 0; i < pairs; ++i) {
        // Alternating order, so neither side always runs second.
        if (i % 2 == 0) {
            plain = countOnce(path, false);
            english = countOnce(path, true);
        } else {
            english = countOnce(path, true);
            plain = countOnce(path, false);
        }
        cpuPlain.push_back(plain.cpu);
        cpuEnglish.push_back(english.cpu);
        wallPlain.push_back(plain.wall);
        wallEnglish.push_back(english.wall);
        ratio.push_back(english.cpu / plain.cpu);
        std::printf("%4d  %11.3f  %6.3f   %15.3f  %6.3f   %9.3f\n", i + 1, plain.cpu, plain.wall, english.cpu,
                    english.wall, english.cpu / plain.cpu);
    }
    std::printf("median %9.3f  %6.3f   %15.3f  %6.3f   %9.3f\n", median(cpuPlain), median(wallPlain),
                median(cpuEnglish), median(wallEnglish), median(ratio));
    std::printf("words: count %lld (%lld distinct), --english %lld (%lld distinct)\n",
                static_cast<long long>(plain.total), static_cast<long long>(plain.distinct),
                static_cast<long long>(english.total), static_cast<long long>(english.distinct));
    return 0;
}
