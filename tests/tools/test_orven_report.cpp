// orven-report as a scheduled run uses it: a report that is written is
// complete, a failure is never a success, and bad input is refused before
// anything is written.
#include "tool_run.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

using namespace orven::tooltest;

namespace {

const std::string kReport = ORVEN_REPORT;

std::string report(const std::string &db, const std::string &rest)
{
    return kReport + " --db " + quote(db) + " " + rest;
}

bool onlyFiles(const Scratch &s, std::initializer_list<std::string> names)
{
    size_t count = 0;
    for (const auto &entry : std::filesystem::directory_iterator(s.dir())) {
        const std::string name = entry.path().filename().string();
        if (name == ".stdout" || name == ".stderr")
            continue;
        ++count;
        if (std::find(names.begin(), names.end(), name) == names.end())
            return false;
    }
    return count == names.size();
}

} // namespace

class OrvenReport : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        s_scratch = new Scratch;
        s_db = s_scratch->smallDatabase();
    }
    static void TearDownTestSuite() { delete s_scratch; }
    static Scratch *s_scratch;
    static std::string s_db;
};
Scratch *OrvenReport::s_scratch = nullptr;
std::string OrvenReport::s_db;

TEST_F(OrvenReport, WritesTheWholeReportAndDatesAsDates)
{
    const RunResult r =
        s_scratch->run(report(s_db, "--quebra 0 --producao 01/01/2020:15/12/2026 --csv out.csv"));
    ASSERT_EQ(r.status, 0) << r.err;
    const std::string csv = readFile(s_scratch->path("out.csv"));
    EXPECT_EQ(csv.rfind("REGISTRO,", 0), 0u);
    EXPECT_NE(csv.find("\nRESUMO,"), std::string::npos);
    EXPECT_EQ(csv.back(), '\n');
    // The echoed period is printed as dates, not as day numbers.
    EXPECT_NE(csv.find(",01/01/2020,15/12/2026,"), std::string::npos) << csv.substr(0, 600);
    EXPECT_EQ(csv.find("43831"), std::string::npos);
    std::filesystem::remove(s_scratch->path("out.csv"));
}

TEST_F(OrvenReport, AFailedWriteIsAFailureAndLeavesTheOldFileWhole)
{
    Scratch s;
    const std::string db = s.smallDatabase();
    std::ofstream(s.path("out.csv")) << "previous report\n";
    // A device that is always full.
    RunResult r = s.run(report(db, "--quebra 0 --csv /dev/full"));
    EXPECT_NE(r.status, 0);
    EXPECT_NE(r.err.find("No space left"), std::string::npos) << r.err;
    r = s.run(report(db, "--quebra 0 --csv - > /dev/full"));
    EXPECT_NE(r.status, 0);
    // A disk that fills up mid-file: the file size limit makes writes fail
    // after 4 KiB, as a full disk does.
    r = s.run("trap '' XFSZ; ulimit -f 4; " + report(db, "--quebra 0 --analitico --csv out.csv"));
    EXPECT_NE(r.status, 0);
    EXPECT_NE(r.err.find("cannot write out.csv"), std::string::npos) << r.err;
    EXPECT_EQ(readFile(s.path("out.csv")), "previous report\n");
    EXPECT_TRUE(onlyFiles(s, {"small.db", "out.csv"})) << "a temporary file was left behind";
}

TEST_F(OrvenReport, RefusesToWriteOverTheDatabase)
{
    Scratch s;
    const std::string db = s.smallDatabase();
    const std::string before = readFile(db);
    for (const std::string &output :
         {db, std::string("small.db"), std::string("./x/../small.db")}) {
        std::filesystem::create_directories(s.path("x"));
        const RunResult r = s.run(report("small.db", "--quebra 0 --csv " + quote(output)));
        EXPECT_NE(r.status, 0) << output;
        EXPECT_NE(r.err.find("it is the database"), std::string::npos) << r.err;
    }
    EXPECT_EQ(readFile(db), before);
}

TEST_F(OrvenReport, RefusesWhatWouldGiveAWrongReport)
{
    struct Case {
        std::string arguments;
        std::string message;
    };
    const Case cases[] = {
        {"--quebra 0 --empressa 2 --csv out.csv", "unknown option --empressa"},
        {"--quebra 0 --csv out.csv extra", "unexpected argument extra"},
        {"--quebra 0 --empresa 1 --empresa 2 --csv out.csv", "given twice"},
        {"--quebra 0 --sif abc --csv out.csv", "Campo Inválido: abc"},
        {"--quebra 0 --sif 1234,x1 --csv out.csv", "Campo Inválido: x1"},
        {"--quebra 0 --producao 01/01/2020xyz:15/12/2026 --csv out.csv", "not a valid date"},
        {"--quebra 0 --producao 01/01/2020:15/06/-5 --csv out.csv", "not a valid date"},
        {"--quebra 0 --ordem alfa --csv out.csv", "--ordem takes"},
        {"--quebra 0 --bloqueada 7 --csv out.csv", "--bloqueada takes"},
        {"--quebra 99 --csv out.csv", "no breakdown"},
        {"--quebra 0 --csv", "missing value for --csv"},
    };
    for (const Case &c : cases) {
        const RunResult r = s_scratch->run(report(s_db, c.arguments));
        EXPECT_NE(r.status, 0) << c.arguments;
        EXPECT_NE(r.err.find(c.message), std::string::npos) << c.arguments << ": " << r.err;
        EXPECT_FALSE(std::filesystem::exists(s_scratch->path("out.csv"))) << c.arguments;
    }
}

TEST_F(OrvenReport, HelpListsTheOptions)
{
    const RunResult r = s_scratch->run(kReport + " --help");
    EXPECT_EQ(r.status, 0);
    EXPECT_NE(r.out.find("usage: orven-report"), std::string::npos);
    EXPECT_NE(r.out.find("--empresa"), std::string::npos);
    // The defaults are the screen's, and --help says so.
    EXPECT_NE(r.out.find("the company's default warehouse, --almoxarifado 0 every warehouse"),
              std::string::npos)
        << r.out;
}

// A scheduled run's caller reads standard error for the tool's own words:
// Qt's start-up notices (no XDG_RUNTIME_DIR, as under cron or root) stay off it.
TEST_F(OrvenReport, PrintsNoQtNoticeOnStandardError)
{
    const RunResult r = s_scratch->run("env -u XDG_RUNTIME_DIR -u QT_QPA_PLATFORM " +
                                       report(s_db, "--quebra 0 --csv notices.csv"));
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err, "");
    std::filesystem::remove(s_scratch->path("notices.csv"));
}
