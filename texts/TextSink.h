#pragma once
// Where a reader puts what it finds: UTF-8 text whose white space runs are
// single spaces, whose paragraphs end in a blank line and whose lines end in
// a line break.  Breaks and spaces wait until the next visible character, so
// the text neither starts nor ends with them and never doubles them.

#include <QByteArray>
#include <QStringView>

namespace quill {

class TextSink {
public:
    explicit TextSink(qint64 maxBytes) : maxBytes_(maxBytes) {}

    /// UTF-8 text as a page shows it: every run of white space (ASCII
    /// spaces, Tabs and line ends, the non-breaking and the typographic
    /// spaces) is one space.
    void text(const char* utf8, qsizetype size);
    void text(QStringView text);
    /// Preformatted UTF-8 text: its line ends are line breaks.
    void preformatted(const char* utf8, qsizetype size);
    /// One space (a Tab of a document, a cell's end).
    void space();
    /// A line break (<br>, a subtitle's second line).
    void lineBreak();
    /// The end of a paragraph, heading, list item or cue: a blank line.
    void paragraphBreak();

    /// The text so far, ended by a line break when not empty.
    QByteArray take();
    /// True once the text has passed its bound; later text is dropped.
    bool overflowed() const { return overflowed_; }
    /// Whether a visible character has come since the last call.
    bool hasText() const { return !out_.isEmpty(); }

private:
    void put(const char* p, qsizetype n);

    QByteArray out_;
    qint64 maxBytes_;
    int pendingBreak_ = 0;  // 0 none, 1 line break, 2 blank line
    bool pendingSpace_ = false;
    bool overflowed_ = false;
};

}  // namespace quill
