// The workbook writer: what it writes reads back as written, and a workbook
// that fails or is dropped never touches the file already at its target.
#include "platform/db/value.h"
#include "platform/xlsx/workbook.h"
#include "test_system.h"
#include "xlsx_reader.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <filesystem>
#include <fstream>
#include <sstream>

using namespace orven;
using orven::testing::readXlsx;

namespace {

std::string contentOf(const std::string &path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Files other than the given ones in a folder (temporary leftovers).
int filesIn(const QString &folder)
{
    int n = 0;
    const std::filesystem::directory_iterator files(folder.toStdString());
    for ([[maybe_unused]] const auto &e : files)
        ++n;
    return n;
}

class WorkbookTest : public ::testing::TestWithParam<bool> {
protected:
    QTemporaryDir dir;
    std::string path(const char *name) const { return dir.filePath(name).toStdString(); }
};

TEST_P(WorkbookTest, CellsReadBackWithTheirTypesAndFormats)
{
    const std::string file = path("cells.xlsx");
    {
        xlsx::Workbook book(file, GetParam());
        xlsx::Worksheet sheet = book.addWorksheet("Relatório");
        sheet.setColumnWidth(0, 20);
        sheet.writeText(0, 0, "Descrição");
        sheet.writeNumber(0, 1, 1234.5);
        sheet.writeDate(0, 2, db::encodeDate(2026, 12, 15));
        sheet.writeDate(0, 3, db::encodeDateTime(2026, 12, 15, 14, 30, 5));
        sheet.writeDate(0, 4, db::encodeDate(1899, 12, 30)); // before the sheet's calendar
        sheet.writeText(1, 0, "00123");
        book.save();
    }
    const auto books = readXlsx(QString::fromStdString(file));
    ASSERT_EQ(books.sheets.size(), 1u);
    const auto &s = books.sheets[0];
    EXPECT_EQ(s.name, "Relatório");
    EXPECT_TRUE(s.cell(0, 0)->isText());
    EXPECT_EQ(s.cell(0, 0)->text, "Descrição");
    EXPECT_TRUE(s.cell(0, 1)->isNumber());
    EXPECT_DOUBLE_EQ(s.cell(0, 1)->number(), 1234.5);
    EXPECT_TRUE(s.cell(0, 2)->isNumber());
    EXPECT_DOUBLE_EQ(s.cell(0, 2)->number(), 46371); // the spreadsheet's serial of that day
    EXPECT_EQ(s.cell(0, 2)->numberFormat, "dd/mm/yyyy");
    EXPECT_NEAR(s.cell(0, 3)->number(), 46371 + (14 * 3600 + 30 * 60 + 5) / 86400.0, 1e-9);
    EXPECT_EQ(s.cell(0, 3)->numberFormat, "dd/mm/yyyy hh:mm:ss");
    EXPECT_TRUE(s.cell(0, 4)->isText());
    EXPECT_EQ(s.cell(0, 4)->text, "30/12/1899");
    EXPECT_TRUE(s.cell(1, 0)->isText());
    EXPECT_EQ(s.cell(1, 0)->text, "00123");
    EXPECT_NEAR(s.widths.at(0), 20, 0.08);
    EXPECT_EQ(filesIn(dir.path()), 1); // no temporary left behind
}

TEST_P(WorkbookTest, ReplacesAnExistingFileOnlyWhenSaved)
{
    const std::string file = path("old.xlsx");
    std::ofstream(file) << "the user's file";
    {
        xlsx::Workbook book(file, GetParam());
        book.addWorksheet("Relatório").writeText(0, 0, "dropped");
        // no save: an abandoned export
    }
    EXPECT_EQ(contentOf(file), "the user's file");
    {
        xlsx::Workbook book(file, GetParam());
        xlsx::Worksheet sheet = book.addWorksheet("Relatório");
        sheet.writeText(0, 0, "first");
        // A text longer than a cell holds fails the export half-way.
        EXPECT_THROW(sheet.writeText(1, 0, std::string(40000, 'x')), xlsx::WriteError);
    }
    EXPECT_EQ(contentOf(file), "the user's file");
    {
        xlsx::Workbook book(file, GetParam());
        book.addWorksheet("Relatório").writeText(0, 0, "new");
        book.save();
    }
    EXPECT_EQ(readXlsx(QString::fromStdString(file)).sheets[0].cell(0, 0)->text, "new");
    EXPECT_EQ(filesIn(dir.path()), 1);
}

// Thousands of rows on two sheets in turn, as the detail workbook writes a
// summary row and then its boxes: every cell lands on its sheet in its
// place, batches handed to the writing thread included.
TEST_P(WorkbookTest, ManyRowsOnTwoSheetsInTurnReadBackInPlace)
{
    const std::string file = path("many.xlsx");
    const int rows = 5000; // 20,000 cells: several batches
    {
        xlsx::Workbook book(file, GetParam());
        xlsx::Worksheet summary = book.addWorksheet("Relatório");
        xlsx::Worksheet boxes = book.addWorksheet("Caixas");
        for (int r = 0; r < rows; ++r) {
            summary.writeNumber(r, 0, r);
            boxes.writeText(2 * r, 0, "caixa " + std::to_string(r));
            boxes.writeNumber(2 * r + 1, 1, r + 0.125);
            boxes.writeDate(2 * r + 1, 2, db::encodeDate(2026, 12, 15) + r % 7);
        }
        book.save();
    }
    const auto book = readXlsx(QString::fromStdString(file));
    ASSERT_EQ(book.sheets.size(), 2u);
    const auto &summary = book.sheets[0];
    const auto &boxes = book.sheets[1];
    for (int r = 0; r < rows; r += 997) {
        SCOPED_TRACE(r);
        ASSERT_TRUE(summary.cell(r, 0));
        EXPECT_DOUBLE_EQ(summary.cell(r, 0)->number(), r);
        ASSERT_TRUE(boxes.cell(2 * r, 0));
        EXPECT_EQ(boxes.cell(2 * r, 0)->text, "caixa " + std::to_string(r));
        ASSERT_TRUE(boxes.cell(2 * r + 1, 1));
        EXPECT_DOUBLE_EQ(boxes.cell(2 * r + 1, 1)->number(), r + 0.125);
        EXPECT_DOUBLE_EQ(boxes.cell(2 * r + 1, 2)->number(), 46371 + r % 7);
    }
    ASSERT_TRUE(boxes.cell(2 * rows - 1, 1));
    EXPECT_DOUBLE_EQ(boxes.cell(2 * rows - 1, 1)->number(), rows - 1 + 0.125);
}

INSTANTIATE_TEST_SUITE_P(Modes, WorkbookTest, ::testing::Values(true, false), [](const auto &info) {
    return info.param ? "ConstantMemory" : "InMemory";
});

TEST(Workbook, AFolderThatCannotBeWrittenFailsAtOnce)
{
    QTemporaryDir dir;
    const std::string notAFolder = dir.filePath("file").toStdString();
    std::ofstream(notAFolder) << "x";
    EXPECT_THROW(xlsx::Workbook(notAFolder + "/out.xlsx"), xlsx::WriteError);
    EXPECT_THROW(xlsx::Workbook(dir.filePath("missing/out.xlsx").toStdString()), xlsx::WriteError);
    if (testsupport::folderPermissionsDoNotApply())
        GTEST_SKIP() << "a read-only folder takes this user's files (root, or Windows)";
    const std::string locked = dir.filePath("locked").toStdString();
    std::filesystem::create_directory(locked);
    std::ofstream(locked + "/out.xlsx") << "kept";
    std::filesystem::permissions(locked, std::filesystem::perms::owner_read |
                                             std::filesystem::perms::owner_exec);
    EXPECT_THROW(xlsx::Workbook(locked + "/out.xlsx"), xlsx::WriteError);
    std::filesystem::permissions(locked, std::filesystem::perms::owner_all);
    EXPECT_EQ(contentOf(locked + "/out.xlsx"), "kept");
}

TEST(Workbook, RefusesCellsBeyondTheSheet)
{
    QTemporaryDir dir;
    xlsx::Workbook book(dir.filePath("big.xlsx").toStdString());
    xlsx::Worksheet sheet = book.addWorksheet("Relatório");
    EXPECT_THROW(sheet.writeNumber(xlsx::Worksheet::maxRows, 0, 1), xlsx::WriteError);
    EXPECT_THROW(sheet.writeText(0, xlsx::Worksheet::maxColumns, "x"), xlsx::WriteError);
}

// A cell the library refuses while the writing thread holds it (an earlier
// row of a sheet written in constant memory) fails the export when it is
// saved, or at a later cell: the user's file stays, nothing is left behind.
TEST(Workbook, ACellRefusedOnTheWritingThreadFailsTheExport)
{
    QTemporaryDir dir;
    const std::string file = dir.filePath("old.xlsx").toStdString();
    std::ofstream(file) << "the user's file";
    for (const int later : {0, 20000}) {
        SCOPED_TRACE(later);
        xlsx::Workbook book(file);
        xlsx::Worksheet sheet = book.addWorksheet("Relatório");
        for (int r = 0; r < 10000; ++r)
            sheet.writeNumber(r, 0, r);
        sheet.writeNumber(2, 0, 1); // accepted here, refused by the library
        const auto rest = [&] {
            for (int r = 0; r < later; ++r)
                sheet.writeNumber(10000 + r, 0, r);
            book.save();
        };
        try {
            rest();
            FAIL() << "the refused cell went unnoticed";
        } catch (const xlsx::WriteError &e) {
            EXPECT_NE(std::string(e.what()).find("Cell A3"), std::string::npos) << e.what();
        }
    }
    EXPECT_EQ(contentOf(file), "the user's file");
    EXPECT_EQ(filesIn(dir.path()), 1);
}

} // namespace
