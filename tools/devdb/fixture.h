// A development database for tests: the schema and the routines on a fresh
// file, and helpers that insert exactly the rows a test needs with
// sensible defaults. A box written here lands in ORVEN_PCP.LOTE_ENTRADA
// and, through the triggers, in the stock position ORVEN.V_POSICAO_ETIQUETA.
//
//     Fixture f;
//     f.company(1, "FRIGORIFICO TESTE");
//     f.warehouse(1, 1);
//     f.box({.weight = 12.5, .chamber = 3});
//
// A box whose product or warehouse is 0 uses the fixture's defaults
// (product 1 of line 1, warehouse 1 of company 1), created on first use.
// Any other key is written as given, so a test can point at rows that do
// not exist (the outer joins of the report are there for such rows).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

struct sqlite3;

namespace orven::devdb {

struct ProductSpec {
    std::int64_t id = 0;                // SEQUENCIAL_PRODUTO; 0: the next free key
    std::string code;                   // CODIGO_PRODUTO; empty: the key as text
    std::string description;            // empty: "PRODUTO " + code
    std::int64_t line = 1;              // SEQUENCIAL_LINHA (not created)
    std::string classification = "CSO"; // CCO, CSO, MIU, SUB
    std::optional<std::int64_t> conservation;
    std::optional<std::int64_t> material;
    int validityDays = 30;
};

struct ChamberSpec {
    std::int64_t id = 0;   // ID_CAMARA; 0: the next free key
    std::int64_t code = 0; // CODIGO_CAMARA; 0: the key
    std::optional<std::int64_t> number;
    std::string description; // empty: "CAMARA " + code
    std::int64_t warehouse = 1;
    bool notForSale = false;
    // Where street, column, level and apartment start inside the address
    // text and how long they are; all null: no address structure.
    std::optional<int> streetAt, streetLength, columnAt, columnLength;
    std::optional<int> levelAt, levelLength, aptAt, aptLength;
};

struct BoxSpec {
    std::int64_t product = 0;            // SEQUENCIAL_PRODUTO; 0: the default product
    std::optional<double> weight = 10.0; // PESO
    std::optional<double> pieces = 1;    // QUANTIDADE
    std::int64_t warehouse = 0;          // CODIGO_ALMOXARIFADO; 0: the default warehouse
    std::optional<std::int64_t> chamber; // ID_CAMARA; none: not addressed
    std::optional<std::int64_t> address; // ID_ENDERECO_ALMOXARIFADO
    std::optional<std::int64_t> pallet;
    std::optional<std::int64_t> contract; // ID_ORDEM_VENDA; none: without contract
    std::optional<double> produced;       // DATA_PRODUCAO; none: yesterday 08:00
    std::optional<double> labelled;       // DATA_ETIQUETA; none: the production date-time
    std::optional<double> validity;       // DATA_VALIDADE; none: 30 days after production
    std::optional<double> movedOut;       // DATA_MOVIMENTACAO_SAIDA
    bool cancelled = false;
    bool shipped = false;
    bool blocked = false;
    char kind = 'E'; // 'E' box, 'G' hanging item
    bool releasedIn = true;
    bool releasedOut = false;
    std::optional<double> sif = 1234;
    std::string species = "PRD";
    std::optional<std::int64_t> boxNumber; // NUMERO_CAIXA; none: 100000 + id
    std::optional<std::int64_t> productionTable, productionItem;
    std::optional<std::int64_t> nomenclature, quality;
    std::int64_t id = 0; // 0: the next free key
};

class Fixture {
public:
    // A fresh database at path; an empty path makes a temporary file that
    // is removed with the fixture. today is the day the defaults are
    // relative to (a day number; 0: 2026-12-15).
    explicit Fixture(std::string path = {}, double today = 0);
    ~Fixture();
    Fixture(const Fixture &) = delete;
    Fixture &operator=(const Fixture &) = delete;

    const std::string &path() const { return m_path; }
    sqlite3 *db() const { return m_db; }
    double today() const { return m_today; }

    // Runs statements as they are (SQLite's dialect, quoted dotted names).
    void exec(const std::string &sql);
    std::int64_t count(const std::string &table, const std::string &where = {});

    void company(std::int64_t code, const std::string &name = "EMPRESA TESTE",
                 int lotOnReportHeader = 0, std::optional<std::int64_t> defaultWarehouse = {});
    void logo(std::int64_t company, const std::string &bmpBytes);
    void warehouse(std::int64_t code, std::int64_t company = 1, const std::string &name = {},
                   bool active = true);
    void line(std::int64_t id, const std::string &code = {}, const std::string &description = {});
    std::int64_t product(const ProductSpec &spec);
    std::int64_t chamber(const ChamberSpec &spec);
    std::int64_t address(std::int64_t chamber, std::int64_t code, const std::string &text,
                         std::optional<std::int64_t> warehouse = {});
    void contract(std::int64_t id, const std::string &description = {}, std::int64_t company = 1,
                  const std::string &customerReference = {},
                  std::optional<std::int64_t> destination = {});
    void conservation(std::int64_t id, const std::string &description);
    void mix(std::int64_t id, const std::string &description,
             const std::vector<std::int64_t> &products);
    void species(const std::string &code, const std::string &description);
    void rolePassword(const std::string &password);
    void permission(const std::string &user, std::int64_t company);
    std::int64_t box(const BoxSpec &spec);

private:
    void ensureDefaults(std::int64_t product, std::int64_t warehouse);

    std::string m_path;
    bool m_temporary = false;
    sqlite3 *m_db = nullptr;
    double m_today;
    std::int64_t m_nextBox = 1, m_nextProduct = 1, m_nextChamber = 1;
};

} // namespace orven::devdb
