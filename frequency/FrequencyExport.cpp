#include "frequency/FrequencyExport.h"

#include "frequency/ListItem.h"
#include "platform/Codepage1251.h"
#include "platform/TextCompare.h"

namespace quill {

QByteArray frequencyDictionary(const QStringList& items, Translation& translation) {
    QByteArray out;
    for (const QString& item : items) {
        const QString word = itemWord(item);
        const QString text = translation.FindTranslation(word);
        if (textEquals(text, kNoTranslation))
            continue;
        out += textToCp1251(word, Unmappable::Replace, '?');
        out += '\t';
        out += textToCp1251(text, Unmappable::Replace, '?');
        out += "\r\n";
    }
    return out;
}

}  // namespace quill
