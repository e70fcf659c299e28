// The tools' all-or-nothing output file, driven directly.
#include "common/output_file.h"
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
        tools::OutputFile out(target);
        EXPECT_NE(out.writePath(), target);
        EXPECT_EQ(std::filesystem::path(out.writePath()).parent_path(), s.dir());
        out.write(std::string(200000, 'x'));
        EXPECT_EQ(readFile(target), "old");
    } // abandoned: the temporary file goes, the old file stays
    EXPECT_EQ(readFile(target), "old");
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(s.dir()), {}), 1);
    {
        tools::OutputFile out(target);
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
    EXPECT_THROW(tools::OutputFile(db, {db}), tools::OutputError);
    EXPECT_THROW(tools::OutputFile(s.path("sub/../data.db"), {db}), tools::OutputError);
    std::filesystem::create_symlink(db, s.path("link.db"));
    EXPECT_THROW(tools::OutputFile(s.path("link.db"), {db}), tools::OutputError);
    EXPECT_THROW(tools::OutputFile(s.path("sub"), {db}), tools::OutputError);
    EXPECT_THROW(tools::OutputFile(s.path("missing/out.csv")), tools::OutputError);
    EXPECT_EQ(readFile(db), "db");
}

TEST(OutputFile, AFullDeviceFailsAtTheLatestOnCommit)
{
    tools::OutputFile out("/dev/full");
    EXPECT_EQ(out.writePath(), "/dev/full");
    EXPECT_THROW(
        {
            out.write("row\n");
            out.commit();
        },
        tools::OutputError);
}
