// Benchmark: how long the Oracle dialect adapter takes to translate (a)
// scalar subqueries nested 100, 400 and 1,600 deep (the last is past the
// nesting limit and is refused), (b) long flat chains, and (c) every stock
// text of EST03 with its optional blocks off. Prints figures; checks nothing.
//
//   bench_translation [--runs N]
#include "data/u_orven.h"
#include "devdb/routines.h"
#include "platform/db/connection.h"
#include "platform/db/errors.h"
#include "platform/db/parameters.h"
#include "platform/db/sqlite/oracle_translator.h"
#include "platform/db/sqlite/sqlite_driver.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

using namespace orven;
using Clock = std::chrono::steady_clock;

namespace {

std::string repeat(const std::string &piece, int times)
{
    std::string out;
    for (int i = 0; i < times; ++i)
        out += piece;
    return out;
}

// Median milliseconds of translating a text; outcome is "ok" or the error's code.
double timeTranslation(const std::string &text, int runs, std::string &outcome,
                       const db::sqlite::RoutineCatalog &catalog = {})
{
    std::vector<double> times;
    for (int i = 0; i < runs; ++i) {
        const auto start = Clock::now();
        try {
            db::sqlite::translateOracle(text, catalog);
            outcome = "ok";
        } catch (const db::DatabaseError &e) {
            outcome = std::string(e.what()).substr(0, 9);
        }
        times.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
    }
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

// The stock texts as the report runs them with no filter: every optional
// block ("/*NAME(I)*/ ... /*NAME(F)*/") switched off.
std::string blocksOff(const std::string &text)
{
    std::vector<std::string> names;
    for (size_t at = text.find("(I)*/"); at != std::string::npos; at = text.find("(I)*/", at + 1)) {
        const size_t open = text.rfind("/*", at);
        if (open != std::string::npos)
            names.push_back(text.substr(open + 2, at - open - 2));
    }
    return data::AtivaBlocosTexto(text, names, false);
}

} // namespace

int main(int argc, char **argv)
{
    int runs = 5;
    for (int i = 1; i + 1 < argc; i += 2)
        if (std::string(argv[i]) == "--runs")
            runs = std::atoi(argv[i + 1]);

    std::printf("Translation time (median of %d runs)\n", runs);
    for (int depth : {100, 200, 400, 490, 1600}) {
        const std::string text = "SELECT " + repeat("(SELECT ", depth) + "1" +
                                 repeat(" FROM DUAL)", depth) + " FROM DUAL";
        std::string outcome;
        const double ms = timeTranslation(text, runs, outcome);
        std::printf("  %5d nested scalar subqueries  %9.3f ms  %s\n", depth, ms, outcome.c_str());
    }
    for (int terms : {100, 400, 990}) {
        const std::string text = "SELECT 1" + repeat(" + 1", terms) + " FROM DUAL";
        std::string outcome;
        const double ms = timeTranslation(text, runs, outcome);
        std::printf("  %5d terms of +                %9.3f ms  %s\n", terms, ms, outcome.c_str());
    }
    // The stock texts call the ERP's routines of the development database.
    devdb::installRoutines();
    db::Connection connection("SQLITE", db::ParameterList({"SERVER NAME=:memory:"}));
    const db::sqlite::RoutineCatalog &catalog =
        db::sqlite::routineCatalog(connection.driverConnection());
    double total = 0;
    int texts = 0;
    for (const auto &entry :
         std::filesystem::recursive_directory_iterator(ORVEN_SOURCE_DIR "/src/stock/sql")) {
        if (entry.path().extension() != ".sql")
            continue;
        std::ifstream in(entry.path());
        std::ostringstream s;
        s << in.rdbuf();
        std::string outcome;
        total += timeTranslation(db::parseParameters(blocksOff(s.str())).driverText, runs, outcome,
                                 catalog);
        ++texts;
        if (outcome != "ok")
            std::printf("  %s: %s\n", entry.path().filename().c_str(), outcome.c_str());
    }
    std::printf("  %d stock texts                 %9.3f ms in all\n", texts, total);
    return 0;
}
