// On a generated plant of 10,000 boxes, the grand total of boxes and
// kilograms that every breakdown prints in its PDF equals what its summary
// query returns; in detail mode the reference layout lists every box that
// the box-list queries return for its rows exactly once.
#include "report_test_util.h"

#include <gtest/gtest.h>

#include <set>

using namespace orven;
using namespace orven::stock;
using namespace orven::stock::testing;

namespace {

class TotaisGerados : public ::testing::Test {
protected:
    static void SetUpTestSuite() { s_banco = new BancoGerado(10000, 7); }
    static void TearDownTestSuite()
    {
        delete s_banco;
        s_banco = nullptr;
    }
    static BancoGerado *s_banco;
};

BancoGerado *TotaisGerados::s_banco = nullptr;

// The numbers of the report's last total line: the last line with numbers
// before the footer of the last page.
QStringList totalGeral(const QString &texto)
{
    QStringList paginas = texto.split('\f', Qt::SkipEmptyParts);
    while (!paginas.isEmpty() && paginas.last().trimmed().isEmpty())
        paginas.removeLast();
    if (paginas.isEmpty())
        return {};
    QStringList ultimas;
    for (const QString &l : paginas.last().split('\n')) {
        if (l.contains("CALVENOR"))
            break;
        if (!numeros(l).isEmpty())
            ultimas = numeros(l);
    }
    return ultimas;
}

TEST_F(TotaisGerados, EveryBreakdownPrintsTheGrandTotalOfItsSummaryQuery)
{
    for (int quebra = 0; quebra < 16; ++quebra) {
        SCOPED_TRACE("breakdown " + std::to_string(quebra));
        FiltroEstoque f;
        f.cmbQuebra = quebra;
        if (quebra == 11)
            f.chkDesossa = f.chkMiudos = f.chkSubProduto = false;
        ConsultasEstoque consultas([&f] { return f; });
        RelatorioPdf pdf;
        const QString texto = pdf.roda(f, consultas);
        ASSERT_FALSE(texto.startsWith("<")) << texto.toStdString();

        const std::vector<Linha> linhas =
            orven::stock::testing::linhas(consultas.consulta(kQuebras[quebra].resumo));
        ASSERT_FALSE(linhas.empty());
        double caixas = soma(linhas, "CAIXAS");
        double quilos = soma(linhas, "PESO");
        if (quebra == 14) { // the chamber-address summary prints the query's own totals
            caixas = linhas.front().at("TOTAL_GERAL_CAIXA").toNumber();
            quilos = linhas.front().at("TOTAL_GERAL_PESO").toNumber();
        }
        ASSERT_GT(caixas, 0);

        const QStringList total = totalGeral(texto);
        QString caixasImpressas, quilosImpressos;
        if (quebra == 4 || quebra == 7 || quebra == 8 || quebra == 13) {
            ASSERT_EQ(total.size(), 2) << total.join(' ').toStdString(); // "Total Geral" Cx Kg
            caixasImpressas = total[0];
            quilosImpressos = total[1];
        } else if (quebra == 14) {
            ASSERT_EQ(total.size(), 4) << total.join(' ').toStdString(); // Cx Pçs Kg Média
            caixasImpressas = total[0];
            quilosImpressos = total[2];
        } else {
            ASSERT_EQ(total.size(), 9)
                << total.join(' ').toStdString(); // three groups of Cx Pçs Kg
            caixasImpressas = total[6];
            quilosImpressos = total[8];
            const double naoEnd = soma(linhas, "CAIXAS_NAO_END");
            EXPECT_EQ(total[0], numero(naoEnd));
            EXPECT_EQ(total[3], numero(caixas - naoEnd));
        }
        EXPECT_EQ(caixasImpressas, numero(caixas));
        EXPECT_EQ(quilosImpressos, numero(quilos, 3));
    }
}

TEST_F(TotaisGerados, DetailOfTheReferenceLayoutListsEveryBoxOnce)
{
    FiltroEstoque f;
    f.cmbQuebra = 0;
    f.rgTipoRelatorio = 0;
    f.chkAgruparEnderecadas = true;
    ConsultasEstoque consultas([&f] { return f; });
    RelatorioPdf pdf;
    const QString texto = pdf.roda(f, consultas);
    db::Query &resumo = consultas.consulta("Q_Linha");
    const double caixas = soma(orven::stock::testing::linhas(resumo), "CAIXAS");
    double listadas = 0;
    for (resumo.first(); !resumo.eof(); resumo.next())
        for (const char *lista : {"Q_LinhaAna", "Q_LinhaAnaEnderecadas"})
            listadas +=
                double(orven::stock::testing::linhas(consultas.reabreDetalhe(lista)).size());

    // Box numbers are 100000 + the box key; each stands after a production date.
    static const QRegularExpression caixa("\\d\\d/\\d\\d/\\d{4}\\s+-\\s+(1\\d{5})\\b");
    std::multiset<QString> vistas;
    for (auto it = caixa.globalMatch(texto); it.hasNext();)
        vistas.insert(it.next().captured(1));
    EXPECT_EQ(double(vistas.size()), listadas);
    EXPECT_EQ(std::set<QString>(vistas.begin(), vistas.end()).size(), vistas.size());
    EXPECT_EQ(totalGeral(texto)[6], numero(caixas));
}

} // namespace
