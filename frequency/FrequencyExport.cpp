#include "frequency/FrequencyExport.h"

#include "frequency/ListItem.h"
#include "platform/Codepage1251.h"

namespace quill {

QByteArray frequencyDictionary(const QStringList& items, Translation& translation) {
    QByteArray out;
    for (const QString& item : items) {
        const QString word = itemWord(item);
        const WordAnswer answer = translation.answer(word, Translation::Reach::OwnEntry);
        if (!answer.ownEntry)
            continue;
        out += textToCp1251(word, Unmappable::Replace, '?');
        out += '\t';
        out += textToCp1251(answer.text, Unmappable::Replace, '?');
        out += "\r\n";
    }
    return out;
}

}  // namespace quill
