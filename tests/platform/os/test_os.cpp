// The platform seam as its callers rely on it, the same on Linux and on
// Windows: a replacement takes the place of an existing file in one step,
// creation refuses an existing name, unique names do not collide, the
// thread's stack holds its own frames, and a library that cannot be loaded
// names itself in the error.
#include "platform/os/os.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <cerrno>
#include <cstdio>
#include <fstream>
#include <set>
#include <sstream>
#include <stdexcept>
#include <string>
#include <thread>

#include <unistd.h>

using namespace orven;

namespace {

std::string contentOf(const std::string &path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

void writeFile(const std::string &path, const std::string &text)
{
    std::ofstream(path, std::ios::binary) << text;
}

class OsFiles : public ::testing::Test {
protected:
    std::string path(const char *name) const { return (m_dir.path() + "/" + name).toStdString(); }

private:
    QTemporaryDir m_dir;
};

TEST_F(OsFiles, AReplacementTakesThePlaceOfTheTargetWhetherOrNotItExists)
{
    struct Case {
        const char *what;
        bool targetExists;
    };
    for (const Case &c : {Case{"new target", false}, Case{"existing target", true}}) {
        SCOPED_TRACE(c.what);
        const std::string target = path("target.txt");
        std::remove(target.c_str());
        if (c.targetExists)
            writeFile(target, "old");
        writeFile(path("next.txt"), "new\r\nbytes\n");
        EXPECT_EQ(os::replaceFile(path("next.txt"), target), 0);
        EXPECT_EQ(contentOf(target), "new\r\nbytes\n");
        EXPECT_FALSE(std::ifstream(path("next.txt")).good());
    }
    EXPECT_EQ(os::replaceFile(path("missing.txt"), path("target.txt")), ENOENT);
    EXPECT_EQ(contentOf(path("target.txt")), "new\r\nbytes\n");
}

TEST_F(OsFiles, ANewFileRefusesAnExistingNameAndWritesBytesAsGiven)
{
    const int fd = os::createNewFile(path("a.bin"));
    ASSERT_GE(fd, 0);
    EXPECT_EQ(::write(fd, "1\n2\r\n", 5), 5); // no text-mode translation
    EXPECT_EQ(os::syncFile(fd), 0);
    ::close(fd);
    EXPECT_EQ(contentOf(path("a.bin")), "1\n2\r\n");

    errno = 0;
    EXPECT_EQ(os::createNewFile(path("a.bin")), -1);
    EXPECT_EQ(errno, EEXIST);
    EXPECT_EQ(contentOf(path("a.bin")), "1\n2\r\n");
}

TEST_F(OsFiles, UniqueFilesGetDistinctNamesFromThePattern)
{
    std::set<std::string> names;
    for (int i = 0; i < 20; ++i) {
        std::string pattern = path("out.csv.XXXXXX");
        const int fd = os::createUniqueFile(pattern);
        ASSERT_GE(fd, 0) << pattern;
        ::close(fd);
        EXPECT_EQ(pattern.substr(0, pattern.size() - 6), path("out.csv."));
        EXPECT_NE(pattern.substr(pattern.size() - 6), "XXXXXX") << pattern; // may hold an X
        EXPECT_TRUE(std::ifstream(pattern).good()) << pattern;
        names.insert(pattern);
    }
    EXPECT_EQ(names.size(), 20u);
    std::string noPattern = path("plain");
    EXPECT_EQ(os::createUniqueFile(noPattern), -1);
}

TEST_F(OsFiles, AFileOpenedForWritingIsWrittenInPlace)
{
    writeFile(path("device"), "");
    const int fd = os::openForWriting(path("device"));
    ASSERT_GE(fd, 0);
    EXPECT_EQ(::write(fd, "x\n", 2), 2);
    ::close(fd);
    EXPECT_EQ(contentOf(path("device")), "x\n");
    EXPECT_EQ(os::openForWriting(path("missing/device")), -1);
}

// Each thread's bounds hold a local of that thread, on the main thread and
// on one the program starts.
TEST(OsStack, TheBoundsHoldTheThreadsOwnFrames)
{
    const auto check = [] {
        int local = 0;
        const os::StackBounds bounds = os::currentThreadStack();
        ASSERT_GT(bounds.size, 64u * 1024);
        const auto at = reinterpret_cast<std::uintptr_t>(&local);
        EXPECT_GE(at, bounds.lowest);
        EXPECT_LT(at, bounds.lowest + bounds.size);
    };
    check();
    std::thread other(check);
    other.join();
}

TEST(OsLibrary, ALibraryThatCannotBeLoadedNamesItselfInTheError)
{
    const std::string missing = os::sharedLibraryFileName("orven_no_such_library");
    EXPECT_NE(missing.find("orven_no_such_library"), std::string::npos);
    try {
        os::SharedLibrary library(missing);
        ADD_FAILURE() << "loaded " << missing;
    } catch (const std::runtime_error &e) {
        EXPECT_NE(std::string(e.what()).find("orven_no_such_library"), std::string::npos)
            << e.what();
    }
}

TEST(OsTime, LocalTimeIsACalendarDate)
{
    // 2026-12-15 12:00 UTC is the 15th in every zone from UTC-11 to UTC+11.
    const std::tm local = os::localTime(std::time_t(1797336000));
    EXPECT_EQ(local.tm_year + 1900, 2026);
    EXPECT_EQ(local.tm_mon + 1, 12);
    EXPECT_EQ(local.tm_mday, 15);
}

TEST(OsSettings, TheSettingsFolderEndsInOrven)
{
    const std::string folder = os::settingsFolder();
    ASSERT_GE(folder.size(), 6u);
    EXPECT_EQ(folder.substr(folder.size() - 6), "/orven");
    EXPECT_EQ(folder.find('\\'), std::string::npos) << folder;
}

} // namespace
