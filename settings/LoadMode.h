#pragma once
// The load mode rule of the options record, without Qt: the settings module
// (Bgn.h) and the companion's quick translate path both settle the code
// with it and name its mode.  Which dictionary files a code loads is the
// dictionary's own rule (dictionary/LoadModeFiles.h).

#include <string_view>

namespace quill {

/// The load mode code that start-up settles a stored one to: 0 (no code, or
/// a file shorter than four bytes) becomes 1, and so does a code above 3,
/// which only a damaged file holds, so the program stays usable (both
/// dictionaries).
constexpr int settledLoadModeCode(int stored) {
    return stored == 0 || stored > 3 ? 1 : stored;
}

/// The LoadMode text of a load mode code 1..3 ("Both", "E-R", "R-E"); empty
/// for any other code.
constexpr std::u16string_view loadModeName(int code) {
    switch (code) {
        case 1:
            return u"Both";
        case 2:
            return u"E-R";
        case 3:
            return u"R-E";
        default:
            return {};
    }
}

}  // namespace quill
