#pragma once
// Start-up settings: the Options record, its 4-byte file "options" in the
// program folder, the defaults and the load mode.
//
// Data flow: options file -> readOptions (missing file created empty, short
// file padded with 0) -> settleDefaults (0 sizes become 8, load mode code
// settled, LoadMode derived) -> the windows' font sizes and the dictionary
// load; the options dialog changes Options and writes them back with
// writeOptions, which keeps any bytes after the fourth.

#include <QByteArray>
#include <QString>

#include "platform/FileSystem.h"
#include "platform/Outcome.h"

namespace quill {

struct Options {
    quint8 TextBoxFontSize = 0;
    quint8 LabelFontSize = 0;
    quint8 ButtonFontSize = 0;
    quint8 LoadModeCode = 0;

    QByteArray toBytes() const;
    static Options fromBytes(const QByteArray& record);  // 4 bytes
};

/// The LoadMode text of a load mode code 1..3 ("Both", "E-R", "R-E";
/// loadModeName of LoadMode.h).
QString loadModeText(int code);

/// Deletes the temporary files that a write of "known" or "options" cut
/// short (a writer killed before its rename) left in the program folder and
/// in the user folder (FileSystem::removeReplaceLeftovers: only the
/// program's own hidden, marked names).  Returns how many were deleted.
int clearInterruptedWrites(const FileSystem& fs);

class Bgn {
public:
    explicit Bgn(const FileSystem& fs) : fs_(fs) {}

    quill::Options Options;
    QString LoadMode;

    /// Path of the options file: the user folder (the program folder unless
    /// it cannot hold the user's files, DataFolders.h) followed by "\options".
    QString optionsPath() const;

    /// Reads the first 4 bytes of the options file into Options, creating a
    /// missing file empty.  A file that can be read but not written is read.
    /// Fails with the reason (Options left at 0) when the file can be neither
    /// read nor created.
    Outcome readOptions();

    /// Default font sizes (0 becomes 8) and the load mode: the code settled
    /// by settledLoadModeCode (LoadMode.h), LoadMode its text.
    void settleDefaults();

    /// Writes the 4 bytes of Options at the start of the options file,
    /// keeping any bytes after the fourth.  Under the file's lock (FileLock.h)
    /// the current file is read and replaced through a temporary file, so it
    /// is never left shorter or half-written, and a writer beside this one
    /// loses nothing.  A read-only file is kept and reported, and so is a
    /// lock that another writer holds for longer than the wait.
    Outcome writeOptions() const;

private:
    const FileSystem& fs_;
};

}  // namespace quill
