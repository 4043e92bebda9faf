#pragma once
// A temporary folder mapped as drive C:, with the program folder in it.  Its
// file system goes through a ScriptedDisk, so a test can make a chosen call
// fail or fix the order of a listing (`disk`).

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <memory>

#include "platform/FileSystem.h"
#include "tests/support/HostFiles.h"
#include "tests/support/ScriptedDisk.h"

namespace quill::test {

class TempDrive {
public:
    /// `programFolder` is the Windows path of the program folder, created.
    explicit TempDrive(const QString& programFolder = QStringLiteral("C:\\Quillmere")) {
        DriveTable drives;
        drives.map(u'C', dir_.path());
        fs = FileSystem(drives, disk);
        fs.setProgramFolder(programFolder);
        QDir().mkpath(fs.toHost(programFolder));
    }

    QString root() const { return dir_.path(); }
    /// Host path of a Windows path on this drive.
    QString host(const QString& windowsPath) const { return fs.toHost(windowsPath); }
    /// Host path of a file in the program folder.
    QString programFile(const QString& name) const { return fs.toHost(FileSystem::join(fs.programFolder(), name)); }

    void write(const QString& hostPath, const QByteArray& bytes) const {
        [[maybe_unused]] const bool written = writeHostFile(hostPath, bytes);
    }
    QByteArray read(const QString& hostPath) const {
        QFile f(hostPath);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    void writeProgramFile(const QString& name, const QByteArray& bytes) const { write(programFile(name), bytes); }
    QByteArray readProgramFile(const QString& name) const { return read(programFile(name)); }

    std::shared_ptr<ScriptedDisk> disk = std::make_shared<ScriptedDisk>();
    FileSystem fs;

private:
    QTemporaryDir dir_;
};

}  // namespace quill::test
