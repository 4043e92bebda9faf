#pragma once
// Which dictionary files a load mode code loads, without Qt: the one answer
// for Translation::LoadVocabularies and the companion's quick translate
// path.  The code itself is settled by settings/LoadMode.h, a floor above.

#include <span>
#include <string_view>

namespace quill {

/// The dictionary files, English-Russian first.
inline constexpr std::string_view kDictionaryFiles[] = {"vocE-R", "vocR-E"};

/// The dictionary files a load mode code loads, in load order: 1 both,
/// 2 "vocE-R", 3 "vocR-E", any other code none.
constexpr std::span<const std::string_view> dictionaryFilesOf(int code) {
    const std::span<const std::string_view> both(kDictionaryFiles);
    switch (code) {
        case 1:
            return both;
        case 2:
            return both.first(1);
        case 3:
            return both.last(1);
        default:
            return {};
    }
}

}  // namespace quill
