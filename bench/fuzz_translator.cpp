// Mutation fuzzing of the Oracle dialect adapter (lexer, parser, translator,
// printer) over the EST03 query texts: each round takes a stock text, mutates
// it (token inserts, deletes, repeats, splices of another text, byte flips)
// and translates it. An Oracle error is a normal outcome; a crash prints the
// input that caused it (signal handler), and an input that takes longer than
// the hang limit is written out and ends the run. Prints figures at the end.
//
//   fuzz_translator [--seconds N] [--seed S] [--sql-dir DIR] [--hang-ms N] [--out DIR]
#include "data/u_orven.h"
#include "devdb/fixture.h"
#include "devdb/routines.h"
#include "platform/db/connection.h"
#include "platform/db/errors.h"
#include "platform/db/parameters.h"
#include "platform/db/sqlite/oracle_translator.h"
#include "platform/db/sqlite/routine_catalog.h"
#include "platform/db/sqlite/sqlite_driver.h"

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <random>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

using namespace orven;
using Clock = std::chrono::steady_clock;

namespace {

// The input being translated, for the crash handler (async-signal-safe write).
std::string g_current;

// Uses only write(), signal() and raise(), because a signal handler can interrupt the program
// inside the allocator or a stream. The input is written by its size, not as a C string, so zero
// bytes put there by a byte flip do not cut it short.
extern "C" void onCrash(int signal)
{
    // An array rather than a pointer, so sizeof gives the length at compile time; the - 1 drops
    // the terminating zero.
    const char header[] = "\n*** crash while translating this input:\n";
    (void)!write(2, header, sizeof header - 1);
    (void)!write(2, g_current.data(), g_current.size());
    (void)!write(2, "\n", 1);
    // The default action has to be back before the raise. Otherwise the signal would come to this
    // handler again, instead of ending the process with the status of the original crash.
    std::signal(signal, SIG_DFL);
    std::raise(signal);
}

const std::vector<std::string> kTokens = {"(",
                                          ")",
                                          "(+)",
                                          ",",
                                          ".",
                                          "||",
                                          "+",
                                          "-",
                                          "*",
                                          "/",
                                          "=",
                                          "<>",
                                          "<=",
                                          ">=",
                                          "<",
                                          ">",
                                          "SELECT",
                                          "FROM",
                                          "WHERE",
                                          "AND",
                                          "OR",
                                          "NOT",
                                          "IN",
                                          "EXISTS",
                                          "BETWEEN",
                                          "LIKE",
                                          "IS NULL",
                                          "UNION",
                                          "UNION ALL",
                                          "MINUS",
                                          "INTERSECT",
                                          "GROUP BY",
                                          "HAVING",
                                          "ORDER BY",
                                          "DESC",
                                          "NULLS FIRST",
                                          "CASE",
                                          "WHEN",
                                          "THEN",
                                          "ELSE",
                                          "END",
                                          "DECODE(",
                                          "NVL(",
                                          "NVL2(",
                                          "TO_CHAR(",
                                          "TO_DATE(",
                                          "TO_NUMBER(",
                                          "TRUNC(",
                                          "ROUND(",
                                          "SUBSTR(",
                                          "COUNT(*)",
                                          "SUM(",
                                          "MAX(",
                                          "OVER (PARTITION BY",
                                          "ROWNUM",
                                          "SYSDATE",
                                          "USER",
                                          "DUAL",
                                          "NULL",
                                          "''",
                                          "'x'",
                                          "'01/02/2026'",
                                          "'DD/MM/YYYY'",
                                          "0",
                                          "1",
                                          "-1",
                                          "2.5",
                                          "1e308",
                                          "?1",
                                          "?2",
                                          "?99",
                                          "\"Q\"",
                                          "A.",
                                          "V.ID",
                                          "JOIN",
                                          "LEFT JOIN",
                                          "ON",
                                          "USING (",
                                          "WITH X AS (",
                                          "DISTINCT",
                                          "ALL",
                                          "ANY",
                                          "q'[",
                                          "]'",
                                          "EXTRACT(YEAR FROM",
                                          "CAST(",
                                          "AS",
                                          "NUMBER",
                                          ";",
                                          "BEGIN",
                                          "END;",
                                          "/*",
                                          "*/",
                                          "--",
                                          "\n",
                                          "'",
                                          "\""};

std::string readFile(const std::filesystem::path &path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    // A file that could not be opened inserts nothing here, and the result is an empty string
    // rather than an error.
    s << in.rdbuf();
    return s.str();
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

// Makes inputs by changing copies of the corpus texts. The corpus must not be empty, since pick()
// indexes it unchecked. The same inputs come again only with the same seed, the same texts in the
// same order and the same standard library, whose distributions are its own.
class Mutator {
public:
    Mutator(std::vector<std::string> corpus, unsigned seed)
        : m_corpus(std::move(corpus)), m_random(seed)
    {}

    std::string next()
    {
        std::string text = pick();
        // One to four mutations, each applied to the result of the one before.
        const int rounds = 1 + int(below(4));
        for (int i = 0; i < rounds; ++i)
            mutate(text);
        return text;
    }

private:
    // A uniform draw from 0 to n - 1. Zero is handled apart because n - 1 would wrap round to the
    // largest size_t.
    size_t below(size_t n)
    {
        return n == 0 ? 0 : std::uniform_int_distribution<size_t>(0, n - 1)(m_random);
    }
    const std::string &pick() { return m_corpus[below(m_corpus.size())]; }

    void mutate(std::string &text)
    {
        // The position may equal the size, one past the last byte. Insert, erase, substr, replace
        // and resize all accept that; indexing does not, so the byte flip clamps it.
        const size_t at = below(text.size() + 1);
        switch (below(8)) {
        case 0: // insert a token
            text.insert(at, " " + kTokens[below(kTokens.size())] + " ");
            break;
        case 1: { // delete a range
            // The + 1 lets the deletion reach the end of the text: with 10 bytes left the draw is
            // 0 to 10. It is never more than 63.
            const size_t length = below(std::min<size_t>(64, text.size() - at + 1));
            text.erase(at, length);
            break;
        }
        case 2: { // repeat a range (deep nesting, long chains)
            // At least 1, so at the very end of the text the length passes the end by one; substr
            // clips it and the piece is empty.
            const size_t length = 1 + below(std::min<size_t>(40, text.size() - at + 1));
            const std::string piece = text.substr(at, length);
            // Half the time up to 50 copies, otherwise up to 3,000. With the longest piece, 40
            // bytes, that makes an insert of 120,000 bytes.
            const size_t times = 1 + below(below(2) ? 50 : 3000);
            std::string repeated;
            for (size_t i = 0; i < times && repeated.size() < 200000; ++i)
                repeated += piece;
            text.insert(at, repeated);
            break;
        }
        case 3: { // splice a piece of another text
            // Taken from the unchanged corpus, possibly the very text this input began as. It
            // never refers to the string being mutated, so the insert cannot disturb its own
            // source.
            const std::string &other = pick();
            const size_t from = below(other.size());
            text.insert(at, other.substr(from, below(400)));
            break;
        }
        case 4: // flip a byte
            // The guard also protects size() - 1, which would wrap on an empty text. The new byte
            // can be any value, including zero and bytes outside ASCII.
            if (!text.empty())
                text[std::min(at, text.size() - 1)] = char(below(256));
            break;
        case 5: { // nest a token pair around a range
            // Each pair closes what it opens, so the wrapping itself is balanced; the range it
            // encloses need not be.
            static const std::pair<const char *, const char *> pairs[] = {
                {"(", ")"},
                {"NVL(", ", 0)"},
                {"(SELECT ", " FROM DUAL)"},
                {"DECODE(", ", 1, 2)"},
                {"CASE WHEN 1 = 1 THEN ", " END"},
                {"NOT (", ")"}};
            const auto &[open, close] = pairs[below(std::size(pairs))];
            // Between 0 and 79 bytes after at, and never past the end of the text.
            const size_t end = at + below(std::min<size_t>(80, text.size() - at + 1));
            const size_t times = 1 + below(below(2) ? 20 : 2000);
            std::string opens, closes;
            // All layers use the same pair, so the closers need no reversing: two layers of NVL
            // around X give NVL(NVL(X, 0), 0).
            for (size_t i = 0; i < times; ++i) {
                opens += open;
                closes += close;
            }
            // The closers go in first. Inserting the openers at the earlier position would shift
            // the text and leave end pointing at the wrong place.
            text.insert(end, closes);
            text.insert(at, opens);
            break;
        }
        case 6: // swap in a token
            if (!text.empty()) {
                // A length of 0 makes this a plain insert. Unlike case 0 it adds no spaces, so the
                // token can fuse with its neighbours.
                const size_t length = below(std::min<size_t>(12, text.size() - at + 1));
                text.replace(at, length, kTokens[below(kTokens.size())]);
            }
            break;
        default: // truncate
            // Position 0 leaves an empty text, which the later mutations of the same round must
            // cope with.
            text.resize(at);
            break;
        }
    }

    // Not changed after construction; next() mutates a copy.
    std::vector<std::string> m_corpus;
    // Every draw advances this one generator, so adding, removing or reordering a below() call
    // changes all later inputs of a given seed.
    std::mt19937_64 m_random;
};

} // namespace

// Exits with 0 when the time runs out, 1 on an input over the hang limit and 2 when there are no
// texts to mutate.
int main(int argc, char **argv)
{
    double seconds = 600;
    unsigned seed = unsigned(std::random_device{}());
    std::string sqlDir = ORVEN_SOURCE_DIR "/src/stock/sql";
    std::string outDir = ".";
    double hangMs = 5000;
    // Options are read as name and value pairs. An unknown name is skipped with its value, and a
    // last name without a value is ignored.
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string a = argv[i];
        if (a == "--seconds")
            seconds = std::atof(argv[i + 1]);
        else if (a == "--seed")
            seed = unsigned(std::strtoul(argv[i + 1], nullptr, 10));
        else if (a == "--sql-dir")
            sqlDir = argv[i + 1];
        else if (a == "--hang-ms")
            hangMs = std::atof(argv[i + 1]);
        else if (a == "--out")
            outDir = argv[i + 1];
    }
    std::vector<std::string> corpus;
    for (const auto &entry : std::filesystem::recursive_directory_iterator(sqlDir))
        if (entry.path().extension() == ".sql") {
            const std::string text = readFile(entry.path());
            // Two entries for each file: the text with its optional blocks as written, and the
            // text with them off. Both go through parseParameters first, so the mutations work on
            // driver text, the form the translator takes.
            corpus.push_back(db::parseParameters(text).driverText);
            corpus.push_back(db::parseParameters(blocksOff(text)).driverText);
        }
    // Has to come before the mutator is used, which cannot pick from an empty corpus.
    if (corpus.empty()) {
        std::cerr << "no .sql texts in " << sqlDir << "\n";
        return 2;
    }
    // SIGABRT also covers exceptions: the loop catches only DatabaseError, so any other type
    // escaping the translator ends in terminate and abort, and its input is printed too.
    for (int s : {SIGSEGV, SIGBUS, SIGABRT, SIGFPE, SIGILL})
        std::signal(s, onCrash);

    // The stock texts call the ERP's routines and name the tables of the
    // development database: both as a connection to it offers them.
    // The schema is made by its owner (the fixture), since a connection's
    // grants keep the role's own tables out of reach.
    devdb::installRoutines();
    // Declared before the connection, and so destroyed after it.
    const devdb::Fixture schema;
    db::Connection connection("SQLITE", db::ParameterList({"SERVER NAME=" + schema.path()}));
    sqlite3 *handle = db::sqlite::rawHandle(connection.driverConnection());
    // The catalog is held by reference and the column lookup is built on the raw handle, so the
    // connection must stay open for the whole loop.
    const db::sqlite::RoutineCatalog &catalog =
        db::sqlite::routineCatalog(connection.driverConnection());
    const db::sqlite::ColumnsOf columnsOf = db::sqlite::schemaColumns(handle);
    Mutator mutator(std::move(corpus), seed);
    long long runs = 0, translated = 0;
    double slowest = 0;
    std::map<std::string, long long> errors; // by ORA code
    const auto start = Clock::now();
    auto elapsed = [&] { return std::chrono::duration<double>(Clock::now() - start).count(); };
    // Checked only between inputs, so the run can exceed its time by the length of one
    // translation.
    while (elapsed() < seconds) {
        // Stored before the translation starts and left alone until it ends, since the crash
        // handler reads it.
        g_current = mutator.next();
        const auto t0 = Clock::now();
        try {
            const auto translation = db::sqlite::translateOracle(g_current, catalog, columnsOf);
            // Adds 0 or 1. A translation without statements counts neither here nor as an error,
            // so the two can sum to less than the inputs.
            translated += !translation.statements.empty();
        } catch (const db::DatabaseError &e) {
            // Nine characters hold a code such as ORA-00942, so messages that differ only in their
            // details are counted together.
            ++errors[std::string(e.what()).substr(0, 9)];
        }
        // Covers refused inputs as well: one that takes 6,000 ms to end in an Oracle error still
        // breaks the default limit of 5,000.
        const double ms = std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
        slowest = std::max(slowest, ms);
        ++runs;
        if (ms > hangMs) {
            const std::string file = outDir + "/fuzz-hang.sql";
            // The temporary stream is closed at the end of this statement, so the file is complete
            // before its name is printed. The name is fixed, and a later hang in the same
            // directory overwrites it.
            std::ofstream(file) << g_current;
            std::printf("HANG: %.0f ms for one input (written to %s)\n", ms, file.c_str());
            return 1;
        }
    }
    // Reached only when the time runs out: a crash ends the process in the handler and a hang has
    // already returned.
    std::printf(
        "fuzz_translator: seed %u, %.0f s, %lld inputs, %lld translated, no crash, no hang\n", seed,
        elapsed(), runs, translated);
    std::printf("  slowest input %.1f ms\n", slowest);
    // The map keeps its keys sorted, so the codes print in order.
    for (const auto &[code, count] : errors)
        std::printf("  %s %lld\n", code.c_str(), count);
    return 0;
}
