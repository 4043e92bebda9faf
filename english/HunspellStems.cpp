#include "english/HunspellStems.h"

#include <hunspell/hunspell.h>

#include <QFile>
#include <QFileInfo>
#include <map>
#include <memory>
#include <mutex>
#include <tuple>

#include "platform/LoadedLibrary.h"

namespace quill {

// Hunspell's C functions, found by name in the library opened on the first
// dictionary read; null when the library or one of them is missing.
struct HunspellStems::Library {
    decltype(&Hunspell_create) create = nullptr;
    decltype(&Hunspell_destroy) destroy = nullptr;
    decltype(&Hunspell_spell) spell = nullptr;
    decltype(&Hunspell_stem) stem = nullptr;
    decltype(&Hunspell_free_list) freeList = nullptr;
};

namespace {

using LibHunspell = HunspellStems::Library;

const LibHunspell* openLibrary(const char* name) {
    LoadedLibrary library(name);
    auto h = std::make_unique<LibHunspell>();
    library.take(h->create, "Hunspell_create");
    library.take(h->destroy, "Hunspell_destroy");
    library.take(h->spell, "Hunspell_spell");
    library.take(h->stem, "Hunspell_stem");
    library.take(h->freeList, "Hunspell_free_list");
    return library.complete() ? h.release() : nullptr;  // kept with the library for the whole run
}

// Hunspell's own library, opened once for the whole run.
const LibHunspell* ownLibrary() {
    static const LibHunspell* const loaded = openLibrary(QUILL_HUNSPELL_SONAME);
    return loaded;
}

}  // namespace

// One Hunspell dictionary, asked one word at a time (Hunspell keeps state
// of its own between the words of a lookup).
struct HunspellStems::Speller {
    Speller(const LibHunspell& library, Hunhandle* h) : lib(library), handle(h) {}
    const LibHunspell& lib;
    Hunhandle* handle;
    std::mutex lock;
};

namespace {

// Each pair of files read once per run and kept to its end: Hunspell's
// some 50,000 words cost about as much to free as to read, and English
// rules made again (a dictionary reloaded, the switch turned on again)
// read none of them again.
HunspellStems::Speller* sharedSpeller(const LibHunspell& lib, const QByteArray& aff, const QByteArray& dic) {
    using Files = std::tuple<const LibHunspell*, QByteArray, QByteArray>;
    static std::mutex lock;
    static auto* const read = new std::map<Files, HunspellStems::Speller*>;
    const std::lock_guard<std::mutex> hold(lock);
    HunspellStems::Speller*& s = (*read)[Files{&lib, aff, dic}];
    if (!s) {
        if (Hunhandle* handle = lib.create(aff.constData(), dic.constData()))
            s = new HunspellStems::Speller(lib, handle);
    }
    return s;
}

}  // namespace

const char* HunspellStems::libraryName() {
    return QUILL_HUNSPELL_SONAME;
}

HunspellStems::HunspellStems(const QString& affPath, const QString& dicPath)
    : HunspellStems(affPath, dicPath, nullptr) {}

HunspellStems::HunspellStems(const QString& affPath, const QString& dicPath, const char* library) {
    // Hunspell reads missing files as an empty dictionary without a word of
    // warning; an absent dictionary is an empty object instead.
    if (!QFileInfo(affPath).isReadable() || !QFileInfo(dicPath).isReadable())
        return;
    library_ = library ? openLibrary(library) : ownLibrary();
    if (!library_) {
        problem_ = LoadedLibrary::missing(library ? library : QUILL_HUNSPELL_SONAME);
        return;
    }
    affPath_ = QFile::encodeName(affPath);
    dicPath_ = QFile::encodeName(dicPath);
}

HunspellStems::~HunspellStems() = default;

HunspellStems::Speller* HunspellStems::speller() const {
    if (!library_)
        return nullptr;
    std::call_once(read_, [this] { speller_ = sharedSpeller(*library_, affPath_, dicPath_); });
    return speller_;
}

bool HunspellStems::knows(const QString& word) const {
    Speller* s = word.isEmpty() ? nullptr : speller();
    if (!s)
        return false;
    const std::lock_guard<std::mutex> hold(s->lock);
    return s->lib.spell(s->handle, word.toUtf8().constData()) != 0;
}

QStringList HunspellStems::stems(const QString& word) const {
    QStringList out;
    Speller* s = word.isEmpty() ? nullptr : speller();
    if (!s)
        return out;
    const std::lock_guard<std::mutex> hold(s->lock);
    char** list = nullptr;
    const int n = s->lib.stem(s->handle, &list, word.toUtf8().constData());
    for (int i = 0; i < n; ++i) {
        const QString stem = QString::fromUtf8(list[i]);
        if (stem != word && !out.contains(stem))
            out << stem;
    }
    if (list)
        s->lib.freeList(s->handle, &list, n);
    return out;
}

}  // namespace quill
