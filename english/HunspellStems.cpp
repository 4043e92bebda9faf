#include "english/HunspellStems.h"

#include <QFile>
#include <QFileInfo>
#include <hunspell/hunspell.hxx>

namespace quill {

HunspellStems::HunspellStems(const QString& affPath, const QString& dicPath) {
    // Hunspell reads missing files as an empty dictionary without a word of
    // warning; an absent dictionary is an empty object instead.
    if (!QFileInfo(affPath).isReadable() || !QFileInfo(dicPath).isReadable())
        return;
    speller_ =
        std::make_unique<Hunspell>(QFile::encodeName(affPath).constData(), QFile::encodeName(dicPath).constData());
}

HunspellStems::~HunspellStems() = default;

bool HunspellStems::knows(const QString& word) const {
    return speller_ && !word.isEmpty() && speller_->spell(word.toStdString());
}

QStringList HunspellStems::stems(const QString& word) const {
    QStringList out;
    if (!speller_ || word.isEmpty())
        return out;
    const std::string w = word.toStdString();
    for (const std::string& s : speller_->stem(w)) {
        const QString stem = QString::fromStdString(s);
        if (stem != word && !out.contains(stem))
            out << stem;
    }
    return out;
}

}  // namespace quill
