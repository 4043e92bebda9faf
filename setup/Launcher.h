#pragma once
// The desktop shortcut is a freedesktop launcher (a .desktop file).  The one
// shipped beside Setup cannot know where the program will be installed, so
// Setup points the copy it places at the installed program.

#include <QByteArray>
#include <QString>

namespace quill {

/// Returns `launcher` with the Exec, TryExec and Path keys of its
/// [Desktop Entry] group set to start the program at the host path
/// `programHostPath` in its own folder, and, when `iconHostPath` is given,
/// its Icon key naming that file.  Keys that are missing are added; every
/// other line is kept as it was.
QByteArray pointLauncherAt(const QByteArray& launcher, const QString& programHostPath,
                           const QString& iconHostPath = QString());

/// The host path of the program a launcher starts, from the TryExec key of
/// its [Desktop Entry] group (escapes undone); "" when there is none.
QString launcherProgram(const QByteArray& launcher);

/// The value of the Exec key that starts `programHostPath` with no
/// arguments: quoted and escaped as the launcher format requires.
QString launcherExecValue(const QString& programHostPath);

}  // namespace quill
