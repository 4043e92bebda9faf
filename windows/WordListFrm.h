#pragma once
// The result of one analysis: the frequency list with check boxes, the
// numbers of words, distinct words and listed words, and the share and the
// translation of the word the user clicks.  Below the designed window a
// strip adds study cards, a known-words import, the forms-together view and
// the text's coverage by known words.  The window can be resized and
// maximised: the list takes the room, the rest keeps its designed look.
//
// The window shows what its CountEngine (frequency/CountEngine.h) reports:
// CountWords starts the count on the engine's worker; meanwhile the window
// answers, a bar over the empty list shows the bytes read, the back button
// stops the count and goes back to the chooser, and "Выход" stops it and
// ends the program.  "Формы вместе" groups on the same worker.  The list
// reads its rows straight from the count (LongListBox over the WordRanking)
// or the groups, so a million words fill it at once.

#include <QSet>
#include <atomic>
#include <functional>
#include <memory>

#include "frequency/CountEngine.h"
#include "frequency/Coverage.h"
#include "frequency/WordForms.h"
#include "platform/Outcome.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Form.h"

class QCheckBox;
class QProgressBar;
class QTimer;

namespace quill {

class FileSink;
class FileSystem;
class Shell;
struct StudyCard;
class Translation;
class UserSettings;
class wordCount;
struct FontSizes;

class WordListFrm : public Form {
    Q_OBJECT
public:
    /// The window counts with `wordcount` (and marks known words there) and
    /// looks words up in `translation`; its counts run with `hooks`.
    WordListFrm(Translation& translation, wordCount& wordcount, FileSystem& fs, Shell& shell, CountHooks hooks = {});

    /// English rules: `rules` answers the English rules in effect, or null
    /// while the switch «Разбор по правилам английского языка» is off (the
    /// window then behaves as without them).  With them, "Формы вместе"
    /// groups by dictionary form, a word whose dictionary form is known
    /// leaves the list, marking stores the dictionary forms too, and a click
    /// and the study cards show EnglishRules::answer.
    void setEnglishRules(std::function<EnglishRules*()> rules) { english_ = std::move(rules); }

    Label* Label1;
    LongListBox* wordList;
    Label* totalLabel;
    Label* LblTotal;
    Label* Label2;
    Label* LblDiffWrds;
    Label* Label4;
    Label* LblUnknown;  // under "Неизв.:": the number of listed words
    Label* prcLbl;
    Label* LblPercent;
    QPushButton* MarkBtn;
    QPushButton* ResetBtn;
    QPushButton* DelBtn;
    QPushButton* ChkBtn;
    QPushButton* SavTxtBt;  // "Сохранить в виде текстового файла": the frequency dictionary
    QPushButton* BackBtn;
    QPushButton* CnclBtn;
    Shape* QuestArea;  // the frame behind LblTotal
    Shape* Shape1;     // the frame behind LblDiffWrds
    Shape* Shape2;     // the frame behind LblUnknown
    Shape* Shape3;     // the frame behind LblPercent
    Shape* Shape4;     // the dark band behind BackBtn and CnclBtn
    Shape* Line1;      // the rule above the band

    // The strip below the designed window.
    QPushButton* CardsBtn;
    QPushButton* ImportBtn;
    QCheckBox* FormsChk;
    Label* CoverageLbl;
    /// Over the empty list while a count runs: the share of the text read.
    QProgressBar* CountProgress;

    /// The word (or group) last clicked, whose translation was asked for.
    QString clickedWord() const { return clickedWord_; }

    /// The user's settings: a count follows the English rules switch held
    /// there (off without them).
    void useSettings(const UserSettings* settings) { settings_ = settings; }

    /// A fresh analysis of the text file at `windowsPath`: "Минуточку..." on
    /// the back button, the window shown, the list emptied, the count started.
    void showAnalysis(const QString& windowsPath);

    /// Sets the user's sizes on the list (text-box size) and the labels
    /// "Всего:", "%" and the numbers under them.
    void applyFontSizes(const FontSizes& sizes);

    /// Writes the list as the frequency dictionary, or the study cards of
    /// the checked rows, to `path`, saying what went wrong.  False where the
    /// file could not be written, so that another name can be picked.
    bool saveFrequencyDictionary(const QString& path);
    bool saveStudyCards(const QString& path);

    /// Starts counting the words of the text file at `windowsPath` on the
    /// engine's worker and returns; when the count is done the list and the
    /// numbers are filled and countFinished() is raised (an unreadable file
    /// is reported first).  Nothing happens while a count runs already.
    void CountWords(const QString& windowsPath);
    /// True from CountWords until the list is filled, or while "Формы
    /// вместе" groups the list, unless the job was stopped.
    bool counting() const { return startPending_ || engine_.running(); }
    /// Stops a running count or grouping: sets its cancel flag and waits for
    /// the worker to end.  The list stays as it is; countFinished() is not
    /// raised.
    void stopCount();

    /// The study cards of the checked rows (all rows when none is checked),
    /// or a Russian message when the text cannot be read again or the list
    /// is empty.  The file is written from them as it is made.
    Result<std::vector<StudyCard>> studyCardsContent();

    /// Adds the words of the plain list at `windowsPath` to the known words
    /// and reports the outcome.
    static void importKnownList(wordCount& wordcount, const FileSystem& fs, Shell& shell, const QString& windowsPath);

    /// The known words changed outside this window (an import): the list
    /// shows the text's words that are not known now, less the deleted ones,
    /// with "Неизв.:" and the coverage line to match; no new count.
    void followKnownWords();

    ~WordListFrm() override;

signals:
    /// The list and the numbers of a count are in place.
    void countFinished();
    /// A count has filled this window: the main window's "Обзор..." is to
    /// rest until the chooser's Cancel.
    void analysisShown();
    /// A translation to show in the translation popup beside this window.
    void translationReady(const QString& text);
    /// "Сохранить в виде текстового файла": a chooser in save mode.
    void saveWanted();
    /// "Карточки...": a chooser in save mode for the study cards.
    void cardsWanted();
    /// "Импорт...": a chooser in import mode.
    void importWanted();
    /// "<< назад", any count stopped: back to the chooser of this button,
    /// this window hidden and released with the translation popup.
    void backWanted();

protected:
    void onUnload() override;
    /// The list takes the room the window gains; what lies below it moves
    /// down with the bottom edge.
    void resizeEvent(QResizeEvent* event) override;

private:
    void wordList_Click(int row);
    void wordList_ItemCheck();
    void ChkBtn_Click();
    void DelBtn_Click();
    void MarkBtn_Click();
    void ResetBtn_Click();
    void SavTxtBt_Click();
    void BackBtn_Click();
    void CnclBtn_Click();
    void FormsChk_Toggled(bool on);
    void CardsBtn_Click();
    void ImportBtn_Click();

    /// Refills the list from the count's words (those not deleted or marked),
    /// plain at once, or with forms together grouped on the worker; `then`
    /// runs once the rows are in place.
    void fillRows(std::function<void()> then);
    /// The forms that row `row` stands for (the word alone in the plain list).
    QStringList rowForms(int row) const;
    /// Takes the forms of a deleted or marked row out of later refills.
    void dropRow(int row);
    void showCoverage();
    /// After the rows changed: "Неизв.:" counts them, "%" keeps the share of
    /// the clicked row only while that row is still there, and the coverage
    /// line follows.
    void showListState();
    /// Before a save to `path`: the text being analysed is never replaced,
    /// and an existing file only when the user says so.  False (the user
    /// told why) where the file is not to be written.
    bool refusesAnalysedText(const QString& path);
    bool confirmsReplacing(const QString& path);
    /// Replaces the file at `path` by what `write` writes (FileSystem's
    /// ContentWriter); where that fails, says `notSaved` with the reason and
    /// returns false.
    bool writeListFile(const QString& path, const std::function<Outcome(FileSink&)>& write, const QString& notSaved);
    /// The count of the word or group at `row`.
    qint64 countAt(int row) const;
    /// The word of row `row`, from the count (or the group) it stands for.
    QString wordAt(int row) const;
    /// Takes the engine's report of a count of `path`.
    void finishCount(const QString& path, CountReport report);
    void showProgress();
    /// The controls that write files or the known words, or open a chooser,
    /// rest while a job runs (the worker reads the known words); so does
    /// "Формы вместе" while it groups.
    void setIdleControlsEnabled(bool on, bool grouping = false);
    /// Back to rest after a job: no bar, no busy cursor, controls enabled.
    void endJob();

    QTimer* progressTimer_;
    class RankingRows;
    class GroupRows;
    std::shared_ptr<WordRanking> ranking_;          // the count's list, in list order
    std::shared_ptr<const RankingRows> plainRows_;  // the plain list's rows
    std::shared_ptr<const GroupedForms> groups_;    // the forms-together rows, when shown
    QString textPath_;                              // the counted text, read again for cards
    QSet<QString> dropped_;                         // words deleted from the list or marked known
    QSet<QString> deleted_;                         // words deleted from the list
    QString clickedWord_;                           // the word (or group) whose share "%" shows
    QSize laidOutFor_;                              // the size the controls are placed for
    qint64 knownRunning_ = 0;                       // running words known (the count's, plus marks)

    Translation& translation_;
    wordCount& wordcount_;
    FileSystem& fs_;
    Shell& shell_;
    const UserSettings* settings_ = nullptr;
    std::function<EnglishRules*()> english_;  // null or answering null: no English rules
    CountEngine engine_;                      // runs the count and the grouping
    bool startPending_ = false;               // CountWords has asked, the count starts next

    /// The English rules in effect, or null.
    EnglishRules* english() const { return english_ ? english_() : nullptr; }
    /// With English rules: the words whose dictionary form is known leave the
    /// list as known words do.
    void leaveOutKnownForms();
};

}  // namespace quill
