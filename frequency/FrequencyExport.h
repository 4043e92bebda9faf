#pragma once
// The frequency dictionary: the words of the frequency list that the
// dictionary can translate, each with its translation, as the bytes of the
// text file that the save button writes.

#include <QByteArray>
#include <QStringList>

#include "dictionary/Translation.h"

namespace quill {

/// One record per list item (checked or not, in list order) whose word has an
/// entry of its own (Translation::answer, Reach::OwnEntry): the word
/// (itemWord), a Tab, the translation as FindTranslation returns it (joined entries keep their "; " and line break), CR
/// LF.  Items without a translation are left out; no header, no byte-order mark.  Code page 1251, one byte per
/// character; a character that the code page cannot hold is written as "?".  Leaves the lookup state of the last item
/// behind.
QByteArray frequencyDictionary(const QStringList& items, Translation& translation);

}  // namespace quill
