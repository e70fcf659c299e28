// Breakdown 11, carcass stock by slaughter quality classification: which
// boxes the three branches of qryLinhaAbate take (side 1 or no quartering,
// side 2, hanging items) and under which classification each one counts.
// Box n weighs 2^n, so a weight total names the boxes behind it.
#include "stock_test_util.h"

#include <gtest/gtest.h>

#include <functional>
#include <set>

using namespace orven;
using namespace orven::stock;
using namespace orven::stock::testing;
using devdb::BoxSpec;

namespace {

// Qualities 1 "BOA" and 2 (a single blank: not identified). Weighings 1, 2
// and 3 of quality 1, 2 and 9 (no such quality). Slaughter records:
//   1: weighing 1, line 1, side-B line 2     2: weighing 2, line 1, no side-B line
//   3: no weighing                          4: weighing 3
//   5: weighing 1, line 99 (no such slaughter line)
class LinhaAbate : public ::testing::Test {
protected:
    void SetUp() override
    {
        devdb::Fixture &f = banco.f;
        f.company(1, "FRIGORIFICO TESTE");
        f.warehouse(1, 1);
        f.line(1, "1", "BOVINOS");
        f.product(
            {.id = 1, .code = "1", .description = "CARCACA", .line = 1, .classification = "CCO"});
        f.product(
            {.id = 2, .code = "2", .description = "PICANHA", .line = 1, .classification = "CSO"});
        f.exec(R"(INSERT INTO "ORVEN_PEC.QUALIDADE_CARCACA" VALUES (1, 'BOA'), (2, ' '))");
        f.exec(R"(INSERT INTO "ORVEN_PEC.CARCACA_PESAGEM" (ID_CARCACA_PESAGEM, ID_QUALIDADE_CARCACA)
                  VALUES (1, 1), (2, 2), (3, 9))");
        f.exec(R"(INSERT INTO "ORVEN_PEC.LINHA_ABATE" VALUES (1, 'LINHA A'), (2, 'LINHA B'))");
        f.exec(R"(INSERT INTO "ORVEN_PEC.REGISTRO_ABATE" (ID_REGISTRO_ABATE, ID_CARCACA_PESAGEM,
                  ID_LINHA_ABATE, ID_LINHA_ABATE_B) VALUES (1, 1, 1, 2), (2, 2, 1, NULL),
                  (3, NULL, 1, NULL), (4, 3, 1, NULL), (5, 1, 99, NULL))");
        // Quartering of box n (id 100 + n): record and side.
        f.exec(
            R"(INSERT INTO "ORVEN_PCP.QUARTEIO" (ID_QUARTEIO, ID_LOTE_ENTRADA, ID_REGISTRO_ABATE, BANDA)
                  VALUES (1, 100, 1, 1), (2, 101, 1, 2), (3, 102, 2, 2), (4, 103, 3, 1),
                         (5, 105, 4, 1), (6, 106, 2, 1), (7, 110, 1, 1), (8, 111, 5, 2),
                         (9, 112, 1, 1), (10, 113, 1, NULL))");
        const double T = f.today();
        auto caixa = [&](int n, BoxSpec dados) {
            dados.id = n + 100;
            dados.weight = peso(n);
            if (dados.product == 0)
                dados.product = 1;
            f.box(dados);
        };
        caixa(0, {}); // side 1 of record 1
        caixa(1, {}); // side 2 of record 1, which has a side-B line
        caixa(2, {}); // side 2 of record 2, no side-B line
        caixa(3, {}); // record without carcass weighing
        caixa(4, {}); // no quartering at all
        caixa(5, {}); // weighing of an unknown quality
        caixa(6, {}); // side 1 of record 2: blank quality
        caixa(7, {.kind = 'G', .quality = 1});
        caixa(8, {.kind = 'G'}); // hanging item without quality
        caixa(9, {.kind = 'G', .quality = 2});
        caixa(10, {.product = 2}); // not carcass
        caixa(11, {});             // side 2, slaughter line unknown
        caixa(12, {.movedOut = T - 0.5, .cancelled = true});
        caixa(13, {}); // quartered without a side: side 1
    }

    std::vector<Linha> resumo(const std::function<void(FiltroEstoque &)> &ajuste = {})
    {
        Execucao e;
        e.f.cmbQuebra = 11;
        e.f.chkDesossa = e.f.chkMiudos = e.f.chkSubProduto = false;
        if (ajuste)
            ajuste(e.f);
        return e.resumo();
    }

    BancoTeste banco;
};

TEST_F(LinhaAbate, EachBoxCountsUnderItsQualityClassification)
{
    const auto ls = resumo();
    ASSERT_EQ(ls.size(), 2u);
    // By line code, quality, product code.
    EXPECT_EQ(ls[0].at("ID_QUALIDADE_CARCACA").toNumber(), 1);
    EXPECT_EQ(ls[0].at("DESCRICAO_LINHA").toText(), "BOA");
    EXPECT_EQ(caixas(ls[0].at("PESO").toNumber()), (std::set<int>{0, 1, 7, 11, 13}));
    EXPECT_EQ(ls[1].at("ID_QUALIDADE_CARCACA").toNumber(), 2);
    EXPECT_EQ(ls[1].at("DESCRICAO_LINHA").toText(), "Não Identificada");
    EXPECT_EQ(caixas(ls[1].at("PESO").toNumber()), (std::set<int>{2, 6, 9}));
    for (const Linha &l : ls) {
        EXPECT_EQ(l.at("CODIGO_LINHA").toText(), "1");
        EXPECT_EQ(l.at("SEQUENCIAL_LINHA").toNumber(), 1);
        EXPECT_EQ(l.at("CODIGO_PRODUTO").toNumber(), 1);
    }
}

TEST_F(LinhaAbate, FiltersOfThePanel)
{
    const double T = banco.f.today();
    struct Caso {
        const char *nome;
        std::function<void(FiltroEstoque &)> ajuste;
        std::set<int> esperado;
    };
    const Caso casos[] = {
        // The hanging items carry no packaging-period block.
        {"packaging period limits the boxes only",
         [T](FiltroEstoque &f) {
             f.chk_dataEmbalagem = true;
             f.DT_EmbalagemInicio = T - 5;
             f.DT_EmbalagemFim = T - 4;
         },
         {7, 9}},
        {"production period limits all three branches",
         [T](FiltroEstoque &f) {
             f.Chk_Periodo = true;
             f.DT_Inicial = T - 5;
             f.DT_Final = T - 4;
         },
         {}},
        {"not addressed only",
         [](FiltroEstoque &f) { f.edCamara = "-1"; },
         {0, 1, 2, 6, 7, 9, 11, 13}},
        {"company 2", [](FiltroEstoque &f) { f.edt_empresa = "2"; }, {}},
    };
    for (const Caso &c : casos)
        EXPECT_EQ(caixas(soma(resumo(c.ajuste), "PESO")), c.esperado) << c.nome;
}

} // namespace
