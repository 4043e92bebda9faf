// How the windows are made and connected: each reference's factory creates
// its window with the state and services it works on, and connects the
// window's requests (its signals) to the windows and state that answer
// them.  This is the one file where one window's request reaches another
// window; README.md in this folder has the whole map.
#include "platform/ui/Twips.h"
#include "settings/OptionTexts.h"
#include "windows/OptFrm.h"
#include "windows/PopupRule.h"
#include "windows/Program.h"
#include "windows/SearchFileFrm.h"
#include "windows/StartFrm.h"
#include "windows/TranslFrm.h"
#include "windows/WordListFrm.h"

namespace quill {
void Program::wireWindows() {
    startFrm.setFactory([this] { return newMainWindow(); });
    TranslPopup.setFactory([this] {
        auto* popup = adopt(new TranslFrm());
        popup->setTextSize(bgn.Options.TextBoxFontSize);
        // Esc in the popup's text: the keyboard back where the word is typed.
        QObject::connect(popup, &TranslFrm::keyboardReturned, popup, [this](QWidget* caller) {
            if (StartFrm* main = startFrm.peek(); main && main == caller)
                main->toTrnsl->setFocus(Qt::OtherFocusReason);
        });
        return popup;
    });
    InfoPopup.setFactory([this] { return adopt(new TranslFrm()); });
    searchFileFrm.setFactory([this] { return newChooser(); });
    backChooser.setFactory([this] { return newChooser(); });
    wordListFrm.setFactory([this] { return newWordList(); });
    optFrm.setFactory([this] { return newOptionsDialog(); });
    // A word list that the back button or the next analysis replaces is never
    // shown again: its list (possibly millions of items) is freed.
    wordListFrm.setReleaseDropped(true);
}

StartFrm* Program::newMainWindow() {
    auto* m = adopt(new StartFrm(translation, bgn, fs(), shell()));
    m->setEnglishRules([this] { return englishRules(); });
    QObject::connect(m, &StartFrm::translationReady, m, [this, m](const QString& text) {
        TranslPopup->showTranslation(m, text, PopupVariant::MainWindow);
    });
    QObject::connect(m, &StartFrm::translationGone, m, [this] {
        if (TranslFrm* popup = TranslPopup.peek())
            popup->hide();
    });
    QObject::connect(m, &StartFrm::translationReadWanted, m, [this] {
        if (TranslFrm* popup = TranslPopup.peek())
            popup->enterText();
    });
    QObject::connect(m, &StartFrm::entryChanged, m, [this] {
        if (TranslFrm* info = InfoPopup.peek())
            info->hide();
    });
    QObject::connect(m, &StartFrm::optionsWanted, m, [this] { optFrm->showStored(); });
    QObject::connect(m, &StartFrm::chooserWanted, m, [this, m] {
        if (TranslFrm* popup = TranslPopup.peek())
            popup->hide();
        SearchFileFrm* chooser = searchFileFrm.renew();
        setTwLeft(chooser, twLeft(m));
        setTwTop(chooser, twTop(m));
        chooser->showForm();
    });
    QObject::connect(m, &StartFrm::informationWanted, m, [this, m](const QString& text) {
        if (TranslFrm* popup = TranslPopup.peek())
            popup->hide();
        InfoPopup->showInformation(m, text);
    });
    QObject::connect(m, &StartFrm::mailStarting, m, [this] { InfoPopup->hide(); });
    return m;
}

SearchFileFrm* Program::newChooser() {
    auto* c = adopt(new SearchFileFrm(fs(), shell(), &userSettings));
    // A new chooser takes the sizes in effect at once.
    c->applyFontSizes(fontSizesOf(bgn.Options));
    QObject::connect(c, &SearchFileFrm::analysisWanted, c, [this, c](const QString& path) {
        // One count at a time: the window this one replaces stops its own first.
        if (WordListFrm* previous = wordListFrm.peek())
            previous->stopCount();
        WordListFrm* list = wordListFrm.renew();
        setTwLeft(list, twLeft(c));
        setTwTop(list, twTop(c));
        list->showAnalysis(path);
    });
    auto backToList = [this] {
        if (WordListFrm* list = wordListFrm.peek())
            list->showForm();
        else
            startFrm->showForm();
    };
    QObject::connect(c, &SearchFileFrm::backToListWanted, c, backToList);
    QObject::connect(c, &SearchFileFrm::importWanted, c, [this, backToList](const QString& path) {
        backToList();
        WordListFrm::importKnownList(wordcount, fs(), shell(), path);
        // The imported words leave the list at once.
        if (WordListFrm* list = wordListFrm.peek())
            list->followKnownWords();
    });
    QObject::connect(c, &SearchFileFrm::saveWanted, c, [this, c](const QString& path, SaveWhat what) {
        // The list of the current analysis; after "<< назад" there is none,
        // and no blank window is made up to be saved.
        WordListFrm* list = wordListFrm.peek();
        if (!list) {
            shell().messageBox(QStringLiteral("Список слов уже закрыт, сохранять нечего.\n"
                                              "Частотный словарь не сохранён."),
                               QString(), MsgIcon::Error);
            return;
        }
        list->showForm();
        const bool done =
            what == SaveWhat::StudyCards ? list->saveStudyCards(path) : list->saveFrequencyDictionary(path);
        if (!done)
            c->showForm();  // the user can correct the name or the folder
    });
    QObject::connect(c, &SearchFileFrm::backToMainWanted, c, [this](bool enableBrowse) {
        StartFrm* main = startFrm.get();
        main->showForm();
        if (enableBrowse)
            main->setBrowseEnabled(true);
    });
    return c;
}

WordListFrm* Program::newWordList() {
    auto* w = adopt(new WordListFrm(translation, wordcount, fs(), shell()));
    w->setEnglishRules([this] { return englishRules(); });
    // A new word list window takes the sizes in effect at once.
    w->applyFontSizes(fontSizesOf(bgn.Options));
    QObject::connect(w, &WordListFrm::analysisShown, w, [this] { startFrm->setBrowseEnabled(false); });
    QObject::connect(w, &WordListFrm::translationReady, w,
                     [this, w](const QString& text) { TranslPopup->showTranslation(w, text, PopupVariant::WordList); });
    QObject::connect(w, &WordListFrm::saveWanted, w, [this] { newChooser()->setUpSaveMode(); });
    QObject::connect(w, &WordListFrm::cardsWanted, w, [this] { newChooser()->setUpSaveMode(SaveWhat::StudyCards); });
    QObject::connect(w, &WordListFrm::importWanted, w, [this] { newChooser()->setUpImportMode(); });
    QObject::connect(w, &WordListFrm::backWanted, w, [this, w] {
        backChooser->showForm();
        w->hide();
        if (TranslFrm* popup = TranslPopup.peek())
            popup->hide();
        wordListFrm.drop();
    });
    return w;
}

OptFrm* Program::newOptionsDialog() {
    auto* o = adopt(new OptFrm(bgn, shell()));
    QObject::connect(o, &OptFrm::reloadWanted, o, [this] { reloadDictionaries(); });
    QObject::connect(o, &OptFrm::fontSizesWanted, o, [this] {
        ApplyFontSizes(bgn.Options.TextBoxFontSize, bgn.Options.LabelFontSize, bgn.Options.ButtonFontSize);
    });
    return o;
}

}  // namespace quill
