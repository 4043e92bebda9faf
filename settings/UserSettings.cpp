#include "settings/UserSettings.h"

#include <QSettings>

namespace quill {
namespace {

QString folderKey(FolderPurpose purpose) {
    switch (purpose) {
        case FolderPurpose::Analysis:
            return QStringLiteral("folders/analysis");
        case FolderPurpose::KnownList:
            return QStringLiteral("folders/knownList");
        case FolderPurpose::FrequencyDictionary:
            return QStringLiteral("folders/frequencyDictionary");
        case FolderPurpose::StudyCards:
            return QStringLiteral("folders/studyCards");
    }
    return QString();
}

}  // namespace

UserSettings::UserSettings(const FileSystem& fs) : fs_(fs) {}

UserSettings::~UserSettings() = default;

QString UserSettings::path() const {
    return FileSystem::join(fs_.userFolder(), QStringLiteral("settings.ini"));
}

QSettings& UserSettings::store() const {
    if (!store_)
        store_ = std::make_unique<QSettings>(fs_.toHost(path()), QSettings::IniFormat);
    return *store_;
}

QVariant UserSettings::value(const QString& key, const QVariant& fallback) const {
    return store().value(key, fallback);
}

Outcome UserSettings::setValue(const QString& key, const QVariant& value) {
    QSettings& s = store();
    if (s.value(key) == value && s.contains(key))
        return Outcome();
    s.setValue(key, value);
    s.sync();
    if (s.status() == QSettings::AccessError)
        return Outcome::failure(QStringLiteral("Не удалось записать настройки в файл «%1».").arg(path()));
    return Outcome();
}

bool UserSettings::boolValue(const QString& key, bool fallback) const {
    const QVariant v = value(key);
    if (!v.isValid())
        return fallback;
    const QString text = v.toString().trimmed().toLower();
    if (text == QLatin1String("true") || text == QLatin1String("1"))
        return true;
    if (text == QLatin1String("false") || text == QLatin1String("0"))
        return false;
    return fallback;  // a value someone typed wrong counts as none
}

bool UserSettings::englishRules() const {
    return boolValue(QStringLiteral("english/rules"), false);
}

Outcome UserSettings::setEnglishRules(bool on) {
    return setBool(QStringLiteral("english/rules"), on);
}

QString UserSettings::lastFolder(FolderPurpose purpose) const {
    const QString host = value(folderKey(purpose)).toString();
    if (host.isEmpty() || !host.startsWith(QLatin1Char('/')))
        return QString();
    const QString windows = fs_.toWindows(host);
    return !windows.isEmpty() && fs_.folderExists(windows) ? windows : QString();
}

Outcome UserSettings::setLastFolder(FolderPurpose purpose, const QString& windowsFolder) {
    const QString host = fs_.toHost(windowsFolder);
    if (host.isEmpty())
        return Outcome();  // not on a mapped drive: nothing to remember
    return setValue(folderKey(purpose), host);
}

}  // namespace quill
