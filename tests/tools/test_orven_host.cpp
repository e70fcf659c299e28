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
