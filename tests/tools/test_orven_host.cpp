// orven-host's picture of the report window is saved or the run fails.
#include "tool_run.h"

#include <gtest/gtest.h>

#include <filesystem>

using namespace orven::tooltest;

TEST(OrvenHost, AScreenshotThatCannotBeSavedFailsTheRun)
{
    Scratch s;
    const std::string db = s.smallDatabase();
    const std::string host = std::string(ORVEN_HOST) + " --db small.db --screenshot ";
    RunResult r = s.run(host + "missing/est03.png");
    EXPECT_NE(r.status, 0);
    EXPECT_EQ(r.err.find("saved"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("cannot save missing/est03.png"), std::string::npos) << r.err;

    r = s.run(host + "est03.png");
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(readFile(s.path("est03.png")).substr(1, 3), "PNG");
}

// A language or company the host cannot read is refused before anything
// opens, naming the option.
TEST(OrvenHost, RefusesALanguageOrCompanyItCannotRead)
{
    Scratch s;
    s.smallDatabase();
    const std::string host = "QT_QPA_PLATFORM=offscreen " + std::string(ORVEN_HOST) +
                             " --db small.db --screenshot est03.png ";
    struct Case {
        std::string arguments;
        std::string message;
    };
    const Case cases[] = {
        {"--language abc", "--language takes 1, 2 or 3, not \"abc\""},
        {"--language 4", "--language takes 1, 2 or 3"},
        {"--company abc", "--company takes a company code"},
        {"--company -1", "--company takes a company code"},
    };
    for (const Case &c : cases) {
        const RunResult r = s.run(host + c.arguments);
        EXPECT_EQ(r.status, 1) << c.arguments;
        EXPECT_NE(r.err.find(c.message), std::string::npos) << c.arguments << ": " << r.err;
        EXPECT_FALSE(std::filesystem::exists(s.path("est03.png"))) << c.arguments;
    }
}

// The host sets the role with the password as written in the settings,
// blanks, ';', ':' and quotes included, and the report reads the ERP.
TEST(OrvenHost, SetsTheRoleWithAnyPrintablePassword)
{
    Scratch s;
    const std::string password = "p w;x:y'z,=";
    s.smallDatabase("role.db", password);
    RunResult r = s.run(std::string(ORVEN_HOST) + " --db role.db --screenshot est03.png", password);
    EXPECT_EQ(r.status, 0) << r.err;
    r = s.run(std::string(ORVEN_HOST) + " --db role.db --screenshot est03.png", "wrong");
    EXPECT_NE(r.status, 0);
    // The failed step is named before the server's reason.
    EXPECT_NE(r.err.find("orven-host: setting the application role (SET ROLE ORVEN_USER): "
                         "ORA-01979"),
              std::string::npos)
        << r.err;
}

// Only the host's own lines reach standard error, none of Qt's start-up
// notices (no XDG_RUNTIME_DIR, as under cron or root).
TEST(OrvenHost, PrintsNoQtNoticeOnStandardError)
{
    Scratch s;
    s.smallDatabase();
    const RunResult r = s.run("env -u XDG_RUNTIME_DIR QT_QPA_PLATFORM=offscreen " +
                              std::string(ORVEN_HOST) + " --db small.db --screenshot est03.png");
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err, "orven-host: saved est03.png\n");
}
