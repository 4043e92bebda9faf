#include "platform/ui/DesktopShell.h"

#include <dlfcn.h>

#include <QApplication>
#include <QDesktopServices>
#include <QFileInfo>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QStandardPaths>
#include <QUrl>
#include <QWidget>

namespace quill {

QString mailtoUrl(const QString& address, const QString& body) {
    return QStringLiteral("mailto:") + QString::fromLatin1(QUrl::toPercentEncoding(address, "@")) +
           QStringLiteral("?body=") + QString::fromLatin1(QUrl::toPercentEncoding(body));
}

DesktopShell::DesktopShell(QString defaultTitle) : defaultTitle_(std::move(defaultTitle)) {
    // Every window hides rather than closes, and the windows do not count
    // for the toolkit's "last window closed"; a message box would then be
    // the last window, and closing it would end the program.
    QGuiApplication::setQuitOnLastWindowClosed(false);
}

MsgAnswer DesktopShell::messageBox(const QString& text, const QString& title, MsgIcon icon, MsgButtons buttons) {
    QMessageBox box(icon == MsgIcon::Error ? QMessageBox::Critical : QMessageBox::NoIcon,
                    title.isEmpty() ? defaultTitle_ : title, text, QMessageBox::NoButton);
    box.setTextInteractionFlags(Qt::TextSelectableByMouse);
    if (buttons == MsgButtons::YesNo) {
        // A question in the program's language; "Нет" is what Enter, Esc
        // and the close box answer.
        QPushButton* yes = box.addButton(QStringLiteral("Да"), QMessageBox::YesRole);
        QPushButton* no = box.addButton(QStringLiteral("Нет"), QMessageBox::NoRole);
        box.setDefaultButton(no);
        box.setEscapeButton(no);
        box.exec();
        return box.clickedButton() == yes ? MsgAnswer::Yes : MsgAnswer::No;
    }
    box.setStandardButtons(buttons == MsgButtons::OkCancel ? (QMessageBox::Ok | QMessageBox::Cancel) : QMessageBox::Ok);
    return box.exec() == QMessageBox::Ok ? MsgAnswer::Ok : MsgAnswer::Cancel;
}

void DesktopShell::endProgram() {
    ended_ = true;
    for (QWidget* w : QApplication::topLevelWidgets())
        w->hide();
    QCoreApplication::exit(0);
}

bool runOpener(const QString& program, const QStringList& arguments, int waitMs) {
    auto* p = new QProcess;
    p->setProgram(program);
    p->setArguments(arguments);
    p->setStandardInputFile(QProcess::nullDevice());
    p->setStandardOutputFile(QProcess::nullDevice());
    p->setStandardErrorFile(QProcess::nullDevice());
    p->start();
    if (!p->waitForStarted(waitMs)) {
        delete p;
        return false;
    }
    if (!p->waitForFinished(waitMs)) {
        // Still busy (some openers wait for the mail program): taken as
        // started; it runs on and is cleaned up when it ends.
        QObject::connect(p, &QProcess::finished, p, &QObject::deleteLater);
        return true;
    }
    const bool ok = p->exitStatus() == QProcess::NormalExit && p->exitCode() == 0;
    delete p;
    return ok;
}

bool DesktopShell::openMail(const QString& address, const QString& body) {
    // The desktop's opener is asked and its answer awaited: an opener that
    // starts but finds no mail program counts as a failure, so the caller's
    // fallback runs.
    const QString url = mailtoUrl(address, body);
    const QString opener = QStandardPaths::findExecutable(QStringLiteral("xdg-open"));
    if (opener.isEmpty())
        return QDesktopServices::openUrl(QUrl(url, QUrl::StrictMode));
    return runOpener(opener, {url}, 10000);
}

bool DesktopShell::startProgram(const QString& hostPath) {
    const QFileInfo info(hostPath);
    if (!info.isFile() || !info.isExecutable())
        return false;
    return QProcess::startDetached(info.absoluteFilePath(), {}, info.absolutePath());
}

bool DesktopShell::callLibraryEntry(const QString& hostPath, const QString& symbol, int* status) {
    // Only a full path is loaded, so no search path can bring in another file.
    if (!QFileInfo(hostPath).isAbsolute() || !QFileInfo(hostPath).isFile())
        return false;
    void* lib = ::dlopen(QFile::encodeName(hostPath).constData(), RTLD_NOW | RTLD_LOCAL);
    if (!lib)
        return false;
    using Entry = int (*)();
    auto fn = reinterpret_cast<Entry>(::dlsym(lib, symbol.toLatin1().constData()));
    if (!fn) {
        ::dlclose(lib);
        return false;
    }
    *status = fn();
    ::dlclose(lib);
    return true;
}

}  // namespace quill
