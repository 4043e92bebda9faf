#include "Program.h"

#include "OptFrm.h"
#include "SearchFileFrm.h"
#include "StartFrm.h"
#include "TranslFrm.h"
#include "Twips.h"
#include "WordListFrm.h"

namespace quill {

Program::Program(Platform& platform)
    : bgn(platform.fs()), translation(platform.fs()), wordcount(platform.fs()), platform_(platform) {
    startFrm.setFactory([this] { return adopt(new StartFrm(*this)); });
    TranslPopup.setFactory([this] { return adopt(new TranslFrm()); });
    InfoPopup.setFactory([this] { return adopt(new TranslFrm()); });
    searchFileFrm.setFactory([this] { return newChooser(); });
    backChooser.setFactory([this] { return newChooser(); });
    wordListFrm.setFactory([this] {
        // A new word list window takes the sizes in effect at once.
        auto* w = adopt(new WordListFrm(*this));
        applySizes(w, bgn.Options.TextBoxFontSize, bgn.Options.LabelFontSize);
        return w;
    });
    optFrm.setFactory([this] { return adopt(new OptFrm(*this)); });
    // A word list that the back button or the next analysis replaces is never
    // shown again: its list (possibly millions of items) is freed.
    wordListFrm.setReleaseDropped(true);
}

SearchFileFrm* Program::newChooser() {
    // A new chooser takes the sizes in effect at once.
    auto* c = adopt(new SearchFileFrm(*this));
    applySizes(c, bgn.Options.TextBoxFontSize, bgn.Options.LabelFontSize);
    return c;
}

void Program::reloadDictionaries() {
    const QStringList problems = translation.reload(qint32(bgn.Options.LoadModeCode));
    if (!problems.isEmpty())
        shell().messageBox(problems.join(QLatin1Char('\n')) +
                               QStringLiteral("\n\nПереустановите программу, чтобы вернуть словарь."),
                           QString(), MsgIcon::Error);
}

Program::~Program() {
    for (auto& p : owned_)
        delete p.data();
}

void Program::clearInterruptedWrites(const FileSystem& fs) {
    fs.removeReplaceLeftovers(fs.programFolder(), {QStringLiteral("known"), QStringLiteral("options")});
}

void Program::StartProgram() {
    // A write of "known" or "options" cut short (the program killed between
    // writing the temporary file and renaming it) leaves that temporary file
    // behind; it goes before anything is read.
    clearInterruptedWrites(platform_.fs());
    if (const Outcome read = bgn.readOptions(); !read) {
        shell().messageBox(QStringLiteral("Не удалось открыть или создать файл настроек.\n%1\n\n"
                                          "Программа запустится с настройками по умолчанию.")
                               .arg(read.message()),
                           QString(), MsgIcon::Error);
    }
    bgn.settleDefaults();
    ApplyFontSizes(bgn.Options.TextBoxFontSize, bgn.Options.LabelFontSize, bgn.Options.ButtonFontSize);
    reloadDictionaries();
    startFrm->showForm();
    if (const Outcome loaded = wordcount.LoadKnownWords(); !loaded)
        shell().messageBox(QStringLiteral("Не удалось прочитать список известных слов.\n%1").arg(loaded.message()),
                           QString(), MsgIcon::Error);
}

void Program::applySizes(SearchFileFrm* c, quint8 textBoxSize, quint8 labelSize) {
    setFontSize(c->foldList, textBoxSize);
    setFontSize(c->flLst, textBoxSize);
    setFontSize(c->fldLbl, labelSize);
    setFontSize(c->flLbl, labelSize);
}

void Program::applySizes(WordListFrm* w, quint8 textBoxSize, quint8 labelSize) {
    setFontSize(w->wordList, textBoxSize);
    setFontSize(w->totalLabel, labelSize);
    setFontSize(w->prcLbl, labelSize);
    setFontSize(w->LblTotal, labelSize);
    setFontSize(w->LblPercent, labelSize);
}

// The controls and sizes, in this order:
//   main window  toTrnsl (text boxes), trLbl (labels), BrwsLabel (buttons),
//                brsLbl (labels), EngWrdList (text boxes)
//   chooser      foldList, flLst (text boxes), fldLbl, flLbl (labels)
//   word list    wordList (text boxes), totalLabel, prcLbl, LblTotal,
//                LblPercent (labels)
//   options      txtBoxFontSize, labelsFontSize, buttFontSize (text boxes),
//                labelsfont, txtBoxfont, buttonsFont (labels)
// No other control's font changes; the button size reaches "Обзор..." only.
void Program::ApplyFontSizes(quint8 textBoxSize, quint8 labelSize, quint8 buttonSize) {
    StartFrm* m = startFrm.get();
    setFontSize(m->toTrnsl, textBoxSize);
    setFontSize(m->trLbl, labelSize);
    setFontSize(m->BrwsLabel, buttonSize);
    setFontSize(m->brsLbl, labelSize);
    setFontSize(m->EngWrdList, textBoxSize);
    applySizes(searchFileFrm.get(), textBoxSize, labelSize);
    applySizes(wordListFrm.get(), textBoxSize, labelSize);
    OptFrm* o = optFrm.get();
    setFontSize(o->txtBoxFontSize, textBoxSize);
    setFontSize(o->labelsFontSize, textBoxSize);
    setFontSize(o->buttFontSize, textBoxSize);
    setFontSize(o->labelsfont, labelSize);
    setFontSize(o->txtBoxfont, labelSize);
    setFontSize(o->buttonsFont, labelSize);
}

}  // namespace quill
