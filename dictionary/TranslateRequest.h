#pragma once
// One translation request of the entry box: comparison form, the check
// against the loaded dictionaries, the lookup, the completion list and the
// suffix rules for a missing English word.

#include "dictionary/Translation.h"

namespace quill {

struct TranslateResult {
    /// The word was empty: the completion list was cleared, nothing else.
    bool cleared = false;
    /// The request went on to a lookup; `text` is then the text to show
    /// (Tabs already turned into spaces).
    bool shown = false;
    QString text;
};

/// `entryText` is the entry box's text, `loadMode` "Both", "E-R" or "R-E"
/// (any other text counts as "Both"); `view` is the completion list.
TranslateResult translateAndFill(Translation& translation, const QString& entryText, const QString& loadMode,
                                 CompletionView& view);

/// What the suffix rules make of a word that was not found.
struct Inflection {
    /// The text to show: the applying rule's label with the base's
    /// translation, or kNoTranslation when no rule applies.
    QString text;
    /// The base form that the applying rule looked up last ("book" for
    /// "books", "walk" for "walked" when "walke" is missing); empty when no
    /// rule applies.
    QString base;
    /// The base form has an entry.
    bool found = false;
};

/// The suffix rules for `word` (in comparison form, as the entry box looks
/// it up): the first rule whose ending fits applies.  LookupState ends on the
/// last base-form lookup.
Inflection inflect(Translation& translation, const QString& word);

}  // namespace quill
