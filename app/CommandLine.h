#pragma once
// The command line of "quillmere":
//   quillmere                 start, or bring the running program to the front
//   quillmere FILE            the frequency analysis of FILE
//   quillmere --lookup [WORD] WORD translated, or the selected text's word
//   quillmere --help | --version

#include <QString>
#include <QStringList>

#include "app/SingleInstance.h"

namespace quill {

struct StartRequest {
    DesktopRequest request;
    /// --lookup without a word: the primary selection, else the clipboard.
    bool fromSelection = false;
    bool help = false;
    bool version = false;
    /// A usage error, in Russian; empty when the line was understood.
    QString error;
};

/// Reads the arguments after the program's name.  A relative FILE is made
/// absolute against `workingFolder`.  Options are taken anywhere before
/// "--", which ends them.
StartRequest parseCommandLine(const QStringList& args, const QString& workingFolder);

/// The text --help prints.
QString commandLineHelp();

}  // namespace quill
