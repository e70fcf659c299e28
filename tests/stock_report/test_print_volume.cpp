// The printed reports at a big plant's volume, read back from the PDF with
// pdftotext -bbox: figures of 8-digit counts and 9-digit kilograms stay
// whole and apart from their neighbours on every layout; the header keeps
// each caption's value on its line when the SIF and species lists wrap; in
// detail mode no page ends with a row whose list starts on the next page or
// with a group header, and no page starts with a total.
#include "report_test_util.h"

#include <gtest/gtest.h>

#include <sqlite3.h>

#include <algorithm>
#include <map>

using namespace orven;
using namespace orven::stock;
using namespace orven::stock::testing;

namespace {

struct Palavra {
    double x0, y0, x1, y1; // points
    QString texto;
};

// The words of each page, as pdftotext -bbox reads them.
std::vector<std::vector<Palavra>> palavras(const QString &pdf)
{
    QProcess p;
    p.start("pdftotext", {"-bbox", pdf, "-"});
    std::vector<std::vector<Palavra>> paginas;
    if (!p.waitForFinished(120000) || p.exitCode() != 0)
        return paginas;
    const QString html = QString::fromUtf8(p.readAllStandardOutput());
    static const QRegularExpression marca(
        "<page |<word xMin=\"([\\d.]+)\" yMin=\"([\\d.]+)\" xMax=\"([\\d.]+)\" "
        "yMax=\"([\\d.]+)\">([^<]*)</word>");
    for (auto it = marca.globalMatch(html); it.hasNext();) {
        const auto m = it.next();
        if (m.captured(0).startsWith("<page")) {
            paginas.emplace_back();
            continue;
        }
        QString texto = m.captured(5);
        texto.replace("&lt;", "<")
            .replace("&gt;", ">")
            .replace("&quot;", "\"")
            .replace("&amp;", "&");
        paginas.back().push_back({m.captured(1).toDouble(), m.captured(2).toDouble(),
                                  m.captured(3).toDouble(), m.captured(4).toDouble(), texto});
    }
    return paginas;
}

bool mesmaLinha(const Palavra &a, const Palavra &b)
{
    return std::min(a.y1, b.y1) - std::max(a.y0, b.y0) > 0.5 * std::min(a.y1 - a.y0, b.y1 - b.y0);
}

// A figure as the layouts write it ("1.234.567,890", "-12"), or a code:
// written plainly (box numbers, product codes), a traceability code
// ("012.000.1147") or a lot tag ("290526-31-002").
bool bemFormado(const QString &palavra)
{
    static const QRegularExpression figura("^-?\\d{1,3}(\\.\\d{3})*(,\\d+)?$");
    static const QRegularExpression codigo("^(\\d+|\\d{3}\\.\\d{3}\\.\\d{4}|\\d+-\\d+-\\d+)$");
    static const QRegularExpression numerico("^[-\\d.,]*\\d[-\\d.,]*$");
    if (!numerico.match(palavra).hasMatch())
        return true; // not a figure
    return figura.match(palavra).hasMatch() || codigo.match(palavra).hasMatch();
}

// Runs the panel f to a PDF; look gets the report as generated for the
// page (with the band of each element) when given.
QString imprime(QTemporaryDir &dir, FiltroEstoque &f, ConsultasEstoque &consultas,
                const std::function<void(report::Report &)> &antes = {})
{
    SaidaRelatorio saida;
    saida.destino = Destino::Pdf;
    saida.arquivoPdf = dir.filePath("relatorio.pdf");
    saida.antesDeEnviar = [&](report::Report &r) {
        r.setPrintTime(QDateTime(QDate(2026, 12, 15), QTime(10, 30)));
        if (antes)
            antes(r);
    };
    Imprime_Visualiza(saida, f, consultas, [&] { return PainelRelatorio{f, {}}; });
    return saida.arquivoPdf;
}

void preparaQuebra(FiltroEstoque &f, int quebra, bool analitico)
{
    f.cmbQuebra = quebra;
    if (quebra == 11)
        f.chkDesossa = f.chkMiudos = f.chkSubProduto = false;
    f.rgTipoRelatorio = analitico ? 0 : 1;
}

// --- Figures of a big plant --------------------------------------------------

class NumerosGrandes : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        s_banco = new BancoGerado(300, 11);
        // 300 boxes of 3,333,333.333 kg and 333,333 pieces: 999,999,999.9 kg
        // and 99,999,900 pieces in all, the figures of a 10,000,000-box plant.
        sqlite3 *db = nullptr;
        ASSERT_EQ(sqlite3_open(s_banco->path.c_str(), &db), SQLITE_OK);
        for (const char *tabela : {"ORVEN.V_POSICAO_ETIQUETA", "ORVEN_PCP.LOTE_ENTRADA"}) {
            const std::string sql = std::string("UPDATE \"") + tabela +
                                    "\" SET PESO = 3333333.333, QUANTIDADE = 333333";
            ASSERT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK)
                << sqlite3_errmsg(db);
        }
        sqlite3_close(db);
    }
    static void TearDownTestSuite()
    {
        delete s_banco;
        s_banco = nullptr;
    }
    static BancoGerado *s_banco;
};

BancoGerado *NumerosGrandes::s_banco = nullptr;

TEST_F(NumerosGrandes, EveryFigureOfEveryLayoutIsWholeAndApart)
{
    int figurasGrandes = 0;
    for (const Quebra &q : kQuebras) {
        for (const bool analitico : {false, true}) {
            SCOPED_TRACE(std::string(q.layout) + (analitico ? " analitico" : " sintetico"));
            FiltroEstoque f;
            preparaQuebra(f, q.indice, analitico);
            ConsultasEstoque consultas([&f] { return f; });
            QTemporaryDir dir;
            const auto paginas = palavras(imprime(dir, f, consultas));
            ASSERT_FALSE(paginas.empty());
            for (size_t n = 0; n < paginas.size(); ++n) {
                std::vector<Palavra> ws = paginas[n];
                std::sort(ws.begin(), ws.end(),
                          [](const Palavra &a, const Palavra &b) { return a.x0 < b.x0; });
                for (size_t i = 0; i < ws.size(); ++i) {
                    EXPECT_TRUE(bemFormado(ws[i].texto))
                        << "page " << n + 1 << ": " << ws[i].texto.toStdString();
                    if (ws[i].texto.size() >= 11 && bemFormado(ws[i].texto) &&
                        ws[i].texto.contains(','))
                        ++figurasGrandes;
                    // The next word of its line to the right.
                    for (size_t j = i + 1; j < ws.size(); ++j)
                        if (mesmaLinha(ws[i], ws[j])) {
                            EXPECT_GE(ws[j].x0 - ws[i].x1, 0.5)
                                << "page " << n + 1 << ": " << ws[i].texto.toStdString() << " | "
                                << ws[j].texto.toStdString();
                            break;
                        }
                }
            }
        }
    }
    EXPECT_GT(figurasGrandes, 0); // "999.999.999,9.." printed somewhere
}

// --- Header rows with long lists (on the same plant) -------------------------

TEST_F(NumerosGrandes, EachCaptionPrintsOnTheLineOfItsValueWhenTheListsWrap)
{
    const double hoje = s_banco->hoje;
    // The plant's four SIF numbers and 26 more: 30 numbers over four lines.
    QStringList sifs = {"890", "1234", "567", "4321"};
    for (int i = 0; i < 26; ++i)
        sifs << QString::number(1000 + i * 37);
    // One breakdown per layout; 14 in both modes prints both address layouts.
    const std::vector<std::pair<int, bool>> quebras = {
        {0, false},  {1, false},  {2, false},  {3, false},  {4, false},
        {5, false},  {6, false},  {9, false},  {10, false}, {11, false},
        {12, false}, {13, false}, {14, false}, {14, true},  {15, false}};
    for (const auto &[quebra, analitico] : quebras) {
        SCOPED_TRACE(std::string(kQuebras[size_t(quebra)].layout) + (analitico ? " A" : " S"));
        FiltroEstoque f;
        preparaQuebra(f, quebra, analitico);
        f.MemoSIF = sifs.join('\n').toStdString();
        f.edtEspecieMovimento = "PRD\nTRF\nDEV\nAJU\nREP\nINV\nTRC\nBON\nAVA\nCON\nEXP\nIMP\n"
                                "PRD2\nTRF2\nDEV2\nAJU2\nINV2\nREP2";
        f.Chk_Periodo = true;
        f.DT_Inicial = hoje - 400;
        f.DT_Final = hoje;
        f.chk_dataEmbalagem = true;
        f.DT_EmbalagemInicio = hoje - 400;
        f.DT_EmbalagemFim = hoje;
        ConsultasEstoque consultas([&f] { return f; });
        QTemporaryDir dir;
        const auto paginas = palavras(imprime(dir, f, consultas));
        ASSERT_FALSE(paginas.empty());
        const std::vector<Palavra> &ws = paginas[0];
        // The header ends with the "EST03" box, which moves down with the lists.
        double fim = 0;
        for (const Palavra &w : ws)
            if (w.texto == "EST03")
                fim = w.y1 + 12;
        ASSERT_GT(fim, 0);
        int legendas = 0;
        for (const Palavra &legenda : ws) {
            if (!legenda.texto.endsWith(':') || legenda.y1 > fim)
                continue;
            // Its value starts within 3 mm right of it, on its line.
            const Palavra *valor = nullptr;
            for (const Palavra &w : ws)
                if (&w != &legenda && mesmaLinha(legenda, w) && w.x0 >= legenda.x1 &&
                    w.x0 - legenda.x1 < 3 * 72 / 25.4)
                    valor = &w;
            EXPECT_TRUE(valor) << legenda.texto.toStdString() << " has no value on its line";
            ++legendas;
        }
        EXPECT_GE(legendas, 10);
        // The lists printed whole: the last SIF and the last species.
        bool ultimoSif = false, ultimaEspecie = false;
        for (const Palavra &w : ws) {
            ultimoSif = ultimoSif || w.texto.startsWith(sifs.last());
            ultimaEspecie = ultimaEspecie || w.texto.startsWith("REP2");
        }
        EXPECT_TRUE(ultimoSif);
        EXPECT_TRUE(ultimaEspecie);
    }
}

// --- Page breaks in detail mode ----------------------------------------------

enum class Banda { Cabecalho, Rodape, CabecalhoGrupo, RodapeGrupo, Sumario, Linha, Lista };

// Every element named after its band (those without a name get one), so
// the generated pages tell which band each item came from.
std::map<QString, Banda> marcaBandas(report::Report &r)
{
    std::map<QString, Banda> bandas;
    int n = 0;
    auto marca = [&](report::Band &band, Banda qual) {
        for (report::Element &e : band.elements) {
            if (e.name.isEmpty())
                e.name = QStringLiteral("#%1").arg(++n);
            bandas.emplace(e.name, qual);
        }
    };
    marca(r.pageHeader(), Banda::Cabecalho);
    marca(r.pageFooter(), Banda::Rodape);
    for (report::Group &g : r.groups()) {
        marca(g.header, Banda::CabecalhoGrupo);
        marca(g.footer, Banda::RodapeGrupo);
    }
    marca(r.summary(), Banda::Sumario);
    marca(r.detail(), Banda::Linha);
    for (report::SubReport &s : r.detail().subReports) {
        marca(s.title, Banda::Lista);
        marca(s.columnHeader, Banda::Lista);
        marca(s.detail, Banda::Lista);
    }
    return bandas;
}

// The plant has 2,000 boxes; ORVEN_TEST_PAGINAS_CAIXAS asks for another size.
class PaginasAnaliticas : public ::testing::TestWithParam<int> {
protected:
    static void SetUpTestSuite()
    {
        const int pedidas = qEnvironmentVariableIntValue("ORVEN_TEST_PAGINAS_CAIXAS");
        s_banco = new BancoGerado(pedidas > 0 ? pedidas : 2000, 7);
    }
    static void TearDownTestSuite()
    {
        delete s_banco;
        s_banco = nullptr;
    }
    static BancoGerado *s_banco;
};

BancoGerado *PaginasAnaliticas::s_banco = nullptr;

TEST_P(PaginasAnaliticas, RowsHeadersAndTotalsKeepWithWhatBelongsToThem)
{
    const Quebra &q = kQuebras[size_t(GetParam())];
    SCOPED_TRACE(q.layout);
    FiltroEstoque f;
    preparaQuebra(f, q.indice, true);
    ConsultasEstoque consultas([&f] { return f; });
    QTemporaryDir dir;
    std::map<QString, Banda> bandas;
    std::vector<report::Page> paginas;
    bool temListas = false;
    imprime(dir, f, consultas, [&](report::Report &r) {
        bandas = marcaBandas(r);
        temListas = !r.detail().subReports.empty();
        r.generate();
        for (int i = 0; i < r.pageCount(); ++i)
            paginas.push_back(r.page(i));
    });
    ASSERT_FALSE(paginas.empty());
    // The company's logo, read once for the report, heads every page.
    for (size_t n = 0; n < paginas.size(); ++n)
        EXPECT_TRUE(std::any_of(paginas[n].items.begin(), paginas[n].items.end(),
                                [](const report::Primitive &p) {
                                    return p.kind == report::Primitive::Kind::Image &&
                                           !p.image.isNull();
                                }))
            << "page " << n + 1 << " has no logo";
    // Per page: the band of its lowest item and of its first item below any
    // group header printed again, with their texts for the message.
    struct Extremos {
        Banda ultima = Banda::Cabecalho, primeira = Banda::Cabecalho;
        QString ultimoTexto, primeiroTexto;
    };
    std::vector<Extremos> extremos(paginas.size());
    int itensDeLista = 0;
    for (size_t n = 0; n < paginas.size(); ++n) {
        std::vector<std::pair<const report::Primitive *, Banda>> corpo;
        for (const report::Primitive &p : paginas[n].items) {
            const auto b = bandas.find(p.element);
            if (b == bandas.end() || b->second == Banda::Cabecalho || b->second == Banda::Rodape ||
                p.kind != report::Primitive::Kind::Text)
                continue;
            corpo.emplace_back(&p, b->second);
            itensDeLista += b->second == Banda::Lista;
        }
        if (corpo.empty())
            continue;
        std::stable_sort(corpo.begin(), corpo.end(), [](const auto &a, const auto &b) {
            return a.first->rect.top() < b.first->rect.top();
        });
        Extremos &e = extremos[n];
        e.ultima = corpo.back().second;
        e.ultimoTexto = corpo.back().first->text;
        const auto primeira = std::find_if(corpo.begin(), corpo.end(), [](const auto &c) {
            return c.second != Banda::CabecalhoGrupo;
        });
        if (primeira != corpo.end()) {
            e.primeira = primeira->second;
            e.primeiroTexto = primeira->first->text;
        }
    }
    for (size_t n = 0; n < extremos.size(); ++n) {
        const Extremos &e = extremos[n];
        const std::string onde = "page " + std::to_string(n + 1) + " (last \"" +
                                 e.ultimoTexto.toStdString() + "\", first \"" +
                                 e.primeiroTexto.toStdString() + "\")";
        EXPECT_NE(e.ultima, Banda::CabecalhoGrupo) << onde << " ends with a group header";
        if (n + 1 < extremos.size()) {
            EXPECT_FALSE(e.ultima == Banda::Linha && extremos[n + 1].primeira == Banda::Lista)
                << onde << " ends with a row whose list starts on the next page";
        }
        if (n > 0) {
            EXPECT_NE(e.primeira, Banda::RodapeGrupo) << onde << " starts with a total";
            EXPECT_NE(e.primeira, Banda::Sumario) << onde << " starts with a total";
        }
    }
    EXPECT_EQ(itensDeLista > 0, temListas);
}

INSTANTIATE_TEST_SUITE_P(EST03, PaginasAnaliticas, ::testing::Range(0, 16),
                         [](const ::testing::TestParamInfo<int> &info) {
                             return std::string(kQuebras[size_t(info.param)].layout) + "_" +
                                    std::to_string(info.param);
                         });

} // namespace
