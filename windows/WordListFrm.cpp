#include "windows/WordListFrm.h"

#include <QCheckBox>
#include <QProgressBar>
#include <QResizeEvent>
#include <QTimer>

#include "dictionary/Translation.h"
#include "frequency/Coverage.h"
#include "frequency/FrequencyExport.h"
#include "frequency/KnownForms.h"
#include "frequency/KnownImport.h"
#include "frequency/PlainText.h"
#include "frequency/StudyCards.h"
#include "frequency/TextSource.h"
#include "frequency/WordCount.h"
#include "frequency/WordForms.h"
#include "platform/FileSystem.h"
#include "platform/Shell.h"
#include "platform/ui/Accessibility.h"
#include "platform/ui/Twips.h"
#include "settings/OptionTexts.h"
#include "settings/UserSettings.h"
#include "windows/Look.h"

namespace quill {
namespace {

using namespace look;

// The window's designed height and the strip added below it.
constexpr int kDesignedHeight = 5850;
constexpr int kStripHeight = 1350;

// How often the bar shows the bytes read while a count runs.
constexpr int kProgressMs = 50;
// The bar's steps: a share of the file in thousandths (a byte count would
// not fit the bar's range).
constexpr int kProgressSteps = 1000;

}  // namespace

// The plain list's rows: the count's items, made as the list draws them.
class WordListFrm::RankingRows : public RowSource {
public:
    explicit RankingRows(std::shared_ptr<const WordRanking> r) : r_(std::move(r)) {}
    qsizetype size() const override { return r_->size(); }
    QString text(qsizetype i) const override { return r_->itemText(i); }

private:
    std::shared_ptr<const WordRanking> r_;
};

// The forms-together rows.
class WordListFrm::GroupRows : public RowSource {
public:
    explicit GroupRows(std::shared_ptr<const GroupedForms> g) : g_(std::move(g)) {}
    qsizetype size() const override { return g_->size(); }
    QString text(qsizetype i) const override { return formGroupText(g_->group(i)); }

private:
    std::shared_ptr<const GroupedForms> g_;
};

WordListFrm::WordListFrm(Translation& translation, wordCount& wordcount, FileSystem& fs, Shell& shell, CountHooks hooks)
    : Form(FormBorder::Sizable, 3420, kDesignedHeight + kStripHeight),
      translation_(translation),
      wordcount_(wordcount),
      fs_(fs),
      shell_(shell),
      engine_(wordcount, fs, std::move(hooks)) {
    setObjectName(QStringLiteral("WordListFrm"));
    setCaption(QStringLiteral(" Quillmere 4.3"));
    setBackColor(this, kWindowBack);
    const QFont labelFont = designedFont("Verdana", 8, true);
    const QFont smallButton = designedFont("Verdana", 7, false);
    auto label = [&](const QString& caption, int l, int t, int w, int h, bool centred = false) {
        auto* lb = new Label(caption, this);
        placeTw(lb, l, t, w, h);
        lb->setFont(labelFont);
        if (centred)
            lb->setAlignment(Qt::AlignCenter);
        return lb;
    };
    auto button = [&](const QString& caption, int l, int t, int w, int h, const QFont& font) {
        auto* b = new QPushButton(caption, this);
        placeTw(b, l, t, w, h);
        b->setFont(font);
        return b;
    };

    Label1 = label(QStringLiteral("Список слов:"), 120, 60, 3135, 240);
    wordList = new LongListBox(this, true);
    placeTw(wordList, 120, 300, 3180, 2610);
    wordList->setFont(designedFont("Tahoma", 8.25, false));
    setBackColor(wordList, kEntryBack);
    wordList->setCountColumn(true);  // every digit of a count shows

    totalLabel = label(QStringLiteral("Всего:"), 120, 2970, 765, 240);
    Label2 = label(QStringLiteral("Разных:"), 915, 2970, 765, 240);
    Label4 = label(QStringLiteral("Неизв.:"), 1710, 2970, 765, 240);
    prcLbl = label(QStringLiteral("%"), 2505, 2970, 765, 240);
    LblTotal = label(QString(), 135, 3225, 735, 285, true);
    LblDiffWrds = label(QString(), 930, 3225, 735, 285, true);
    LblUnknown = label(QString(), 1725, 3225, 735, 285, true);
    LblPercent = label(QString(), 2520, 3225, 765, 285, true);
    for (Label* number : {LblTotal, LblDiffWrds, LblUnknown, LblPercent})
        number->setShrinkToFit(true);  // a long number shows whole, smaller
    // A screen reader reads each number with the heading above it.
    LblTotal->setNamedBy(totalLabel);
    LblDiffWrds->setNamedBy(Label2);
    LblUnknown->setNamedBy(Label4);
    LblPercent->setNamedBy(prcLbl);
    QuestArea = new Shape(this, kRule, 1, true, kEntryBack);
    placeTw(QuestArea, 120, 3210, 765, 315);
    Shape1 = new Shape(this, kRule, 1, true, kEntryBack);
    placeTw(Shape1, 915, 3210, 765, 315);
    Shape2 = new Shape(this, kRule, 1, true, kEntryBack);
    placeTw(Shape2, 1710, 3210, 765, 315);
    Shape3 = new Shape(this, kRule, 1, true, kEntryBack);
    placeTw(Shape3, 2505, 3210, 795, 315);

    MarkBtn = button(QStringLiteral("Пометить как известные"), 120, 3630, 2250, 420, smallButton);
    MarkBtn->setToolTip(QStringLiteral("Пометить как известные, чтобы они больше не встречались в частотном словаре"));
    MarkBtn->setEnabled(false);
    ResetBtn = button(QStringLiteral("Сброс"), 2430, 3630, 870, 420, smallButton);
    ResetBtn->setToolTip(QStringLiteral("Забыть все известные слова"));
    DelBtn = button(QStringLiteral("Удалить из списка"), 120, 4110, 1575, 420, smallButton);
    DelBtn->setToolTip(QStringLiteral("Удалить выделенные слова из списка"));
    DelBtn->setEnabled(false);
    keepDisabledCaptionLegible(MarkBtn);
    keepDisabledCaptionLegible(DelBtn);
    ChkBtn = button(QStringLiteral("Снять выделение"), 1755, 4110, 1545, 420, smallButton);
    SavTxtBt = button(QStringLiteral("Сохранить в виде текстового файла"), 120, 4590, 3180, 420, smallButton);
    SavTxtBt->setToolTip(
        QStringLiteral("Сохранить список в виде текстового файла, чтобы им можно было "
                       "пользоваться как частотным словарем"));

    Line1 = new Shape(this, kRule, 2);
    placeTw(Line1, 0, 5085, 3420, 30);
    Shape4 = new Shape(this, kBand, 0, true, kBand);
    placeTw(Shape4, 0, 5115, 3420, 735);
    BackBtn = button(QStringLiteral("<  Назад   "), 165, 5280, 1455, 375, labelFont);
    CnclBtn = button(QStringLiteral("Выход"), 1800, 5280, 1455, 375, labelFont);
    setCancelButton(CnclBtn);

    // The strip below the designed window: the designed controls keep their
    // places, and nothing in it changes the default list.
    const int strip = kDesignedHeight;
    CardsBtn = button(QStringLiteral("Карточки..."), 120, strip + 75, 1575, 375, smallButton);
    CardsBtn->setToolTip(
        QStringLiteral("Сохранить отмеченные слова (или весь список) как карточки для "
                       "программы запоминания слов"));
    ImportBtn = button(QStringLiteral("Импорт..."), 1755, strip + 75, 1545, 375, smallButton);
    ImportBtn->setToolTip(QStringLiteral("Добавить к известным словам слова из текстового файла со списком"));
    FormsChk = new QCheckBox(QStringLiteral("Формы вместе"), this);
    placeTw(FormsChk, 120, strip + 510, 3180, 285);
    FormsChk->setFont(smallButton);
    FormsChk->setToolTip(QStringLiteral("Показать формы одного слова (book, books) одной строкой"));
    CoverageLbl = new Label(QString(), this);
    placeTw(CoverageLbl, 120, strip + 825, 3180, 465);
    CoverageLbl->setFont(smallButton);
    CoverageLbl->setWordWrap(true);
    CoverageLbl->setAlignment(Qt::AlignLeft | Qt::AlignTop);

    // The count's progress lies over the middle of the list, which is empty
    // while it runs; no designed control moves for it.
    CountProgress = new QProgressBar(this);
    CountProgress->setObjectName(QStringLiteral("CountProgress"));
    placeTw(CountProgress, 240, 1455, 2940, 300);
    CountProgress->setRange(0, kProgressSteps);
    CountProgress->setValue(0);
    CountProgress->setFont(smallButton);
    CountProgress->hide();
    // The buttons that rest during a count keep legible captions meanwhile.
    for (QWidget* b : std::initializer_list<QWidget*>{ResetBtn, SavTxtBt, CardsBtn, ImportBtn})
        keepDisabledCaptionLegible(b);
    progressTimer_ = new QTimer(this);
    progressTimer_->setInterval(kProgressMs);
    laidOutFor_ = size();

    stackInDesignedOrder({{Label1, "Label1"},
                          {wordList, "wordList"},
                          {totalLabel, "totalLabel"},
                          {LblTotal, "LblTotal"},
                          {Label2, "Label2"},
                          {LblDiffWrds, "LblDiffWrds"},
                          {Label4, "Label4"},
                          {LblUnknown, "LblUnknown"},
                          {prcLbl, "prcLbl"},
                          {LblPercent, "LblPercent"},
                          {MarkBtn, "MarkBtn"},
                          {ResetBtn, "ResetBtn"},
                          {DelBtn, "DelBtn"},
                          {ChkBtn, "ChkBtn"},
                          {SavTxtBt, "SavTxtBt"},
                          {BackBtn, "BackBtn"},
                          {CnclBtn, "CnclBtn"},
                          {QuestArea, "QuestArea"},
                          {Shape1, "Shape1"},
                          {Shape2, "Shape2"},
                          {Shape3, "Shape3"},
                          {Shape4, "Shape4"},
                          {Line1, "Line1"}});

    describeControls({
        {wordList, QStringLiteral("Список слов"),
         QStringLiteral("Слова текста от частых к редким; выбор слова показывает его долю и перевод, "
                        "пробел ставит или снимает пометку")},
        {MarkBtn, QStringLiteral("Пометить как известные"),
         QStringLiteral("Помеченные слова больше не встречаются в частотном словаре")},
        {ResetBtn, QStringLiteral("Сброс"), QStringLiteral("Забыть все известные слова")},
        {DelBtn, QStringLiteral("Удалить из списка"), QStringLiteral("Удалить помеченные слова из списка")},
        {ChkBtn, QStringLiteral("Снять выделение"), QStringLiteral("Снять пометки со всех слов списка")},
        {SavTxtBt, QStringLiteral("Сохранить в виде текстового файла"),
         QStringLiteral("Сохранить список с переводами как частотный словарь")},
        {BackBtn, QStringLiteral("Назад"), QStringLiteral("Вернуться к выбору файла")},
        {CnclBtn, QStringLiteral("Выход"), QStringLiteral("Закрыть программу (Esc)")},
        {CardsBtn, QStringLiteral("Карточки"),
         QStringLiteral("Сохранить помеченные слова (или весь список) как карточки для запоминания")},
        {ImportBtn, QStringLiteral("Импорт"), QStringLiteral("Добавить к известным словам слова из файла со списком")},
        {FormsChk, QStringLiteral("Формы вместе"), QStringLiteral("Показать формы одного слова одной строкой")},
        {CoverageLbl, QStringLiteral("Знакомые слова текста"),
         QStringLiteral("Доля знакомых слов текста и сколько слов списка нужно выучить до 95% и 98%")},
        {CountProgress, QStringLiteral("Подсчёт слов"), QStringLiteral("Какая часть текста уже прочитана")},
    });

    connect(wordList, &LongListBox::listClick, this, &WordListFrm::wordList_Click);
    connect(wordList, &LongListBox::itemCheck, this, &WordListFrm::wordList_ItemCheck);
    connect(ChkBtn, &QPushButton::clicked, this, &WordListFrm::ChkBtn_Click);
    connect(DelBtn, &QPushButton::clicked, this, &WordListFrm::DelBtn_Click);
    connect(MarkBtn, &QPushButton::clicked, this, &WordListFrm::MarkBtn_Click);
    connect(ResetBtn, &QPushButton::clicked, this, &WordListFrm::ResetBtn_Click);
    connect(SavTxtBt, &QPushButton::clicked, this, &WordListFrm::SavTxtBt_Click);
    connect(BackBtn, &QPushButton::clicked, this, &WordListFrm::BackBtn_Click);
    connect(CnclBtn, &QPushButton::clicked, this, &WordListFrm::CnclBtn_Click);
    connect(FormsChk, &QCheckBox::toggled, this, &WordListFrm::FormsChk_Toggled);
    connect(CardsBtn, &QPushButton::clicked, this, &WordListFrm::CardsBtn_Click);
    connect(ImportBtn, &QPushButton::clicked, this, &WordListFrm::ImportBtn_Click);
    connect(progressTimer_, &QTimer::timeout, this, &WordListFrm::showProgress);
}

WordListFrm::~WordListFrm() {
    stopCount();
}

void WordListFrm::resizeEvent(QResizeEvent* event) {
    Form::resizeEvent(event);
    const int dx = width() - laidOutFor_.width();
    const int dy = height() - laidOutFor_.height();
    if (dx == 0 && dy == 0)
        return;
    const int listBottom = wordList->geometry().bottom();
    for (QObject* child : children()) {
        auto* w = qobject_cast<QWidget*>(child);
        if (!w || w->isWindow() || w == wordList || w == CountProgress)
            continue;
        QRect g = w->geometry();
        if (g.top() > listBottom)
            g.translate(0, dy);
        // The rule, the band and the lines of text take the new width; the
        // exit button stays at the band's right end.
        if (w == Line1 || w == Shape4 || w == Label1 || w == CoverageLbl || w == FormsChk)
            g.setWidth(g.width() + dx);
        else if (w == CnclBtn)
            g.translate(dx, 0);
        w->setGeometry(g);
    }
    wordList->resize(wordList->width() + dx, wordList->height() + dy);
    // The count's bar stays over the middle of the list.
    const QRect list = wordList->geometry();
    const int inset = CountProgress->x() - (list.x());
    CountProgress->setGeometry(list.x() + inset, list.center().y() - CountProgress->height() / 2 + 1,
                               list.width() - 2 * inset, CountProgress->height());
    laidOutFor_ = size();
}

void WordListFrm::CountWords(const QString& windowsPath) {
    if (counting())
        return;  // one count at a time
    // The count starts once the events waiting now are handled: the window
    // shown just now takes its place and the focus first, while the list is
    // empty, so the count's rows come with no current row.
    startPending_ = true;
    QMetaObject::invokeMethod(
        this,
        [this, windowsPath] {
            if (!startPending_)
                return;  // stopped before it started
            startPending_ = false;
            CountOptions options;
            options.english = settings_ && settings_->englishRules();
            engine_.start(windowsPath, options,
                          [this, windowsPath](CountReport report) { finishCount(windowsPath, std::move(report)); });
        },
        Qt::QueuedConnection);
    setIdleControlsEnabled(false);
    setCursor(Qt::BusyCursor);
    CountProgress->setValue(0);
    CountProgress->show();
    CountProgress->raise();
    progressTimer_->start();
}

void WordListFrm::stopCount() {
    if (!counting())
        return;
    startPending_ = false;
    engine_.stop();
    endJob();
}

void WordListFrm::endJob() {
    progressTimer_->stop();
    CountProgress->hide();
    unsetCursor();
    setIdleControlsEnabled(true);
}

void WordListFrm::showProgress() {
    if (engine_.running() && CountProgress->isVisible())
        CountProgress->setValue(std::max(CountProgress->value(), engine_.progress(kProgressSteps)));
}

void WordListFrm::setIdleControlsEnabled(bool on, bool grouping) {
    for (QWidget* w : std::initializer_list<QWidget*>{ResetBtn, SavTxtBt, CardsBtn, ImportBtn})
        w->setEnabled(on);
    if (on || grouping)
        FormsChk->setEnabled(on);
}

void WordListFrm::finishCount(const QString& path, CountReport report) {
    CountProgress->setValue(kProgressSteps);
    endJob();

    const bool ok = report.status == CountStatus::Done;
    if (!ok)
        shell_.messageBox(QStringLiteral("Не удалось прочитать файл «%1».\n%2").arg(path, report.error), QString(),
                          MsgIcon::Error);
    if (ok) {
        ranking_ = std::move(report.ranking);
        plainRows_ = std::make_shared<RankingRows>(ranking_);
        wordList->setSource(plainRows_);
    }
    emit analysisShown();
    LblUnknown->setText(QString::number(wordList->listCount()));
    LblDiffWrds->setText(QString::number(ok ? ranking_->distinct() : 0));
    LblTotal->setText(QString::number(wordcount_.TotalWords));
    BackBtn->setText(QStringLiteral("<< назад"));
    if (!ok) {
        emit countFinished();
        return;
    }
    textPath_ = path;
    knownRunning_ = ranking_->knownWords();
    auto shown = [this] {
        showCoverage();
        emit countFinished();
    };
    if (english()) {
        leaveOutKnownForms();
        fillRows([this, shown] {
            LblUnknown->setText(QString::number(wordList->listCount()));
            shown();
        });
    } else if (FormsChk->isChecked()) {
        fillRows(shown);
    } else {
        shown();
    }
}

void WordListFrm::fillRows(std::function<void()> then) {
    // Filling sets no check mark: the mark and delete buttons stay as they are.
    if (!FormsChk->isChecked()) {
        groups_.reset();
        std::vector<qint32> rows;
        rows.reserve(std::size_t(ranking_->size()));
        for (qsizetype i = 0; i < ranking_->size(); ++i) {
            if (dropped_.isEmpty() || !dropped_.contains(QString::fromLatin1(ranking_->word(i))))
                rows.push_back(qint32(i));
        }
        wordList->setSource(plainRows_, std::move(rows));
        then();
        return;
    }
    // The grouping runs on the worker, on copies of what it reads from the
    // window; the dictionary and the English rules are only read meanwhile
    // (the list's clicks and the buttons that write rest).
    std::shared_ptr<const WordRanking> ranking = ranking_;
    const QSet<QString> dropped = dropped_;
    EnglishRules* rules = english();
    Translation* translation = &translation_;
    struct Grouped {
        std::shared_ptr<const GroupedForms> groups;
        LookupState state;
    };
    const LookupState state = translation_.lookupState();
    const bool started = engine_.startWork<Grouped>(
        [ranking, dropped, rules, translation, state](const std::atomic<bool>&) {
            Grouped out{nullptr, state};
            std::vector<qint32> rows;
            for (qsizetype i = 0; i < ranking->size(); ++i) {
                if (dropped.isEmpty() || !dropped.contains(QString::fromLatin1(ranking->word(i))))
                    rows.push_back(qint32(i));
            }
            if (rules) {
                std::vector<RankedWord> kept;
                kept.reserve(rows.size());
                for (const qint32 i : rows)
                    kept.push_back(
                        {QString::fromLatin1(ranking->word(i)), ranking->count(i), qint32(ranking->firstSeen(i))});
                out.groups = std::make_shared<const GroupedForms>(groupEnglishForms(kept, *rules));
            } else {
                out.groups = std::make_shared<const GroupedForms>(
                    groupRankingForms(ranking, &rows, translation->table(), &out.state));
            }
            return out;
        },
        [this, rules, then = std::move(then)](Grouped grouped) {
            endJob();
            // The dictionary's LookupState ends as the grouping's lookups left it.
            if (!rules)
                translation_.setLookupState(grouped.state);
            groups_ = std::move(grouped.groups);
            wordList->setSource(std::make_shared<GroupRows>(groups_));
            then();
        });
    if (!started)
        return;
    setIdleControlsEnabled(false, true);
    setCursor(Qt::BusyCursor);
}

QStringList WordListFrm::rowForms(int row) const {
    const qint64 source = wordList->sourceRow(row);
    if (groups_ && source >= 0)
        return groups_->group(source).forms;
    return {wordAt(row)};
}

QString WordListFrm::wordAt(int row) const {
    const qint64 source = wordList->sourceRow(row);
    if (source >= 0)
        return groups_ ? groups_->word(source).toString() : QString::fromLatin1(ranking_->word(source));
    return itemWord(wordList->listText(row));
}

qint64 WordListFrm::countAt(int row) const {
    const qint64 source = wordList->sourceRow(row);
    if (source >= 0)
        return groups_ ? groups_->count(source) : ranking_->count(source);
    return itemCount(wordList->listText(row));
}

void WordListFrm::dropRow(int row) {
    for (const QString& form : rowForms(row))
        dropped_.insert(form);
}

void WordListFrm::showCoverage() {
    std::vector<qint64> counts;
    counts.reserve(std::size_t(wordList->listCount()));
    for (int i = 0; i < wordList->listCount(); ++i)
        counts.push_back(countAt(i));
    CoverageLbl->setText(coverageText(coverageOf(knownRunning_, wordcount_.TotalWords, counts)));
}

void WordListFrm::showListState() {
    LblUnknown->setText(QString::number(wordList->listCount()));
    const int row = wordList->currentRow();
    if (!clickedWord_.isEmpty() && row >= 0 && wordList->rowSelected(row) && wordAt(row) == clickedWord_) {
        if (wordcount_.TotalWords > 0)
            LblPercent->setText(QString::number(sharePercent(countAt(row), wordcount_.TotalWords)));
    } else {
        // The clicked row is gone (or regrouped): no share, and no other row
        // highlighted as if it had been clicked.
        clickedWord_.clear();
        LblPercent->clear();
        if (row >= 0)
            wordList->deselectAll();
    }
    showCoverage();
}

void WordListFrm::followKnownWords() {
    if (!ranking_ || counting())
        return;
    // Marked words are known words: the known index keeps them out, so the
    // list only needs to remember what the user deleted.
    dropped_ = deleted_;
    ranking_->rank(&wordcount_.Known);
    knownRunning_ = ranking_->knownWords();
    leaveOutKnownForms();
    fillRows([this] { showListState(); });
}

void WordListFrm::leaveOutKnownForms() {
    EnglishRules* rules = english();
    if (!rules || !ranking_)
        return;
    for (qsizetype i = 0; i < ranking_->size(); ++i) {
        const QString word = QString::fromLatin1(ranking_->word(i));
        if (dropped_.contains(word))
            continue;
        const QString form = rules->lemma(word);
        if (form != word && wordcount_.Known.contains(form)) {
            dropped_.insert(word);
            knownRunning_ += ranking_->count(i);
        }
    }
}

void WordListFrm::FormsChk_Toggled(bool) {
    if (textPath_.isEmpty() || counting())
        return;  // no list yet: the count under way fills it in the chosen way
    fillRows([this] { showListState(); });
}

void WordListFrm::CardsBtn_Click() {
    emit cardsWanted();
}

void WordListFrm::ImportBtn_Click() {
    emit importWanted();
}

Result<std::vector<StudyCard>> WordListFrm::studyCardsContent() {
    bool anyChecked = false;
    for (int i = 0; i < wordList->listCount() && !anyChecked; ++i)
        anyChecked = wordList->isSelected(i);
    std::vector<FormGroup> rows;
    for (int i = 0; i < wordList->listCount(); ++i) {
        if (anyChecked && !wordList->isSelected(i))
            continue;
        FormGroup g;
        g.word = wordAt(i);
        g.key = g.word.toLower();
        g.count = countAt(i);
        g.forms = rowForms(i);
        rows.push_back(std::move(g));
    }
    // With the English rules a card is a dictionary form with the forms met
    // in the text: rows of single words are grouped for the cards as
    // "Формы вместе" groups them.
    EnglishRules* rules = english();
    if (rules && !groups_) {
        std::vector<RankedWord> ranked;
        ranked.reserve(rows.size());
        for (std::size_t i = 0; i < rows.size(); ++i)
            ranked.push_back({rows[i].word, rows[i].count, qint32(i)});
        rows = englishCardRows(std::move(ranked), translation_, *rules);
    }
    return studyCardsOfText(fs_, textPath_, rows, wordcount_.TotalWords, translation_, rules);
}

void WordListFrm::importKnownList(wordCount& wordcount, const FileSystem& fs, Shell& shell,
                                  const QString& windowsPath) {
    const Result<QByteArray> bytes = fs.readFile(windowsPath);
    if (!bytes) {
        shell.messageBox(QStringLiteral("Не удалось прочитать файл «%1».\n%2").arg(windowsPath, bytes.message()),
                         QString(), MsgIcon::Error);
        return;
    }
    ImportOutcome outcome;
    if (const Outcome imported = importKnownWords(wordcount, *bytes, &outcome); !imported) {
        shell.messageBox(QStringLiteral("Не удалось сохранить известные слова.\n%1").arg(imported.message()), QString(),
                         MsgIcon::Error);
        return;
    }
    shell.messageBox(importMessage(outcome), QString(), MsgIcon::None);
}

void WordListFrm::showAnalysis(const QString& windowsPath) {
    BackBtn->setText(QStringLiteral("Минуточку..."));
    showForm();
    wordList->clear();
    CountWords(windowsPath);
}

void WordListFrm::applyFontSizes(const FontSizes& sizes) {
    setFontSize(wordList, sizes.textBox);
    setFontSize(totalLabel, sizes.label);
    setFontSize(prcLbl, sizes.label);
    setFontSize(LblTotal, sizes.label);
    setFontSize(LblPercent, sizes.label);
    growToFit({wordList, totalLabel, prcLbl, LblTotal, LblPercent});
}

bool WordListFrm::refusesAnalysedText(const QString& path) {
    if (textPath_.isEmpty() || !fs_.sameFile(path, textPath_))
        return false;
    shell_.messageBox(QStringLiteral("Файл «%1» — это текст, слова которого показаны в списке.\n"
                                     "Заменять его нельзя. Выберите другое имя файла.")
                          .arg(path),
                      QString(), MsgIcon::Error);
    return true;
}

bool WordListFrm::confirmsReplacing(const QString& path) {
    if (!fs_.fileExists(path))
        return true;
    return shell_.messageBox(QStringLiteral("Файл «%1» уже существует.\nЗаменить его?").arg(path), QString(),
                             MsgIcon::None, MsgButtons::YesNo) == MsgAnswer::Yes;
}

bool WordListFrm::saveStudyCards(const QString& path) {
    if (refusesAnalysedText(path))
        return false;
    const Result<std::vector<StudyCard>> cards = studyCardsContent();
    if (!cards) {
        shell_.messageBox(cards.message() + QStringLiteral("\nКарточки не сохранены."), QString(), MsgIcon::Error);
        return true;
    }
    if (!confirmsReplacing(path))
        return false;
    // The file goes to the disk as it is made, never held whole.
    return writeListFile(
        path, [&](FileSink& sink) { return writeStudyCardsFile(*cards, textPath_, sink); },
        QStringLiteral("Карточки не сохранены."));
}

bool WordListFrm::writeListFile(const QString& path, const ContentWriter& write, const QString& notSaved) {
    // A file the user chose: a link there keeps pointing at the new text.
    const Outcome written = fs_.replaceFile(path, write, FileSystem::AtLink::ReplaceTarget);
    if (written)
        return true;
    shell_.messageBox(
        QStringLiteral("%1\n%2\n\nВыберите другую папку или другое имя файла.").arg(notSaved, written.message()),
        QString(), MsgIcon::Error);
    return false;
}

bool WordListFrm::saveFrequencyDictionary(const QString& path) {
    if (refusesAnalysedText(path))
        return false;
    QStringList items;
    for (int i = 0; i < wordList->listCount(); ++i)
        items.append(wordList->listText(i));
    const QByteArray content = frequencyDictionary(items, translation_);
    // An empty result never replaces a file that is there already.
    if (content.isEmpty() && fs_.fileExists(path)) {
        shell_.messageBox(
            QStringLiteral("%1\nФайл «%2» не заменён.")
                .arg(items.isEmpty() ? QStringLiteral("Список слов пуст, сохранять нечего.")
                                     : QStringLiteral("Ни у одного слова списка нет перевода, сохранять нечего."),
                     path),
            QString(), MsgIcon::Error);
        return true;
    }
    if (!confirmsReplacing(path))
        return false;
    return writeListFile(path, wholeContent(content), QStringLiteral("Частотный словарь не сохранён."));
}

void WordListFrm::wordList_Click(int row) {
    // While the rows are grouped anew they are about to go.
    if (row < 0 || row >= wordList->listCount() || counting())
        return;
    const qint64 total = wordcount_.TotalWords;
    if (total > 0)
        LblPercent->setText(QString::number(sharePercent(countAt(row), total)));
    const QString word = wordAt(row);
    clickedWord_ = word;
    // A form without an entry of its own shows what the entry box would:
    // the suffix rules' label and the base word's article.
    emit translationReady(answerText(answerListed(translation_, english(), word)));
    showForm();
}

void WordListFrm::wordList_ItemCheck() {
    if (counting())
        return;
    MarkBtn->setEnabled(true);
    DelBtn->setEnabled(true);
}

void WordListFrm::ChkBtn_Click() {
    for (int i = 0; i < wordList->listCount(); ++i) {
        if (wordList->isSelected(i))
            wordList->setSelected(i, false);
    }
}

void WordListFrm::DelBtn_Click() {
    if (counting())
        return;
    for (int i = 0; i < wordList->listCount();) {
        if (wordList->isSelected(i)) {
            for (const QString& form : rowForms(i))
                deleted_.insert(form);
            dropRow(i);
            wordList->removeItemAt(i);
        } else {
            ++i;
        }
    }
    showListState();
}

void WordListFrm::MarkBtn_Click() {
    if (counting())
        return;
    QStringList words;
    for (int i = 0; i < wordList->listCount();) {
        if (wordList->isSelected(i)) {
            // A row of forms together marks every form.
            words.append(rowForms(i));
            knownRunning_ += countAt(i);
            dropRow(i);
            wordList->removeItemAt(i);
        } else {
            ++i;
        }
    }
    // With English rules a word's dictionary form is stored with it.
    if (EnglishRules* rules = english())
        words = wordsToMark(words, *rules);
    if (const Outcome marked = wordcount_.MarkKnown(words); !marked)
        shell_.messageBox(QStringLiteral("Не удалось сохранить известные слова.\n%1").arg(marked.message()), QString(),
                          MsgIcon::Error);
    MarkBtn->setEnabled(false);
    DelBtn->setEnabled(false);
    showListState();
}

void WordListFrm::ResetBtn_Click() {
    // Every known word goes at once and for good: the user says so first.
    int known = 0;
    for (int letter = 'a'; letter <= 'z'; ++letter)
        known += wordcount_.Known.count(letter);
    if (known > 0 && shell_.messageBox(QStringLiteral("Забыть все известные слова (%1 %2)?\n"
                                                      "Они снова появятся в списках слов.")
                                           .arg(groupedNumber(known), wordsNoun(known)),
                                       QString(), MsgIcon::None, MsgButtons::YesNo) != MsgAnswer::Yes)
        return;
    if (const Outcome reset = wordcount_.ResetKnown(); !reset) {
        shell_.messageBox(QStringLiteral("Не удалось убрать пометки.\n%1").arg(reset.message()), QString(),
                          MsgIcon::Error);
        return;
    }
    followKnownWords();
}

void WordListFrm::SavTxtBt_Click() {
    emit saveWanted();
}

void WordListFrm::BackBtn_Click() {
    stopCount();  // during a count: stop it, then go back as after one
    emit backWanted();
}

void WordListFrm::CnclBtn_Click() {
    // Nothing of a count is written; a known-words write runs whole within
    // its own handler, so none can be pending here.
    stopCount();
    shell_.endProgram();
}

void WordListFrm::onUnload() {
    stopCount();
    shell_.endProgram();
}

}  // namespace quill
