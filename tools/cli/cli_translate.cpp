// translate: each word as if typed into the entry box of a fresh main window.
#include "Cli.h"
#include "CliCommon.h"
#include "TranslateRequest.h"

#include <QJsonArray>

namespace quill::cli {
namespace {

// The completion list of a fresh main window whose entry box holds `text`
// with the caret at its end.
class ListView : public CompletionView {
public:
    explicit ListView(QString text) : text_(std::move(text)) {}
    int selStart() const override { return int(text_.size()); }
    QString entryText() const override { return text_; }
    void clearItems() override { items_.clear(); }
    void addItem(const QString& text, int position) override {
        if (position < 0 || position >= items_.size())
            items_.append(text);
        else
            items_.insert(position, text);
    }
    QJsonArray items() const { return QJsonArray::fromStringList(items_); }

private:
    QString text_;
    QStringList items_;
};

}  // namespace

int runTranslate(const QStringList& arguments) {
    QStringList args = arguments;
    CliContext c;
    int code = 0;
    if (!setUp(args, 1, -1, &c, &code))
        return code;

    Bgn bgn(c.fs);
    Translation translation(c.fs);
    if (!loadDictionaries(c, &bgn, &translation))
        return 1;

    for (const QString& word : args) {
        ListView view(word);
        const TranslateResult r = translateAndFill(translation, word, bgn.LoadMode, view);
        printJson({{QStringLiteral("input"), word},
                   {QStringLiteral("shown"), r.shown},
                   {QStringLiteral("text"), r.shown ? r.text : QString()},
                   {QStringLiteral("found"), r.shown && translation.LookupFound},
                   {QStringLiteral("completions"), view.items()}});
    }
    return 0;
}

}  // namespace quill::cli
