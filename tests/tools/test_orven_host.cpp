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
