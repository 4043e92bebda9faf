#include "WizardPage.h"

#include "Twips.h"

namespace quill {

namespace {
constexpr quint32 kPageBack = 0x00D1D8D6u;
constexpr quint32 kBand = 0x004F5B56u;
constexpr quint32 kButtonBack = 0x009CABA5u;
constexpr quint32 kLine = 0x00404040u;

QFont verdana(bool bold) {
    QFont f(QStringLiteral("Verdana"));
    f.setPointSizeF(8.25);
    f.setBold(bold);
    return f;
}
}  // namespace

WizardPage::WizardPage(const QString& objectName) : Form(FormBorder::FixedTool, 5295, 2790) {
    setObjectName(objectName);
    setCaption(QStringLiteral("  Установка  Quillmere 4.3"));
    setBackColor(this, kPageBack);

    Line1 = new Shape(this, kLine, 2);
    Line1->setObjectName(QStringLiteral("Line1"));
    placeTw(Line1, 0, 2100, 5295, 30);
    Shape4 = new Shape(this, kBand, 0, true, kBand);
    Shape4->setObjectName(QStringLiteral("Shape4"));
    placeTw(Shape4, 0, 2130, 5295, 660);
    Shape4->lower();
}

QPushButton* WizardPage::makeButton(const QString& name, const QString& caption, int left, int top, int width,
                                    int height) {
    auto* b = new QPushButton(caption, this);
    b->setObjectName(name);
    placeTw(b, left, top, width, height);
    b->setFont(verdana(true));
    setBackColor(b, kButtonBack);
    return b;
}

Label* WizardPage::makeLabel(const QString& name, const QString& caption, int left, int top, int width, int height) {
    auto* l = new Label(caption, this);
    l->setObjectName(name);
    placeTw(l, left, top, width, height);
    l->setFont(verdana(false));
    return l;
}

}  // namespace quill
