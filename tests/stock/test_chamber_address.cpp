// Breakdown 14, stock by chamber and storage address: the summary mode with
// one row per chamber and product, the detail mode with one row per box, the
// window totals per address, per chamber and over the result, the boxes
// that are not addressed first, and the blocks of the address panel.
// Box n weighs 2^n, so a weight total names the boxes behind it.
#include "stock_test_util.h"

#include "platform/app/application.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <map>
#include <set>

using namespace orven;
using namespace orven::stock;
using namespace orven::stock::testing;
using devdb::BoxSpec;

namespace {

// Chamber 11 (number 3, "TUNEL") keeps the level at 5, three long; chamber
// 12 (no number, "ANTECAMARA") at 1, two long. Address 21 of chamber 11 has
// level " b ", 22 level " c "; address 23 of chamber 12 has level "B ", and
// 24 has "C " there but a B where chamber 11 keeps its level.
class CamaraEndereco : public ::testing::Test {
protected:
    void SetUp() override
    {
        devdb::Fixture &f = banco.f;
        f.company(1, "FRIGORIFICO TESTE");
        f.warehouse(1, 1);
        f.line(1, "1", "BOVINOS");
        f.product({.id = 1, .code = "1", .description = "PICANHA", .line = 1});
        f.product({.id = 2, .code = "2", .description = "ACEM", .line = 1});
        f.chamber({.id = 1,
                   .code = 11,
                   .number = 3,
                   .description = "TUNEL",
                   .levelAt = 5,
                   .levelLength = 3});
        f.chamber(
            {.id = 2, .code = 12, .description = "ANTECAMARA", .levelAt = 1, .levelLength = 2});
        a21 = f.address(1, 21, "R01- b -A1");
        a22 = f.address(1, 22, "R01- c -A1");
        a23 = f.address(2, 23, "B R01");
        // Chamber 12 cuts characters 1 and 2 of "C   B  ", giving "C ", while the cut of chamber
        // 11 at 5 would give "B  ". A level filter that used one cut for all chambers would take
        // box 7 by mistake.
        a24 = f.address(2, 24, "C   B  ");
        // Box n gets id n + 100 and n + 1 pieces. Boxes 0 and 6 together are 2 boxes and 8 pieces
        // and weigh 65, so a total taken from the wrong column shows.
        auto caixa = [&](int n, BoxSpec dados) {
            dados.id = n + 100;
            dados.weight = peso(n);
            dados.pieces = n + 1;
            // A spec that names no product falls to product 1; box 4 relies on this.
            if (dados.product == 0)
                dados.product = 1;
            f.box(dados);
        };
        caixa(0, {.chamber = 1, .address = a21, .pallet = 7});
        caixa(1, {.chamber = 1, .address = a22});
        caixa(2, {.product = 2, .chamber = 1}); // addressed to the chamber only
        caixa(3, {.chamber = 2, .address = a23});
        caixa(4, {});             // not addressed
        caixa(5, {.product = 2}); // not addressed
        caixa(6, {.product = 2, .chamber = 1, .address = a21});
        caixa(7, {.chamber = 2, .address = a24});
        // Box 2 shows that a missing address keeps no box out, so only the kind excludes this one.
        // If it came through, its 256 would show in the totals.
        caixa(8, {.chamber = 1, .kind = 'G'}); // hanging items never appear here
    }

    // Each call runs on a fresh Execucao, so no filter set by one case reaches the next. ajuste is
    // applied after the breakdown is set and before the run.
    std::vector<Linha> resultado(const std::function<void(FiltroEstoque &)> &ajuste)
    {
        Execucao e;
        e.f.cmbQuebra = 14;
        ajuste(e.f);
        return e.resumo();
    }

    BancoTeste banco;
    // Database keys of the addresses, not their codes 21 to 24.
    std::int64_t a21 = 0, a22 = 0, a23 = 0, a24 = 0;
};

// Every window total equals the sum of the rows of its window, and each
// average is its weight total over its box total.
void confereTotais(const std::vector<Linha> &ls)
{
    // The expected totals come from the rows alone, so a wrong row can still pass here and the
    // callers check the rows themselves. An empty list passes with nothing compared.
    struct Soma {
        double caixas = 0, quantidade = 0, peso = 0;
    };
    // The address key carries the chamber too, because boxes 2, 4 and 5 all have a null address
    // but only box 2 has a chamber. In the summary every address is null, so there the address
    // window covers the whole chamber.
    std::map<std::string, Soma> porEndereco, porCamara;
    Soma geral;
    auto junta = [](Soma &s, const Linha &l) {
        s.caixas += l.at("CAIXAS").toNumber();
        s.quantidade += l.at("QUANTIDADE").toNumber();
        s.peso += l.at("PESO").toNumber();
    };
    // A full pass must come first, since a row carries the total of its whole window, including
    // rows that follow it.
    for (const Linha &l : ls) {
        const std::string camara = l.at("ID_CAMARA").toText();
        junta(porEndereco[camara + "/" + l.at("CODIGO_ENDERECO").toText()], l);
        junta(porCamara[camara], l);
        junta(geral, l);
    }
    for (const Linha &l : ls) {
        const std::string camara = l.at("ID_CAMARA").toText();
        struct Janela {
            const char *sufixo;
            Soma s;
        };
        for (const Janela &j :
             {Janela{"ENDERECO", porEndereco[camara + "/" + l.at("CODIGO_ENDERECO").toText()]},
              Janela{"CAMARA", porCamara[camara]}}) {
            const std::string s = j.sufixo;
            EXPECT_EQ(l.at("TOTAL_CAIXA_" + s).toNumber(), j.s.caixas) << s << " " << camara;
            EXPECT_EQ(l.at("TOTAL_QUANTIDADE_" + s).toNumber(), j.s.quantidade)
                << s << " " << camara;
            // Plain equality holds because the weights are sums of powers of two, at most 255,
            // which a double stores exactly.
            EXPECT_EQ(l.at("TOTAL_PESO_" + s).toNumber(), j.s.peso) << s << " " << camara;
            EXPECT_DOUBLE_EQ(l.at("TOTAL_MEDIA_" + s).toNumber(), j.s.peso / j.s.caixas) << s;
        }
        EXPECT_EQ(l.at("TOTAL_GERAL_CAIXA").toNumber(), geral.caixas);
        EXPECT_EQ(l.at("TOTAL_GERAL_QUANTIDADE").toNumber(), geral.quantidade);
        EXPECT_EQ(l.at("TOTAL_GERAL_PESO").toNumber(), geral.peso);
        // The average is taken over boxes, not over rows: 255 / 8 = 31.875, while the mean of the
        // five summary averages would be 30.3.
        EXPECT_DOUBLE_EQ(l.at("TOTAL_GERAL_MEDIA").toNumber(), geral.peso / geral.caixas);
        EXPECT_DOUBLE_EQ(l.at("MEDIA").toNumber(),
                         l.at("PESO").toNumber() / l.at("CAIXAS").toNumber());
    }
}

// Boxes of one chamber and product share a row whatever their address: 0 and 1 lie at addresses 21
// and 22, and box 2, without an address, goes with box 6.
TEST_F(CamaraEndereco, SummaryModeOneRowPerChamberAndProduct)
{
    const auto ls = resultado([](FiltroEstoque &f) { f.rgTipoRelatorio = 1; });
    struct Esperado {
        const char *camara;
        double produto;
        std::set<int> caixas;
    };
    // Not addressed first, then by chamber code and product code.
    const Esperado esperado[] = {
        {"Sem Câmara", 1, {4}},  {"Sem Câmara", 2, {5}},    {"11 TUNEL", 1, {0, 1}},
        {"11 TUNEL", 2, {2, 6}}, {"ANTECAMARA", 1, {3, 7}},
    };
    // Stops on a wrong row count, since the loop indexes esperado by row number.
    ASSERT_EQ(ls.size(), std::size(esperado));
    for (size_t i = 0; i < ls.size(); ++i) {
        const Linha &l = ls[i];
        // Chamber 11 shows its code and not its number 3; chamber 12, which has no number, shows
        // its description alone.
        EXPECT_EQ(l.at("DESCRICAO_CAMARA").toText(), esperado[i].camara) << i;
        EXPECT_EQ(l.at("CODIGO_PRODUTO").toNumber(), esperado[i].produto) << i;
        // The weight is decoded into box numbers: 68 = 4 + 64 gives boxes 2 and 6.
        EXPECT_EQ(caixas(l.at("PESO").toNumber()), esperado[i].caixas) << i;
        EXPECT_EQ(l.at("CAIXAS").toNumber(), static_cast<double>(esperado[i].caixas.size())) << i;
        EXPECT_EQ(l.at("ORDEM_CAMARA").toNumber(), i < 2 ? 0 : 1) << i;
        // These columns describe a single box, pallet or address, so a summary row leaves them
        // null.
        for (const char *c : {"CODIGO_ENDERECO", "DESCRICAO_ENDERECO", "ID_PALLET",
                              "DESCRICAO_PALLET", "NUMERO_CAIXA", "DATA_PRODUCAO", "DATA_VALIDADE"})
            EXPECT_TRUE(l.at(c).isNull()) << c << " row " << i;
    }
    EXPECT_TRUE(ls[0].at("ID_CAMARA").isNull());
    EXPECT_EQ(ls[2].at("DESCRICAO_CODIGO_PRODUTO").toText(), "0000000001 PICANHA");
    confereTotais(ls);
    EXPECT_EQ(ls[0].at("TOTAL_GERAL_PESO").toNumber(), peso(8) - 1); // boxes 0 to 7
}

TEST_F(CamaraEndereco, DetailModeOneRowPerBoxWithAddressAndPalletCaptions)
{
    const auto ls = resultado([](FiltroEstoque &f) { f.rgTipoRelatorio = 0; });
    ASSERT_EQ(ls.size(), 8u);
    // Rows are kept by box number, so the checks through this map do not depend on the order of
    // the result.
    std::map<int, Linha> porCaixa;
    for (const Linha &l : ls) {
        const auto ns = caixas(l.at("PESO").toNumber());
        // Without this stop, *ns.begin() would read an empty set if a weight decoded to no box.
        ASSERT_EQ(ns.size(), 1u);
        porCaixa[*ns.begin()] = l;
        // The number is 100000 plus the box id: box 4 has id 104 and shows 100104.
        EXPECT_EQ(l.at("NUMERO_CAIXA").toNumber(), 100000 + 100 + *ns.begin());
        EXPECT_FALSE(l.at("DATA_PRODUCAO").isNull());
        EXPECT_FALSE(l.at("DATA_VALIDADE").isNull());
    }
    EXPECT_EQ(porCaixa[0].at("DESCRICAO_ENDERECO").toText(), "21 R01- b -A1");
    EXPECT_EQ(porCaixa[0].at("ID_PALLET").toNumber(), 7);
    for (int n : {2, 4, 5}) {
        EXPECT_EQ(porCaixa[n].at("DESCRICAO_ENDERECO").toText(), "Sem Endereço") << n;
        EXPECT_TRUE(porCaixa[n].at("CODIGO_ENDERECO").isNull()) << n;
    }
    // A missing pallet gives 0, unlike a missing address, whose code is null.
    for (int n : {1, 2, 3, 4}) {
        EXPECT_EQ(porCaixa[n].at("ID_PALLET").toNumber(), 0) << n;
        EXPECT_EQ(porCaixa[n].at("DESCRICAO_PALLET").toText(), "Sem Pallet") << n;
    }
    // Boxes 0 and 6 share address 21 of chamber 11.
    EXPECT_EQ(porCaixa[6].at("TOTAL_CAIXA_ENDERECO").toNumber(), 2);
    EXPECT_EQ(porCaixa[6].at("TOTAL_PESO_ENDERECO").toNumber(), peso(0) + peso(6));
    // Boxes 0, 1, 2 and 6: a box addressed to the chamber only still counts in the chamber total.
    EXPECT_EQ(porCaixa[0].at("TOTAL_CAIXA_CAMARA").toNumber(), 4);
    // Not addressed first.
    EXPECT_EQ(caixas(ls[0].at("PESO").toNumber() + ls[1].at("PESO").toNumber()),
              (std::set<int>{4, 5}));
    EXPECT_EQ(ls[0].at("DESCRICAO_CAMARA").toText(), "Sem Câmara");
    confereTotais(ls);
}

TEST_F(CamaraEndereco, AddressPanelBlocks)
{
    struct Caso {
        const char *nome;
        std::function<void(FiltroEstoque &)> ajuste;
        std::set<int> esperado;
    };
    const std::set<int> todas = {0, 1, 2, 3, 4, 5, 6, 7};
    const Caso casos[] = {
        {"level ' b ' cut by each box's chamber",
         [](FiltroEstoque &f) {
             // Box 3 has level "B " and still matches " b ", so neither case nor outer spaces
             // count.
             f.Pnl_EstruturaEndereco = true;
             f.Edt_CamaraNivel = " b ";
         },
         {0, 3, 6}},
        {"level typed but the structure panel hidden",
         [](FiltroEstoque &f) { f.Edt_CamaraNivel = " b "; }, todas},
        {"blank parts switch nothing on",
         [](FiltroEstoque &f) {
             // Even with the panel shown, blank parts must not narrow the result, so the boxes
             // without an address stay in.
             f.Pnl_EstruturaEndereco = true;
             f.Edt_CamaraRua = "  ";
             f.Edt_CamaraColuna = "";
         },
         todas},
        {"address 22 by its key",
         [this](FiltroEstoque &f) {
             f.Edt_Endereco = "22";
             f.V_Id_EnderecoAlmoxarifado = std::to_string(a22);
         },
         {1}},
        {"chamber 12", [](FiltroEstoque &f) { f.edCamara = "12"; }, {3, 7}},
        {"not addressed", [](FiltroEstoque &f) { f.edCamara = "-1"; }, {4, 5}},
        {"product 2", [](FiltroEstoque &f) { f.EdtProduto = "2"; }, {2, 5, 6}},
    };
    for (const Caso &c : casos) {
        for (int modo : {0, 1}) {
            const auto ls = resultado([&](FiltroEstoque &f) {
                f.rgTipoRelatorio = modo;
                c.ajuste(f);
            });
            // Adding up all rows makes the check the same for both modes. A box returned twice
            // shows as well: box 0 twice weighs 2, which decodes as box 1.
            EXPECT_EQ(caixas(soma(ls, "PESO")), c.esperado) << c.nome << ", mode " << modo;
        }
    }
}

TEST_F(CamaraEndereco, BaseDateFilterWithoutADateGivesNothing)
{
    Execucao e;
    e.f.cmbQuebra = 14;
    // Set by hand because this test opens the query directly, without the report run that sets the
    // flag from ckbDataBase.
    e.f.vUtilizaFiltroDataBase = 1;
    db::Query &q = e.consultas.consulta("Q_CamaraEndereco");
    q.close();
    q.open();
    EXPECT_TRUE(q.eof());
    // Only the date changes between the two openings, so the rows that appear are due to it.
    e.f.edtDataBase = banco.f.today();
    q.close();
    q.open();
    EXPECT_FALSE(q.eof());
}

} // namespace
