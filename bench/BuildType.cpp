// Every benchmark names the build it ran in: the figures of an -O2 or a
// debug build are not those of the programs as they ship.  The console and
// the JSON reports show it among the context lines ("build_type: Release").
#include <benchmark/benchmark.h>

namespace {

const bool kBuildTypeNamed = [] {
    benchmark::AddCustomContext("build_type", QUILL_BUILD_TYPE);
    return true;
}();

}  // namespace
