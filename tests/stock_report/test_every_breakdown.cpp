// Every breakdown in summary, detail and grouped detail mode on a small
// generated plant: the grand total of boxes and kilograms printed equals the
// summary query's, and in the detail modes every box that the box-list
// queries return for the rows is printed, once, under the right title.
#include "report_test_util.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

using namespace orven;
using namespace orven::stock;
using namespace orven::stock::testing;

namespace {

// Fixture whose parameter is the breakdown's index into kQuebras. One generated plant serves the
// whole suite, so a test must leave the database as it found it.
class TodasAsQuebras : public ::testing::TestWithParam<int> {
protected:
    // Runs once before the first breakdown, not once per parameter, which keeps the cost of
    // generating 400 boxes to a single time.
    static void SetUpTestSuite() { s_banco = new BancoGerado(400, 11); }
    static void TearDownTestSuite()
    {
        delete s_banco;
        s_banco = nullptr;
    }
    static BancoGerado *s_banco;
};

BancoGerado *TodasAsQuebras::s_banco = nullptr;

// Box numbers (100000 + the box key) standing alone on a line of text.
std::multiset<QString> caixasImpressas(const QString &texto)
{
    // Six digits starting with 1 cover box keys 0 to 99999, far more than the plant's 400. The
    // lookarounds refuse a digit run that touches a separator, so "100042" counts while the first
    // part of a lot tag such as "120526-31-002" does not.
    static const QRegularExpression caixa("(?<![\\d.,/-])1\\d{5}(?![\\d.,/-])");
    // A multiset keeps repeats, so a box printed twice differs from a box expected once.
    std::multiset<QString> out;
    for (auto it = caixa.globalMatch(texto); it.hasNext();)
        out.insert(it.next().captured(0));
    return out;
}

// Each line with numbers replaces the one before, so the grand total is what remains at the end.
// Lines with either of the two fixed texts are passed over, since their figures would otherwise
// take the total's place. The result is empty when no line qualifies.
QStringList ultimaLinhaComNumeros(const QString &texto)
{
    QStringList ultimas;
    for (const QString &l : texto.split('\n')) {
        if (l.contains("CALVENOR"))
            continue;
        if (!numeros(l).isEmpty() && !l.contains("Dias Estoque"))
            ultimas = numeros(l);
    }
    return ultimas;
}

TEST_P(TodasAsQuebras, TotalsAndBoxListsOfEachMode)
{
    const int quebra = GetParam();
    const Quebra &q = kQuebras[quebra];
    // Mode 0 is the summary, 1 the detail and 2 the detail with addressed boxes in a list of their
    // own.
    for (int modo = 0; modo < 3; ++modo) {
        SCOPED_TRACE("mode " + std::to_string(modo));
        FiltroEstoque f;
        f.cmbQuebra = quebra;
        // With these three product kinds left checked the run refuses breakdown 11, which accepts
        // Tendal products only.
        if (quebra == 11)
            f.chkDesossa = f.chkMiudos = f.chkSubProduto = false;
        // The radio group counts the other way round from modo: 0 is detail and 1 is summary.
        f.rgTipoRelatorio = modo == 0 ? 1 : 0;
        f.chkAgruparEnderecadas = modo == 2;
        // The callback hands out the same f the report runs on, so the queries read below select
        // the rows that were printed.
        ConsultasEstoque consultas([&f] { return f; });
        RelatorioPdf pdf;
        const QString texto = pdf.roda(f, consultas);
        // pdftotext() answers a text starting with "<" when the tool fails; stopping here keeps
        // that from showing up as wrong totals.
        ASSERT_FALSE(texto.startsWith("<"));
        const QString titulo = f.rgTipoRelatorio == 0 ? QString::fromUtf8("(Analítico)")
                                                      : QString::fromUtf8("(Sintético)");
        EXPECT_TRUE(texto.contains(titulo));

        db::Query &resumo = consultas.consulta(q.resumo);
        // The qualified name is needed because the variable being declared hides the function
        // linhas() in its own initializer.
        const std::vector<Linha> linhas = orven::stock::testing::linhas(resumo);
        ASSERT_FALSE(linhas.empty());
        const QStringList total = ultimaLinhaComNumeros(texto);
        // The product and lot layouts total boxes and kilograms only. The others print three sets
        // of boxes, pieces and kilograms (not addressed, addressed, all), so the overall boxes are
        // at index 6 and the overall kilograms at 8.
        const bool curto = quebra == 4 || quebra == 7 || quebra == 8 || quebra == 13;
        ASSERT_EQ(total.size(), curto ? 2 : 9) << total.join(' ').toStdString();
        EXPECT_EQ(total[curto ? 0 : 6], numero(soma(linhas, "CAIXAS")));
        EXPECT_EQ(total[curto ? 1 : 8], numero(soma(linhas, "PESO"), 3));

        // The boxes the lists hold for the rows, in the order they print.
        std::multiset<QString> esperadas;
        bool enderecadas = false;
        if (modo > 0) {
            // reabreDetalhe() is given only the list's name, so the row comes from where the
            // summary query stands. Stepping that query and reopening the lists at each stop
            // gathers the boxes row by row.
            for (resumo.first(); !resumo.eof(); resumo.next()) {
                std::vector<const char *> listas{q.detalhe};
                // The addressed list joins in only in mode 2, and only for breakdowns that define
                // one.
                if (modo == 2 && q.enderecadas)
                    listas.push_back(q.enderecadas);
                for (const char *lista : listas)
                    for (const Linha &c :
                         orven::stock::testing::linhas(consultas.reabreDetalhe(lista))) {
                        esperadas.insert(
                            QString::number(qlonglong(c.at("NUMERO_CAIXA").toNumber())));
                        // Compares pointers, which works because listas holds the very pointer
                        // taken from q. Being inside the box loop, the flag is set only when the
                        // addressed list returned at least one box.
                        enderecadas = enderecadas || lista == q.enderecadas;
                    }
            }
        }
        // Keeps the next comparison from passing on two empty sets in the detail modes, and makes
        // it demand that the summary prints no box number.
        EXPECT_EQ(esperadas.empty(), modo == 0);
        EXPECT_EQ(caixasImpressas(texto), esperadas);
        // The heading must be there exactly when some addressed box was listed. Either a line
        // ending in the word or a line holding it between blanks counts.
        EXPECT_EQ(texto.contains(QString::fromUtf8("Endereçadas\n")) ||
                      texto.contains(QRegularExpression(QString::fromUtf8("^\\s*Endereçadas\\s*$"),
                                                        QRegularExpression::MultilineOption)),
                  enderecadas);
    }
}

// The numbers a count layout prints for a summary row, after its codes and
// dates: the nine counts (blank when zero) and the average.
QStringList numerosDaLinha(int quebra, const Linha &l)
{
    // Breakdown 6 has its own names for the piece columns, prints its average with one decimal and
    // prints it even when zero.
    const bool rastreio = quebra == 6;
    const char *pecasTotal = quebra == 1 ? "QUANTIDADE_PECAS" : rastreio ? "QTD_PC" : "QUANTIDADE";
    const std::vector<std::pair<const char *, int>> colunas = {
        {"CAIXAS_NAO_END", 0},
        {rastreio ? "QTD_PC_NAO_END" : "QTDE_NAO_ENDERECADAS", 0},
        {"PESO_NAO_END", 3},
        {"CAIXAS_END", 0},
        {rastreio ? "QTD_PC_END" : "QTDE_ENDERECADA", 0},
        {"PESO_END", 3},
        {"CAIXAS", 0},
        {pecasTotal, 0},
        {"PESO", 3}};
    QStringList out;
    // Zeros are left out because the layout leaves them blank. A row whose boxes are all addressed
    // therefore yields six counts instead of nine, with the totals still last.
    for (const auto &[c, casas] : colunas) {
        const double v = l.at(c).toNumber();
        if (v != 0)
            out << numero(v, casas);
    }
    const double media = l.at("MEDIA").toNumber();
    // A zero average gives "0,0" for breakdown 6 and nothing for the others.
    if (media != 0 || rastreio)
        out << numero(media, quebra == 2 || quebra == 3 || rastreio ? 1 : 2);
    return out;
}

TEST_P(TodasAsQuebras, EveryRowOfACountLayoutPrintsItsValuesInItsColumns)
{
    const int quebra = GetParam();
    if (quebra == 4 || quebra == 7 || quebra == 8 || quebra == 13)
        GTEST_SKIP() << "the product and lot layouts print boxes and kilograms only";
    FiltroEstoque f;
    f.cmbQuebra = quebra;
    if (quebra == 11)
        f.chkDesossa = f.chkMiudos = f.chkSubProduto = false;
    ConsultasEstoque consultas([&f] { return f; });
    RelatorioPdf pdf;
    const QStringList linhasImpressas = pdf.roda(f, consultas).split('\n');
    const std::vector<Linha> linhas =
        orven::stock::testing::linhas(consultas.consulta(kQuebras[quebra].resumo));
    ASSERT_FALSE(linhas.empty());
    for (const Linha &l : linhas) {
        // Narrow description columns cut a long description at their edge.
        const QString descricao =
            QString::fromStdString(l.at("DESCRICAO_PRODUTO").toText()).left(12);
        const QStringList esperados = numerosDaLinha(quebra, l);
        // Product codes and dates can put more numbers at the start of the line, so only its last
        // numbers are compared: with 8 printed and 7 expected, the first is ignored. The size test
        // comes first so that the start position is never negative. One matching line is enough,
        // as several rows may share a description.
        const bool achou = std::any_of(
            linhasImpressas.begin(), linhasImpressas.end(), [&](const QString &impressa) {
                const QStringList n = numeros(impressa);
                return impressa.contains(descricao) && n.size() >= esperados.size() &&
                       n.mid(n.size() - esperados.size()) == esperados;
            });
        EXPECT_TRUE(achou) << descricao.toStdString() << ": " << esperados.join(' ').toStdString();
    }
}

// Several breakdowns share a layout (4, 7 and 8 use ppReport_Produto), so the index is appended to
// keep the test names unique, as GoogleTest requires.
std::string nomeDaQuebra(const ::testing::TestParamInfo<int> &info)
{
    return std::string(kQuebras[info.param].layout) + "_" + std::to_string(info.param);
}

// Breakdown 14 has layouts of its own (tested with its header and totals).
INSTANTIATE_TEST_SUITE_P(EST03, TodasAsQuebras,
                         ::testing::Values(0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 15),
                         nomeDaQuebra);

} // namespace
