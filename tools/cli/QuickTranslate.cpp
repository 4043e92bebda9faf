// The quick path of "quillmere-cli translate" (QuickTranslate.h).
#include "tools/cli/QuickTranslate.h"

#include <fcntl.h>
#include <limits.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "dictionary/LoadModeFiles.h"
#include "dictionary/VocCore.h"
#include "platform/DataFolderRule.h"
#include "settings/LoadMode.h"

namespace quill::cli {
namespace {

void appendUtf8(std::string* out, char16_t c) {
    if (c < 0x80) {
        out->push_back(char(c));
    } else if (c < 0x800) {
        out->push_back(char(0xC0 | (c >> 6)));
        out->push_back(char(0x80 | (c & 0x3F)));
    } else {
        out->push_back(char(0xE0 | (c >> 12)));
        out->push_back(char(0x80 | ((c >> 6) & 0x3F)));
        out->push_back(char(0x80 | (c & 0x3F)));
    }
}

bool validUtf8(const std::string& s) {
    const auto* p = reinterpret_cast<const unsigned char*>(s.c_str());
    while (*p) {
        int more = 0;
        if (p[0] < 0x80)
            more = 0;
        else if ((p[0] & 0xE0) == 0xC0 && p[0] >= 0xC2)
            more = 1;
        else if ((p[0] & 0xF0) == 0xE0)
            more = 2;
        else if ((p[0] & 0xF8) == 0xF0 && p[0] <= 0xF4)
            more = 3;
        else
            return false;
        for (int i = 1; i <= more; ++i) {
            if ((p[i] & 0xC0) != 0x80)
                return false;
        }
        p += 1 + more;
    }
    return true;
}

// An absolute path with empty and "." parts dropped; false for a path the
// full companion's lexical cleaning could read otherwise than the system
// does ("..") or that its Windows-style names cannot carry.
bool cleanPath(const std::string& path, std::string* out) {
    if (path.empty() || path[0] != '/' || !validUtf8(path) || path.find('\\') != std::string::npos)
        return false;
    out->clear();
    std::size_t i = 0;
    while (i < path.size()) {
        const std::size_t j = std::min(path.find('/', i), path.size());
        const std::string part = path.substr(i, j - i);
        if (part == "..")
            return false;
        if (!part.empty() && part != ".") {
            *out += '/';
            *out += part;
        }
        i = j + 1;
    }
    if (out->empty())
        out->assign(1, '/');
    return true;
}

int openRegular(SystemCalls& calls, const std::string& path) {
    const int fd = calls.open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0)
        return -1;
    struct stat st {};
    if (calls.fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        calls.close(fd);
        return -1;
    }
    return fd;
}

std::string joined(const std::string& folder, std::string_view name) {
    return (folder == "/" ? std::string() : folder) + "/" + std::string(name);
}

// The load mode code of the options file (the fourth of its first four
// bytes, settledLoadModeCode).  False when the file is there but cannot be
// read.
bool readLoadMode(SystemCalls& calls, const std::string& userFolder, int* code) {
    const std::string path = joined(userFolder, "options");
    unsigned char record[4] = {0, 0, 0, 0};
    struct stat st {};
    if (calls.stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode)) {
        const int fd = openRegular(calls, path);
        if (fd < 0)
            return false;
        std::size_t got = 0;
        while (got < 4) {
            const ssize_t n = calls.read(fd, record + got, 4 - got);
            if (n < 0 && errno == EINTR)
                continue;
            if (n < 0) {
                calls.close(fd);
                return false;
            }
            if (n == 0)
                break;
            got += std::size_t(n);
        }
        calls.close(fd);
        if (got < 4)
            record[3] = 0;
    }
    *code = settledLoadModeCode(record[3]);
    return true;
}

// Appends one dictionary file's entries; false when it cannot be read whole.
bool loadFile(SystemCalls& calls, VocCore& table, const std::string& path) {
    const int fd = openRegular(calls, path);
    if (fd < 0)
        return false;
    FileBytes bytes = readWholeFile(calls, fd);
    calls.close(fd);
    if (!bytes.ok())
        return false;
    const char* data = bytes.map->data;
    // A file without a single CR LF is refused by the module with its own
    // message; the quick path hands such a request on.
    if (bytes.length > 0 && !hasLineEnds(data, bytes.length))
        return false;
    return table.appendBytes(std::shared_ptr<const void>(std::move(bytes.map)), data, bytes.length);
}

bool writeAll(const std::string& out) {
    const char* p = out.data();
    std::size_t left = out.size();
    while (left > 0) {
        const ssize_t n = ::write(STDOUT_FILENO, p, left);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            if (errno == EPIPE)
                std::_Exit(0);
            // Nothing written yet: the full companion answers and names the
            // reason.
            if (left == out.size())
                return false;
            const char message[] = "Не удалось записать в стандартный вывод.\n";
            [[maybe_unused]] const ssize_t ignored = ::write(STDERR_FILENO, message, sizeof message - 1);
            std::_Exit(1);
        }
        p += n;
        left -= std::size_t(n);
    }
    return true;
}

}  // namespace

bool decodeWord(const char* s, Text16* out) {
    out->clear();
    const auto* p = reinterpret_cast<const unsigned char*>(s);
    while (*p) {
        char16_t c;
        if (p[0] < 0x80) {
            c = p[0];
            p += 1;
        } else if ((p[0] & 0xE0) == 0xC0 && (p[1] & 0xC0) == 0x80) {
            c = char16_t(((p[0] & 0x1F) << 6) | (p[1] & 0x3F));
            if (c < 0x80)
                return false;
            p += 2;
        } else if ((p[0] & 0xF0) == 0xE0 && (p[1] & 0xC0) == 0x80 && (p[2] & 0xC0) == 0x80) {
            c = char16_t(((p[0] & 0x0F) << 12) | ((p[1] & 0x3F) << 6) | (p[2] & 0x3F));
            if (c < 0x800)
                return false;
            p += 3;
        } else {
            return false;
        }
        if (cp1251FromChar(c) < 0)
            return false;
        out->push_back(c);
    }
    return true;
}

void appendJsonString(std::string* out, Text16View s) {
    static const char hex[] = "0123456789abcdef";
    out->push_back('"');
    for (const char16_t c : s) {
        switch (c) {
            case u'"':
                *out += "\\\"";
                break;
            case u'\\':
                *out += "\\\\";
                break;
            case u'\b':
                *out += "\\b";
                break;
            case u'\f':
                *out += "\\f";
                break;
            case u'\n':
                *out += "\\n";
                break;
            case u'\r':
                *out += "\\r";
                break;
            case u'\t':
                *out += "\\t";
                break;
            default:
                if (c < 0x20) {
                    *out += "\\u00";
                    out->push_back(hex[c >> 4]);
                    out->push_back(hex[c & 15]);
                } else {
                    appendUtf8(out, c);
                }
        }
    }
    out->push_back('"');
}

bool findFolders(SystemCalls& calls, const std::string& given, QuickFolders* out) {
    std::string folder = given;
    if (folder.empty())
        return false;
    if (folder[0] != '/') {
        char cwd[PATH_MAX + 1];
        if (!::getcwd(cwd, sizeof cwd))
            return false;
        folder = std::string(cwd) + "/" + folder;
    }
    std::string program;
    if (!cleanPath(folder, &program) || program == "/")
        return false;
    struct stat st {};
    if (calls.stat(program.c_str(), &st) != 0 || !S_ISDIR(st.st_mode) || calls.access(program.c_str(), R_OK) != 0)
        return false;
    const char* xdg = std::getenv("XDG_DATA_HOME");
    const char* home = std::getenv("HOME");
    const DataFolderInputs inputs = dataFolderInputs(calls, program, xdg ? xdg : "", home ? home : "");
    const DataFolderPaths paths = dataFolderRule(inputs);
    // The module takes an unset or empty HOME by rules of its own: it
    // answers when the user's folder would be found from it.
    const bool fromHome = paths.user != program && (inputs.xdgDataHome.empty() || inputs.xdgDataHome[0] != '/');
    if (fromHome && inputs.home.empty())
        return false;
    out->program = program;
    out->dictionaries = paths.dictionaries;
    out->user = paths.user;
    return true;
}

std::string executableFolder() {
    char buffer[PATH_MAX + 1];
    const ssize_t n = ::readlink("/proc/self/exe", buffer, PATH_MAX);
    if (n <= 0)
        return std::string();
    const std::string path(buffer, std::size_t(n));
    const std::size_t at = path.rfind('/');
    if (at == std::string::npos)
        return std::string();
    return at == 0 ? std::string("/") : path.substr(0, at);
}

bool quickTranslate(int argc, char** argv, SystemCalls& calls, int* exitCode) {
    if (argc < 2 || std::strcmp(argv[1], "translate") != 0)
        return false;
    std::vector<std::string> args(argv + 2, argv + argc);
    std::string folder;
    const auto dir = std::find(args.begin(), args.end(), std::string("--dir"));
    if (dir != args.end()) {
        if (dir + 1 == args.end())
            return false;
        folder = *(dir + 1);
        args.erase(dir, dir + 2);
    } else {
        folder = executableFolder();
    }
    if (args.empty())
        return false;
    // Options, help and a second --dir are the full companion's to read.
    for (const std::string& a : args) {
        if (!a.empty() && a[0] == '-')
            return false;
    }
    std::vector<Text16> words(args.size());
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (!decodeWord(args[i].c_str(), &words[i]))
            return false;
    }

    QuickFolders folders;
    int code = 1;
    if (!findFolders(calls, folder, &folders) || !readLoadMode(calls, folders.user, &code))
        return false;
    VocCore table;
    for (const std::string_view file : dictionaryFilesOf(code)) {
        if (!loadFile(calls, table, joined(folders.dictionaries, file)))
            return false;
    }

    // Each word as the entry box of a fresh main window set to it (the
    // caret at its end), with the fields in the full companion's order.
    TranslateRequest request;
    request.filter = loadFilterOf(loadModeName(code));
    LookupState state;
    std::string out;
    for (const Text16& input : words) {
        request.entry = EntryBox{input, int(input.size())};
        const TranslateResult r = translateAndFill(table, request, state);
        out += "{\"input\":";
        appendJsonString(&out, input);
        out += r.shown ? ",\"shown\":true,\"text\":" : ",\"shown\":false,\"text\":";
        appendJsonString(&out, r.shown ? Text16View(r.text) : Text16View());
        out += r.shown && r.found ? ",\"found\":true,\"completions\":[" : ",\"found\":false,\"completions\":[";
        const Headwords& items = r.completions.items;
        for (std::size_t i = 0; i < items.size(); ++i) {
            if (i)
                out += ',';
            appendJsonString(&out, items[i]);
        }
        out += "]}\n";
    }
    if (!writeAll(out))
        return false;
    *exitCode = 0;
    return true;
}

}  // namespace quill::cli
