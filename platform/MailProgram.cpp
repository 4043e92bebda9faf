#include "platform/MailProgram.h"

#include "platform/FileSystem.h"
#include "platform/Shell.h"

namespace quill {

QString FindMailProgram(const FileSystem& fs, const QString& path, int* unreadable) {
    const Result<std::vector<FolderInfo>> subs = fs.subFolders(path);
    if (!subs) {
        if (unreadable)
            ++*unreadable;
        return QString();
    }
    for (const FolderInfo& sub : *subs) {
        if (sub.Path.contains(QLatin1String("Outlook"), Qt::CaseInsensitive))
            return sub.Path + QStringLiteral("\\msimn.exe");
        const QString found = FindMailProgram(fs, sub.Path, unreadable);
        if (!found.isEmpty())
            return found;
    }
    return QString();
}

MailRoute openMailToAuthor(Shell& shell, const FileSystem& fs, const QString& address, const QString& body) {
    if (shell.openMail(address, body))
        return MailRoute::MailHandler;
    int unreadable = 0;
    const QString path = FindMailProgram(fs, kMailSearchRoot, &unreadable);
    if (!path.isEmpty() && shell.startProgram(fs.toHost(path)))
        return MailRoute::MailProgram;
    return MailRoute::NotReached;
}

}  // namespace quill
