// The test fixture of the development database (see fixture.h).
#include "devdb/fixture.h"

#include "devdb/day_number.h"
#include "devdb/role_secret.h"
#include "devdb/routines.h"
#include "devdb/schema.h"
#include "devdb/sqlite_util.h"

#include "platform/db/sqlite/sqlite_driver.h"

#include <atomic>
#include <filesystem>
#include <random>
#include <unistd.h>

namespace orven::devdb {

static std::string temporaryPath()
{
    static std::atomic<int> counter{0};
    std::random_device device;
    const auto name = "orven-devdb-" + std::to_string(::getpid()) + "-" +
                      std::to_string(counter++) + "-" + std::to_string(device()) + ".db";
    return (std::filesystem::temp_directory_path() / name).string();
}

Fixture::Fixture(std::string path, double today)
    : m_path(std::move(path)), m_today(today > 0 ? today : dayNumber(2026, 12, 15))
{
    if (m_path.empty()) {
        m_path = temporaryPath();
        m_temporary = true;
    }
    std::filesystem::remove(m_path);
    if (sqlite3_open_v2(m_path.c_str(), &m_db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE,
                        nullptr) != SQLITE_OK) {
        const std::string message = sqlite3_errmsg(m_db);
        sqlite3_close(m_db);
        throw SqliteError("cannot create " + m_path + ": " + message);
    }
    sqlite3_busy_timeout(m_db, 5000);
    devdb::exec(m_db, "PRAGMA journal_mode = MEMORY; PRAGMA synchronous = OFF;");
    createSchema(m_db);
    RoutineContext context;
    context.clock = [] { return orven::db::sqlite::clockNow(); };
    context.owner = true;
    registerRoutines(m_db, context);
}

Fixture::~Fixture()
{
    sqlite3_close_v2(m_db);
    if (m_temporary) {
        std::error_code ignored;
        std::filesystem::remove(m_path, ignored);
        std::filesystem::remove(m_path + "-journal", ignored);
    }
}

void Fixture::exec(const std::string &sql) { devdb::exec(m_db, sql); }

std::int64_t Fixture::count(const std::string &table, const std::string &where)
{
    std::string sql = "SELECT COUNT(*) FROM \"" + table + "\"";
    if (!where.empty())
        sql += " WHERE " + where;
    return scalarInteger(m_db, sql).value_or(0);
}

void Fixture::company(std::int64_t code, const std::string &name, int lotOnReportHeader,
                      std::optional<std::int64_t> defaultWarehouse)
{
    Statement(m_db, R"(INSERT OR REPLACE INTO "ORVEN_FIS.EMPRESA" (CODIGO_EMPRESA, RAZAO_SOCIAL)
                       VALUES (?, ?))")
        .bind(1, code)
        .bind(2, name)
        .run();
    Statement(m_db, R"(INSERT OR REPLACE INTO "ORVEN_PCP.PARAMETROS"
                       (CODIGO_EMPRESA, IMPRIME_LOTE_ABATE_TESTEIRA) VALUES (?, ?))")
        .bind(1, code)
        .bind(2, lotOnReportHeader)
        .run();
    Statement(m_db, R"(INSERT OR REPLACE INTO "ORVEN_VEN.PARAMETROS" VALUES (?, ?))")
        .bind(1, code)
        .bind(2, defaultWarehouse)
        .run();
    permission("PUBLIC", code);
}

void Fixture::logo(std::int64_t company, const std::string &bmpBytes)
{
    Statement(m_db, R"(UPDATE "ORVEN_FIS.EMPRESA" SET LOGOTIPO = ? WHERE CODIGO_EMPRESA = ?)")
        .bindBlob(1, bmpBytes)
        .bind(2, company)
        .run();
}

void Fixture::warehouse(std::int64_t code, std::int64_t company, const std::string &name,
                        bool active)
{
    Statement(m_db, R"(INSERT OR REPLACE INTO "ORVEN_MAT.ALMOXARIFADO" VALUES (?, ?, ?, ?))")
        .bind(1, code)
        .bind(2, company)
        .bind(3, name.empty() ? "ALMOXARIFADO " + std::to_string(code) : name)
        .bind(4, active ? 1 : 0)
        .run();
}

void Fixture::line(std::int64_t id, const std::string &code, const std::string &description)
{
    const std::string c = code.empty() ? std::to_string(id) : code;
    Statement(m_db, R"(INSERT OR REPLACE INTO "ORVEN_VEN.LINHA" VALUES (?, ?, ?))")
        .bind(1, id)
        .bind(2, c)
        .bind(3, description.empty() ? "LINHA " + c : description)
        .run();
}

std::int64_t Fixture::product(const ProductSpec &spec)
{
    const std::int64_t id = spec.id ? spec.id : m_nextProduct;
    m_nextProduct = std::max(m_nextProduct, id + 1);
    const std::string code = spec.code.empty() ? std::to_string(id) : spec.code;
    Statement(m_db, R"(INSERT OR REPLACE INTO "ORVEN_VEN.PRODUTO"
                       (SEQUENCIAL_PRODUTO, CODIGO_PRODUTO, DESCRICAO, SEQUENCIAL_LINHA,
                        ID_TIPO_CONSERVACAO, CODIGO_MATERIAL, TIPO_CLASSIFICACAO, DIAS_VALIDADE)
                       VALUES (?, ?, ?, ?, ?, ?, ?, ?))")
        .bind(1, id)
        .bind(2, code)
        .bind(3, spec.description.empty() ? "PRODUTO " + code : spec.description)
        .bind(4, spec.line)
        .bind(5, spec.conservation)
        .bind(6, spec.material)
        .bind(7, spec.classification)
        .bind(8, spec.validityDays)
        .run();
    return id;
}

std::int64_t Fixture::chamber(const ChamberSpec &spec)
{
    const std::int64_t id = spec.id ? spec.id : m_nextChamber;
    m_nextChamber = std::max(m_nextChamber, id + 1);
    const std::int64_t code = spec.code ? spec.code : id;
    Statement s(m_db, R"(INSERT OR REPLACE INTO "ORVEN_MAT.CAMARA"
                         (ID_CAMARA, CODIGO_CAMARA, NUMERO_CAMARA, DESCRICAO, CODIGO_ALMOXARIFADO,
                          NAO_DISPONIVEL_VENDA, POSICAO_RUA, TAMANHO_RUA, POSICAO_COLUNA,
                          TAMANHO_COLUNA, POSICAO_NIVEL, TAMANHO_NIVEL, POSICAO_APTO, TAMANHO_APTO)
                         VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?))");
    s.bind(1, id)
        .bind(2, code)
        .bind(3, spec.number)
        .bind(4, spec.description.empty() ? "CAMARA " + std::to_string(code) : spec.description)
        .bind(5, spec.warehouse)
        .bind(6, spec.notForSale ? 1 : 0)
        .bind(7, spec.streetAt)
        .bind(8, spec.streetLength)
        .bind(9, spec.columnAt)
        .bind(10, spec.columnLength)
        .bind(11, spec.levelAt)
        .bind(12, spec.levelLength)
        .bind(13, spec.aptAt)
        .bind(14, spec.aptLength)
        .run();
    return id;
}

std::int64_t Fixture::address(std::int64_t chamber, std::int64_t code, const std::string &text,
                              std::optional<std::int64_t> warehouse)
{
    std::optional<std::int64_t> wh = warehouse;
    if (!wh) {
        Statement q(m_db,
                    R"(SELECT CODIGO_ALMOXARIFADO FROM "ORVEN_MAT.CAMARA" WHERE ID_CAMARA = ?)");
        q.bind(1, chamber);
        if (q.step() && !q.isNull(0))
            wh = q.integer(0);
    }
    Statement(m_db, R"(INSERT INTO "ORVEN_MAT.ENDERECO_ALMOXARIFADO"
                       (ID_CAMARA, CODIGO_ALMOXARIFADO, BUSCA, DESCRICAO) VALUES (?, ?, ?, ?))")
        .bind(1, chamber)
        .bind(2, wh)
        .bind(3, code)
        .bind(4, text)
        .run();
    return sqlite3_last_insert_rowid(m_db);
}

void Fixture::contract(std::int64_t id, const std::string &description, std::int64_t company,
                       const std::string &customerReference,
                       std::optional<std::int64_t> destination)
{
    Statement s(m_db, R"(INSERT OR REPLACE INTO "ORVEN_VEN.ORDEM_VENDA"
                         (ID_ORDEM_VENDA, CODIGO_EMPRESA, DESCRICAO, NUMERO_REFERENCIA_CLIENTE,
                          ID_DESTINO_ABATE) VALUES (?, ?, ?, ?, ?))");
    s.bind(1, id)
        .bind(2, company)
        .bind(3, description.empty() ? "CONTRATO " + std::to_string(id) : description);
    if (!customerReference.empty())
        s.bind(4, customerReference);
    s.bind(5, destination).run();
}

void Fixture::conservation(std::int64_t id, const std::string &description)
{
    Statement(m_db, R"(INSERT OR REPLACE INTO "ORVEN_VEN.TIPO_CONSERVACAO" VALUES (?, ?))")
        .bind(1, id)
        .bind(2, description)
        .run();
}

void Fixture::mix(std::int64_t id, const std::string &description,
                  const std::vector<std::int64_t> &products)
{
    Statement(m_db, R"(INSERT OR REPLACE INTO "ORVEN_VEN.PRODUTO_MIX" VALUES (?, ?, 1))")
        .bind(1, id)
        .bind(2, description)
        .run();
    Statement item(m_db, R"(INSERT INTO "ORVEN_VEN.PRODUTO_MIX_ITEM"
                            (ID_PRODUTO_MIX, SEQUENCIAL_PRODUTO) VALUES (?, ?))");
    for (std::int64_t p : products)
        item.bind(1, id).bind(2, p).run();
}

void Fixture::species(const std::string &code, const std::string &description)
{
    Statement(m_db, R"(INSERT OR REPLACE INTO "ORVEN_MAT.ESPECIE" VALUES (?, ?, 'E'))")
        .bind(1, code)
        .bind(2, description)
        .run();
}

void Fixture::rolePassword(const std::string &password)
{
    storeRolePassword(m_db, "ORVEN_USER", password);
}

void Fixture::permission(const std::string &user, std::int64_t company)
{
    Statement(m_db, R"(INSERT OR IGNORE INTO "ORVEN.USUARIO_EMPRESA" VALUES (?, ?))")
        .bind(1, user)
        .bind(2, company)
        .run();
}

void Fixture::ensureDefaults(std::int64_t product, std::int64_t warehouse)
{
    if (product == 0 && count("ORVEN_VEN.PRODUTO", "SEQUENCIAL_PRODUTO = 1") == 0) {
        if (count("ORVEN_VEN.LINHA", "SEQUENCIAL_LINHA = 1") == 0)
            line(1, "1", "LINHA TESTE");
        this->product({.id = 1, .description = "PRODUTO TESTE"});
    }
    if (warehouse == 0 && count("ORVEN_MAT.ALMOXARIFADO", "CODIGO_ALMOXARIFADO = 1") == 0) {
        if (count("ORVEN_FIS.EMPRESA", "CODIGO_EMPRESA = 1") == 0)
            company(1, "EMPRESA TESTE");
        this->warehouse(1, 1);
    }
}

std::int64_t Fixture::box(const BoxSpec &spec)
{
    ensureDefaults(spec.product, spec.warehouse);
    const std::int64_t id = spec.id ? spec.id : m_nextBox;
    m_nextBox = std::max(m_nextBox, id + 1);
    const double produced = spec.produced.value_or(m_today - 1 + 8.0 / 24);
    Statement s(m_db, R"(INSERT INTO "ORVEN_PCP.LOTE_ENTRADA" VALUES
        (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11, ?12, ?13, ?14, ?15, ?16, ?17, ?18, ?19,
         ?20, ?21, ?22, ?23, ?24, ?25, ?26, NULL))");
    s.bind(1, id)
        .bind(2, std::string(1, spec.kind))
        .bind(3, spec.product ? spec.product : 1)
        .bind(4, spec.warehouse ? spec.warehouse : 1)
        .bind(5, spec.chamber)
        .bind(6, spec.address)
        .bind(7, spec.pallet)
        .bind(8, spec.boxNumber.value_or(100000 + id))
        .bind(9, spec.weight)
        .bind(10, spec.pieces)
        .bind(11, spec.contract)
        .bind(12, produced)
        .bind(13, spec.labelled.value_or(produced))
        .bind(14, spec.validity.value_or(produced + 30))
        .bind(15, spec.movedOut)
        .bind(16, spec.cancelled ? 1 : 0)
        .bind(17, spec.shipped ? 1 : 0)
        .bind(18, spec.releasedIn ? 1 : 0)
        .bind(19, spec.releasedOut ? 1 : 0)
        .bind(20, spec.blocked ? 1 : 0)
        .bind(21, spec.sif)
        .bind(22, spec.species)
        .bind(23, spec.productionTable)
        .bind(24, spec.productionItem)
        .bind(25, spec.nomenclature)
        .bind(26, spec.quality)
        .run();
    return id;
}

} // namespace orven::devdb
