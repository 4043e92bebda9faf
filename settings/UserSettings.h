#pragma once
// The user's settings beyond the four bytes of "options": a small key/value
// store in the file "settings.ini" beside "options" (the user folder,
// DataFolders.h), in QSettings' INI format.  A missing or damaged file gives
// the fallbacks; every change is written at once, so a setting survives the
// program being killed.
//
// The running program owns one (Program) and hands it to the windows that
// remember something; each reads and writes it through the typed accessors
// below, never through a file of its own.
//
//   [folders]  analysis, knownList, frequencyDictionary, studyCards:
//              the folder last used for each purpose, as a host path (drive
//              letters past C: depend on what is mounted, host paths do not)
//   [english]  rules: the switch «Разбор по правилам английского
//              языка» (off unless set)

#include <QString>
#include <QVariant>
#include <memory>

#include "platform/FileSystem.h"
#include "platform/Outcome.h"

class QSettings;

namespace quill {

/// What a file chooser is used for; each purpose remembers its own folder.
enum class FolderPurpose { Analysis, KnownList, FrequencyDictionary, StudyCards };

class UserSettings {
public:
    /// The store of the user folder of `fs`, opened on first use (start-up
    /// settles that folder first).
    explicit UserSettings(const FileSystem& fs);
    ~UserSettings();
    UserSettings(const UserSettings&) = delete;
    UserSettings& operator=(const UserSettings&) = delete;

    /// The settings file, Windows-style: the user folder and "settings.ini".
    QString path() const;

    /// The value stored under `key` ("group/name"), or `fallback`.
    QVariant value(const QString& key, const QVariant& fallback = QVariant()) const;
    /// Stores `value` under `key` and writes the file.  Fails with a Russian
    /// message naming the file when it cannot be written; the value is kept
    /// for this run all the same.
    Outcome setValue(const QString& key, const QVariant& value);

    bool boolValue(const QString& key, bool fallback) const;
    Outcome setBool(const QString& key, bool on) { return setValue(key, on); }

    /// Whether words, letter case and dictionary forms follow the rules of
    /// English (the options dialog's switch); off by default.
    bool englishRules() const;
    Outcome setEnglishRules(bool on);

    /// The folder last used for `purpose`, Windows-style; empty when none is
    /// remembered or it is no longer a folder.
    QString lastFolder(FolderPurpose purpose) const;
    /// Remembers `windowsFolder` for `purpose`.
    Outcome setLastFolder(FolderPurpose purpose, const QString& windowsFolder);

private:
    QSettings& store() const;

    const FileSystem& fs_;
    mutable std::unique_ptr<QSettings> store_;
};

}  // namespace quill
