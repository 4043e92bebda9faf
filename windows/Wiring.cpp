// How the windows are made and connected: each reference's factory creates
// its window with the state and services it works on, and connects the
// window's requests (its signals) to the windows and state that answer
// them.  This is the one file where one window's request reaches another
// window; README.md in this folder has the whole map.
#include <QShortcut>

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
        popup->setSpeech(speech_);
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
    // A chooser that a new one replaces is never shown again.
    searchFileFrm.setReleaseDropped(true);
    backChooser.setReleaseDropped(true);
    wordListFrm.setFactory([this] { return newWordList(); });
    optFrm.setFactory([this] { return newOptionsDialog(); });
    // A word list that the back button or the next analysis replaces is never
    // shown again: its list (possibly millions of items) is freed.
    wordListFrm.setReleaseDropped(true);
}

StartFrm* Program::newMainWindow() {
    auto* m =
        adopt(new StartFrm(translation, bgn, fs(), shell(),
                           mainMapsFirst_ ? StartFrm::Arrival::BeforeControls : StartFrm::Arrival::AfterControls));
    m->setEnglishRules([this] { return englishRules(); });
    QObject::connect(m, &StartFrm::translationReady, m, [this, m](const QString& text) {
        TranslPopup->setHeadword(m->toTrnsl->text().trimmed());
        TranslPopup->showTranslation(m, text, PopupVariant::MainWindow);
    });
    addSpeakKey(m);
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
    // The save, cards and import choosers are made for one use and held by
    // no reference: each is freed once its work is done or cancelled.
    QObject::connect(c, &SearchFileFrm::backToListWanted, c, [c, backToList] {
        backToList();
        c->deleteLater();
    });
    QObject::connect(c, &SearchFileFrm::importWanted, c, [this, c, backToList](const QString& path) {
        c->deleteLater();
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
            c->deleteLater();
            shell().messageBox(QStringLiteral("Список слов уже закрыт, сохранять нечего.\n"
                                              "Частотный словарь не сохранён."),
                               QString(), MsgIcon::Error);
            return;
        }
        list->showForm();
        const bool done =
            what == SaveWhat::StudyCards ? list->saveStudyCards(path) : list->saveFrequencyDictionary(path);
        if (done)
            c->deleteLater();
        else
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
    auto* w = adopt(new WordListFrm(translation, wordcount, fs(), shell(), countHooks));
    w->useSettings(&userSettings);
    w->setEnglishRules([this] { return englishRules(); });
    // A new word list window takes the sizes in effect at once.
    w->applyFontSizes(fontSizesOf(bgn.Options));
    QObject::connect(w, &WordListFrm::analysisShown, w, [this] { startFrm->setBrowseEnabled(false); });
    QObject::connect(w, &WordListFrm::translationReady, w, [this, w](const QString& text) {
        TranslPopup->setHeadword(w->clickedWord());
        TranslPopup->showTranslation(w, text, PopupVariant::WordList);
    });
    addSpeakKey(w);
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
    auto* o = adopt(new OptFrm(bgn, shell(), &userSettings));
    QObject::connect(o, &OptFrm::reloadWanted, o, [this] { reloadDictionaries(); });
    QObject::connect(o, &OptFrm::fontSizesWanted, o, [this] {
        ApplyFontSizes(bgn.Options.TextBoxFontSize, bgn.Options.LabelFontSize, bgn.Options.ButtonFontSize);
    });
    return o;
}

void Program::addSpeakKey(QWidget* window) {
    auto* speak = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_P), window);
    QObject::connect(speak, &QShortcut::activated, window, [this] {
        if (TranslFrm* popup = TranslPopup.peek(); popup && popup->isVisible())
            popup->speakHeadword();
    });
}

void Program::setSpeech(Speech* speech) {
    speech_ = speech;
    if (TranslFrm* popup = TranslPopup.peek())
        popup->setSpeech(speech);
}

bool Program::hasTranslation(const QString& word) {
    // The request the entry box would make, its caret after the word.
    const TranslateResult r = translation.request(word, int(word.size()), bgn.LoadMode);
    return r.shown && r.found;
}

void Program::lookUp(const QString& word) {
    StartFrm* main = startFrm.get();
    if (main->toTrnsl->text() == word) {
        // The same text raises no change: the translation is shown anew.
        main->TranslateAndFill();
        main->showForm();
    } else {
        main->toTrnsl->setTextFromCode(word);  // translates and shows the window
    }
    main->toTrnsl->setSelStart(int(word.size()));
    main->toTrnsl->setFocus(Qt::OtherFocusReason);
    bringToFront();
    if (TranslFrm* popup = TranslPopup.peek(); popup && popup->isVisible())
        popup->raise();
}

void Program::openText(const QString& hostPath) {
    const QString path = fs().toWindows(hostPath);
    if (path.isEmpty()) {
        shell().messageBox(QStringLiteral("Файл «%1» недоступен программе.").arg(hostPath), QString(), MsgIcon::Error);
        return;
    }
    // The windows the analysis takes the place of, as "Обзор..." and the
    // chooser's "OK" leave them.
    StartFrm* main = startFrm.get();
    main->hide();
    for (TranslFrm* popup : {TranslPopup.peek(), InfoPopup.peek()})
        if (popup)
            popup->hide();
    for (SearchFileFrm* chooser : {searchFileFrm.peek(), backChooser.peek()})
        if (chooser)
            chooser->hide();
    if (WordListFrm* previous = wordListFrm.peek())
        previous->stopCount();
    WordListFrm* list = wordListFrm.renew();
    setTwLeft(list, twLeft(main));
    setTwTop(list, twTop(main));
    list->showAnalysis(path);
    list->raise();
    list->activateWindow();
}

void Program::bringToFront() {
    QWidget* front = nullptr;
    for (QWidget* w : std::initializer_list<QWidget*>{wordListFrm.peek(), searchFileFrm.peek(), backChooser.peek()})
        if (w && w->isVisible())
            front = w;
    if (StartFrm* main = startFrm.peek(); main && main->isVisible())
        front = main;
    if (!front) {
        StartFrm* main = startFrm.get();
        main->showForm();
        front = main;
    }
    front->raise();
    front->activateWindow();
}

}  // namespace quill
