#pragma once
// The drive list and the folder list of the choosers, over the drive table.
//
// DriveListBox.Drive is a text that begins with the drive letter and a colon
// ("c: [/home/anna]", "a:").  Setting it to another drive raises changed() at
// once.  FolderListBox.Path is a Windows-style folder path; setting it to
// another folder raises changed() at once; a path that cannot be read is
// refused with an error text for the owning handler to trap.

#include <QString>

#include "platform/FileSystem.h"
#include "platform/Shell.h"
#include "platform/ui/Controls.h"

namespace quill {

/// The message for a folder that cannot be opened: it names the folder and
/// gives the reason.
QString folderRefusedText(const QString& path, const QString& error);

class DriveListBox : public QComboBox {
    Q_OBJECT
public:
    DriveListBox(FileSystem& fs, QWidget* parent);

    QString drive() const;
    /// Selects the drive named by the first letter of `text`.  Returns false
    /// (and changes nothing) when no such drive is mapped.
    bool setDrive(const QString& text);
    /// Re-reads the drive table.
    void refresh();

signals:
    void changed();

private:
    FileSystem& fs_;
    bool quiet_ = false;
};

class FolderListBox : public QListWidget {
    Q_OBJECT
public:
    FolderListBox(FileSystem& fs, QWidget* parent);

    QString path() const { return path_; }
    /// Moves to `path`; a bare drive ("c:", or a drive list's text) means
    /// that drive's current folder.  A failure with the reason when the
    /// folder cannot be read; the list then stays where it was.
    Outcome setPath(const QString& path);
    /// Reads the shown folder again (sub-folders made or removed meanwhile),
    /// keeping its path and raising no change.  A folder that can no longer
    /// be read keeps its list.
    void refresh();

signals:
    void changed();
    /// The user opened a folder that cannot be read; the list stays where
    /// it was and the owner tells the user (the folder's path, the reason).
    void openFailed(const QString& path, const QString& error);

protected:
    /// Enter opens the current folder and goes no further (it is not the
    /// window's default button's).
    void keyPressEvent(QKeyEvent* e) override;

private:
    void fill(const std::vector<FolderEntry>& entries);
    void open(QListWidgetItem* item);

    FileSystem& fs_;
    QString path_;
};

/// The drive list's change in a chooser: moves `folders` to the current
/// folder of the drive `drives` shows.  A drive that cannot be read is
/// reported in a message box titled "OOPS!" with the error icon ("Воткни
/// дискету!" for drive A, letter case ignored, "Диск не читается" for any
/// other) and the drive list goes back to drive C, which raises its change
/// again.  Drive C itself is not tried again, so an unreadable drive C gives
/// one message and no loop.
void followDriveChange(DriveListBox& drives, FolderListBox& folders, Shell& shell);

}  // namespace quill
