// The program's all-or-nothing output file, driven directly.
#include "platform/os/output_file.h"
#include "test_system.h"
#include "tool_run.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

using namespace orven;
using namespace orven::tooltest;

TEST(OutputFile, TheTargetChangesOnlyOnCommit)
{
    Scratch s;
    const std::string target = s.path("out.txt");
    std::ofstream(target) << "old";
    {
        os::OutputFile out(target);
        EXPECT_NE(out.writePath(), target);
        EXPECT_EQ(std::filesystem::path(out.writePath()).parent_path(), s.dir());
        out.write(std::string(200000, 'x'));
        EXPECT_EQ(readFile(target), "old");
    } // abandoned: the temporary file goes, the old file stays
    EXPECT_EQ(readFile(target), "old");
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(s.dir()), {}), 1);
    {
        os::OutputFile out(target);
        out.write("new");
        out.commit();
    }
    EXPECT_EQ(readFile(target), "new");
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(s.dir()), {}), 1);
}

TEST(OutputFile, RefusesProtectedPathsFoldersAndMissingFolders)
{
    Scratch s;
    const std::string db = s.path("data.db");
    std::ofstream(db) << "db";
    std::filesystem::create_directory(s.path("sub"));
    EXPECT_THROW(os::OutputFile(db, {db}), os::OutputError);
    EXPECT_THROW(os::OutputFile(s.path("sub/../data.db"), {db}), os::OutputError);
    std::filesystem::create_symlink(db, s.path("link.db"));
    EXPECT_THROW(os::OutputFile(s.path("link.db"), {db}), os::OutputError);
    EXPECT_THROW(os::OutputFile(s.path("sub"), {db}), os::OutputError);
    EXPECT_THROW(os::OutputFile(s.path("missing/out.csv")), os::OutputError);
    EXPECT_EQ(readFile(db), "db");
}

TEST(OutputFile, AFullDeviceFailsAtTheLatestOnCommit)
{
    if (!testsupport::hasLinuxDevices())
        GTEST_SKIP() << "no /dev/full on this system";
    os::OutputFile out("/dev/full");
    EXPECT_EQ(out.writePath(), "/dev/full");
    EXPECT_THROW(
        {
            out.write("row\n");
            out.commit();
        },
        os::OutputError);
}

// Two writers of one target at once (two runs of the same report) each
// write a file of their own; the target is whole after both, the last
// commit's.
TEST(OutputFile, TwoWritersOfOneTargetLeaveAWholeFile)
{
    Scratch s;
    const std::string target = s.path("report.pdf");
    std::ofstream(target) << "old";
    os::OutputFile first(target), second(target);
    EXPECT_NE(first.writePath(), second.writePath());
    first.write("first");
    second.write("second");
    first.commit();
    EXPECT_EQ(readFile(target), "first");
    second.commit();
    EXPECT_EQ(readFile(target), "second");
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(s.dir()), {}), 1);
}

// A link planted where a fixed working name would be is never followed,
// and the target ends as a file, not as the link.
TEST(OutputFile, FollowsNoLinkPlantedBesideTheTarget)
{
    Scratch s;
    const std::string target = s.path("report.pdf");
    const std::string elsewhere = s.path("elsewhere.txt");
    std::ofstream(elsewhere) << "not yours";
    std::filesystem::create_symlink(elsewhere, target + ".part");
    os::OutputFile out(target);
    out.write("report");
    out.commit();
    EXPECT_EQ(readFile(elsewhere), "not yours");
    EXPECT_EQ(readFile(target), "report");
    EXPECT_FALSE(std::filesystem::is_symlink(target));
}

// A replaced file keeps its permissions; a device is written in place and
// stays a device.
TEST(OutputFile, KeepsTheTargetsPermissionsAndDevices)
{
    Scratch s;
    const std::string target = s.path("shared.csv");
    std::ofstream(target) << "old";
    namespace fs = std::filesystem;
    const fs::perms perms = fs::perms::owner_read | fs::perms::owner_write |
                            fs::perms::group_read | fs::perms::others_read;
    fs::permissions(target, perms);
    {
        os::OutputFile out(target);
        out.write("new");
        out.commit();
    }
    EXPECT_EQ(readFile(target), "new");
    if (testsupport::posixFilePermissions())
        EXPECT_EQ(fs::status(target).permissions() & fs::perms::all, perms);

    if (!testsupport::hasLinuxDevices())
        GTEST_SKIP() << "no /dev/null on this system";
    {
        os::OutputFile out("/dev/null");
        EXPECT_EQ(out.writePath(), "/dev/null");
        out.write("row\n");
        out.commit();
    }
    EXPECT_TRUE(fs::is_character_file("/dev/null"));
}
