// quillmere-cli, the executable: answers "translate" on its quick path
// (QuickTranslate.h) and loads the full companion (Qt Core and the whole
// engine, Commands.cpp) for everything else, so a lookup from a script does
// not pay for loading Qt.
#include <dlfcn.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string>

#include "tools/cli/QuickTranslate.h"

int main(int argc, char** argv) {
    // A reader that goes away (quillmere-cli ... | head) shows up as EPIPE on
    // the next write, which ends the program quietly.
    std::signal(SIGPIPE, SIG_IGN);
    int code = 0;
    // QUILLMERE_CLI_FULL=1 sends every request to the full companion (the
    // tests compare the two paths with it).
    const char* full = std::getenv("QUILLMERE_CLI_FULL");
    const bool quick = !(full && *full && std::strcmp(full, "0") != 0);
    try {
        if (quick && quill::cli::quickTranslate(argc, argv, *quill::DiskCalls::shared(), &code))
            return code;
    } catch (const std::bad_alloc&) {
        // The same words as the full companion's (CliCommon.cpp).
        std::fputs("Недостаточно памяти: работа прервана.\n", stderr);
        return 1;
    }

    // The module lies in lib/quillmere beside the executable's bin folder,
    // in the build tree and in an installed system alike.
    const std::string module = quill::cli::executableFolder() + "/../lib/quillmere/quillmere-cli.so";
    void* handle = ::dlopen(module.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        std::fprintf(stderr, "Не удалось загрузить модуль «%s»: %s\n", module.c_str(), ::dlerror());
        return 1;
    }
    using Entry = int (*)(int, char**);
    const auto entry = reinterpret_cast<Entry>(::dlsym(handle, "quillmereCliMain"));
    if (!entry) {
        std::fprintf(stderr, "Модуль «%s» повреждён: %s\n", module.c_str(), ::dlerror());
        return 1;
    }
    return entry(argc, argv);
}
