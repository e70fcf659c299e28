// Box lists on a generated plant: under every summary row of every
// breakdown with a box list, the detail list holds as many boxes and as much
// weight as the row counts, and with the addressed boxes grouped apart the
// two lists split the row along CAIXAS_NAO_END / CAIXAS_END and together hold
// the same boxes as the ungrouped list.
#include "stock_test_util.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <tuple>

using namespace orven;
using namespace orven::stock;
using namespace orven::stock::testing;

namespace {

struct Lista {
    std::vector<double> ids;
    double peso = 0;
};

Lista lista(db::Query &q)
{
    Lista l;
    for (q.first(); !q.eof(); q.next()) {
        l.ids.push_back(q.fieldByName("ID").asFloat());
        l.peso += q.fieldByName("PESO").asFloat();
    }
    std::sort(l.ids.begin(), l.ids.end());
    return l;
}

void confere(int quebra, const std::function<void(FiltroEstoque &)> &ajuste, int maxLinhas = 60)
{
    const Quebra &qb = kQuebras[quebra];
    Execucao x;
    ajuste(x.f);
    x.f.cmbQuebra = quebra;
    x.f.rgTipoRelatorio = 0;
    if (quebra == 11)
        x.f.chkDesossa = x.f.chkMiudos = x.f.chkSubProduto = false;
    db::Query &resumo = x.roda();
    int n = 0;
    for (resumo.first(); !resumo.eof() && n < maxLinhas; resumo.next(), ++n) {
        const double caixas = resumo.fieldByName("CAIXAS").asFloat();
        const double peso = resumo.fieldByName("PESO").asFloat();
        x.f.chkAgruparEnderecadas = false;
        const Lista todas = lista(x.consultas.reabreDetalhe(qb.detalhe));
        EXPECT_EQ(todas.ids.size(), caixas) << qb.resumo << " row " << n;
        EXPECT_NEAR(todas.peso, peso, 1e-6 * std::max(1.0, peso)) << qb.resumo << " row " << n;
        if (!qb.enderecadas)
            continue;
        x.f.chkAgruparEnderecadas = true;
        const Lista naoEnd = lista(x.consultas.reabreDetalhe(qb.detalhe));
        const Lista end = lista(x.consultas.reabreDetalhe(qb.enderecadas));
        if (const db::Field *f = resumo.findField("CAIXAS_NAO_END")) {
            EXPECT_EQ(naoEnd.ids.size(), f->asFloat()) << qb.resumo << " row " << n;
            EXPECT_EQ(end.ids.size(), resumo.fieldByName("CAIXAS_END").asFloat())
                << qb.resumo << " row " << n;
        }
        std::vector<double> juntas = naoEnd.ids;
        juntas.insert(juntas.end(), end.ids.begin(), end.ids.end());
        std::sort(juntas.begin(), juntas.end());
        EXPECT_EQ(juntas, todas.ids) << qb.resumo << " row " << n;
    }
    EXPECT_GT(n, 0) << qb.resumo << " has no row";
}

class DetalhesGerados : public ::testing::Test {
protected:
    static void SetUpTestSuite() { banco = new BancoGerado(3000, 7); }
    static void TearDownTestSuite() { delete banco; }
    static BancoGerado *banco;
};

BancoGerado *DetalhesGerados::banco = nullptr;

void semHoje(FiltroEstoque &f) { f.EdtDiasEstoqueIni = "1"; }

// Q_Linha and Q_Almoxarifado count their hanging items by day boundaries
// (age form B) while Q_LinhaAna and Q_AlmoxarifadoAna take whole days (form
// A): the items of the range's last day are listed but not counted. Without
// "Tendal" there are no hanging items and the lists must add up.
void semGancho(FiltroEstoque &f) { f.chkTendal = false; }

} // namespace

TEST_F(DetalhesGerados, ListsAddUpToTheirSummaryRowInEveryBreakdown)
{
    // Not 11 and 12: the classification and the nomenclature of their rows
    // are no filter of the box lists, which hold the product's boxes of all.
    // Not 3 and 13 either: their rows split a production date by packaging
    // day or by separation lot, which are no filter of the list (next test).
    for (int quebra : {1, 2, 4, 5, 7, 8, 9, 10})
        confere(quebra, semHoje);
    for (int quebra : {0, 15})
        confere(quebra, semGancho);
}

TEST_F(DetalhesGerados, ListsFollowTheFilterPanel)
{
    for (int quebra : {0, 1, 2, 5, 8, 15})
        confere(quebra, [quebra](FiltroEstoque &f) {
            semHoje(f);
            if (quebra == 0 || quebra == 15)
                semGancho(f);
            f.edt_empresa = "1";
            f.grpbxProducaoBloqueada = 1;
            f.EdtDiasEstoqueFim = "90";
            f.edtEspecieMovimento = "PRD";
        });
}

// Under breakdowns 3 and 13 a row is one product and production date split
// by packaging day or by separation lot; the list holds the product's boxes
// of that production date whatever their day or lot, so it adds up to the
// rows of that date together.
TEST_F(DetalhesGerados, SplitRowsAddUpOverTheirProductionDate)
{
    for (const auto &[quebra, detalhe] :
         {std::pair{3, "Q_DataEmbalagemAna"}, std::pair{13, "Q_LoteSeparacaoAna"}}) {
        Execucao x;
        semHoje(x.f);
        x.f.cmbQuebra = quebra;
        x.f.rgTipoRelatorio = 0;
        db::Query &resumo = x.roda();
        auto chave = [&resumo] {
            const db::Field *linha = resumo.findField("SEQUENCIAL_LINHA");
            return std::tuple{linha ? linha->asFloat() : 0.0,
                              resumo.fieldByName("SEQUENCIAL_PRODUTO").asFloat(),
                              resumo.fieldByName("DATA_PRODUCAO").asFloat()};
        };
        std::map<std::tuple<double, double, double>, double> caixasPorData;
        for (resumo.first(); !resumo.eof(); resumo.next())
            caixasPorData[chave()] += resumo.fieldByName("CAIXAS").asFloat();
        int conferidas = 0;
        for (resumo.first(); !resumo.eof() && conferidas < 80; resumo.next(), ++conferidas)
            EXPECT_EQ(lista(x.consultas.reabreDetalhe(detalhe)).ids.size(), caixasPorData[chave()])
                << detalhe << " row " << conferidas;
        EXPECT_GT(conferidas, 0) << detalhe;
    }
}
