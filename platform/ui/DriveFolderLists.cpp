/*
 * Implements the drive combo box and the folder list of the choosers, both read through a
 * FileSystem's drive table. Each item's data holds what a selection means: the drive box keeps the
 * upper-case letter behind a display text such as "c: [host folder]", and each folder row keeps
 * the full path it opens. Setting either from code raises changed() only when the drive or folder
 * really differs. followDriveChange links the two: a drive change moves the folder list, and an
 * unreadable drive falls back to C through the drive box's own change event.
 */
#include "platform/ui/DriveFolderLists.h"

#include <QApplication>
#include <QKeyEvent>
#include <QStyle>
#include <algorithm>

#include "platform/FileSystem.h"
#include "platform/NaturalOrder.h"
#include "platform/ui/Accessibility.h"

namespace quill {

QString folderRefusedText(const QString& path, const QString& error) {
    // The reason may already name the folder; it is then shown alone, so the path does not appear
    // twice.
    if (error.contains(path))
        return error;
    return QStringLiteral("Не удалось открыть папку «%1».\n%2").arg(path, error);
}

void followDriveChange(DriveListBox& drives, FolderListBox& folders, Shell& shell) {
    const QString drive = drives.drive();
    if (folders.setPath(drive))
        return;
    const QString message = drive.compare(QLatin1String("a:"), Qt::CaseInsensitive) == 0
                                ? QStringLiteral("Воткни дискету!")
                                : QStringLiteral("Диск не читается");
    shell.messageBox(message, QStringLiteral("OOPS!"), MsgIcon::Error);
    // Any drive text starting with c (such as "c:" or "c: [..]") stops here, so a failing C
    // reports once and does not loop through changed().
    if (!drive.startsWith(QLatin1Char('c'), Qt::CaseInsensitive))
        drives.setDrive(QStringLiteral("C:\\"));
}

// ------------------------------------------------------------ DriveListBox

DriveListBox::DriveListBox(FileSystem& fs, QWidget* parent) : QComboBox(parent), fs_(fs) {
    refresh();
    connect(this, &QComboBox::currentIndexChanged, this, [this] {
        if (!quiet_)
            emit changed();
    });
}

void DriveListBox::refresh() {
    // The previous flag is restored rather than cleared, so a refresh inside another quiet stretch
    // leaves that stretch quiet.
    const bool was = quiet_;
    quiet_ = true;
    // Read before clear(), which empties the text; for example, "d: [/mnt]" keeps drive D selected
    // after the refill.
    const QString keep = drive();
    clear();
    for (QChar l : fs_.drives().letters()) {
        QString text = QString(l.toLower()) + QLatin1Char(':');
        if (l != QLatin1Char('A'))
            text += QStringLiteral(" [%1]").arg(fs_.drives().hostFolder(l));
        // The item's data is the upper-case letter, which setDrive and the lookup below search by;
        // the display text is lower case.
        addItem(text, QString(l));
    }
    // A new list starts on the drive of the process's current folder, as the
    // folder list does, so the two agree until the user picks another drive.
    const QChar start =
        keep.isEmpty() ? DriveTable::driveLetterOf(fs_.drives().processCurrentFolder()) : keep.at(0).toUpper();
    int idx = findData(QString(start));
    if (idx < 0)
        idx = findData(QStringLiteral("C"));
    // Falls back to the current drive, then C, then the first row.
    setCurrentIndex(idx < 0 ? 0 : idx);
    quiet_ = was;
}

QString DriveListBox::drive() const {
    return currentText();
}

bool DriveListBox::setDrive(const QString& text) {
    if (text.isEmpty())
        return false;
    const int idx = findData(QString(text.at(0).toUpper()));
    if (idx < 0)
        return false;
    // QComboBox signals only when the index differs, so picking the drive already shown raises
    // nothing.
    setCurrentIndex(idx);  // raises changed() when it is another drive
    return true;
}

// ----------------------------------------------------------- FolderListBox

FolderListBox::FolderListBox(FileSystem& fs, QWidget* parent) : QListWidget(parent), fs_(fs) {
    setSelectionMode(QAbstractItemView::SingleSelection);
    showFocusOutline(this);
    keepScrollHandleVisible(this);
    connect(this, &QListWidget::itemActivated, this, &FolderListBox::open);
    const QString start = fs_.drives().processCurrentFolder();
    // Without C: either, the list stays empty until a drive is chosen.
    if (!setPath(start))
        static_cast<void>(setPath(QStringLiteral("C:\\")));
}

Outcome FolderListBox::setPath(const QString& requested) {
    QString p = requested.trimmed();
    const QChar letter = DriveTable::driveLetterOf(p);
    // A path without a drive letter is refused before the file system is touched.
    if (letter.isNull())
        return Outcome::failure(QStringLiteral("Неверный путь: «%1»").arg(requested));
    // "c:" or "c: [label]" names the drive's current folder.
    if (p.size() == 2 || (p.size() > 2 && p.at(2) == QLatin1Char(' ')))
        p = fs_.drives().currentFolder(letter);
    const FolderInfo f = fs_.folder(p);
    const Result<std::vector<FolderEntry>> entries =
        fs_.drives().isMapped(letter) ? fs_.listFolder(f.Path) : Outcome::failure(QString());
    if (!entries)
        return Outcome::failure(entries.message().isEmpty() ? QStringLiteral("Диск не читается") : entries.message());
    // The folder is read before this check, so even the folder already shown must still be
    // readable; a readable same folder succeeds with no refill and no change.
    if (f.Path == path_)
        return {};
    path_ = f.Path;
    fill(*entries);
    emit changed();
    return {};
}

void FolderListBox::refresh() {
    if (path_.isEmpty())
        return;
    const Result<std::vector<FolderEntry>> entries = fs_.listFolder(path_);
    if (entries)
        fill(*entries);
}

void FolderListBox::fill(const std::vector<FolderEntry>& entries) {
    clear();
    const QIcon open = style()->standardIcon(QStyle::SP_DirOpenIcon);
    const QIcon closed = style()->standardIcon(QStyle::SP_DirClosedIcon);
    // The folder's ancestors from the root down, the folder itself selected,
    // then its sub-folders (hidden ones and links left out) in a file
    // manager's order.
    const QString root = path_.left(3);
    auto* rootItem = new QListWidgetItem(open, root.toLower(), this);
    rootItem->setData(Qt::UserRole, root);
    QString acc = root;
    int depth = 0;
    for (const QString& part : path_.mid(3).split(QLatin1Char('\\'), Qt::SkipEmptyParts)) {
        acc = FileSystem::join(acc, part);
        ++depth;
        // Two spaces per level: for "C:\Users\anna", "Users" gets 2 spaces, "anna" gets 4 and its
        // sub-folders get 6.
        auto* it = new QListWidgetItem(open, QString(depth * 2, QLatin1Char(' ')) + part, this);
        it->setData(Qt::UserRole, acc);
    }
    // Taken before the sub-folders are added, so it is the shown folder's own row.
    QListWidgetItem* current = item(count() - 1);
    QStringList subs;
    for (const FolderEntry& e : entries) {
        if (e.isFolder && !e.isLink && !e.name.startsWith(QLatin1Char('.')))
            subs.append(e.name);
    }
    sortNaturally(subs);
    for (const QString& name : subs) {
        auto* it = new QListWidgetItem(closed, QString((depth + 1) * 2, QLatin1Char(' ')) + name, this);
        it->setData(Qt::UserRole, FileSystem::join(path_, name));
    }
    setCurrentItem(current);
    scrollToItem(current);
}

void FolderListBox::keyPressEvent(QKeyEvent* e) {
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
        open(currentItem());
        e->accept();
        return;
    }
    QListWidget::keyPressEvent(e);
}

void FolderListBox::open(QListWidgetItem* item) {
    if (!item)
        return;
    const QString target = item->data(Qt::UserRole).toString();
    // On failure the list keeps its folder and only the owner is told.
    if (const Outcome opened = setPath(target); !opened)
        emit openFailed(target, opened.message());
}

}  // namespace quill
