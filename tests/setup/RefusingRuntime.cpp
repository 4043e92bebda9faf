// A runtime library whose registration refuses, for the installer's tests.
#include <cstdint>

extern "C" __attribute__((visibility("default"))) std::int32_t DllRegisterServer(void) {
    return static_cast<std::int32_t>(0x80004005u);  // the usual "unspecified failure"
}
