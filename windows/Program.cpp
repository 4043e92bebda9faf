#include "Program.h"

#include "StartFrm.h"
#include "TranslFrm.h"
#include "Twips.h"

namespace quill {

Program::Program(Platform& platform) : bgn(platform.fs()), translation(platform.fs()), platform_(platform) {
    startFrm.setFactory([this] { return adopt(new StartFrm(*this)); });
    TranslPopup.setFactory([this] { return adopt(new TranslFrm()); });
    InfoPopup.setFactory([this] { return adopt(new TranslFrm()); });
}

Program::~Program() {
    for (auto& p : owned_)
        delete p.data();
}

void Program::StartProgram() {
    QString error;
    if (!bgn.readOptions(&error)) {
        shell().messageBox(QStringLiteral("Не удалось открыть или создать файл настроек.\n%1\n\n"
                                          "Программа запустится с настройками по умолчанию.")
                               .arg(error),
                           QString(), MsgIcon::Error);
    }
    bgn.settleDefaults();
    ApplyFontSizes(bgn.Options.TextBoxFontSize, bgn.Options.LabelFontSize, bgn.Options.ButtonFontSize);
    const QStringList problems = translation.LoadVocabularies(qint32(bgn.Options.LoadModeCode));
    if (!problems.isEmpty()) {
        shell().messageBox(problems.join(QLatin1Char('\n')) +
                               QStringLiteral("\n\nПереустановите программу, чтобы вернуть словарь."),
                           QString(), MsgIcon::Error);
    }
    startFrm->showForm();
}

void Program::ApplyFontSizes(quint8 textBoxSize, quint8 labelSize, quint8 buttonSize) {
    StartFrm* m = startFrm.get();
    setFontSize(m->toTrnsl, textBoxSize);
    setFontSize(m->trLbl, labelSize);
    setFontSize(m->BrwsLabel, buttonSize);
    setFontSize(m->brsLbl, labelSize);
    setFontSize(m->EngWrdList, textBoxSize);
}

}  // namespace quill
