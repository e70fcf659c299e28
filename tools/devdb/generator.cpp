// The plant generator (see generator.h). Reference data is fixed and small;
// the boxes scale with the options. Everything is written through prepared
// statements in one transaction; the stock position, the indexes and the
// planner statistics are built after the bulk load.
#include "devdb/generator.h"

#include "devdb/day_number.h"
#include "devdb/role_secret.h"
#include "devdb/schema.h"
#include "devdb/sqlite_util.h"
#include "platform/db/sqlite/builtins_dates.h"
#include "platform/os/os.h"

#include <QCryptographicHash>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <memory>
#include <stdexcept>
#include <tuple>

#include <unistd.h>

namespace orven::devdb {

namespace {

// A moment of the plant, held to the second as Oracle's DATE holds it: the
// second it falls in (what a clock shows).
double startOfSecond(double dayNumber)
{
    const double day = std::floor(dayNumber);
    // To the millisecond first, as the plant's clocks show it.
    return db::sqlite::wholeSeconds(day +
                                    std::floor((dayNumber - day) * 86400.0 + 0.0005) / 86400.0);
}

} // namespace

namespace {

// A plant's reference tables (companies, lines, chambers, carcass classes)
// are small beside its stock, and the report reaches them by key from each
// stock row. Left with their true row counts, SQLite's planner loops over
// the tiny tables first and reaches the stock through a weak index once per
// combination (qryLinhaAbate: minutes instead of a second); counting them
// as large makes every join start from the stock, as the texts are written.
void lookupTablesAsInAPlant(sqlite3 *db)
{
    exec(db, "UPDATE sqlite_stat1 SET stat = '1000000' || substr(stat, instr(stat || ' ', ' ')) "
             "WHERE tbl NOT IN ('ORVEN.V_POSICAO_ETIQUETA', 'ORVEN_PCP.LOTE_ENTRADA') "
             "AND CAST(stat AS INTEGER) < 1000000");
    exec(db, "ANALYZE sqlite_schema"); // reload the statistics
}

// splitmix64: small, fast and the same on every platform.
class Random {
public:
    explicit Random(std::uint64_t seed) : m_state(seed) {}
    std::uint64_t next()
    {
        std::uint64_t z = (m_state += 0x9e3779b97f4a7c15ULL);
        z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
        z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
        return z ^ (z >> 31);
    }
    double unit() { return double(next() >> 11) / double(1ULL << 53); } // [0, 1)
    int below(int n) { return int(next() % std::uint64_t(n)); }
    bool chance(double p) { return unit() < p; }
    double between(double lo, double hi) { return lo + (hi - lo) * unit(); }
    template <typename T>
    const T &pick(const std::vector<T> &v)
    {
        return v[size_t(below(int(v.size())))];
    }

private:
    std::uint64_t m_state;
};

double round3(double v) { return std::round(v * 1000.0) / 1000.0; }

// A small 24-bit Windows bitmap: the company's logo, two bands of colour.
std::string smallBitmap(int width, int height)
{
    const int rowBytes = (width * 3 + 3) & ~3;
    const int imageBytes = rowBytes * height;
    std::string bmp(size_t(54 + imageBytes), '\0');
    auto put32 = [&](size_t at, std::uint32_t v) {
        for (int i = 0; i < 4; ++i)
            bmp[at + size_t(i)] = char((v >> (8 * i)) & 0xff);
    };
    auto put16 = [&](size_t at, std::uint16_t v) {
        bmp[at] = char(v & 0xff);
        bmp[at + 1] = char(v >> 8);
    };
    bmp[0] = 'B';
    bmp[1] = 'M';
    put32(2, std::uint32_t(bmp.size()));
    put32(10, 54);
    put32(14, 40);
    put32(18, std::uint32_t(width));
    put32(22, std::uint32_t(height));
    put16(26, 1);
    put16(28, 24);
    put32(34, std::uint32_t(imageBytes));
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const size_t at = size_t(54 + y * rowBytes + x * 3);
            const bool band = (x / 4 + y / 4) % 2 == 0;
            bmp[at] = char(band ? 0x20 : 0xff);     // blue
            bmp[at + 1] = char(band ? 0x20 : 0xff); // green
            bmp[at + 2] = char(band ? 0xb0 : 0xff); // red
        }
    }
    return bmp;
}

struct ProductDef {
    const char *code;
    const char *description;
    const char *classification;
    int line;
    int conservation;  // 0: none
    int family, group; // 0: none
    int validityDays;
    double minWeight, maxWeight;
    int maxPieces;
};

// Codes chosen so that text order and number order differ ('10' < '9').
const ProductDef kProducts[] = {
    {"9", "PICANHA BOVINA RESFRIADA", "CSO", 1, 1, 1, 2, 45, 12, 22, 8},
    {"10", "ALCATRA COMPLETA RESFRIADA", "CSO", 1, 1, 1, 2, 45, 18, 28, 4},
    {"100", "CONTRA FILE RESFRIADO", "CSO", 1, 1, 1, 2, 45, 18, 30, 5},
    {"1001", "FILE MIGNON RESFRIADO", "CSO", 1, 1, 1, 2, 45, 12, 20, 8},
    {"11", "MAMINHA RESFRIADA", "CSO", 1, 1, 1, 2, 45, 10, 18, 10},
    {"2", "FRALDINHA RESFRIADA", "CSO", 1, 1, 1, 2, 45, 10, 18, 12},
    {"20", "COXAO MOLE RESFRIADO", "CSO", 1, 1, 1, 2, 45, 20, 30, 3},
    {"200", "COXAO DURO RESFRIADO", "CSO", 1, 1, 1, 2, 45, 20, 30, 3},
    {"25", "PATINHO RESFRIADO", "CSO", 1, 1, 1, 2, 45, 18, 28, 4},
    {"250", "LAGARTO RESFRIADO", "CSO", 1, 1, 1, 2, 45, 15, 25, 6},
    {"3", "ACEM CONGELADO", "CSO", 2, 2, 1, 1, 540, 20, 30, 2},
    {"30", "PALETA CONGELADA", "CSO", 2, 2, 1, 1, 540, 20, 30, 2},
    {"300", "PEITO CONGELADO", "CSO", 2, 2, 1, 1, 540, 20, 30, 2},
    {"31", "MUSCULO CONGELADO", "CSO", 2, 2, 1, 1, 540, 20, 30, 4},
    {"4", "CUPIM CONGELADO", "CSO", 2, 2, 1, 1, 540, 12, 22, 6},
    {"40", "COSTELA CONGELADA", "CSO", 2, 2, 1, 1, 540, 20, 30, 3},
    {"400", "PICANHA CONGELADA EXPORTACAO", "CSO", 2, 2, 1, 2, 720, 12, 22, 8},
    {"45", "CARNE INDUSTRIAL CONGELADA", "CSO", 2, 0, 0, 0, 540, 25, 27, 1},
    {"5", "FIGADO BOVINO CONGELADO", "MIU", 3, 2, 2, 1, 365, 15, 20, 3},
    {"50", "CORACAO BOVINO CONGELADO", "MIU", 3, 2, 2, 1, 365, 12, 18, 8},
    {"500", "LINGUA BOVINA CONGELADA", "MIU", 3, 2, 2, 1, 365, 12, 18, 10},
    {"55", "RABO BOVINO RESFRIADO", "MIU", 3, 1, 2, 1, 30, 10, 16, 8},
    {"6", "BUCHO BOVINO CONGELADO", "MIU", 3, 2, 2, 1, 365, 15, 20, 4},
    {"60", "RIM BOVINO CONGELADO", "MIU", 3, 2, 2, 9, 365, 10, 15, 12},
    {"600", "SEBO BOVINO", "SUB", 4, 4, 3, 1, 180, 20, 25, 1},
    {"7", "FARINHA DE CARNE E OSSO", "SUB", 4, 4, 3, 1, 180, 25, 25, 1},
    {"70", "OSSO BOVINO", "SUB", 4, 0, 3, 1, 90, 20, 30, 1},
    {"700", "COURO VERDE SALGADO", "SUB", 4, 3, 3, 1, 120, 20, 30, 1},
    {"8", "TRASEIRO ESPECIAL C/ OSSO", "CCO", 5, 1, 1, 3, 15, 60, 110, 1},
    {"80", "DIANTEIRO C/ OSSO", "CCO", 5, 1, 1, 3, 15, 50, 100, 1},
    {"800", "PONTA DE AGULHA", "CCO", 5, 1, 1, 3, 15, 25, 45, 1},
    {"85", "MEIA CARCACA BOVINA", "CCO", 5, 1, 1, 3, 10, 110, 160, 1},
    {"1", "RECORTE BOVINO (LINHA DESCONTINUADA)", "CSO", 77, 1, 1, 2, 45, 15, 25, 6},
};
constexpr int kProductCount = int(sizeof(kProducts) / sizeof(kProducts[0]));

struct Warehouse {
    int code;
    int company;
};

// The whole generation: one object so the statements and lookups stay together.
class PlantGenerator {
public:
    PlantGenerator(sqlite3 *db, const GeneratorOptions &options)
        : m_db(db), m_options(options), m_random(options.seed),
          m_today(options.today > 0 ? options.today : localToday())
    {}

    void run()
    {
        createTables(m_db);
        exec(m_db, "BEGIN");
        companies();
        warehousesAndChambers();
        productsAndLines();
        contracts();
        slaughter();
        production();
        boxes();
        session();
        exec(m_db, "COMMIT");
        createStockPositionUpkeep(m_db);
        refreshStockPosition(m_db);
        createIndexes(m_db);
        exec(m_db, "ANALYZE");
        lookupTablesAsInAPlant(m_db);
        exec(m_db, "PRAGMA user_version = " + std::to_string(kGeneratorVersion));
    }

private:
    void sql(std::string_view text) { exec(m_db, text); }

    void companies()
    {
        Statement e(m_db, R"(INSERT INTO "ORVEN_FIS.EMPRESA" VALUES (?, ?, ?, ?, ?, ?, ?))");
        e.bind(1, 1)
            .bind(2, "Frigorifico Boa Carne Ltda")
            .bind(3, "BOA CARNE")
            .bind(4, "12.345.678/0001-90")
            .bind(5, "Araguaína")
            .bind(6, "TO")
            .bindBlob(7, smallBitmap(48, 24))
            .run();
        e.bind(1, 2)
            .bind(2, "FRIGORIFICO VALE VERDE S.A.")
            .bind(3, "VALE VERDE")
            .bind(4, "98.765.432/0001-10")
            .bind(5, "Rio Verde")
            .bind(6, "GO")
            .bindNull(7)
            .run();
        e.bind(1, 3)
            .bind(2, "Carnes Serra Azul Ltda")
            .bind(3, "SERRA AZUL")
            .bind(4, "11.222.333/0001-44")
            .bind(5, "Barretos")
            .bind(6, "SP")
            .bindNull(7)
            .run();
        // Company 1 prints the slaughter lot on the report header; company 3
        // has no production parameters at all.
        sql(R"(INSERT INTO "ORVEN_PCP.PARAMETROS" VALUES (1, 1, '999.999.9999');
               INSERT INTO "ORVEN_PCP.PARAMETROS" VALUES (2, 0, NULL);
               INSERT INTO "ORVEN.USUARIO_EMPRESA" VALUES ('PUBLIC', 1), ('PUBLIC', 2), ('ORVEN', 3);)");
        m_sif = {{1, {1234, 567}}, {2, {4321}}, {3, {890}}};
    }

    void warehousesAndChambers()
    {
        sql(R"(INSERT INTO "ORVEN_MAT.ALMOXARIFADO" VALUES
                 (1, 1, 'CAMARAS FRIGORIFICAS - MATRIZ', 1),
                 (2, 1, 'EXPEDICAO - MATRIZ', 1),
                 (3, 1, 'ALMOXARIFADO DESATIVADO', 0),
                 (10, 2, 'CAMARAS VALE VERDE', 1),
                 (11, 2, 'DEPOSITO ANTIGO VALE VERDE', 0),
                 (20, 3, 'ESTOQUE SERRA AZUL', 1);
               INSERT INTO "ORVEN_VEN.PARAMETROS" VALUES (1, 1), (2, 10), (3, NULL);)");
        // Chambers 1, 2 and 6 have an address structure: their addresses read
        // "R01-C02-NB-A03" (street at 2, column at 6, level at 10, apartment at 13).
        struct ChamberDef {
            int id, code;
            std::optional<int> number;
            const char *description;
            int warehouse;
            int notForSale;
            int active;
            bool structured;
        };
        const ChamberDef chambers[] = {
            {1, 1, 1, "CAMARA 01 - RESFRIADOS", 1, 0, 1, true},
            {2, 2, 2, "CAMARA 02 - CONGELADOS", 1, 0, 1, true},
            {3, 3, 3, "CAMARA 03 - MIUDOS", 1, 0, 1, false},
            {4, 12, 12, "CAMARA 12 - SEQUESTRO SIF", 1, 1, 1, false},
            {5, 5, std::nullopt, "TUNEL DE CONGELAMENTO", 1, 1, 1, false},
            {6, 20, 1, "CAMARA 01 - VALE VERDE", 10, 0, 1, true},
            {7, 21, 2, "CAMARA 02 - VALE VERDE", 10, 0, 1, false},
            {8, 30, 1, "CAMARA UNICA - SERRA AZUL", 20, 0, 1, false},
            {9, 99, 9, "CAMARA DESATIVADA", 1, 0, 0, false},
        };
        Statement c(m_db, R"(INSERT INTO "ORVEN_MAT.CAMARA" VALUES
                             (?, ?, ?, ?, ?, ?, ?, NULL, NULL, ?, ?, ?, ?, ?, ?, ?, ?))");
        Statement a(m_db,
                    R"(INSERT INTO "ORVEN_MAT.ENDERECO_ALMOXARIFADO" VALUES (?, ?, ?, ?, ?, ?))");
        Statement p(m_db, R"(INSERT INTO "ORVEN_MAT.PALLET" VALUES (?, ?, ?, ?, ?))");
        std::map<int, int> nextBusca;
        int addressId = 0, palletId = 0;
        for (const ChamberDef &d : chambers) {
            c.bind(1, d.id)
                .bind(2, d.code)
                .bind(3, d.number)
                .bind(4, d.description)
                .bind(5, d.warehouse)
                .bind(6, d.notForSale)
                .bind(7, d.active);
            if (d.structured) {
                c.bind(8, 2)
                    .bind(9, 2)
                    .bind(10, 6)
                    .bind(11, 2)
                    .bind(12, 10)
                    .bind(13, 1)
                    .bind(14, 13)
                    .bind(15, 2);
            }
            c.run();
            if (d.active)
                m_chambersOf[d.warehouse].push_back(d.id);
            auto addAddress = [&](const std::string &text) {
                const int busca = ++nextBusca[d.warehouse];
                a.bind(1, ++addressId)
                    .bind(2, d.id)
                    .bind(3, d.warehouse)
                    .bind(4, busca)
                    .bind(5, text)
                    .bind(6, d.active)
                    .run();
                m_addressesOf[d.id].push_back(addressId);
                if (addressId % 2 == 0) { // every other address holds a pallet
                    ++palletId;
                    p.bind(1, palletId)
                        .bind(2, 1000 + palletId)
                        .bind(3, d.warehouse)
                        .bind(4, addressId)
                        .bind(5, m_today - double(palletId % 30))
                        .run();
                    m_palletAt[addressId] = palletId;
                }
            };
            if (d.structured) {
                char text[32];
                for (int street = 1; street <= 4; ++street)
                    for (int column = 1; column <= 5; ++column)
                        for (char level = 'A'; level <= 'D'; ++level)
                            for (int apt = 1; apt <= 2; ++apt) {
                                std::snprintf(text, sizeof text, "R%02d-C%02d-N%c-A%02d", street,
                                              column, level, apt);
                                addAddress(text);
                            }
            } else if (d.id != 5) { // the tunnel has no addresses
                char text[32];
                for (int position = 1; position <= 12; ++position) {
                    std::snprintf(text, sizeof text, "POSICAO %02d", position);
                    addAddress(text);
                }
            }
        }
        m_warehouses = {{1, 1}, {2, 1}, {3, 1}, {10, 2}, {11, 2}, {20, 3}};
    }

    void productsAndLines()
    {
        sql(R"(INSERT INTO "ORVEN_VEN.LINHA" VALUES
                 (1, '1', 'BOVINOS - CORTES RESFRIADOS'),
                 (2, '2', 'BOVINOS - CORTES CONGELADOS'),
                 (3, '3', 'MIUDOS BOVINOS'),
                 (4, '10', 'SUB-PRODUTOS'),
                 (5, '4', 'CARCACAS E QUARTOS (TENDAL)'),
                 (6, '20', 'EMBUTIDOS (SEM PRODUCAO)');
               INSERT INTO "ORVEN_VEN.TIPO_CONSERVACAO" VALUES
                 (1, 'RESFRIADO'), (2, 'CONGELADO'), (3, 'SALGADO'), (4, 'TEMPERATURA AMBIENTE');
               INSERT INTO "ORVEN_MAT.FAMILIA" VALUES
                 (1, 'CARNE BOVINA'), (2, 'MIUDOS'), (3, 'SUBPRODUTOS'), (4, 'EMBALAGENS');
               INSERT INTO "ORVEN_MAT.GRUPO" VALUES
                 (1, 1, 'DIANTEIRO'), (1, 2, 'TRASEIRO'), (1, 3, 'CARCACA'),
                 (2, 1, 'VISCERAS'), (3, 1, 'GRAXARIA'), (4, 1, 'CAIXAS');
               INSERT INTO "ORVEN_MAT.ESPECIE" VALUES
                 ('PRD', 'PRODUCAO', 'E'), ('TRF', 'TRANSFERENCIA ENTRE ALMOXARIFADOS', 'E'),
                 ('DEV', 'DEVOLUCAO DE CLIENTE', 'E'), ('REP', 'REPROCESSO', 'E'),
                 ('AJU', 'AJUSTE DE INVENTARIO', 'E'), ('EXP', 'EXPEDICAO', 'S');)");
        Statement m(m_db, R"(INSERT INTO "ORVEN_MAT.MATERIAL" VALUES (?, ?, ?, ?, 'KG'))");
        Statement p(m_db,
                    R"(INSERT INTO "ORVEN_VEN.PRODUTO" VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, 1))");
        for (int i = 0; i < kProductCount; ++i) {
            const ProductDef &d = kProducts[i];
            const int seq = i + 1;
            const int material = 5000 + seq;
            m.bind(1, material).bind(2, d.description);
            if (d.family)
                m.bind(3, d.family).bind(4, d.group);
            m.run(); // a product without family keeps both null
            p.bind(1, seq).bind(2, d.code).bind(3, d.description).bind(4, d.line);
            if (d.conservation)
                p.bind(5, d.conservation);
            p.bind(6, material)
                .bind(7, d.classification)
                .bind(8, d.validityDays)
                .bind(9, round3((d.minWeight + d.maxWeight) / 2))
                .run();
            (std::string(d.classification) == "CCO" ? m_carcassProducts : m_otherProducts)
                .push_back(seq);
        }
        sql(R"(INSERT INTO "ORVEN_VEN.PRODUTO_MIX" VALUES
                 (1, 'MIX CHURRASCO', 1), (2, 'MIX EXPORTACAO', 1), (3, 'MIX SEM ITENS', 2);
               INSERT INTO "ORVEN_VEN.PRODUTO_MIX_ITEM" VALUES
                 (1, 1, 1), (2, 1, 2), (3, 1, 5), (4, 1, 6), (5, 1, 15),
                 (6, 2, 17), (7, 2, 11), (8, 2, 19), (9, 2, 21), (10, 2, 9);)");
    }

    void contracts()
    {
        sql(R"(INSERT INTO "ORVEN_PEC.DESTINO_ABATE" VALUES
                 (1, 'MERCADO INTERNO', 'DDMMAA-P-SSS'),
                 (2, 'EXPORTACAO UNIAO EUROPEIA', 'AAAAMMDD/PPPPPP/SS'),
                 (3, 'EXPORTACAO CHINA', NULL);)");
        Statement o(m_db, R"(INSERT INTO "ORVEN_VEN.ORDEM_VENDA" VALUES (?, ?, ?, ?, ?, ?, ?))");
        o.bind(1, 0).bind(2, 1).bind(3, "ESTOQUE SEM CONTRATO").bind(7, 1).run();
        const char *clients[] = {"SUPERMERCADOS PAULISTA S.A.",  "DISTRIBUIDORA NORTE CARNES LTDA",
                                 "EUROMEAT IMPORT GMBH",         "SHANGHAI FOOD TRADING CO LTD",
                                 "REDE ATACADISTA CENTRO-OESTE", "CHURRASCARIAS GAUCHAS LTDA"};
        for (int id = 1; id <= 14; ++id) {
            const int company = id <= 9 ? 1 : (id <= 13 ? 2 : 3);
            const char *client = clients[id % 6];
            const int destination = id % 6 == 2 ? 2 : (id % 6 == 3 ? 3 : 1);
            char description[160];
            std::snprintf(description, sizeof description,
                          "CONTRATO %03d/2026 - %s - ENTREGA PROGRAMADA", id, client);
            char reference[32];
            std::snprintf(reference, sizeof reference, "PO-2026-%05d-%c", 100 + id * 37,
                          char('A' + id % 5));
            o.bind(1, id)
                .bind(2, company)
                .bind(3, description)
                .bind(4, reference)
                .bind(5, client)
                .bind(6, m_today - 200 + id * 9);
            if (id != 7) // contract 7 has no slaughter destination
                o.bind(7, destination);
            o.run();
            m_contractsOf[company].push_back(id);
        }
    }

    void slaughter()
    {
        sql(R"(INSERT INTO "ORVEN_PEC.LINHA_ABATE" VALUES
                 (1, 'LINHA A - MERCADO INTERNO'), (2, 'LINHA B - MERCADO INTERNO'),
                 (3, 'LINHA EXPORTACAO');
               INSERT INTO "ORVEN_PEC.NOMENCLATURA_ABATE" VALUES
                 (1, 10, 'TRASEIRO EXPORTACAO', 3), (2, 20, 'TRASEIRO MERCADO INTERNO', 1),
                 (3, 30, 'DIANTEIRO', 1), (4, 5, 'PONTA DE AGULHA', 2),
                 (5, 100, 'CARCACA INTEIRA', 2);
               INSERT INTO "ORVEN_PEC.QUALIDADE_CARCACA" VALUES
                 (1, ' '), (2, 'NOVILHO PRECOCE'), (3, 'BOI GORDO'), (4, 'VACA'), (5, 'TOURO');)");
        Statement order(m_db,
                        R"(INSERT INTO "ORVEN_PEC.ORDEM_COMPRA_GADO" VALUES (?, ?, ?, ?, ?))");
        Statement lot(m_db, R"(INSERT INTO "ORVEN_PEC.LOTE_ABATE" VALUES (?, ?, ?, ?, ?))");
        Statement weigh(m_db, R"(INSERT INTO "ORVEN_PEC.CARCACA_PESAGEM" VALUES (?, ?, ?, ?, ?))");
        Statement record(
            m_db, R"(INSERT INTO "ORVEN_PEC.REGISTRO_ABATE" VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?))");
        const char *suppliers[] = {"FAZENDA SANTA RITA", "AGROPECUARIA BOI BRAVO",
                                   "FAZENDA TRES IRMAOS", "PECUARIA VALE DO ARAGUAIA"};
        const int days = 150;
        const std::int64_t animalsTotal = std::max<std::int64_t>(60, m_options.boxes / 12);
        const std::int64_t perLot = std::max<std::int64_t>(2, animalsTotal / (2 * days));
        int orderId = 0, lotId = 0, recordId = 0, weighId = 0;
        for (int company = 1; company <= 2; ++company) {
            for (int back = days; back >= 0; --back) {
                const double day = m_today - back;
                ++orderId;
                order.bind(1, orderId)
                    .bind(2, company)
                    .bind(3, 70000 + orderId)
                    .bind(4, suppliers[orderId % 4])
                    .bind(5, day - 2)
                    .run();
                lot.bind(1, ++lotId)
                    .bind(2, company * 100000 + (days - back + 1))
                    .bind(3, day)
                    .bind(4, 1)
                    .bind(5, orderId)
                    .run();
                for (std::int64_t n = 0; n < perLot; ++n) {
                    std::optional<int> weighing;
                    if (!m_random.chance(0.04)) { // a few carcasses were never weighed
                        weighing = ++weighId;
                        const int quality = 1 + m_random.below(5);
                        const double a = round3(m_random.between(110, 160));
                        weigh.bind(1, *weighing)
                            .bind(2, quality)
                            .bind(3, a)
                            .bind(4, round3(a - m_random.between(-4, 4)))
                            .bind(5, day + 0.3)
                            .run();
                    }
                    const int line = 1 + m_random.below(3);
                    record.bind(1, ++recordId)
                        .bind(2, lotId)
                        .bind(3, int(n + 1))
                        .bind(4, day + 0.25)
                        .bind(5, weighing)
                        .bind(6, line);
                    if (m_random.chance(0.3))
                        record.bind(7, 1 + (line % 3)); // side B on another line
                    record.bind(8, 1 + m_random.below(5));
                    if (m_random.chance(0.4))
                        record.bind(9, 1 + m_random.below(5)); // side B nomenclature
                    record.run();
                    m_recordsOf[{company, back}].push_back(recordId);
                }
                m_lotOf[{company, back}] = lotId;
            }
        }
    }

    void production()
    {
        Statement table(m_db, R"(INSERT INTO "ORVEN_PCP.TABELA_PCP" VALUES (?, ?, ?, ?))");
        Statement item(m_db,
                       R"(INSERT INTO "ORVEN_PCP.ITEM_TABELA_PCP" VALUES (?, ?, ?, ?, ?, ?, ?))");
        Statement lot(m_db, R"(INSERT INTO "ORVEN_PCP.LOTE_SEPARACAO" VALUES (?, ?, ?, ?))");
        int tableId = 0, itemId = 0, lotId = 0;
        for (int company = 1; company <= 3; ++company) {
            for (int back = 200; back >= 0; --back) {
                const double day = m_today - back;
                char description[64];
                std::snprintf(description, sizeof description, "PRODUCAO DO DIA - EMPRESA %d",
                              company);
                table.bind(1, ++tableId).bind(2, company).bind(3, day).bind(4, description).run();
                m_tableOf[{company, back}] = tableId;
                for (int seq = 1; seq <= kProductCount; ++seq) {
                    item.bind(1, ++itemId).bind(2, tableId).bind(3, seq).bind(4, company);
                    if (!m_random.chance(0.08)) { // some items carry no traceability code
                        char code[16];
                        std::snprintf(code, sizeof code, "%02d%03d%05d", company,
                                      (200 - back) % 1000, seq * 37 + back);
                        item.bind(5, code);
                    }
                    const auto &contracts = m_contractsOf[company];
                    item.bind(6, contracts[size_t(m_random.below(int(contracts.size())))])
                        .bind(7, 100 + m_random.below(400))
                        .run();
                    m_itemOf[{tableId, seq}] = itemId;
                }
                for (int sequence = 1; sequence <= 3; ++sequence) {
                    lot.bind(1, ++lotId).bind(2, company).bind(3, day).bind(4, sequence).run();
                    m_separationLotsOf[{company, back}].push_back(lotId);
                }
            }
        }
    }

    // Days before today a box was produced: mostly the last weeks, a tail
    // of up to a year.
    static int productionAge(Random &random)
    {
        const double r = random.unit();
        if (r < 0.03)
            return 0;
        return std::min(365, int(std::floor(std::pow(random.unit(), 2.2) * 366)));
    }

    // Everything a box is, drawn from the box's own stream: the same box
    // whenever it is drawn.
    struct BoxDraw {
        Warehouse wh{};
        bool hanging = false;
        int product = 0;
        double produced = 0, labelled = 0;
        bool shipped = false, cancelled = false, blocked = false;
        std::optional<double> movedOut;
        std::optional<int> chamber, address, pallet;
        std::optional<double> weight, pieces;
        std::optional<int> contract;
        int sif = 0;
        std::optional<int> table, item;
        std::optional<int> nomenclature, quality, slaughterLot;
        int releasedIn = 1, releasedOut = 0;
        const char *species = nullptr;
        std::optional<int> quarterRecord; // the slaughter record it was quartered from
        int quarterSide = 0;
        std::optional<int> separationLot; // automatic production
    };

    // Box n of the generation (1, 2, ...), before it has its ID.
    BoxDraw drawBox(std::int64_t n) const
    {
        static const char *const species[] = {"PRD", "PRD", "PRD", "PRD", "PRD",
                                              "PRD", "TRF", "DEV", "REP", "AJU"};
        Random random(Random(m_options.seed ^ (std::uint64_t(n) * 0xd1b54a32d192ed03ULL)).next());
        BoxDraw b;
        // Company and warehouse: most stock in the main plant.
        const double w = random.unit();
        b.wh = w < 0.50   ? m_warehouses[0]
               : w < 0.62 ? m_warehouses[1]
               : w < 0.63 ? m_warehouses[2]
               : w < 0.90 ? m_warehouses[3]
               : w < 0.91 ? m_warehouses[4]
                          : m_warehouses[5];
        if (n % 997 == 0)
            b.wh = {99, 1}; // a warehouse the ERP no longer has
        b.hanging = random.chance(0.10);
        if (b.hanging)
            b.product =
                random.chance(0.9) ? random.pick(m_carcassProducts) : random.pick(m_otherProducts);
        else
            b.product =
                random.chance(0.08) ? random.pick(m_carcassProducts) : random.pick(m_otherProducts);
        const ProductDef &def = kProducts[b.product - 1];
        const int age = productionAge(random);
        const double producedAt = age == 0 ? m_today + random.between(0.02, 0.30)
                                           : m_today - age + random.between(0.25, 0.95);
        // A box carries its production day; a hanging carcass the moment
        // it was hung (the age rule of the 'G' rows works on that time).
        b.produced = b.hanging ? startOfSecond(producedAt) : std::floor(producedAt);
        b.labelled = startOfSecond(producedAt + random.between(0.0, 0.08));
        if (age > 3 && random.chance(0.04))
            b.labelled = b.produced + 1 + random.below(3); // labelled days later (reprocess)
        if (b.labelled > m_today + 0.99)
            b.labelled = b.produced;

        // State: in stock, shipped, cancelled, blocked.
        // The older a box, the likelier it has left: chilled cuts within
        // weeks, frozen goods and by-products within months.
        const double keeps = def.conservation == 1 ? 20.0 : 75.0;
        const double exitDay =
            std::min(m_today + 0.5, b.labelled + 1 + random.below(std::max(1, age)));
        if (random.chance(1.0 - std::exp(-double(age) / keeps) + 0.02)) {
            const double s = random.unit();
            if (s < 0.90)
                b.shipped = true;
            else if (s < 0.96)
                b.cancelled = true;
            // else: left by a transfer, an exit date and no flag
            b.movedOut = startOfSecond(exitDay);
        }
        // Shipped without an exit date: the inconsistency that forbids the
        // base-date filter, kept to the dispatch warehouse.
        if (b.wh.code == 2 && b.shipped && age < 90 && n % 7 == 0)
            b.movedOut.reset();
        b.blocked = !b.shipped && !b.cancelled && random.chance(0.04);

        // Address: chambers of the warehouse; dispatch has none.
        if (const auto chambers = m_chambersOf.find(b.wh.code); chambers != m_chambersOf.end() &&
                                                                !chambers->second.empty() &&
                                                                !b.shipped && random.chance(0.62)) {
            b.chamber = random.pick(chambers->second);
            const auto addresses = m_addressesOf.find(*b.chamber);
            if (addresses != m_addressesOf.end() && !addresses->second.empty() &&
                random.chance(0.85)) {
                b.address = random.pick(addresses->second);
                auto p = m_palletAt.find(*b.address);
                if (p != m_palletAt.end() && random.chance(0.7))
                    b.pallet = p->second;
            }
        }

        b.weight = round3(random.between(def.minWeight, def.maxWeight));
        if (random.chance(0.005))
            b.weight.reset();
        b.pieces = double(1 + random.below(def.maxPieces));
        if (random.chance(0.01))
            b.pieces.reset();

        const double c = random.unit();
        const auto contracts = m_contractsOf.find(b.wh.company);
        if (c < 0.10)
            b.contract = 0;
        else if (c >= 0.45 && contracts != m_contractsOf.end() && !contracts->second.empty())
            b.contract = random.pick(contracts->second);

        b.sif = random.pick(m_sif.at(b.wh.company));

        if (!random.chance(0.03)) {
            auto t = m_tableOf.find({b.wh.company, std::min(age, 200)});
            if (t != m_tableOf.end()) {
                b.table = t->second;
                b.item = m_itemOf.at({t->second, b.product});
            }
        }

        if (b.hanging) {
            b.nomenclature = 1 + random.below(5);
            if (!random.chance(0.05))
                b.quality = 1 + random.below(5);
        }
        if (auto l = m_lotOf.find({b.wh.company, std::min(age + 1, 150)}); l != m_lotOf.end())
            b.slaughterLot = l->second;

        if (b.hanging) {
            b.releasedIn = random.chance(0.1) ? 0 : 1;
            b.releasedOut = random.chance(0.1) ? 1 : 0;
        }
        b.species = species[random.below(int(std::size(species)))];

        // Carcass boxes come from the quartering of a slaughtered animal.
        const auto records = m_recordsOf.find({b.wh.company, std::min(age + 1, 150)});
        if (!b.hanging && std::string(def.classification) == "CCO" &&
            records != m_recordsOf.end() && !random.chance(0.05)) {
            b.quarterRecord = random.pick(records->second);
            b.quarterSide = 1 + random.below(2);
        }
        // Part of the deboned stock comes from automatic production with
        // a separation lot.
        if (!b.hanging && b.table && std::string(def.classification) == "CSO" &&
            random.chance(0.25))
            b.separationLot =
                random.pick(m_separationLotsOf.at({b.wh.company, std::min(age, 200)}));
        return b;
    }

    // A plant labels its boxes in sequence: the box's ID and number grow
    // with the moment it was labelled, as the rows of one day sit close
    // together in the ERP's tables. The boxes are drawn once to put them in
    // that order and again, in it, to be written.
    void boxes()
    {
        std::vector<std::pair<double, std::int64_t>> byLabelling; // (labelled, n)
        byLabelling.reserve(size_t(m_options.boxes));
        for (std::int64_t n = 1; n <= m_options.boxes; ++n)
            byLabelling.emplace_back(drawBox(n).labelled, n);
        std::sort(byLabelling.begin(), byLabelling.end());

        Statement box(m_db, R"(INSERT INTO "ORVEN_PCP.LOTE_ENTRADA" VALUES
            (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11, ?12, ?13, ?14, ?15, ?16, ?17, ?18, ?19,
             ?20, ?21, ?22, ?23, ?24, ?25, ?26, ?27))");
        Statement quarter(m_db, R"(INSERT INTO "ORVEN_PCP.QUARTEIO" VALUES (?, ?, ?, ?))");
        Statement preLabel(m_db, R"(INSERT INTO "ORVEN_PCP.PRE_ETIQUETA" VALUES (?, ?, ?, ?, ?))");
        Statement automatic(m_db,
                            R"(INSERT INTO "ORVEN_PCP.PRODUCAO_AUTOMATICA" VALUES (?, ?, ?, ?))");
        std::map<std::tuple<int, int, int>, int> preLabelOf;
        int quarterId = 0, preLabelId = 0, automaticId = 0;
        std::int64_t id = 0;
        for (const auto &[labelled, n] : byLabelling) {
            const BoxDraw b = drawBox(n);
            ++id;
            box.bind(1, id)
                .bind(2, b.hanging ? "G" : "E")
                .bind(3, b.product)
                .bind(4, b.wh.code)
                .bind(5, b.chamber)
                .bind(6, b.address)
                .bind(7, b.pallet)
                .bind(8, std::int64_t(100000 + id))
                .bind(9, b.weight)
                .bind(10, b.pieces)
                .bind(11, b.contract)
                .bind(12, b.produced)
                .bind(13, b.labelled)
                .bind(14, std::floor(b.produced) + kProducts[b.product - 1].validityDays)
                .bind(15, b.movedOut)
                .bind(16, b.cancelled ? 1 : 0)
                .bind(17, b.shipped ? 1 : 0)
                .bind(18, b.releasedIn)
                .bind(19, b.releasedOut)
                .bind(20, b.blocked ? 1 : 0)
                .bind(21, b.sif)
                .bind(22, b.species)
                .bind(23, b.table)
                .bind(24, b.item)
                .bind(25, b.nomenclature)
                .bind(26, b.quality)
                .bind(27, b.slaughterLot)
                .run();
            if (b.quarterRecord)
                quarter.bind(1, ++quarterId)
                    .bind(2, id)
                    .bind(3, *b.quarterRecord)
                    .bind(4, b.quarterSide)
                    .run();
            if (b.separationLot) {
                int &pre = preLabelOf[{*b.table, b.product, *b.separationLot}];
                if (pre == 0) {
                    pre = ++preLabelId;
                    preLabel.bind(1, pre)
                        .bind(2, *b.table)
                        .bind(3, b.product)
                        .bind(4, *b.separationLot)
                        .bind(5, std::floor(b.produced))
                        .run();
                }
                automatic.bind(1, ++automaticId).bind(2, id).bind(3, pre).bind(4, b.produced).run();
            }
        }
    }

    void session()
    {
        // A row of another consumer of the hand-over table: never read by the report.
        sql(R"(INSERT INTO "orven.orven_session" VALUES ('EST01.ULTIMA_EMPRESA', '1', 1);)");
    }

    sqlite3 *m_db;
    GeneratorOptions m_options;
    Random m_random;
    double m_today;
    std::map<int, std::vector<int>> m_sif;
    std::vector<Warehouse> m_warehouses;
    std::map<int, std::vector<int>> m_chambersOf, m_addressesOf, m_contractsOf;
    std::map<int, int> m_palletAt;
    std::vector<int> m_carcassProducts, m_otherProducts;
    std::map<std::pair<int, int>, std::vector<int>> m_recordsOf, m_separationLotsOf;
    std::map<std::pair<int, int>, int> m_lotOf, m_tableOf, m_itemOf;
};

} // namespace

void generatePlant(sqlite3 *db, const GeneratorOptions &options)
{
    PlantGenerator(db, options).run();
}

int generatorVersionOf(const std::string &path)
{
    sqlite3 *raw = nullptr;
    const int opened = sqlite3_open_v2(path.c_str(), &raw, SQLITE_OPEN_READONLY, nullptr);
    const std::unique_ptr<sqlite3, int (*)(sqlite3 *)> db(raw, sqlite3_close);
    if (opened != SQLITE_OK)
        return 0;
    try {
        return int(scalarInteger(db.get(), "PRAGMA user_version").value_or(0));
    } catch (const SqliteError &) { // not a database
        return 0;
    }
}

std::vector<std::pair<std::string, std::int64_t>> countRows(sqlite3 *db)
{
    std::vector<std::pair<std::string, std::int64_t>> out;
    Statement tables(db, "SELECT name FROM sqlite_master WHERE type = 'table' "
                         "AND name NOT LIKE 'sqlite_%' ORDER BY name");
    while (tables.step()) {
        const std::string name = tables.text(0);
        out.emplace_back(name,
                         scalarInteger(db, "SELECT COUNT(*) FROM \"" + name + "\"").value_or(0));
    }
    return out;
}

std::string contentDigest(sqlite3 *db)
{
    QCryptographicHash hash(QCryptographicHash::Sha256);
    auto add = [&](const void *data, size_t size) {
        hash.addData(QByteArrayView(static_cast<const char *>(data), qsizetype(size)));
    };
    for (const auto &[table, rows] : countRows(db)) {
        if (table == "ORVEN.ROLE_SECRET")
            continue;
        add(table.data(), table.size() + 1);
        sqlite3_stmt *stmt = nullptr;
        const std::string text = "SELECT * FROM \"" + table + "\"";
        if (sqlite3_prepare_v2(db, text.c_str(), -1, &stmt, nullptr) != SQLITE_OK)
            throw SqliteError(sqlite3_errmsg(db));
        while (sqlite3_step(stmt) == SQLITE_ROW) {
            for (int i = 0; i < sqlite3_column_count(stmt); ++i) {
                const int type = sqlite3_column_type(stmt, i);
                add(&type, sizeof type);
                if (type == SQLITE_NULL)
                    continue;
                const void *bytes = type == SQLITE_BLOB ? sqlite3_column_blob(stmt, i)
                                                        : sqlite3_column_text(stmt, i);
                add(bytes, size_t(sqlite3_column_bytes(stmt, i)));
                add("|", 1);
            }
        }
        sqlite3_finalize(stmt);
    }
    return hash.result().toHex().toStdString();
}

namespace {

// The file a database is built in until it is complete: beside the target,
// so the final rename stays on one file system; removed unless kept.
class BuildFile {
public:
    explicit BuildFile(const std::string &target)
    {
        const std::filesystem::path t(target);
        const std::filesystem::path dir = t.parent_path().empty() ? "." : t.parent_path();
        std::string pattern = (dir / ("." + t.filename().string() + ".build-XXXXXX")).string();
        const int fd = os::createUniqueFile(pattern);
        if (fd < 0)
            throw std::runtime_error("cannot create a file beside " + target + ": " +
                                     std::strerror(errno));
        ::close(fd);
        m_path = pattern;
        m_dir = dir.string();
    }
    ~BuildFile()
    {
        if (!m_kept)
            ::unlink(m_path.c_str());
    }
    const std::string &path() const { return m_path; }

    // Puts the complete file in place of target, on the disk before the name.
    void replace(const std::string &target)
    {
        const int fd = os::openForWriting(m_path);
        if (fd < 0)
            throw std::runtime_error("cannot write " + m_path + ": " + std::strerror(errno));
        const int synced = os::syncFile(fd);
        if (::close(fd) != 0 || synced != 0)
            throw std::runtime_error("cannot write " + m_path + ": " +
                                     std::strerror(synced != 0 ? synced : errno));
        if (const int error = os::replaceFile(m_path, target); error != 0)
            throw std::runtime_error("cannot replace " + target + ": " + std::strerror(error));
        m_kept = true;
        os::syncFolder(m_dir);
    }

private:
    std::string m_path;
    std::string m_dir;
    bool m_kept = false;
};

} // namespace

Figures createDevelopmentDatabase(const std::string &path, const GeneratorOptions &options,
                                  const std::optional<std::string> &rolePassword)
{
    const auto start = std::chrono::steady_clock::now();
    if (std::filesystem::is_directory(path))
        throw std::runtime_error(path + " is a folder");
    // Built aside with the journal off for speed: a killed or failed run
    // leaves the old file as it was.
    BuildFile build(path);
    Figures figures;
    {
        SqliteFile file(build.path());
        exec(file.get(), "PRAGMA journal_mode = OFF; PRAGMA synchronous = OFF; "
                         "PRAGMA cache_size = -262144; PRAGMA temp_store = MEMORY;");
        generatePlant(file.get(), options);
        if (rolePassword)
            storeRolePassword(file.get(), "ORVEN_USER", *rolePassword);
        exec(file.get(), "PRAGMA journal_mode = DELETE");
        figures.rowsPerTable = countRows(file.get());
    }
    build.replace(path);
    figures.seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    figures.fileBytes = std::int64_t(std::filesystem::file_size(path));
    return figures;
}

Figures createDemoDatabase(const std::string &path, const std::optional<std::string> &rolePassword,
                           double today)
{
    GeneratorOptions options;
    options.today = today;
    return createDevelopmentDatabase(path, options, rolePassword);
}

} // namespace orven::devdb
