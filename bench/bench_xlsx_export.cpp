// Benchmark: the workbook export of box rows (the writer behind the report
// screens' xlsx export and orven-report --xlsx) over a generated plant,
// default 1,000,000 boxes: seconds to write, and peak memory of the export
// beyond the buffered query. Prints figures; checks nothing.
//
//   bench_xlsx_export [--db FILE] [--boxes N] [--out FILE] [--in-memory]
//
// --in-memory also runs the writer without constant-memory mode, which
// keeps every cell until the workbook is saved (a lot of memory at 1,000,000).
#include "generated_plant.h"

#include "devdb/routines.h"
#include "platform/db/connection.h"
#include "platform/db/database.h"
#include "platform/db/query.h"
#include "platform/xlsx/query_sheet.h"

#include <QCoreApplication>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

using namespace orven;

namespace {

// A figure of /proc/self/status in MiB ("VmRSS", "VmHWM").
double statusMiB(const std::string &key)
{
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind(key + ":", 0) == 0)
            return std::stod(line.substr(key.size() + 1)) / 1024.0;
    return 0;
}

// The peak (VmHWM) starts again from the current resident size.
void resetPeak() { std::ofstream("/proc/self/clear_refs") << "5"; }

const char *kCaixas =
    "SELECT L.ID, L.NUMERO_CAIXA, P.CODIGO_PRODUTO, P.DESCRICAO AS DESCRICAO_PRODUTO,"
    "       L.PESO, L.QUANTIDADE, L.DATA_PRODUCAO, L.DATA_VALIDADE, L.ESPECIE_MOVIMENTO"
    "  FROM ORVEN_PCP.LOTE_ENTRADA L, ORVEN_VEN.PRODUTO P"
    " WHERE P.SEQUENCIAL_PRODUTO = L.SEQUENCIAL_PRODUTO";

void exportOnce(db::Query &q, const std::string &out, bool constantMemory)
{
    const double before = statusMiB("VmRSS");
    resetPeak();
    const auto start = std::chrono::steady_clock::now();
    int rows = 0;
    {
        xlsx::Workbook book(out, constantMemory);
        xlsx::Worksheet sheet = book.addWorksheet("Relatório");
        rows = xlsx::writeQueryByFieldType(sheet, q);
        book.save();
    }
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    const double peak = statusMiB("VmHWM");
    std::printf("%-16s %9d rows x %d columns: %6.2f s, %8.0f rows/s, peak +%.1f MiB"
                " (resident %.1f -> peak %.1f MiB), file %.1f MiB\n",
                constantMemory ? "constant memory" : "in memory", rows, q.fieldCount(), seconds,
                rows / seconds, peak - before, before, peak,
                std::filesystem::file_size(out) / 1048576.0);
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    const std::filesystem::path temp = std::filesystem::temp_directory_path();
    std::string path = (temp / "orven_bench_stock.db").string();
    std::string out = (temp / "orven_bench_export.xlsx").string();
    long long boxes = 1000000;
    bool inMemory = false;
    auto plantFile = bench::PlantFile::Shared;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--in-memory")
            inMemory = true;
        else if (i + 1 < argc && a == "--db") {
            path = argv[++i];
            plantFile = bench::PlantFile::Given;
        } else if (i + 1 < argc && a == "--boxes")
            boxes = std::stoll(argv[++i]);
        else if (i + 1 < argc && a == "--out")
            out = argv[++i];
    }
    bench::ensureGeneratedPlant(path, boxes, db::encodeDate(2026, 12, 15), plantFile);
    devdb::installDevelopmentDatabase();
    db::Connection conn("SQLITE", db::ParameterList({"SERVER NAME=" + path}));
    db::Database database("Data_Base");
    database.attach(conn.handle());

    db::Query q;
    q.setSql(kCaixas);
    const auto start = std::chrono::steady_clock::now();
    q.open();
    std::printf("query: %d rows buffered in %.2f s, resident %.1f MiB\n", q.recordCount(),
                std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(),
                statusMiB("VmRSS"));
    exportOnce(q, out, true);
    if (inMemory)
        exportOnce(q, out, false);
    std::filesystem::remove(out);
    return 0;
}
