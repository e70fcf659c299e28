// A query's rows as a sheet, by field type (the direct workbook export) and
// as shown (the spreadsheet-program export), read back independently.
#include "platform/db/connection.h"
#include "platform/db/database.h"
#include "platform/db/query.h"
#include "platform/xlsx/query_sheet.h"
#include "xlsx_reader.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

using namespace orven;
using orven::testing::readXlsx;
using orven::testing::XlsxSheet;

namespace {

class QuerySheetTest : public ::testing::Test {
protected:
    db::Connection connection{"SQLITE", db::ParameterList({"SERVER NAME=:memory:"})};
    db::Database database{"Data_Base"};
    QTemporaryDir dir;

    void SetUp() override
    {
        database.attach(connection.handle());
        run("CREATE TABLE CAIXA (CODIGO VARCHAR2(10), DESCRICAO VARCHAR2(40), PESO NUMBER,"
            " CAIXAS INTEGER, DATA_PRODUCAO DATE, ID INTEGER, NOTA VARCHAR2(20))");
        // 46371 is 15/12/2026; 4294967296 does not fit in 32 bits.
        run("INSERT INTO CAIXA VALUES ('00123', 'Lingüiça Toscana Açougue', 12.345, 7,"
            " 46371, 4294967296, '15/12/2026')");
        run("INSERT INTO CAIXA VALUES ('A-9', 'Fígado', NULL, NULL, 46371.75, -5, '2,5')");
    }

    void run(const std::string &sql)
    {
        db::Query q;
        q.setSql(sql);
        q.execute();
    }

    XlsxSheet export_(const std::string &select,
                      const std::function<void(xlsx::Worksheet &, db::Query &)> &write)
    {
        db::Query q;
        q.setSql(select);
        q.open();
        const QString file = dir.filePath("out.xlsx");
        {
            xlsx::Workbook book(file.toStdString());
            xlsx::Worksheet sheet = book.addWorksheet("Relatório");
            write(sheet, q);
            book.save();
        }
        return readXlsx(file).sheets.at(0);
    }
};

const char *kTodas = "SELECT CODIGO, DESCRICAO, PESO, CAIXAS, DATA_PRODUCAO, ID, NOTA"
                     " FROM CAIXA ORDER BY CODIGO";

TEST_F(QuerySheetTest, ByFieldTypeEachCellKeepsItsFieldsType)
{
    int progressCalls = 0;
    const XlsxSheet s = export_(kTodas, [&](xlsx::Worksheet &sheet, db::Query &q) {
        const int rows = xlsx::writeQueryByFieldType(
            sheet, q, {{"DESCRICAO", "Descrição"}, {"PESO", "Peso (kg)"}},
            [&](int written, int total) {
                ++progressCalls;
                EXPECT_EQ(total, 2);
                EXPECT_EQ(written, progressCalls);
            });
        EXPECT_EQ(rows, 2);
        EXPECT_TRUE(q.eof()); // left after its last row
    });
    EXPECT_EQ(progressCalls, 2);
    // Header: captions where given, field names elsewhere.
    const std::vector<std::string> header{"CODIGO",        "Descrição", "Peso (kg)", "CAIXAS",
                                          "DATA_PRODUCAO", "ID",        "NOTA"};
    for (int c = 0; c < int(header.size()); ++c) {
        ASSERT_NE(s.cell(0, c), nullptr) << c;
        EXPECT_TRUE(s.cell(0, c)->isText());
        EXPECT_EQ(s.cell(0, c)->text, header[size_t(c)]);
    }
    struct Case {
        int row, column;
        bool number;
        std::string text; // the string, or the number as written
        std::string format;
    };
    const Case cases[] = {
        {1, 0, false, "00123", ""},                    // a text code stays text
        {1, 1, false, "Lingüiça Toscana Açougue", ""}, // accents survive
        {1, 2, true, "12.345", ""},                    // floating field: a number
        {1, 3, true, "7", ""},                         // 32-bit integer: a number
        {1, 4, true, "46371", "dd/mm/yyyy"},           // a date, with its format
        {1, 5, false, "4294967296", ""},               // wider than 32 bits: its text
        {1, 6, false, "15/12/2026", ""},               // a text field's date-like text
        {2, 0, false, "A-9", ""},
        {2, 4, true, "46371.75", "dd/mm/yyyy hh:mm:ss"}, // a date-time
        {2, 5, true, "-5", ""},
        {2, 6, false, "2,5", ""},
    };
    for (const Case &c : cases) {
        const auto *cell = s.cell(c.row, c.column);
        ASSERT_NE(cell, nullptr) << c.row << "," << c.column;
        EXPECT_EQ(cell->isNumber(), c.number) << c.row << "," << c.column;
        if (c.number)
            EXPECT_DOUBLE_EQ(cell->number(), std::stod(c.text)) << c.row << "," << c.column;
        else
            EXPECT_EQ(cell->text, c.text);
        EXPECT_EQ(cell->numberFormat, c.format) << c.row << "," << c.column;
    }
    EXPECT_EQ(s.cell(2, 2), nullptr); // nulls stay blank
    EXPECT_EQ(s.cell(2, 3), nullptr);
    EXPECT_EQ(s.rowCount(), 3);
}

TEST_F(QuerySheetTest, ByFieldTypeNoRowsGivesTheHeaderAlone)
{
    const XlsxSheet s = export_("SELECT CODIGO, PESO FROM CAIXA WHERE 1 = 0",
                                [](xlsx::Worksheet &sheet, db::Query &q) {
                                    EXPECT_EQ(xlsx::writeQueryByFieldType(sheet, q), 0);
                                });
    EXPECT_EQ(s.rowCount(), 1);
    EXPECT_EQ(s.cell(0, 0)->text, "CODIGO");
    EXPECT_EQ(s.cell(0, 1)->text, "PESO");
}

TEST_F(QuerySheetTest, AnExportStoppedFromItsProgressLeavesTheTargetAsItWas)
{
    const QString file = dir.filePath("kept.xlsx");
    {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("the user's workbook");
    }
    db::Query q;
    q.setSql(kTodas);
    q.open();
    {
        xlsx::Workbook book(file.toStdString());
        xlsx::Worksheet sheet = book.addWorksheet("Relatório");
        EXPECT_THROW(xlsx::writeQueryByFieldType(sheet, q, {},
                                                 [](int written, int) {
                                                     if (written == 1)
                                                         throw std::runtime_error("cancelled");
                                                 }),
                     std::runtime_error);
    }
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), "the user's workbook");
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"kept.xlsx"});
}

TEST_F(QuerySheetTest, AsShownTextsThatReadAsNumbersOrDatesBecomeThem)
{
    const XlsxSheet s = export_(kTodas, [](xlsx::Worksheet &sheet, db::Query &q) {
        EXPECT_EQ(xlsx::writeQueryAsShown(sheet, q, 0, {{"DESCRICAO", "Descrição"}}), 2);
    });
    struct Case {
        int row, column;
        bool number;
        std::string text;
        std::string format;
    };
    const Case cases[] = {
        {0, 1, false, "Descrição", ""},
        {1, 0, true, "123", ""}, // "00123" reads as a number
        {1, 1, false, "Lingüiça Toscana Açougue", ""},
        {1, 2, true, "12.345", ""},
        {1, 4, true, "46371", "dd/mm/yyyy"},
        {1, 5, true, "4294967296", ""},
        {1, 6, true, "46371", "dd/mm/yyyy"}, // a text that reads as a date
        {2, 0, false, "A-9", ""},
        {2, 6, true, "2.5", ""}, // "2,5" with the decimal comma
    };
    for (const Case &c : cases) {
        const auto *cell = s.cell(c.row, c.column);
        ASSERT_NE(cell, nullptr) << c.row << "," << c.column;
        EXPECT_EQ(cell->isNumber(), c.number) << c.row << "," << c.column;
        if (c.number)
            EXPECT_DOUBLE_EQ(cell->number(), std::stod(c.text)) << c.row << "," << c.column;
        else
            EXPECT_EQ(cell->text, c.text);
        EXPECT_EQ(cell->numberFormat, c.format) << c.row << "," << c.column;
    }
    // Widths: the caption's length + 3, then a longer value's length + 5
    // (characters, not bytes).
    EXPECT_NEAR(s.widths.at(1), 24 + 5, 0.08); // "Lingüiça Toscana Açougue"
    EXPECT_NEAR(s.widths.at(4), 19 + 5, 0.08); // "15/12/2026 18:00:00" > 13 + 3
    EXPECT_NEAR(s.widths.at(6), 10 + 5, 0.08); // "15/12/2026" past "NOTA"
    EXPECT_EQ(s.widths.count(0), 0u);          // "CODIGO" and "00123" fit the default width
}

TEST_F(QuerySheetTest, AsShownWritesOnlyTheColumnsAskedFor)
{
    const XlsxSheet s = export_(
        kTodas, [](xlsx::Worksheet &sheet, db::Query &q) { xlsx::writeQueryAsShown(sheet, q, 2); });
    EXPECT_NE(s.cell(1, 1), nullptr);
    EXPECT_EQ(s.cell(1, 2), nullptr);
    EXPECT_EQ(s.cell(0, 2), nullptr);

    db::Query q;
    q.setSql(kTodas);
    q.open();
    xlsx::Workbook book(dir.filePath("x.xlsx").toStdString());
    xlsx::Worksheet sheet = book.addWorksheet("Plan1");
    EXPECT_THROW(xlsx::writeQueryAsShown(sheet, q, 8), std::invalid_argument);
}

TEST_F(QuerySheetTest, AsShownNoRowsWritesNothing)
{
    const XlsxSheet s =
        export_("SELECT CODIGO FROM CAIXA WHERE 1 = 0", [](xlsx::Worksheet &sheet, db::Query &q) {
            EXPECT_EQ(xlsx::writeQueryAsShown(sheet, q, 0), 0);
        });
    EXPECT_EQ(s.rowCount(), 0);
}

} // namespace
