// The test fixture: a box written through it shows in the stock position
// with its product's columns, and the stock position follows later changes
// of boxes and products.
#include "devdb/fixture.h"
#include "devdb/sqlite_util.h"

#include <gtest/gtest.h>

#include <filesystem>

using namespace orven::devdb;

namespace {

std::string row(Fixture &f, std::int64_t id)
{
    return scalarText(
               f.db(),
               "SELECT TIPO || '|' || TIPO_CLASSIFICACAO || '|' || CODIGO_ALMOXARIFADO || '|' || "
               "SEQUENCIAL_LINHA || '|' || CODIGO_PRODUTO || '|' || DESCRICAO_PRODUTO || '|' || "
               "IFNULL(PESO, '') || '|' || IFNULL(QUANTIDADE, '') || '|' || IFNULL(ID_CAMARA, '-') "
               "|| '|' || "
               "CANCELADO || EXPEDIDO || LIBERADO_ENTRADA || LIBERADO_SAIDA || BLOQUEADO "
               "FROM \"ORVEN.V_POSICAO_ETIQUETA\" WHERE ID = " +
                   std::to_string(id))
        .value_or("<none>");
}

} // namespace

TEST(Fixture, DefaultBoxCreatesItsProductWarehouseAndStockPosition)
{
    Fixture f;
    const auto id = f.box({});
    // The defaults are weight 10, one piece, no chamber and released for entry.
    EXPECT_EQ(row(f, id), "E|CSO|1|1|1|PRODUTO TESTE|10|1|-|00100");
    EXPECT_EQ(f.count("ORVEN_FIS.EMPRESA", "CODIGO_EMPRESA = 1"), 1);
    EXPECT_EQ(f.count("ORVEN_VEN.LINHA", "SEQUENCIAL_LINHA = 1"), 1);
    // Produced yesterday at 08:00, labelled then, valid for 30 days.
    Statement dates(f.db(), "SELECT DATA_PRODUCAO, DATA_ETIQUETA, DATA_VALIDADE, "
                            "DATA_MOVIMENTACAO_SAIDA FROM \"ORVEN.V_POSICAO_ETIQUETA\"");
    ASSERT_TRUE(dates.step());
    // Times are fractions of a day, so 08:00 is 8.0 / 24, a third of a day after yesterday's
    // midnight.
    EXPECT_DOUBLE_EQ(dates.number(0), f.today() - 1 + 8.0 / 24);
    EXPECT_DOUBLE_EQ(dates.number(1), dates.number(0));
    EXPECT_DOUBLE_EQ(dates.number(2), dates.number(0) + 30);
    EXPECT_TRUE(dates.isNull(3));
}

TEST(Fixture, BoxTakesWhatTheTestStates)
{
    Fixture f;
    f.line(2, "10", "MIUDOS");
    const auto product = f.product({.code = "100", .line = 2, .classification = "MIU"});
    const auto chamber = f.chamber({.code = 12, .notForSale = true});
    // A weight of nullopt asks for a null and is not the same as leaving the weight out, which
    // gives 10. LIBERADO_ENTRADA is not stated and keeps its default of 1, so the flags read
    // 01111.
    const auto id = f.box({.product = product,
                           .weight = std::nullopt,
                           .pieces = 4,
                           .warehouse = 7,
                           .chamber = chamber,
                           .shipped = true,
                           .blocked = true,
                           .kind = 'G',
                           .releasedOut = true});
    EXPECT_EQ(row(f, id),
              "G|MIU|7|2|100|PRODUTO 100||4|1|01111"); // null weight; warehouse 7 not created
    EXPECT_EQ(f.count("ORVEN_MAT.ALMOXARIFADO", "CODIGO_ALMOXARIFADO = 7"), 0);
    // The chamber's ID and its code are different numbers: code 12 received ID 1, and the box
    // refers to the ID.
    EXPECT_EQ(f.count("ORVEN_MAT.CAMARA",
                      "ID_CAMARA = 1 AND CODIGO_CAMARA = 12 AND NAO_DISPONIVEL_VENDA = 1"),
              1);
}

TEST(Fixture, StockPositionFollowsBoxesAndProducts)
{
    Fixture f;
    // A product named by number is not created along with the box, unlike the default one.
    const auto id = f.box({.product = 5}); // product 5 does not exist yet: no stock position
    EXPECT_EQ(row(f, id), "<none>");
    f.line(1);
    // Adding the product is enough to make the waiting box appear; the box itself is not written
    // again.
    f.product({.id = 5, .code = "9", .description = "PICANHA"});
    EXPECT_EQ(row(f, id), "E|CSO|1|1|9|PICANHA|10|1|-|00100");

    // Changes the box table directly, not through the fixture's helpers. The second flag turns to
    // 1 and the chamber from "-" to 3.
    f.exec(R"(UPDATE "ORVEN_PCP.LOTE_ENTRADA" SET EXPEDIDO = 1, ID_CAMARA = 3 WHERE ID = 1)");
    EXPECT_EQ(row(f, id), "E|CSO|1|1|9|PICANHA|10|1|3|01100");
    // A product's description and line are repeated in the stock position, so a change to the
    // product must reach its boxes: the line goes from 1 to 4.
    f.exec(R"(UPDATE "ORVEN_VEN.PRODUTO" SET DESCRICAO = 'PICANHA ESPECIAL', SEQUENCIAL_LINHA = 4
              WHERE SEQUENCIAL_PRODUTO = 5)");
    EXPECT_EQ(row(f, id), "E|CSO|1|4|9|PICANHA ESPECIAL|10|1|3|01100");
    f.exec(R"(DELETE FROM "ORVEN_PCP.LOTE_ENTRADA" WHERE ID = 1)");
    EXPECT_EQ(f.count("ORVEN.V_POSICAO_ETIQUETA"), 0);
}

TEST(Fixture, TemporaryFileGoesAwayWithTheFixture)
{
    std::string path;
    {
        Fixture f;
        // The path is copied because the fixture is gone when the file is looked for again.
        path = f.path();
        f.box({});
        // Without this check the last one would also pass for a file that had not been created.
        EXPECT_TRUE(std::filesystem::exists(path));
    }
    EXPECT_FALSE(std::filesystem::exists(path));
}
