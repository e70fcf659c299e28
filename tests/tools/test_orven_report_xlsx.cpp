// orven-report --xlsx on a generated plant of 10,000 boxes: the workbook
// holds the CSV's rows, its numbers are numbers, and the totals of boxes,
// pieces and weight on its sheets equal the CSV's, for summary and detail
// runs of several breakdowns.
#include "devdb/generator.h"
#include "platform/db/value.h"
#include "xlsx_reader.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <map>
#include <sstream>

using orven::testing::readXlsx;
using orven::testing::XlsxSheet;

namespace {

using CsvRow = std::map<std::string, std::string>;

std::vector<std::string> csvFields(const std::string &line)
{
    std::vector<std::string> out(1);
    bool quoted = false;
    for (size_t i = 0; i < line.size(); ++i) {
        const char c = line[i];
        if (quoted && c == '"' && i + 1 < line.size() && line[i + 1] == '"')
            out.back() += '"', ++i;
        else if (c == '"')
            quoted = !quoted;
        else if (c == ',' && !quoted)
            out.emplace_back();
        else
            out.back() += c;
    }
    return out;
}

std::vector<CsvRow> readCsv(const QString &path)
{
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::ReadOnly));
    std::istringstream in(f.readAll().toStdString());
    std::string line;
    std::getline(in, line);
    const auto header = csvFields(line);
    std::vector<CsvRow> rows;
    while (std::getline(in, line)) {
        const auto fields = csvFields(line);
        CsvRow row;
        for (size_t i = 0; i < header.size() && i < fields.size(); ++i)
            row[header[i]] = fields[i];
        rows.push_back(std::move(row));
    }
    return rows;
}

// Column of a sheet by its header text.
int columnOf(const XlsxSheet &sheet, const std::string &caption)
{
    for (const auto &[at, cell] : sheet.cells)
        if (at.first == 0 && cell.text == caption)
            return at.second;
    return -1;
}

class OrvenReportXlsx : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        s_dir = new QTemporaryDir;
        orven::devdb::GeneratorOptions options;
        options.boxes = 10000;
        options.seed = 7;
        options.today = orven::db::encodeDate(2026, 12, 15);
        orven::devdb::createDevelopmentDatabase(s_dir->filePath("plant.db").toStdString(), options,
                                                std::nullopt);
    }
    static void TearDownTestSuite()
    {
        delete s_dir;
        s_dir = nullptr;
    }

    // Runs the tool into out.csv and out.xlsx.
    void runReport(const QStringList &options)
    {
        QProcess tool;
        tool.start(QStringLiteral(ORVEN_REPORT_PROGRAM),
                   QStringList{"--db", s_dir->filePath("plant.db"), "--agora", "15/12/2026 12:00",
                               "--csv", s_dir->filePath("out.csv"), "--xlsx",
                               s_dir->filePath("out.xlsx")} +
                       options);
        ASSERT_TRUE(tool.waitForFinished(120000));
        ASSERT_EQ(tool.exitCode(), 0) << tool.readAllStandardError().toStdString();
    }

    static QTemporaryDir *s_dir;
};

QTemporaryDir *OrvenReportXlsx::s_dir = nullptr;

struct Execucao {
    const char *name;
    QStringList options;
};

const char *kTotais[] = {"CAIXAS",   "PESO",           "QUANTIDADE",  "CAIXAS_END",
                         "PESO_END", "CAIXAS_NAO_END", "PESO_NAO_END"};

TEST_F(OrvenReportXlsx, SheetTotalsEqualTheCsvs)
{
    const Execucao runs[] = {
        {"product line, summary", {"--quebra", "0"}},
        {"product line, detail", {"--quebra", "0", "--analitico"}},
        {"product line, addressed boxes apart",
         {"--quebra", "0", "--analitico", "--agrupar-enderecadas"}},
        {"chamber, detail", {"--quebra", "5", "--analitico"}},
        {"production date, summary", {"--quebra", "2"}},
    };
    for (const Execucao &run : runs) {
        SCOPED_TRACE(run.name);
        runReport(run.options);
        const auto csv = readCsv(s_dir->filePath("out.csv"));
        const auto book = readXlsx(s_dir->filePath("out.xlsx"));
        const bool analitico = run.options.contains("--analitico");
        ASSERT_EQ(book.sheets.size(), analitico ? 2u : 1u);
        const XlsxSheet &resumo = book.sheets[0];
        EXPECT_EQ(resumo.name, "Relatório");

        std::vector<const CsvRow *> resumos, caixas;
        for (const CsvRow &row : csv)
            (row.at("REGISTRO") == "RESUMO" ? resumos : caixas).push_back(&row);
        ASSERT_GT(resumos.size(), 0u);
        EXPECT_EQ(resumo.rowCount(), int(resumos.size()) + 1);

        int compared = 0;
        for (const char *total : kTotais) {
            const int column = columnOf(resumo, total);
            if (column < 0 || !resumos.front()->count(total))
                continue;
            ++compared;
            double fromCsv = 0, fromSheet = 0;
            // A null is an empty CSV field and a blank cell.
            for (const CsvRow *row : resumos)
                fromCsv += row->at(total).empty() ? 0 : std::stod(row->at(total));
            for (int r = 1; r < resumo.rowCount(); ++r) {
                const auto *cell = resumo.cell(r, column);
                EXPECT_EQ(cell == nullptr, resumos[size_t(r - 1)]->at(total).empty()) << total;
                if (!cell)
                    continue;
                ASSERT_TRUE(cell->isNumber()) << total << " row " << r;
                fromSheet += cell->number();
            }
            EXPECT_NEAR(fromSheet, fromCsv, 1e-6 * std::max(1.0, fromCsv)) << total;
            EXPECT_GT(fromSheet, 0) << total;
        }
        EXPECT_GE(compared, 3);

        if (!analitico)
            continue;
        const XlsxSheet &lista = book.sheets[1];
        EXPECT_EQ(lista.name, "Caixas");
        EXPECT_EQ(lista.rowCount(), int(caixas.size()) + 1);
        const int peso = columnOf(lista, "PESO");
        const int registro = columnOf(lista, "REGISTRO");
        ASSERT_GE(peso, 0);
        double fromCsv = 0, fromSheet = 0;
        std::map<std::string, int> kinds, kindsCsv;
        for (const CsvRow *row : caixas) {
            const std::string &peso = row->at("ETIQUETA_PESO");
            fromCsv += peso.empty() ? 0 : std::stod(peso);
            ++kindsCsv[row->at("REGISTRO")];
        }
        for (int r = 1; r < lista.rowCount(); ++r) {
            if (const auto *cell = lista.cell(r, peso))
                fromSheet += cell->number();
            ++kinds[lista.cell(r, registro)->text];
        }
        EXPECT_NEAR(fromSheet, fromCsv, 1e-6 * std::max(1.0, fromCsv));
        EXPECT_GT(fromSheet, 0);
        EXPECT_EQ(kinds, kindsCsv);
        if (run.options.contains("--agrupar-enderecadas")) {
            EXPECT_EQ(kinds.size(), 2u); // NAO_ENDERECADA and ENDERECADA
        }
    }
}

TEST_F(OrvenReportXlsx, AnUnwritableTargetFailsAndLeavesNoFile)
{
    QProcess tool;
    tool.start(QStringLiteral(ORVEN_REPORT_PROGRAM),
               {"--db", s_dir->filePath("plant.db"), "--quebra", "0", "--xlsx",
                s_dir->filePath("missing/out.xlsx")});
    ASSERT_TRUE(tool.waitForFinished(120000));
    EXPECT_EQ(tool.exitCode(), 1);
    EXPECT_FALSE(QFile::exists(s_dir->filePath("missing/out.xlsx")));
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
