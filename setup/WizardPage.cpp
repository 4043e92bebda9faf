/*
 * Gives every setup page the same look and placement. The setuplook helpers create Verdana
 * 8.25-point buttons (bold) and labels placed in twips. WizardPage builds the fixed 5295 by 2790
 * frame with a rule and a bottom band. showInPlaceOf opens the next window where the previous one
 * stood.
 */
#include "setup/WizardPage.h"

#include "platform/ui/Twips.h"

namespace quill {

namespace setuplook {

QFont verdana(bool bold) {
    QFont f(QStringLiteral("Verdana"));
    f.setPointSizeF(8.25);
    f.setBold(bold);
    return f;
}

QPushButton* makeButton(QWidget* parent, const QString& name, const QString& caption, int left, int top, int width,
                        int height) {
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(name);
    placeTw(b, left, top, width, height);
    b->setFont(verdana(true));
    setBackColor(b, palette::kWindowBack);
    return b;
}

Label* makeLabel(QWidget* parent, const QString& name, const QString& caption, int left, int top, int width,
                 int height) {
    auto* l = new Label(caption, parent);
    l->setObjectName(name);
    placeTw(l, left, top, width, height);
    l->setFont(verdana(false));
    return l;
}

}  // namespace setuplook

// Only the previous window's position is read, so the next page appears exactly where the user
// last saw one.
void showInPlaceOf(Form* window, const QWidget* previous) {
    setTwLeft(window, twLeft(previous));
    setTwTop(window, twTop(previous));
    window->showForm();
}

WizardPage::WizardPage(const QString& objectName, Shell& shell)
    : Form(FormBorder::FixedTool, 5295, 2790), shell_(shell) {
    setObjectName(objectName);
    setCaption(QStringLiteral("  Установка  Quillmere 4.3"));
    setBackColor(this, palette::kPageBack);

    // The 30-twip rule at 2100 ends where the band starts at 2130; lower() keeps the band beneath
    // the buttons that subclasses create afterwards.
    Line1 = new Shape(this, palette::kRule, 2);
    Line1->setObjectName(QStringLiteral("Line1"));
    placeTw(Line1, 0, 2100, 5295, 30);
    Shape4 = new Shape(this, palette::kBand, 0, true, palette::kBand);
    Shape4->setObjectName(QStringLiteral("Shape4"));
    placeTw(Shape4, 0, 2130, 5295, 660);
    Shape4->lower();
}

// Hiding before the signal means the handler's next window is the only page shown.
void WizardPage::goForward() {
    hide();
    emit forwardRequested();
}

}  // namespace quill
