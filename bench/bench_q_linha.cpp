// Benchmark: open-and-fetch of the Q_Linha text with every block off over a
// generated plant, through our database layer, against (a) the adapter's
// translated text run by the sqlite3 shell on the same file and (b) a
// hand-written SQLite query that computes the same groups. Prints figures.
//
//   bench_q_linha [--db FILE] [--boxes N] [--sql Q_Linha.sql] [--runs N]
#include "data/u_orven.h"
#include "devdb/generator.h"
#include "devdb/routines.h"
#include "platform/db/connection.h"
#include "platform/db/database.h"
#include "platform/db/parameters.h"
#include "platform/db/query.h"
#include "platform/db/sqlite/oracle_translator.h"
#include "platform/db/sqlite/sqlite_driver.h"
#include "stock/queries/eventos_consultas.h"

#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

using namespace orven;
using Clock = std::chrono::steady_clock;

namespace {

// Every block of the text: the filters and the two orderings.
std::vector<std::string> todosOsBlocos()
{
    std::vector<std::string> blocos = stock::blocosFiltro();
    blocos.insert(blocos.end(), {"P_ORDER_CODIGO", "P_ORDER_DESCRICAO"});
    return blocos;
}

// The common parameters of a run with no filter.
const std::vector<std::pair<std::string, long long>> kParams = {
    {"P_TENDAL", 1},         {"P_DESOSSA", 1},         {"P_MIUDO", 1},
    {"P_SUBPRODUTO", 1},     {"P_DIA_ESTOQUE_INI", 0}, {"P_DIA_ESTOQUE_FIM", 99999},
    {"P_CODIGO_PRODUTO", 0}, {"FILTRA_SIF", 0},        {"FILTRA_DATA_BASE", 0},
    {"FILTRA_PROD_BLOQ", 0}, {"P_CODIGO_EMPRESA", 0}};

// Takes no parameters; the conditions are written in. In SQLite a comparison yields 1 or 0, so
// SUM(V.ID_CAMARA IS NULL) counts rows: two boxes of 10 and 20 without ID_CAMARA and one of 30
// with it give 2, 30, 1, 30, then 3, 60 and an average of 20. A CASE without ELSE leaves its sum
// NULL when no row of the group matches. The quoted table names are single identifiers with a dot
// inside, not schema and table.
const char *kHandWritten = R"(
SELECT LI.SEQUENCIAL_LINHA, LI.CODIGO_LINHA, LI.CODIGO_LINHA || ' ' || LI.DESCRICAO,
       LI.DESCRICAO, V.SEQUENCIAL_PRODUTO, CAST(V.CODIGO_PRODUTO AS INTEGER), V.DESCRICAO_PRODUTO,
       SUM(V.ID_CAMARA IS NULL), SUM(CASE WHEN V.ID_CAMARA IS NULL THEN IFNULL(V.PESO, 0) END),
       SUM(V.ID_CAMARA IS NOT NULL), SUM(CASE WHEN V.ID_CAMARA IS NOT NULL THEN IFNULL(V.PESO, 0) END),
       COUNT(*), SUM(IFNULL(V.PESO, 0)), SUM(IFNULL(V.PESO, 0)) / COUNT(*),
       SUM(CASE WHEN V.ID_CAMARA IS NOT NULL THEN IFNULL(V.QUANTIDADE, 0) END),
       SUM(CASE WHEN V.ID_CAMARA IS NULL THEN IFNULL(V.QUANTIDADE, 0) END),
       SUM(V.QUANTIDADE)
  FROM "ORVEN.V_POSICAO_ETIQUETA" V
  JOIN "ORVEN_MAT.ALMOXARIFADO" A ON A.CODIGO_ALMOXARIFADO = V.CODIGO_ALMOXARIFADO
  JOIN "ORVEN_VEN.LINHA" LI ON LI.SEQUENCIAL_LINHA = V.SEQUENCIAL_LINHA
 WHERE V.CANCELADO = 0 AND V.EXPEDIDO = 0
   AND ((V.TIPO = 'E' AND V.TIPO_CLASSIFICACAO IN ('CCO', 'CSO', 'MIU', 'SUB'))
        OR (V.TIPO = 'G' AND V.LIBERADO_ENTRADA = 1 AND V.LIBERADO_SAIDA = 0))
 GROUP BY LI.SEQUENCIAL_LINHA, LI.CODIGO_LINHA, LI.DESCRICAO, V.SEQUENCIAL_PRODUTO,
          CAST(V.CODIGO_PRODUTO AS INTEGER), V.DESCRICAO_PRODUTO)";

// Reads the whole file unchanged, in binary mode. A file that cannot be opened throws, and main
// turns that into a message and exit code 1.
std::string readFile(const std::string &path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        throw std::runtime_error("cannot read " + path);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// Sorts its own copy, so the caller's list keeps its order. An even count gives the upper of the
// two middle values: 1, 2, 3, 4 gives 3. The list must hold at least one value; timeShell tests
// for that before calling.
double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// Each run uses a new Query, and the clock covers open() but not setting the text or the
// parameters. The row count returned through rows is that of the last run.
double timeLayer(const std::string &text, int runs, int &rows)
{
    std::vector<double> times;
    for (int i = 0; i < runs; ++i) {
        db::Query q;
        q.setSql(text);
        for (const auto &[name, value] : kParams)
            if (q.hasParam(name))
                q.setParam(name, db::Value::integer(value));
        const auto start = Clock::now();
        q.open();
        times.push_back(std::chrono::duration<double>(Clock::now() - start).count());
        rows = q.recordCount();
    }
    return median(times);
}

// Runs the comparison query straight on the SQLite API over a read-only connection of its own.
// Unlike timeLayer, the clock here includes preparing the statement; the rows are stepped and
// counted, but their columns are not read.
double timeHandWritten(const std::string &file, int runs, int &rows)
{
    sqlite3 *db = nullptr;
    sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
    // The same two settings go into the script of timeShell, so that both run under equal
    // conditions; change them together. A negative cache_size is in KiB, so -131072 is 128 MiB,
    // and the mapping limit is 1 GiB.
    sqlite3_exec(db, "PRAGMA cache_size = -131072; PRAGMA mmap_size = 1073741824;", nullptr,
                 nullptr, nullptr);
    std::vector<double> times;
    for (int i = 0; i < runs; ++i) {
        sqlite3_stmt *stmt = nullptr;
        const auto start = Clock::now();
        if (sqlite3_prepare_v2(db, kHandWritten, -1, &stmt, nullptr) != SQLITE_OK)
            throw std::runtime_error(sqlite3_errmsg(db));
        rows = 0;
        while (sqlite3_step(stmt) == SQLITE_ROW)
            ++rows;
        sqlite3_finalize(stmt);
        times.push_back(std::chrono::duration<double>(Clock::now() - start).count());
    }
    sqlite3_close(db);
    return median(times);
}

// The translated text in the sqlite3 shell, with the Oracle functions
// loaded as an extension and the parameters set with .parameter.
double timeShell(const std::string &file, const std::string &text, const std::string &extension,
                 int runs, const db::sqlite::ColumnsOf &columnsOf)
{
    // The parser replaces the named parameters and returns their names in order; the position in
    // that list is what links a name to its number in the script below.
    const db::ParsedText parsed = db::parseParameters(text);
    db::sqlite::RoutineCatalog catalog;
    const db::sqlite::Translation t =
        db::sqlite::translateOracle(parsed.driverText, catalog, columnsOf);
    const std::string script = std::filesystem::temp_directory_path() / "bench_q_linha.sql";
    {
        std::ofstream out(script);
        // The extension is loaded before the statements because the translated text calls
        // functions it provides.
        out << ".load " << extension << "\n";
        out << "PRAGMA cache_size = -131072;\nPRAGMA mmap_size = 1073741824;\n";
        for (size_t i = 0; i < parsed.names.size(); ++i) {
            // A parameter that kParams does not list is set to NULL. Names are compared with
            // sameName, the database layer's own rule, rather than as plain strings.
            std::string value = "NULL";
            for (const auto &[name, v] : kParams)
                if (db::sameName(name, parsed.names[i]))
                    value = std::to_string(v);
            // Parameters are numbered from 1 and the list from 0, so names[0] becomes ?1.
            out << ".parameter set ?" << i + 1 << " " << value << "\n";
        }
        out << ".output /dev/null\n.timer on\n";
        // The last statement of the translation is the one run, repeated inside one shell process,
        // so later runs can use pages the earlier ones cached.
        for (int r = 0; r < runs; ++r)
            out << t.statements.back() << ";\n";
    }
    // The error stream is joined to the output so that the loop below can see the shell's error
    // messages too.
    const std::string command = "sqlite3 " + file + " < " + script + " 2>&1";
    FILE *pipe = popen(command.c_str(), "r");
    if (!pipe)
        throw std::runtime_error("cannot run sqlite3");
    std::vector<double> times;
    char line[4096];
    while (fgets(line, sizeof line, pipe)) {
        double real = 0;
        // A line such as "Run Time: real 1.250 user ..." adds 1.25 to the list. Other lines are
        // ignored unless they contain "rror", which matches both "Error" and "error"; those are
        // passed on to stderr.
        if (std::sscanf(line, "Run Time: real %lf", &real) == 1)
            times.push_back(real);
        else if (std::string(line).find("rror") != std::string::npos)
            std::cerr << "sqlite3: " << line;
    }
    pclose(pipe);
    // The value -1 means that no time was read, and main then leaves out the ratio to the shell.
    return times.empty() ? -1 : median(times);
}

} // namespace

int main(int argc, char **argv)
{
    std::string file = "build/bench-1m.db";
    std::string sqlPath = ORVEN_SOURCE_DIR "/src/stock/sql/Q_Linha.sql";
    std::string extension = ORVEN_EXTENSION_PATH;
    long long boxes = 1000000;
    int runs = 5;
    // Options are read in pairs of name and value, so a last name without a value is ignored, and
    // so is an unknown pair.
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string a = argv[i];
        if (a == "--db")
            file = argv[i + 1];
        else if (a == "--boxes")
            boxes = std::atoll(argv[i + 1]);
        else if (a == "--sql")
            sqlPath = argv[i + 1];
        else if (a == "--runs")
            runs = std::atoi(argv[i + 1]);
        else if (a == "--extension")
            extension = argv[i + 1];
    }
    try {
        // The plant is generated only when the file does not exist; for an existing file --boxes
        // has no effect.
        if (!std::filesystem::exists(file)) {
            std::cout << "creating " << file << " with " << boxes << " boxes...\n";
            devdb::GeneratorOptions options;
            options.boxes = boxes;
            const auto figures = devdb::createDevelopmentDatabase(file, options, std::nullopt);
            std::cout << "  " << figures.seconds << " s, " << figures.fileBytes / 1e6 << " MB\n";
        }
        devdb::installDevelopmentDatabase();
        db::Connection connection("SQLITE", db::ParameterList({"SERVER NAME=" + file}));
        db::Database database("Data_Base");
        database.attach(connection.handle());

        // The layer and the shell get this same text with the blocks off, so their times differ by
        // how it is run and not by what it asks.
        const std::string text = data::AtivaBlocosTexto(readFile(sqlPath), todosOsBlocos(), false);
        int layerRows = 0, handRows = 0;
        timeLayer(text, 1, layerRows); // warm the cache and the translation
        const double layer = timeLayer(text, runs, layerRows);
        const double shell = timeShell(
            file, text, extension, runs,
            db::sqlite::schemaColumns(db::sqlite::rawHandle(connection.driverConnection())));
        // The row count of this query is printed next to that of the layer so that a reader can
        // compare them; the program itself does not.
        const double hand = timeHandWritten(file, runs, handRows);

        std::printf("Q_Linha, every block off, %s (median of %d runs)\n", file.c_str(), runs);
        std::printf("  our layer (open and fetch)      %8.3f s  %d rows\n", layer, layerRows);
        std::printf("  (a) sqlite3 shell, translated   %8.3f s\n", shell);
        std::printf("  (b) hand-written SQLite query   %8.3f s  %d rows\n", hand, handRows);
        // Skipped when timeShell returned -1, which would give a meaningless negative ratio.
        if (shell > 0)
            std::printf("  layer / (a) = %.2f\n", layer / shell);
        std::printf("  layer / (b) = %.2f\n", layer / hand);
        return 0;
    } catch (const std::exception &e) {
        std::cerr << "bench_q_linha: " << e.what() << "\n";
        return 1;
    }
}
