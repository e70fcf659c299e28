// The generator of a realistic plant for the development database: three
// companies with their warehouses, chambers, addresses and pallets, product
// lines and products, contracts, slaughter and production records, and
// boxes and hanging items in every state the stock queries tell apart.
// Boxes are numbered in the order they were labelled, as the ERP's sequence
// numbers them. Deterministic: the same seed and the same day give the same
// contents.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

struct sqlite3;

namespace orven::devdb {

// The generator's edition, kept in each plant as its PRAGMA user_version:
// raised whenever the same options would give other contents, so a plant
// made by an older generator is known as such.
inline constexpr int kGeneratorVersion = 2;

struct GeneratorOptions {
    std::int64_t boxes = 10000; // rows of ORVEN_PCP.LOTE_ENTRADA (boxes and hanging items)
    std::uint64_t seed = 1;
    double today = 0; // day number of "today"; 0: the local clock's day
};

struct Figures {
    std::vector<std::pair<std::string, std::int64_t>> rowsPerTable; // by table name
    double seconds = 0;
    std::int64_t fileBytes = 0;
};

// Fills an empty database (no tables yet) on a raw connection: tables,
// data, stock position, indexes and planner statistics. The fastest path
// wants the caller to have switched the journal off.
void generatePlant(sqlite3 *db, const GeneratorOptions &options);

// Creates FILE afresh with a generated plant: built in a file beside it
// and renamed over it only when complete, so an existing file is replaced
// whole or not at all. The role password, when given, is stored as a salted hash.
Figures createDevelopmentDatabase(const std::string &path, const GeneratorOptions &options,
                                  const std::optional<std::string> &rolePassword);

// The demo database of the host program: the generated plant at its
// default size, seed 1.
Figures createDemoDatabase(const std::string &path, const std::optional<std::string> &rolePassword,
                           double today = 0);

// The generator edition of the plant in FILE; 0 when it has none or
// cannot be read.
int generatorVersionOf(const std::string &path);

std::vector<std::pair<std::string, std::int64_t>> countRows(sqlite3 *db);

// A digest of every table's contents (all but ORVEN.ROLE_SECRET, whose salt
// is random), for comparing two generated files.
std::string contentDigest(sqlite3 *db);

} // namespace orven::devdb
