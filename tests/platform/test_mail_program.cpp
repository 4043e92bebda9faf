// The mail to the author: the mail handler first, then a mail program found
// on disk, and nothing more.
#include <gtest/gtest.h>

#include <QDir>

#include "platform/MailProgram.h"
#include "tests/platform/QtPrinters.h"
#include "tests/support/TempDrive.h"
#include "tests/support/TestShell.h"

namespace quill {
namespace {

using test::TempDrive;
using test::TestShell;

// openMailToAuthor asks the shell's mail handler first, always exactly once with the address and
// text. Only when the handler fails and the mail program's folder exists does it start that
// program, once. NotReached means that start failed or no folder was found. The function shows no
// messages itself.
TEST(MailToAuthor, TakesTheFirstWayThatWorks) {
    const struct {
        const char* name;
        bool handlerWorks;
        bool mailProgramOnDisk;
        bool startWorks;
        MailRoute route;
        int starts;
    } cases[] = {
        {"mail handler", true, true, true, MailRoute::MailHandler, 0},
        {"mail program", false, true, true, MailRoute::MailProgram, 1},
        {"mail program that will not start", false, true, false, MailRoute::NotReached, 1},
        {"nothing on disk", false, false, true, MailRoute::NotReached, 0},
    };
    for (const auto& c : cases) {
        TempDrive d;
        if (c.mailProgramOnDisk)
            QDir().mkpath(d.host(QStringLiteral("C:\\Program Files\\Outlook Express")));
        TestShell shell;
        shell.mailWorks = c.handlerWorks;
        shell.startWorks = c.startWorks;
        EXPECT_EQ(openMailToAuthor(shell, d.fs, QStringLiteral("a@b.org"), QStringLiteral("Здравствуйте. ")), c.route)
            << c.name;
        ASSERT_EQ(shell.mails.size(), size_t(1)) << c.name;
        EXPECT_EQ(shell.mails[0].first, QStringLiteral("a@b.org")) << c.name;
        EXPECT_EQ(shell.mails[0].second, QStringLiteral("Здравствуйте. ")) << c.name;
        EXPECT_EQ(shell.started.size(), c.starts) << c.name;
        if (c.starts) {
            // The started program is the executable inside the folder created above, as a host
            // path.
            EXPECT_EQ(shell.started[0], d.host(QStringLiteral("C:\\Program Files\\Outlook Express\\msimn.exe")))
                << c.name;
        }
        EXPECT_TRUE(shell.messages.empty()) << c.name;  // telling the user is the caller's part
    }
}

}  // namespace
}  // namespace quill
