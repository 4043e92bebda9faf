#pragma once
// A Shell for tests: message boxes are answered from a queue and recorded,
// the end of the program is observed (nothing exits), and mail, program
// starts and library calls are recorded with answers the test sets.

#include <QString>
#include <QStringList>
#include <deque>
#include <functional>
#include <vector>

#include "platform/Shell.h"

namespace quill::test {

struct ShownMessage {
    QString text;
    QString title;
    MsgIcon icon;
    MsgButtons buttons;
};

class TestShell : public Shell {
public:
    MsgAnswer messageBox(const QString& text, const QString& title, MsgIcon icon, MsgButtons buttons) override {
        messages.push_back({text, title, icon, buttons});
        if (onMessage)
            onMessage(messages.back());
        if (answers.empty())  // the default button
            return buttons == MsgButtons::YesNo ? MsgAnswer::No : MsgAnswer::Ok;
        const MsgAnswer a = answers.front();
        answers.pop_front();
        return a;
    }
    void endProgram() override { ++endCalls; }
    bool programEnded() const override { return endCalls > 0; }
    bool openMail(const QString& address, const QString& body) override {
        mails.push_back({address, body});
        return mailWorks;
    }
    bool startProgram(const QString& hostPath) override {
        started.append(hostPath);
        return startWorks;
    }
    bool callLibraryEntry(const QString& hostPath, const QString& symbol, int* status) override {
        libraryCalls.append(hostPath + QLatin1Char('!') + symbol);
        if (libraryEntry)
            return libraryEntry(hostPath, symbol, status);
        return false;
    }

    // Answers and observations.
    std::deque<MsgAnswer> answers;       // next answers; the default button's when empty
    std::vector<ShownMessage> messages;  // every message box shown
    std::function<void(const ShownMessage&)> onMessage;
    int endCalls = 0;
    bool mailWorks = false;
    std::vector<std::pair<QString, QString>> mails;  // address, body
    bool startWorks = true;
    QStringList started;
    std::function<bool(const QString&, const QString&, int*)> libraryEntry;
    QStringList libraryCalls;
};

}  // namespace quill::test
