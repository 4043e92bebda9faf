#pragma once
// A library opened with dlopen on first use rather than linked, and the
// functions taken from it by name: all of them or none.  Not closed when
// this object ends.

#include <dlfcn.h>

#include <QString>
#include <type_traits>

namespace quill {

class LoadedLibrary {
public:
    /// Opens the library the dynamic loader knows as `soname`.
    explicit LoadedLibrary(const char* soname) : handle_(dlopen(soname, RTLD_NOW | RTLD_LOCAL)), all_(handle_) {}
    LoadedLibrary(const LoadedLibrary&) = delete;
    LoadedLibrary& operator=(const LoadedLibrary&) = delete;

    /// Sets `function` to the library's function `name` (null when missing).
    template <class Function>
    void take(Function& function, const char* name) {
        function = handle_ ? reinterpret_cast<Function>(dlsym(handle_, name)) : nullptr;
        all_ = all_ && function;
    }
    /// Whether the library opened and every function taken was there.  A
    /// complete library is never closed (its functions serve the whole run);
    /// an incomplete one is closed here.
    bool complete() {
        if (!all_ && handle_) {
            dlclose(handle_);
            handle_ = nullptr;
        }
        return all_;
    }

    /// The message for a library that is missing or lacks a function.
    static QString missing(const char* soname) {
        return QStringLiteral("не найдена библиотека %1: переустановите программу").arg(QLatin1String(soname));
    }

private:
    void* handle_;
    bool all_;
};

}  // namespace quill
