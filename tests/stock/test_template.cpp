// The stock position template through Q_Linha and the report run: every
// fixed condition and optional block admits exactly the boxes it should.
// Box n weighs 2^n, so the weight total of a result names its boxes.
#include "stock_test_util.h"

#include "platform/db/errors.h"

#include <gtest/gtest.h>

#include <functional>
#include <set>

using namespace orven;
using namespace orven::stock;
using namespace orven::stock::testing;
using devdb::BoxSpec;

namespace {

// One plant with a box for every condition the template tells apart.
// The server clock is noon of 2026-12-15 (day T); boxes are produced on T-1 08:00
// unless said otherwise.
class Template : public ::testing::Test {
protected:
    // Runs before each test, on a new BancoTeste, so boxes that one test adds are not there for
    // the next.
    void SetUp() override
    {
        devdb::Fixture &f = banco.f;
        const double T = f.today();
        f.company(1, "FRIGORIFICO TESTE");
        f.company(2, "OUTRA EMPRESA");
        f.warehouse(1, 1);
        f.warehouse(2, 2);
        f.line(1, "1", "BOVINOS");
        f.line(2, "2", "SUINOS");
        f.conservation(1, "CONGELADO");
        f.conservation(2, "RESFRIADO");
        f.product({.id = 1,
                   .code = "1",
                   .description = "PICANHA",
                   .line = 1,
                   .classification = "CSO",
                   .conservation = 1});
        f.product({.id = 2,
                   .code = "2",
                   .description = "CARCACA",
                   .line = 1,
                   .classification = "CCO",
                   .conservation = 2});
        f.product({.id = 3,
                   .code = "3",
                   .description = "FIGADO",
                   .line = 2,
                   .classification = "MIU",
                   .conservation = 1});
        f.product({.id = 4,
                   .code = "4",
                   .description = "SEBO",
                   .line = 2,
                   .classification = "SUB",
                   .conservation = 1});
        // Keys and codes differ on purpose: a filter that compared the key would find nothing for
        // 12, where the code finds box 10.
        f.chamber({.id = 1, .code = 11});
        f.chamber({.id = 2, .code = 12, .notForSale = true});
        f.contract(5, "CONTRATO CINCO");
        f.mix(7, "MIX SEBO", {4});

        // Takes the spec by value so it can fill in the gaps: product or warehouse 0 counts as not
        // given and becomes 1. The id n + 100 and the weight 2^n both come from the box number, so
        // each n may be used only once.
        auto box = [&](int n, BoxSpec spec) {
            spec.id = n + 100;
            spec.weight = peso(n);
            if (spec.product == 0)
                spec.product = 1;
            if (spec.warehouse == 0)
                spec.warehouse = 1;
            f.box(spec);
        };
        box(0, {});                                        // CSO, plain
        box(1, {.product = 2});                            // CCO
        box(2, {.product = 3});                            // MIU
        box(3, {.product = 4});                            // SUB
        box(4, {.kind = 'G'});                             // 'G' of a CSO product
        // T is midnight, so this box left at 06:00 today. It is out of the current stock, but was
        // still there at noon yesterday, the base date used below.
        box(5, {.movedOut = T - 0.25, .cancelled = true}); // cancelled this morning
        box(6, {.movedOut = T - 2, .shipped = true});      // shipped two days ago
        // Boxes 7 and 8 each fail one release flag of the 'G' rows. They stay out of every case
        // that tests the states and come back only with the base date.
        box(7, {.kind = 'G', .releasedIn = false});
        box(8, {.kind = 'G', .releasedOut = true});
        box(9, {.chamber = 1});  // chamber 11, for sale
        box(10, {.chamber = 2}); // chamber 12, not for sale
        box(11, {.contract = 5});
        box(12, {.blocked = true});
        // Warehouse 2 belongs to company 2, so the company and the warehouse filter must both
        // single out this box.
        box(13, {.warehouse = 2});                        // company 2
        // Boxes 14 and 15 share the same instant and differ only in kind. By whole days both have
        // age 0, but only the 'E' box is admitted, which tells the two age forms apart.
        box(14, {.produced = T + 0.5 / 24});              // today 00:30
        box(15, {.produced = T + 0.5 / 24, .kind = 'G'}); // today 00:30
        box(16, {.produced = T, .kind = 'G'});            // today at midnight
        // 06:00 ten days ago: the age in whole days is 10, and the time is after the midnight of T
        // - 10 that opens the production period below.
        box(17, {.produced = T - 10 + 0.25});             // ten days old
        box(18, {.sif = 999, .species = "TRF"});
        // Produced exactly at midnight of T - 3, so it sits on the closing bound of the production
        // period case and shows that this bound is included.
        box(19, {.produced = T - 3, .labelled = T - 3}); // packaged three days ago
    }

    // The weight total of Q_Linha after the panel is changed by ajuste.
    double total(const std::function<void(FiltroEstoque &)> &ajuste)
    {
        // A new run for each call starts from the default panel, so no filter leaks from one case
        // into the next.
        Execucao e;
        ajuste(e.f);
        return soma(e.resumo(), "PESO");
    }

    BancoTeste banco;
    // In stock with the default panel: not cancelled, shipped or unreleased;
    // 'G' rows of today after midnight (age form B) out.
    const std::set<int> padrao = {0, 1, 2, 3, 4, 9, 10, 11, 12, 13, 14, 16, 17, 18, 19};
};

TEST_F(Template, FixedConditionsAndBlocksAdmitTheirBoxes)
{
    const double T = banco.f.today();
    struct Caso {
        const char *nome;
        std::function<void(FiltroEstoque &)> ajuste;
        std::set<int> esperado;
    };
    // Returns the default stock without the given boxes. Working on a copy keeps padrao intact,
    // and erasing a number that is not there does nothing.
    auto sem = [&](std::set<int> fora) {
        std::set<int> s = padrao;
        for (int n : fora)
            s.erase(n);
        return s;
    };
    // The sets rely on each box being counted once. Powers of two add up without ambiguity, but a
    // box counted twice looks like the next one: 8 + 8 reads as box 4, not as box 3 twice.
    const Caso casos[] = {
        {"no filter", [](FiltroEstoque &) {}, padrao},
        {"only Tendal: CCO boxes and every G row",
         [](FiltroEstoque &f) { f.chkDesossa = f.chkMiudos = f.chkSubProduto = false; },
         {1, 4, 16}},
        {"only Desossa",
         [](FiltroEstoque &f) { f.chkTendal = f.chkMiudos = f.chkSubProduto = false; },
         sem({1, 2, 3, 4, 16})},
        {"only Miudos",
         [](FiltroEstoque &f) { f.chkTendal = f.chkDesossa = f.chkSubProduto = false; },
         {2}},
        {"only Sub-Produto",
         [](FiltroEstoque &f) { f.chkTendal = f.chkDesossa = f.chkMiudos = false; },
         {3}},
        {"no class",
         [](FiltroEstoque &f) {
             f.chkTendal = f.chkDesossa = f.chkMiudos = f.chkSubProduto = false;
         },
         {}},
        {"contract -1", [](FiltroEstoque &f) { f.edContrato = "-1"; }, sem({11})},
        {"contract 5", [](FiltroEstoque &f) { f.edContrato = "5"; }, {11}},
        {"contract 0", [](FiltroEstoque &f) { f.edContrato = "0"; }, padrao},
        {"chamber -1", [](FiltroEstoque &f) { f.edCamara = "-1"; }, sem({9, 10})},
        {"chamber 12 (a code, not the key)", [](FiltroEstoque &f) { f.edCamara = "12"; }, {10}},
        {"available chambers only",
         [](FiltroEstoque &f) { f.chkListarSomenteCaixasDisponivel = true; }, sem({10})},
        {"chamber 12 and available only",
         [](FiltroEstoque &f) {
             // Chamber 12 is the one not for sale, so each condition alone admits boxes and both
             // together admit none. The blocks must add up as AND.
             f.edCamara = "12";
             f.chkListarSomenteCaixasDisponivel = true;
         },
         {}},
        {"company 1", [](FiltroEstoque &f) { f.edt_empresa = "1"; }, sem({13})},
        {"company 2", [](FiltroEstoque &f) { f.edt_empresa = "2"; }, {13}},
        {"warehouse 2", [](FiltroEstoque &f) { f.Edt_Almoxarifado = "2"; }, {13}},
        {"line 2", [](FiltroEstoque &f) { f.edLinha = "2"; }, {2, 3}},
        {"conservation 2", [](FiltroEstoque &f) { f.edtConservacao = "2"; }, {1}},
        {"product 4", [](FiltroEstoque &f) { f.EdtProduto = "4"; }, {3}},
        {"blocked: not listed", [](FiltroEstoque &f) { f.grpbxProducaoBloqueada = 1; }, sem({12})},
        {"blocked: only blocked", [](FiltroEstoque &f) { f.grpbxProducaoBloqueada = 2; }, {12}},
        {"SIF list", [](FiltroEstoque &f) { f.MemoSIF = "999"; }, {18}},
        {"species list", [](FiltroEstoque &f) { f.edtEspecieMovimento = "TRF"; }, {18}},
        {"mix",
         [](FiltroEstoque &f) {
             // Mix 7 holds only product 4, whose single box here is number 3.
             f.ckbMixProduto = true;
             f.edtMixProduto = "7";
         },
         {3}},
        {"packaging period",
         [T](FiltroEstoque &f) {
             f.chk_dataEmbalagem = true;
             f.DT_EmbalagemInicio = T - 4;
             f.DT_EmbalagemFim = T - 2;
         },
         {19}},
        {"production period (midnight to midnight, as dates)",
         [T](FiltroEstoque &f) {
             f.Chk_Periodo = true;
             f.DT_Inicial = T - 10;
             f.DT_Final = T - 3;
         },
         {17, 19}},
        {"age 0 to 0: E of today; G only at midnight (form B)",
         [](FiltroEstoque &f) { f.EdtDiasEstoqueFim = "0"; },
         {14, 16}},
        {"age 1 to 1: E of yesterday; G only at yesterday 00:00 (form B)",
         [](FiltroEstoque &f) {
             // For 'G' rows both bounds fall on midnight of T - 1, so box 4, produced at 08:00
             // that day, is out, while the 'E' boxes of the same hour are in by whole days.
             f.EdtDiasEstoqueIni = "1";
             f.EdtDiasEstoqueFim = "1";
         },
         {0, 1, 2, 3, 9, 10, 11, 12, 13, 18}},
        {"age 5 to 20",
         [](FiltroEstoque &f) {
             f.EdtDiasEstoqueIni = "5";
             f.EdtDiasEstoqueFim = "20";
         },
         {17}},
        {"base date: labelled by then and not yet out, states not tested",
         [T](FiltroEstoque &f) {
             // The base date is noon of yesterday. Boxes 14, 15 and 16 are produced after it and
             // box 6 had left by then. Box 5 left later, and boxes 7 and 8 are not held back by
             // their release flags, so all three count.
             f.ckbDataBase = true;
             f.edtDataBase = T - 0.5;
         },
         {0, 1, 2, 3, 4, 5, 7, 8, 9, 10, 11, 12, 13, 17, 18, 19}},
        {"base date without a date: nothing", [](FiltroEstoque &f) { f.ckbDataBase = true; }, {}},
    };
    // EXPECT instead of ASSERT lets the remaining cases run after a failure, and the name tells
    // which one failed.
    for (const Caso &c : casos)
        EXPECT_EQ(caixas(total(c.ajuste)), c.esperado) << c.nome;
}

TEST_F(Template, MidnightBoxesUnderAgeFormB)
{
    // Box 16 ('G', produced exactly at midnight) is the boundary of form B:
    // inside for 0 to 0 and for 1 to 1, with the clock at noon.
    EXPECT_EQ(total([](FiltroEstoque &f) {
                  // With 0 to 0 the range of form B shrinks to the single instant T. Box 15, half
                  // an hour later, is already outside.
                  f.EdtDiasEstoqueFim = "0";
                  // Leaves only Tendal on, which drops box 14: it is of today too, but is an 'E'
                  // box of a CSO product. Box 16 then stands alone in the total.
                  f.chkDesossa = f.chkMiudos = f.chkSubProduto = false;
              }),
              peso(16));
}

TEST_F(Template, NullWeightAndPiecesCountAsABoxOfNothing)
{
    devdb::Fixture &f = banco.f;
    // Ids 40 and 41 stay clear of the fixture's numbering, which starts at 100. Only the first box
    // has a chamber, so the addressed columns are fed by a box with neither weight nor pieces.
    f.box({.product = 4, .weight = std::nullopt, .pieces = std::nullopt, .chamber = 1, .id = 40});
    f.box({.product = 4, .weight = std::nullopt, .pieces = 3, .id = 41});
    Execucao e;
    e.f.EdtProduto = "4";
    const auto ls = e.resumo();
    ASSERT_EQ(ls.size(), 1u);
    const Linha &l = ls[0];
    EXPECT_EQ(l.at("CAIXAS").toNumber(), 3); // box 3 and the two without weight
    EXPECT_EQ(l.at("CAIXAS_END").toNumber(), 1);
    EXPECT_EQ(l.at("CAIXAS_NAO_END").toNumber(), 2);
    EXPECT_EQ(l.at("PESO").toNumber(), peso(3));
    EXPECT_EQ(l.at("PESO_END").toNumber(), 0);
    // The divisor counts the boxes without weight as well: 8 over 3 boxes, about 2.67, not 8 over
    // the one box that has a weight.
    EXPECT_EQ(l.at("MEDIA").toNumber(), peso(3) / 3);
    EXPECT_EQ(l.at("QUANTIDADE").toNumber(), 4); // 1 + 3; the null adds nothing
    EXPECT_EQ(l.at("QTDE_ENDERECADA").toNumber(), 0);
    EXPECT_EQ(l.at("QTDE_NAO_ENDERECADAS").toNumber(), 4);
}

TEST_F(Template, AddressedSplitAndCompanyCaption)
{
    struct Caso {
        const char *empresa;
        const char *legenda;
    };
    // Company 0 means all, 1 exists, and 3 is not registered and has no warehouse.
    for (const Caso c :
         {Caso{"0", "(0) - Todas "}, Caso{"1", "( 01) - FRIGORIFICO TESTE"}, Caso{"3", ""}}) {
        Execucao e;
        e.f.edt_empresa = c.empresa;
        // Line and product together narrow the result to a single row, so the checks can read
        // ls[0].
        e.f.edLinha = "1";
        e.f.EdtProduto = "1";
        const auto ls = e.resumo();
        // Compared as std::string because == on two const char pointers compares addresses.
        // Without rows there is no caption to read, so the empty legenda of this case is not
        // checked.
        if (std::string(c.empresa) == "3") {
            EXPECT_TRUE(ls.empty());
            continue;
        }
        ASSERT_EQ(ls.size(), 1u) << c.empresa;
        EXPECT_EQ(ls[0].at("P_EMPRESA").toText(), c.legenda);
        // Holds for company 0 and company 1 alike: box 13, the only one that differs between them,
        // has no chamber.
        EXPECT_EQ(ls[0].at("CAIXAS_END").toNumber(), 2); // boxes 9 and 10
        EXPECT_EQ(ls[0].at("PESO_END").toNumber(), peso(9) + peso(10));
        // A box is either addressed or not, so the two parts must add up to the whole.
        EXPECT_EQ(ls[0].at("CAIXAS").toNumber(),
                  ls[0].at("CAIXAS_END").toNumber() + ls[0].at("CAIXAS_NAO_END").toNumber());
        EXPECT_EQ(ls[0].at("DESCRICAO_LINHA").toText(), "1 BOVINOS");
        EXPECT_EQ(ls[0].at("USUARIO").toText(), "ORVEN");
    }
}

TEST_F(Template, TwoOpensInARowKeepOnlyTheSecondFilter)
{
    // One Execucao serves both runs on purpose, since the test is about what the first open leaves
    // behind.
    Execucao e;
    e.f.edContrato = "5";
    EXPECT_EQ(soma(e.resumo(), "PESO"), peso(11));
    // Contract 0 switches the filter off. If the first run's block stayed active, box 9, which has
    // no contract, would vanish and the second total would be 0.
    e.f.edContrato = "0";
    e.f.edCamara = "11";
    EXPECT_EQ(soma(e.resumo(), "PESO"), peso(9));
}

TEST_F(Template, NonIntegerFilterLeavesTheQueryClosed)
{
    for (const char *texto : {"", "x", "1,5"}) {
        Execucao e;
        // Opens the query with a valid panel first. Otherwise the closed state checked at the end
        // could simply mean that it had never been opened.
        e.roda();
        e.f.edCamara = texto;
        EXPECT_THROW(e.roda(), db::ConversionError) << '"' << texto << '"';
        EXPECT_FALSE(e.consultas.consulta("Q_Linha").isOpen());
    }
}

TEST(TemplateOrder, CodesSortAsNumbersDescriptionsAlphabeticallyNullsLast)
{
    BancoTeste banco;
    devdb::Fixture &f = banco.f;
    f.company(1);
    f.warehouse(1, 1);
    f.line(1, "2", "AVES");
    f.line(2, "10", "BOVINOS");
    f.product({.id = 1, .code = "10", .description = "ASA", .line = 1});
    f.product({.id = 2, .code = "9", .description = "COXA", .line = 1});
    f.product({.id = 3, .code = "1", .description = "ACEM", .line = 2});
    for (int p : {1, 2, 3})
        f.box({.product = p});
    // By code: the line code as stored (a text, so "10" before "2"), then the
    // product code as a number (9 before 10). Alphabetical: line, then product.
    struct Caso {
        int ordem;
        std::vector<double> produtos;
    };
    // By code, line "10" comes first with product 1, then line "2" with 9 and 10. Alphabetically,
    // AVES gives ASA (10) and COXA (9) before BOVINOS. ACEM (1) still comes last because the line
    // outranks the product.
    for (const Caso &c : {Caso{0, {1, 9, 10}}, Caso{1, {10, 9, 1}}}) {
        Execucao e;
        e.f.rgOrdenacao = c.ordem;
        std::vector<double> obtidos;
        for (const Linha &l : e.resumo())
            obtidos.push_back(l.at("CODIGO_PRODUTO").toNumber());
        EXPECT_EQ(obtidos, c.produtos) << "rgOrdenacao " << c.ordem;
    }
}

TEST(TemplateOrder, NullsSortLastAsInOracle)
{
    // Oracle puts nulls last in an ascending order: the boxes without chamber
    // come after every chamber in the chamber breakdown.
    BancoTeste banco;
    devdb::Fixture &f = banco.f;
    // The box without a chamber goes in first, so rows returned in insertion order would fail the
    // test. SQLite by itself also sorts nulls first in an ascending order.
    f.box({});
    f.chamber({.id = 1, .code = 5, .description = "TUNEL"});
    f.box({.product = 1, .chamber = 1});
    Execucao e;
    e.f.cmbQuebra = 5;
    const auto ls = e.resumo();
    // Has to be an ASSERT: front() and back() on an empty vector are undefined, and with a single
    // row both would be the same one.
    ASSERT_GE(ls.size(), 2u);
    EXPECT_FALSE(ls.front().at("CODIGO_CAMARA").isNull());
    EXPECT_TRUE(ls.back().at("CODIGO_CAMARA").isNull());
}

} // namespace
