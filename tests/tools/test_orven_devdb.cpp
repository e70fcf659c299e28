// orven-devdb never loses the database it was pointed at: an existing file
// is kept unless --force, and with it replaced only by a complete one.
#include "tool_run.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace orven::tooltest;

namespace {

const std::string kDevdb = ORVEN_DEVDB;

size_t entries(const Scratch &s)
{
    size_t n = 0;
    for (const auto &e : std::filesystem::directory_iterator(s.dir()))
        n += e.path().filename().string()[0] != '.' ? 1 : 0;
    return n;
}

bool leftovers(const Scratch &s)
{
    for (const auto &e : std::filesystem::directory_iterator(s.dir()))
        if (e.path().filename().string().find(".build-") != std::string::npos)
            return true;
    return false;
}

} // namespace

TEST(OrvenDevdb, RefusesToReplaceWithoutForce)
{
    Scratch s;
    std::ofstream(s.path("notes.txt")) << "not a database";
    std::filesystem::create_directory(s.path("folder"));
    RunResult r = s.run(kDevdb + " create notes.txt --boxes 100 --no-role");
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.err.find("already exists"), std::string::npos) << r.err;
    EXPECT_EQ(readFile(s.path("notes.txt")), "not a database");

    r = s.run(kDevdb + " create folder --boxes 100 --no-role --force");
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.err.find("is a folder"), std::string::npos) << r.err;
    EXPECT_TRUE(std::filesystem::is_directory(s.path("folder")));

    r = s.run(kDevdb + " create notes.txt --boxes 100 --no-role --force");
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(readFile(s.path("notes.txt")).rfind("SQLite format 3", 0), 0u);
    EXPECT_FALSE(leftovers(s));
    // The file may keep the role's secret: its owner alone reads it.
    const auto permissions = std::filesystem::status(s.path("notes.txt")).permissions();
    using std::filesystem::perms;
    EXPECT_EQ(permissions & (perms::group_all | perms::others_all), perms::none);
}

TEST(OrvenDevdb, RefusesARolePasswordNoHostCouldSet)
{
    Scratch s;
    for (const std::string password : {"ab\"cd", "tab\there"}) {
        const RunResult r = s.run(kDevdb + " create role.db --boxes 100", password);
        EXPECT_EQ(r.status, 1) << password;
        EXPECT_NE(r.err.find("the role password cannot contain"), std::string::npos) << r.err;
        EXPECT_EQ(r.err.find(password), std::string::npos);
        EXPECT_FALSE(std::filesystem::exists(s.path("role.db")));
    }
}

TEST(OrvenDevdb, RefusesABoxCountTheLimitOrTheDiskCannotTake)
{
    Scratch s;
    RunResult r = s.run(kDevdb + " create big.db --boxes 900000000 --no-role");
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.err.find("beyond the limit"), std::string::npos) << r.err;
    // Twice what the free space of /dev/shm holds.
    const auto free = std::filesystem::space("/dev/shm").available;
    const long long boxes = static_cast<long long>(free / 1100 * 2);
    if (boxes > 50'000'000)
        GTEST_SKIP() << "/dev/shm is too large to fill";
    r = s.run(kDevdb + " create /dev/shm/orven-devdb-too-big.db --boxes " + std::to_string(boxes) +
              " --no-role");
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.err.find("MiB free"), std::string::npos) << r.err;
    EXPECT_FALSE(std::filesystem::exists("/dev/shm/orven-devdb-too-big.db"));
    EXPECT_EQ(entries(s), 0u);
}

TEST(OrvenDevdb, AFailedOrKilledRunLeavesTheOldDatabaseWhole)
{
    Scratch s;
    const std::string db = s.smallDatabase();
    const std::string before = readFile(db);

    // The disk fills up mid-build.
    RunResult r = s.run("trap '' XFSZ; ulimit -f 512; " + kDevdb +
                        " create small.db --boxes 20000 --no-role --force");
    EXPECT_NE(r.status, 0);
    EXPECT_EQ(readFile(db), before);
    EXPECT_FALSE(leftovers(s));

    // Killed mid-build.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::execl(kDevdb.c_str(), kDevdb.c_str(), "create", db.c_str(), "--boxes", "400000",
                "--no-role", "--force", static_cast<char *>(nullptr));
        ::_exit(127);
    }
    // Until the build file has grown, so the kill lands in the middle.
    for (int i = 0; i < 200; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(25));
        bool growing = false;
        for (const auto &e : std::filesystem::directory_iterator(s.dir()))
            if (e.path().filename().string().find(".build-") != std::string::npos &&
                e.file_size() > 1 << 20)
                growing = true;
        if (growing)
            break;
    }
    ::kill(child, SIGKILL);
    int status = 0;
    ::waitpid(child, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status)) << "the build ended before it could be killed";
    EXPECT_EQ(readFile(db), before);
    r = s.run(std::string(ORVEN_REPORT) + " --db small.db --quebra 0 --csv -");
    EXPECT_EQ(r.status, 0) << r.err;
}
