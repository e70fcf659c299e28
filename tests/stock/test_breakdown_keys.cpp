// Keys and joins of the summary breakdowns, each on the smallest plant that
// tells its cases apart: which stock a breakdown's joins keep or drop, and
// how the rows without a key (no contract, no chamber, no traceability item,
// no nomenclature) are captioned. Box n weighs 2^n, so a weight total names
// the boxes behind it.
#include "stock_test_util.h"

#include <gtest/gtest.h>

#include <functional>
#include <set>

using namespace orven;
using namespace orven::stock;
using namespace orven::stock::testing;
using devdb::BoxSpec;

namespace {

using orven::stock::testing::caixas;
std::set<int> caixas(const std::vector<Linha> &ls) { return caixas(soma(ls, "PESO")); }

// The rows whose column reads the text (null reads as the empty text).
std::vector<Linha> onde(const std::vector<Linha> &ls, const std::string &coluna,
                        const std::string &texto)
{
    std::vector<Linha> out;
    for (const Linha &l : ls)
        if (l.at(coluna).toText() == texto)
            out.push_back(l);
    return out;
}

// Box n of weight 2^n; product and warehouse 1 unless said otherwise.
void caixa(devdb::Fixture &f, int n, BoxSpec dados = {})
{
    dados.id = n + 100;
    dados.weight = peso(n);
    if (dados.product == 0)
        dados.product = 1;
    if (dados.warehouse == 0)
        dados.warehouse = 1;
    f.box(dados);
}

// Company 1 with warehouse 1, line 1 and product 1.
void basico(devdb::Fixture &f)
{
    f.company(1, "FRIGORIFICO TESTE");
    f.warehouse(1, 1);
    f.line(1, "1", "BOVINOS");
    f.product({.id = 1, .code = "1", .description = "PICANHA", .line = 1});
}

std::vector<Linha> resumo(int quebra, const std::function<void(FiltroEstoque &)> &ajuste = {})
{
    Execucao e;
    e.f.cmbQuebra = quebra;
    if (ajuste)
        ajuste(e.f);
    return e.resumo();
}

TEST(Contrato, WarehouseWithoutRowCountsOnlyWithoutCompany)
{
    BancoTeste banco;
    devdb::Fixture &f = banco.f;
    basico(f);
    f.contract(5, "CONTRATO CINCO");
    caixa(f, 0, {.contract = 5});
    caixa(f, 1, {.warehouse = 9, .contract = 5}); // warehouse 9 has no row
    struct Caso {
        const char *empresa;
        std::set<int> esperado;
    };
    for (const Caso &c : {Caso{"0", {0, 1}}, Caso{"1", {0}}}) {
        const auto ls = resumo(1, [&](FiltroEstoque &x) { x.edt_empresa = c.empresa; });
        EXPECT_EQ(caixas(ls), c.esperado) << "company " << c.empresa;
        EXPECT_EQ(ls.size(), 1u) << "company " << c.empresa;
    }
}

TEST(Contrato, CaptionsOfContractZeroOfNoContractAndOfLongTexts)
{
    BancoTeste banco;
    devdb::Fixture &f = banco.f;
    basico(f);
    f.contract(0, "QUALQUER");
    f.contract(5, "CONTRATO DE VENDA COM DESCRICAO MUITO LONGA ALEM DO LIMITE", 1,
               "AB-1234567890XYZ");
    caixa(f, 0, {.contract = 0});
    caixa(f, 1, {.contract = 5});
    caixa(f, 2, {});                       // no contract at all
    caixa(f, 3, {.pieces = std::nullopt}); // no contract, no pieces
    const auto ls = resumo(1);
    ASSERT_EQ(ls.size(), 3u);

    const auto zero = onde(ls, "ID_ORDEM_VENDA", "0");
    ASSERT_EQ(zero.size(), 1u);
    EXPECT_EQ(zero[0].at("ORDEM_VENDA").toText(), " SEM CONTRATO");
    EXPECT_EQ(zero[0].at("ORDEM_VENDA_NUMERO").toText(), " ");
    EXPECT_EQ(caixas(zero), std::set<int>{0});

    const auto cinco = onde(ls, "ID_ORDEM_VENDA", "5");
    ASSERT_EQ(cinco.size(), 1u);
    EXPECT_EQ(cinco[0].at("ORDEM_VENDA").toText(), "CONTRATO DE VENDA COM DESCRICAO MU"); // 34
    EXPECT_EQ(cinco[0].at("ORDEM_VENDA_NUMERO").toText(), "AB-1234567");                  // 10

    const auto sem = onde(ls, "ID_ORDEM_VENDA", "");
    ASSERT_EQ(sem.size(), 1u);
    EXPECT_TRUE(sem[0].at("ORDEM_VENDA").isNull());
    EXPECT_EQ(caixas(sem), (std::set<int>{2, 3}));
    EXPECT_EQ(sem[0].at("QUANTIDADE_PECAS").toNumber(), 1); // the null pieces add nothing
}

TEST(Camara, BoxesNotAddressedGroupUnderSemCamara)
{
    BancoTeste banco;
    devdb::Fixture &f = banco.f;
    basico(f);
    f.product({.id = 2, .code = "2", .description = "ACEM", .line = 1});
    f.chamber({.id = 1, .code = 11, .number = 3, .description = "TUNEL"});
    caixa(f, 0, {.chamber = 1});
    caixa(f, 1, {.chamber = 1});
    caixa(f, 2, {});
    caixa(f, 3, {});
    caixa(f, 4, {.product = 2});
    const auto ls = resumo(5);
    ASSERT_EQ(ls.size(), 3u);

    const auto tunel = onde(ls, "CODIGO_CAMARA", "11");
    ASSERT_EQ(tunel.size(), 1u);
    EXPECT_EQ(tunel[0].at("ID_CAMARA").toNumber(), 1);
    EXPECT_EQ(tunel[0].at("DESCRICAO_CAMARA").toText(), "3 TUNEL");
    EXPECT_EQ(caixas(tunel), (std::set<int>{0, 1}));
    EXPECT_EQ(tunel[0].at("CAIXAS_END").toNumber(), 2);

    // One "Sem Câmara" row per product, with a null chamber key.
    const auto sem = onde(ls, "DESCRICAO_CAMARA", " Sem Câmara");
    ASSERT_EQ(sem.size(), 2u);
    for (const Linha &l : sem) {
        EXPECT_TRUE(l.at("ID_CAMARA").isNull());
        EXPECT_TRUE(l.at("CODIGO_CAMARA").isNull());
        EXPECT_EQ(l.at("CAIXAS_END").toNumber(), 0);
        EXPECT_EQ(l.at("CAIXAS_NAO_END").toNumber(), l.at("CAIXAS").toNumber());
    }
    EXPECT_EQ(caixas(onde(sem, "CODIGO_PRODUTO", "1")), (std::set<int>{2, 3}));
    EXPECT_EQ(caixas(onde(sem, "CODIGO_PRODUTO", "2")), std::set<int>{4});
}

// Q_Produto serves breakdowns 4, 7 and 8. Boxes 0 to 2 share product 9 and
// production date; box 1 expires later the same day (same days of validity,
// another validity date-time); box 2 is of another SIF; box 3 is a day older.
class Produto : public ::testing::Test {
protected:
    void SetUp() override
    {
        devdb::Fixture &f = banco.f;
        basico(f);
        f.product({.id = 9, .code = "9", .description = "ACEM", .line = 1});
        f.product({.id = 10, .code = "10", .description = "BISTECA", .line = 1});
        const double T = f.today();
        const double ontem = T - 1 + 8.0 / 24;
        caixa(f, 0, {.product = 9, .produced = ontem});
        caixa(f, 1, {.product = 9, .produced = ontem, .validity = ontem + 30 + 0.5});
        caixa(f, 2, {.product = 9, .produced = ontem, .sif = 999});
        caixa(f, 3, {.product = 9, .produced = ontem - 1});
        caixa(f, 4, {.product = 10, .produced = ontem});
    }

    // (product code, box set) of each row, in the order of the result.
    std::vector<std::pair<double, std::set<int>>> linhasDe(int quebra, int ordem = 0)
    {
        std::vector<std::pair<double, std::set<int>>> out;
        for (const Linha &l : resumo(quebra, [ordem](FiltroEstoque &x) { x.rgOrdenacao = ordem; }))
            out.emplace_back(l.at("CODIGO_PRODUTO").toNumber(), caixas(l.at("PESO").toNumber()));
        return out;
    }

    BancoTeste banco;
};

TEST_F(Produto, Breakdown4RowPerProductionDateOrderedByCodeAsNumber)
{
    const std::vector<std::pair<double, std::set<int>>> esperado = {
        {9, {3}}, {9, {0, 1, 2}}, {10, {4}}};
    EXPECT_EQ(linhasDe(4), esperado);
    for (const Linha &l : resumo(4)) {
        EXPECT_TRUE(l.at("CODIGO_SIF").isNull());
        EXPECT_TRUE(l.at("DATA_VALIDADE").isNull());
    }
}

TEST_F(Produto, Breakdown7SplitsByValidityAndOrdersByTheValidityPair)
{
    // The validity pair orders the digit code as text: "10" before "9".
    const std::vector<std::pair<double, std::set<int>>> porCodigo = {
        {10, {4}}, {9, {3}}, {9, {0, 2}}, {9, {1}}};
    EXPECT_EQ(linhasDe(7, 0), porCodigo);
    // Alphabetical: ACEM before BISTECA, then date and validity.
    const std::vector<std::pair<double, std::set<int>>> porDescricao = {
        {9, {3}}, {9, {0, 2}}, {9, {1}}, {10, {4}}};
    EXPECT_EQ(linhasDe(7, 1), porDescricao);
    for (const Linha &l : resumo(7))
        EXPECT_FALSE(l.at("DATA_VALIDADE").isNull());
}

TEST_F(Produto, Breakdown8SplitsBySif)
{
    const std::vector<std::pair<double, std::set<int>>> esperado = {
        {9, {3}}, {9, {2}}, {9, {0, 1}}, {10, {4}}};
    EXPECT_EQ(linhasDe(8), esperado);
    const auto ls = resumo(8);
    EXPECT_EQ(ls[1].at("CODIGO_SIF").toNumber(), 999);
    EXPECT_EQ(ls[2].at("CODIGO_SIF").toNumber(), 1234);
}

TEST(Rastreabilidade, BoxWithoutTraceabilityReadsDashWithNullOriginal)
{
    BancoTeste banco;
    devdb::Fixture &f = banco.f;
    basico(f);
    f.exec(R"(INSERT INTO "ORVEN_PCP.TABELA_PCP" (ID_TABELA_PCP, CODIGO_EMPRESA) VALUES (1, 1))");
    f.exec(R"(INSERT INTO "ORVEN_PCP.ITEM_TABELA_PCP"
              (ID_ITEM_TABELA_PCP, ID_TABELA_PCP, SEQUENCIAL_PRODUTO, CODIGO_EMPRESA, RASTREABILIDADE)
              VALUES (1, 1, 1, 1, '12345'))");
    f.exec(R"(INSERT INTO "ORVEN_PCP.TABELA_PCP" (ID_TABELA_PCP, CODIGO_EMPRESA) VALUES (2, 1))");
    f.exec(R"(INSERT INTO "ORVEN_PCP.ITEM_TABELA_PCP"
              (ID_ITEM_TABELA_PCP, ID_TABELA_PCP, SEQUENCIAL_PRODUTO, CODIGO_EMPRESA)
              VALUES (2, 2, 1, 1))");
    caixa(f, 0, {.productionTable = 1, .productionItem = 1});
    caixa(f, 1, {});                                                          // no production item
    caixa(f, 2, {.productionTable = 2, .productionItem = 2});                 // item without a code
    caixa(f, 3, {.warehouse = 9, .productionTable = 1, .productionItem = 1}); // no warehouse row
    const auto ls = resumo(6);
    ASSERT_EQ(ls.size(), 2u);
    const auto com = onde(ls, "RASTREABILIDADE_ORIGINAL", "12345");
    ASSERT_EQ(com.size(), 1u);
    EXPECT_EQ(caixas(com), (std::set<int>{0, 3}));
    const auto sem = onde(ls, "RASTREABILIDADE", "-");
    ASSERT_EQ(sem.size(), 1u);
    EXPECT_TRUE(sem[0].at("RASTREABILIDADE_ORIGINAL").isNull());
    EXPECT_EQ(caixas(sem), (std::set<int>{1, 2}));
    EXPECT_EQ(sem[0].at("QTD_PC").toNumber(), 2);
}

TEST(Nomenclatura, SideQuarteringAndSlaughterRecordChooseTheNomenclature)
{
    BancoTeste banco;
    devdb::Fixture &f = banco.f;
    basico(f);
    f.exec(R"(INSERT INTO "ORVEN_PEC.NOMENCLATURA_ABATE" VALUES (1, 10, 'BOI INTEIRO', NULL),
                                                                (2, 20, 'BOI CASADO', NULL))");
    // Record 1 has a side-B nomenclature, record 2 has none.
    f.exec(R"(INSERT INTO "ORVEN_PEC.REGISTRO_ABATE" (ID_REGISTRO_ABATE, ID_NOMENCLATURA_ABATE,
              ID_NOMENCLATURA_ABATE_B) VALUES (1, 1, 2), (2, 1, NULL))");
    f.exec(
        R"(INSERT INTO "ORVEN_PCP.QUARTEIO" (ID_QUARTEIO, ID_LOTE_ENTRADA, ID_REGISTRO_ABATE, BANDA)
              VALUES (1, 100, 1, 1), (2, 101, 1, 2), (3, 102, 2, 2), (4, 104, 1, NULL),
                     (5, 105, NULL, 2))");
    caixa(f, 0, {});                               // side 1 of record 1
    caixa(f, 1, {});                               // side 2 of record 1: its side B
    caixa(f, 2, {});                               // side 2 of record 2: the main one
    caixa(f, 3, {});                               // no quartering, no record
    caixa(f, 4, {});                               // no side: side 1
    caixa(f, 5, {});                               // side 2 without a record
    caixa(f, 6, {.kind = 'G', .nomenclature = 2}); // hanging items: their own
    caixa(f, 7, {.kind = 'G'});
    const auto ls = resumo(12);
    struct Caso {
        const char *codigo;
        const char *nome;
        std::set<int> esperado;
    };
    const Caso casos[] = {
        {"10", "BOI INTEIRO", {0, 2, 4}},
        {"20", "BOI CASADO", {1, 6}},
        {"0", "Não Identificada", {3, 5, 7}},
    };
    ASSERT_EQ(ls.size(), std::size(casos));
    for (const Caso &c : casos) {
        const auto rs = onde(ls, "CODIGO_NOMENCLATURA", c.codigo);
        ASSERT_EQ(rs.size(), 1u) << c.codigo;
        EXPECT_EQ(rs[0].at("NOMENCLATURA").toText(), c.nome);
        EXPECT_EQ(caixas(rs), c.esperado) << c.codigo;
    }
}

// Families and groups: a group is known by family and group code together.
class Materiais : public ::testing::Test {
protected:
    void SetUp() override
    {
        devdb::Fixture &f = banco.f;
        basico(f);
        f.exec(R"(INSERT INTO "ORVEN_MAT.FAMILIA" VALUES (1, 'BOVINOS'), (2, 'SUINOS'))");
        f.exec(R"(INSERT INTO "ORVEN_MAT.GRUPO" VALUES (1, 1, 'CORTES'), (1, 2, 'MIUDOS'))");
        f.exec(R"(INSERT INTO "ORVEN_MAT.MATERIAL" (CODIGO_MATERIAL, DESCRICAO, CODIGO_FAMILIA,
                  CODIGO_GRUPO) VALUES (1, 'M1', 1, 1), (2, 'M2', 7, 1), (3, 'M3', 1, 9),
                                       (4, 'M4', 2, 2))");
        f.conservation(1, "CONGELADO");
        struct P {
            int id;
            std::optional<std::int64_t> material, conservacao;
        };
        for (const P p : {P{2, 1, 1}, P{3, 1, std::nullopt}, P{4, 1, 9}, P{5, 2, 1}, P{6, 3, 1},
                          P{7, 4, 1}, P{8, std::nullopt, 1}}) {
            f.product(
                {.id = p.id, .line = 1, .conservation = p.conservacao, .material = p.material});
            caixa(f, p.id, {.product = p.id});
        }
    }
    BancoTeste banco;
};

TEST_F(Materiais, GrupoLeavesOutMaterialsWithoutFamilyOrGroup)
{
    // 5: family 7 unknown; 6: group 9 unknown; 7: group 2 exists only in
    // family 1, not in the material's family 2; 8: no material.
    const auto ls = resumo(9);
    EXPECT_EQ(caixas(ls), (std::set<int>{2, 3, 4}));
    for (const Linha &l : ls) {
        EXPECT_EQ(l.at("NOME_FAMILIA").toText(), "BOVINOS");
        EXPECT_EQ(l.at("NOME_GRUPO").toText(), "CORTES");
    }
}

TEST_F(Materiais, TipoConservacaoLeavesOutStockWithoutConservationType)
{
    // 3: no conservation type; 4: type 9 has no row.
    const auto ls = resumo(10);
    ASSERT_EQ(ls.size(), 1u);
    EXPECT_EQ(caixas(ls), std::set<int>{2});
    EXPECT_EQ(ls[0].at("DESC_TIPO_CONSERVACAO").toText(), "CONGELADO");
    EXPECT_EQ(ls[0].at("ID_TIPO_CONSERVACAO").toNumber(), 1);
}

TEST(Almoxarifado, EachStockRowCountsOnceUnderItsWarehouse)
{
    BancoTeste banco;
    devdb::Fixture &f = banco.f;
    basico(f);
    f.warehouse(2, 1, "EXPEDICAO");
    f.product({.id = 2, .code = "2", .line = 1, .conservation = 1});
    f.conservation(1, "CONGELADO");
    f.chamber({.id = 1, .code = 11, .warehouse = 1});
    f.contract(5);
    caixa(f, 0, {});
    caixa(f, 1, {.chamber = 1, .contract = 5});
    caixa(f, 2, {.warehouse = 2});
    caixa(f, 3, {.product = 2, .warehouse = 2});
    caixa(f, 4, {.warehouse = 9}); // warehouse without a row: out
    caixa(f, 5, {.warehouse = 2, .kind = 'G'});
    const auto ls = resumo(15);
    ASSERT_EQ(ls.size(), 3u);
    EXPECT_EQ(caixas(ls), (std::set<int>{0, 1, 2, 3, 5})); // a double count would carry
    EXPECT_EQ(soma(ls, "CAIXAS"), 5);
    EXPECT_EQ(soma(ls, "CAIXAS_END") + soma(ls, "CAIXAS_NAO_END"), 5);
    const auto um = onde(ls, "CODIGO_ALMOXARIFADO", "1");
    ASSERT_EQ(um.size(), 1u);
    EXPECT_EQ(um[0].at("DESCRICAO_ALMOXARIFADO").toText(), "1 ALMOXARIFADO 1");
    EXPECT_EQ(um[0].at("CAIXAS_END").toNumber(), 1);
    EXPECT_EQ(caixas(onde(ls, "NOME_ALMOXARIFADO", "EXPEDICAO")), (std::set<int>{2, 3, 5}));

    // The blocks that read differently here still filter as in the others.
    struct Caso {
        const char *nome;
        std::function<void(FiltroEstoque &)> ajuste;
        std::set<int> esperado;
    };
    const Caso casos[] = {
        {"contract 5", [](FiltroEstoque &x) { x.edContrato = "5"; }, {1}},
        {"chamber 11", [](FiltroEstoque &x) { x.edCamara = "11"; }, {1}},
        {"conservation 1", [](FiltroEstoque &x) { x.edtConservacao = "1"; }, {3}},
        {"warehouse 2", [](FiltroEstoque &x) { x.Edt_Almoxarifado = "2"; }, {2, 3, 5}},
    };
    for (const Caso &c : casos)
        EXPECT_EQ(caixas(resumo(15, c.ajuste)), c.esperado) << c.nome;
}

TEST(LoteSeparacao, OnlyStockFromAutomaticProductionWithASeparationLot)
{
    BancoTeste banco;
    devdb::Fixture &f = banco.f;
    basico(f);
    const double T = f.today();
    f.exec(R"(INSERT INTO "ORVEN_PEC.DESTINO_ABATE" VALUES (1, 'MERCADO INTERNO', NULL))");
    f.contract(5, "CONTRATO CINCO", 1, {}, 1);
    f.contract(6, "SEM DESTINO", 1);
    f.exec(
        R"(INSERT INTO "ORVEN_PCP.TABELA_PCP" (ID_TABELA_PCP, CODIGO_EMPRESA) VALUES (1, 1), (2, 1))");
    f.exec(R"(INSERT INTO "ORVEN_PCP.ITEM_TABELA_PCP" (ID_ITEM_TABELA_PCP, ID_TABELA_PCP,
              SEQUENCIAL_PRODUTO, CODIGO_EMPRESA, ID_ORDEM_VENDA) VALUES (1, 1, 1, 1, 5), (2, 2, 1, 1, 6))");
    f.exec("INSERT INTO \"ORVEN_PCP.LOTE_SEPARACAO\" VALUES (1, 1, " + std::to_string(T - 1) +
           ", 7)");
    // Pre-label 1 leads to lot 1 and contract 5; 2 has no lot; 3 leads to
    // lot 1 through a contract without a slaughter destination.
    f.exec(R"(INSERT INTO "ORVEN_PCP.PRE_ETIQUETA" (ID_PRE_ETIQUETA, ID_TABELA_PCP,
              SEQUENCIAL_PRODUTO, ID_LOTE_SEPARACAO) VALUES (1, 1, 1, 1), (2, 1, 1, NULL), (3, 2, 1, 1))");
    f.exec(R"(INSERT INTO "ORVEN_PCP.PRODUCAO_AUTOMATICA" (ID_PRODUCAO_AUTOMATICA, ID_LOTE_ENTRADA,
              ID_PRE_ETIQUETA) VALUES (1, 100, 1), (2, 102, 2), (3, 103, 3), (4, 104, 1))");
    caixa(f, 0, {});
    caixa(f, 1, {}); // no automatic production
    caixa(f, 2, {});
    caixa(f, 3, {});
    caixa(f, 4, {.sif = 999}); // same lot, another SIF: grouped together
    const auto ls = resumo(13);
    ASSERT_EQ(ls.size(), 1u);
    EXPECT_EQ(caixas(ls), (std::set<int>{0, 4}));
    EXPECT_FALSE(ls[0].at("ETIQUETA_LOTE").toText().empty());
    EXPECT_TRUE(ls[0].at("CODIGO_SIF").isNull());
    EXPECT_TRUE(ls[0].at("DATA_VALIDADE").isNull());
}

} // namespace
