#pragma once
// Platform layer: the programs talk to the outside world only through this.
//
//   DriveTable  - drive letters onto host folders, Windows-style paths both ways
//   FileSystem  - binary files, folder objects and listings, copy, delete;
//                 Windows paths in, host paths out to its SystemCalls
//   SystemCalls - the system's file calls (open, read, write, rename, ...) on
//                 byte-string paths, without Qt; DiskCalls the real ones;
//                 tests script failures, failing devices and order
//   Outcome     - what every outside-world operation returns: success, or a
//                 Russian message (Result<T> when it also hands back a value)
//   Shell       - message boxes, end of program, mail, program start, library
//   MailProgram - the mail to the author: the mail handler, else a mail
//                 program found on disk and started
//   DataFolders - where the dictionaries and the user's own files live
//   Codepage1251, TextCompare - the data files' code page and the one
//                 case-insensitive comparison shared by lookup and builder
//   ui/         - twips, colours, window references and the drive and folder
//                 list controls (Qt Widgets; engine code never includes it)
//
// One Platform is made by each program's main and handed to whatever needs
// the outside world; a test makes one over a temporary folder as drive C:.

#include "platform/FileSystem.h"
#include "platform/Shell.h"

namespace quill {

class Platform {
public:
    Platform(FileSystem fs, Shell& shell) : fs_(std::move(fs)), shell_(shell) {}

    FileSystem& fs() { return fs_; }
    const FileSystem& fs() const { return fs_; }
    Shell& shell() { return shell_; }

private:
    FileSystem fs_;
    Shell& shell_;
};

}  // namespace quill
