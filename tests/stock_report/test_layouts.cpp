// The layout definitions themselves, generated over rows held in memory:
// every layout loads with its handlers and pipelines named; the particulars
// of single layouts (page numbers restarting per nomenclature, a product
// group kept on one page, breaks on the printed classification, the fixed
// place of the addressed list, the product layout's columns by breakdown).
#include "report_test_util.h"

#include "stock/layouts/carrega_layouts.h"
#include "stock/layouts/eventos_bandas.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <set>

using namespace orven;
using namespace orven::stock;
using report::TablePipeline;

namespace {

// A layout built over tables: every query it names gets an empty table
// unless a test filled one; every handler it names is recorded and does
// nothing.
struct LayoutEmMemoria {
    // Owns the tables the report points to. It is declared before report so that the report is
    // destroyed first, while its pipelines still exist.
    std::map<QString, std::unique_ptr<TablePipeline>> tabelas;
    std::set<QString> handlers;
    report::Report report;

    // Creates the table on first request and returns that same object afterwards. The report keeps
    // its address, so a test fills a table by assigning to the returned reference, before or after
    // loading; replacing the object itself would leave the report with a dangling pointer.
    TablePipeline &tabela(const QString &q)
    {
        auto &t = tabelas[q];
        if (!t)
            t = std::make_unique<TablePipeline>();
        return *t;
    }

    void carrega(const QString &nome)
    {
        FontesLayout fontes;
        fontes.pipeline = [this](const QString &q) { return &tabela(q); };
        // The name is recorded while the layout loads, not when a band prints, so handlers can be
        // checked without generating a page. The handler returned does nothing, which leaves the
        // elements as the definition sets them.
        fontes.handler = [this](const QString &h) {
            handlers.insert(h);
            return [](report::Band &) {};
        };
        carregaLayout(report, nome, fontes);
        // The page number tests search for this wording and split it at its blanks, so they have
        // to change along with it.
        report.setPageDescription(QString::fromUtf8("Página %1 de %2"));
    }
};

// Compares the layouts with a table written out by hand: for each layout, its main query and the
// handlers it names. A layout added, renamed or wired to another handler needs its entry changed
// here too.
TEST(Layouts, EveryLayoutLoadsWithItsQueriesAndHandlers)
{
    const std::map<QString, std::pair<QString, QStringList>> esperado = {
        {"ppReport_Contrato",
         {"Q_Contrato", {"ppHeaderBand1BeforePrint", "ppDetailBand1BeforePrint"}}},
        {"ppReport_Linha", {"Q_Linha", {"ppHeaderBand2BeforePrint", "ppDetailBand2BeforePrint"}}},
        {"ppReport_Camara", {"Q_Camara", {"ppHeaderBand3BeforePrint", "ppDetailBand3BeforePrint"}}},
        {"ppReport_Data", {"Q_Data", {"ppHeaderBand4BeforePrint", "ppDetailBand4BeforePrint"}}},
        {"ppReport_Rastreabilidade",
         {"Q_Rastreabilidade", {"ppHeaderBand5BeforePrint", "ppDetailBand5BeforePrint"}}},
        {"ppReport_Produto",
         {"Q_Produto",
          {"ppHeaderBand6BeforePrint", "ppDetailBand15BeforePrint", "ppTitleBand6BeforePrint"}}},
        {"ppReport_Grupo", {"Q_Grupo", {"ppHeaderBand7BeforePrint", "ppDetailBand18BeforePrint"}}},
        {"ppReport_TipoConservacao",
         {"Q_TipoConservacao", {"ppHeaderBand8BeforePrint", "ppDetailBand21BeforePrint"}}},
        {"ppReport_LinhaAbate",
         {"qryLinhaAbate", {"ppHeaderBand9BeforePrint", "ppDetailBand24BeforePrint"}}},
        {"ppReport_Nomenclatura",
         {"Q_Nomenclatura", {"ppHeaderBand10BeforePrint", "ppDetailBand27BeforePrint"}}},
        {"ppReport_LoteSeparacao",
         {"Q_LoteSeparacao", {"ppHeaderBand11BeforePrint", "ppDetailBand30BeforePrint"}}},
        {"ppR_CamaraEnderecoSintetico", {"Q_CamaraEndereco", {"ppHeaderBand12BeforePrint"}}},
        {"ppR_CamaraEnderecoAnalitico", {"Q_CamaraEndereco", {"ppHeaderBand13BeforePrint"}}},
        {"ppReport_DataEmbalagem",
         {"Q_DataEmbalagem", {"ppHeaderBand14BeforePrint", "ppDetailBand35BeforePrint"}}},
        {"ppReportAlmoxarifado",
         {"Q_Almoxarifado", {"ppHeaderBand15BeforePrint", "ppDetailBand38BeforePrint"}}},
    };
    // Both lists are sorted the same way, so the comparison ignores the order in which
    // nomesLayouts() gives the names and fails on a missing layout as well as on an extra one.
    QStringList nomes = nomesLayouts();
    nomes.sort();
    QStringList chaves;
    for (const auto &[nome, _] : esperado)
        chaves << nome;
    chaves.sort();
    EXPECT_EQ(nomes, chaves);
    for (const auto &[nome, par] : esperado) {
        SCOPED_TRACE(nome.toStdString());
        // A fresh instance for each layout, so that handlers and tables of the previous one are
        // not counted.
        LayoutEmMemoria l;
        ASSERT_NO_THROW(l.carrega(nome));
        // Compares addresses. If the layout named another query, tabela() would create a new table
        // here and the pointers would differ.
        EXPECT_EQ(l.report.pipeline(), &l.tabela(par.first));
        // Sets must be equal, so an unexpected handler fails just as a missing one does.
        EXPECT_EQ(l.handlers, std::set<QString>(par.second.begin(), par.second.end()));
        l.report.generate(); // no rows: the frame alone prints
        EXPECT_EQ(l.report.pageCount(), 1);
        // Every band handler of the layouts exists in the form's catalogue.
        ConsultasEstoque consultas([] { return FiltroEstoque{}; });
        for (const QString &h : l.handlers)
            EXPECT_TRUE(eventoDeBanda(
                h, l.report, [] { return PainelRelatorio{}; }, consultas))
                << h.toStdString();
    }
    // A report with no layout loaded starts as A4; the two layouts below show that a definition
    // can change the orientation and the paper.
    EXPECT_EQ(LayoutEmMemoria().report.pageSetup().paper, report::PaperSize::A4);
    LayoutEmMemoria rastreio, camara;
    rastreio.carrega("ppReport_Rastreabilidade");
    camara.carrega("ppR_CamaraEnderecoSintetico");
    EXPECT_EQ(rastreio.report.pageSetup().orientation, report::Orientation::Landscape);
    EXPECT_EQ(camara.report.pageSetup().paper, report::PaperSize::Letter);
}

// An unknown name must end in an exception instead of leaving an empty report that would print as
// a blank page.
TEST(Layouts, ADefinitionWithAnUnknownKeyOrLayoutIsRefused)
{
    LayoutEmMemoria l;
    EXPECT_THROW(l.carrega("ppReport_NaoExiste"), std::runtime_error);
}

// Gathers the page descriptions in page order, so the last entry belongs to the last page.
QStringList descricoesDePagina(const report::Report &r)
{
    QStringList out;
    for (const report::Page &p : r.pages())
        for (const report::Primitive *t : p.findText(QString::fromUtf8("Página ")))
            out << t->text;
    return out;
}

TEST(Layouts, NomenclatureNumbersItsPagesFromOneAgain)
{
    LayoutEmMemoria l;
    l.carrega("ppReport_Nomenclatura");
    TablePipeline &t = l.tabela("Q_Nomenclatura");
    // Assigning after the load is fine, because the report holds the table's address and reads its
    // rows only in generate().
    t = TablePipeline({"NOMENCLATURA", "SEQUENCIAL_LINHA", "DESCRICAO_LINHA", "CODIGO_PRODUTO",
                       "DESCRICAO_PRODUTO", "CAIXAS", "PESO"},
                      {});
    // Rows 0 to 79 carry the first nomenclature and rows 80 to 119 the second. The first needs
    // more than one page, so a count that restarts can be told from one that is simply 1
    // everywhere.
    for (int i = 0; i < 120; ++i)
        t.addRow({i < 80 ? "0201.30.00" : "0206.29.90", 1, "BOVINOS", 100 + i, "PRODUTO", 1, 10.0});
    l.report.generate();
    const QStringList paginas = descricoesDePagina(l.report);
    ASSERT_GE(paginas.size(), 3);
    // The second nomenclature starts a page numbered 1 with its own count.
    int reinicios = 0;
    // Each match adds 1. The " de" after the number keeps "Página 10 de" from counting as a page
    // 1.
    for (const QString &p : paginas)
        reinicios += p.startsWith(QString::fromUtf8("Página 1 de"));
    EXPECT_EQ(reinicios, 2) << paginas.join(" | ").toStdString();
    // Split at blanks, "Página 2 de 2" has the page number in field 1 and the count in field 3.
    // They agree on the last page only if the count is that of the second nomenclature, as is the
    // number.
    EXPECT_EQ(paginas.last().section(' ', 1, 1), paginas.last().section(' ', 3, 3));
}

// Returns the zero-based index of the first page holding the text, or -1 when no page has it,
// which fails a comparison with a page index.
int paginaDe(const report::Report &r, const QString &texto)
{
    for (int i = 0; i < r.pageCount(); ++i)
        if (!r.pages()[i].findText(texto).empty())
            return i;
    return -1;
}

// The group must move as a block: its header and its last row are both looked for on the second
// page. Since paginaDe() gives the first page with a text, finding "GRUPO DOIS" on page 1 also
// shows that no header was left behind on page 0.
TEST(Layouts, FamilyAndGroupMovesAWholeGroupToTheNextPage)
{
    LayoutEmMemoria l;
    l.carrega("ppReport_Grupo");
    TablePipeline &t = l.tabela("Q_Grupo");
    t = TablePipeline({"CODIGO_FAMILIA", "NOME_FAMILIA", "CODIGO_GRUPO", "NOME_GRUPO",
                       "CODIGO_PRODUTO", "DESCRICAO_PRODUTO", "CAIXAS"},
                      {});
    // Group 1 fills most of the first page; group 2 (20 rows) cannot follow it there.
    for (int i = 0; i < 40; ++i)
        t.addRow({1, "CORTES", 1, "GRUPO UM", 100 + i, QString("UM %1").arg(i), 1});
    for (int i = 0; i < 20; ++i)
        t.addRow({1, "CORTES", 2, "GRUPO DOIS", 200 + i, QString("DOIS %1").arg(i), 1});
    l.report.generate();
    EXPECT_EQ(paginaDe(l.report, "UM 0"), 0);
    EXPECT_EQ(paginaDe(l.report, "GRUPO DOIS"), 1);
    EXPECT_EQ(paginaDe(l.report, "DOIS 19"), 1);
}

// The break follows the printed text, not the key. Rows 1 and 2 have different keys but form one
// group of 1 + 2 = 3 kg. Rows 3 and 4 share key 1 yet stay apart, with 4 and 8 kg; breaking on the
// key would join them into 12. The later NOVILHO does not rejoin the first, so the class is
// printed twice. The grand total is 15.
TEST(Layouts, SlaughterClassBreaksWheneverThePrintedClassChanges)
{
    LayoutEmMemoria l;
    l.carrega("ppReport_LinhaAbate");
    TablePipeline &t = l.tabela("qryLinhaAbate");
    t = TablePipeline({"SEQUENCIAL_LINHA", "DESCRICAO_LINHA", "CODIGO_PRODUTO", "DESCRICAO_PRODUTO",
                       "CAIXAS", "PESO"},
                      {{1, "NOVILHO", 1, "A", 1, 1.0},
                       {2, "NOVILHO", 2, "B", 1, 2.0}, // another key, the same text
                       {1, "VACA", 3, "C", 1, 4.0},
                       {1, "NOVILHO", 4, "D", 1, 8.0}}); // the same class again, apart
    l.report.generate();
    // Four rows fit on the first page, so its text holds all the groups and the summary.
    const QString texto = l.report.pages()[0].allText();
    EXPECT_EQ(texto.count("NOVILHO"), 2) << texto.toStdString();
    EXPECT_EQ(texto.count("VACA"), 1);
    // Group weight totals: 3, 4 and 8 (blank when zero, three decimals).
    EXPECT_TRUE(texto.contains("3,000") && texto.contains("4,000") && texto.contains("8,000"));
    EXPECT_TRUE(texto.contains("15,000"));
}

// The addressed list is designed at a fixed place 3.5 mm below the first
// list's top; printed there, a first list of more than one line would be
// overprinted, so it follows the first list instead.
TEST(Layouts, ProductLayoutPrintsTheAddressedListBelowALongFirstList)
{
    LayoutEmMemoria l;
    l.carrega("ppReport_Produto");
    l.tabela("Q_Produto") =
        TablePipeline({"N_CODIGO_PRODUTO", "CODIGO_PRODUTO", "DESCRICAO_PRODUTO", "CAIXAS", "PESO"},
                      {{1, "1", "PICANHA", 40, 400.0}});
    std::vector<std::vector<QVariant>> caixas;
    // Numbers 7000 to 7039 go to the first list and 8000 to the addressed one, so each text found
    // below belongs to a single list.
    for (int i = 0; i < 40; ++i)
        caixas.push_back({7000 + i, 10.0});
    l.tabela("Q_ProdutoAna") = TablePipeline({"NUMERO_CAIXA", "PESO"}, caixas);
    l.tabela("Q_ProdutoAnaEnderecadas") = TablePipeline({"NUMERO_CAIXA", "PESO"}, {{8000, 10.0}});
    // The handlers of this fixture do nothing, so the test has to show both lists itself.
    l.report.subReport("ppSRProdutoAna").visible = true;
    l.report.subReport("ppSRProdutoAnaEnderecadas").visible = true;
    l.report.generate();
    const report::Page &p = l.report.pages()[0];
    // The row's own weight marks its height on the page; the box weights are all 10, so "400,000"
    // stands for the row. Tops grow downwards, and at(0) throws if a text was not printed.
    const double linha = p.findText("400,000").at(0)->rect.top();
    const double primeira = p.findText("7000").at(0)->rect.top();
    // The numbers run down each column before going on to the next, so the tenth box, 7009, is on
    // the last line of the list.
    const double ultima = p.findText("7009").at(0)->rect.top(); // 40 boxes: 10 lines of 4
    const double titulo = p.findText(QString::fromUtf8("Endereçadas")).at(0)->rect.top();
    const double enderecada = p.findText("8000").at(0)->rect.top();
    // The first list starts 3.4 below the row (no title, column header 4.8).
    EXPECT_NEAR(primeira - linha, 3.4 + 4.8, 0.3);
    // Title and box must both come after the last line of the first list. A title at its designed
    // place would land among the first list's lines instead.
    EXPECT_GT(titulo, ultima);
    EXPECT_GT(enderecada, titulo);
}

// What the product layout must look like for one breakdown: which optional columns show, where the
// day columns start and the title.
struct CasoProduto {
    int quebra;
    bool sif, validade;
    double diasProducao, qtdeDias; // inches
    const char *titulo;
};

// Breakdowns 4, 7 and 8 share one layout, and its header handler shows, hides and moves the
// columns for each. A change to the widths in the layout has to be matched by the positions here.
TEST(Layouts, ProductColumnsAndTitleFollowTheBreakdown)
{
    const std::vector<CasoProduto> casos = {
        {4, false, false, 4.1287, 4.4126,
         "Estoque Físico por Produto e Data de Produção (Sintético)"},
        {7, false, true, 4.9826, 5.2639,
         "Estoque Físico Produto, Data Produção e Validade (Sintético)"},
        {8, true, false, 4.7158, 4.9972, "Estoque Físico Produto, Data Produção e SIF (Sintético)"},
    };
    for (const CasoProduto &c : casos) {
        SCOPED_TRACE(c.quebra);
        // Loaded anew for each case, since the handler changes the elements in place and would
        // pass its changes on to the next case.
        LayoutEmMemoria l;
        l.carrega("ppReport_Produto");
        PainelRelatorio painel;
        painel.filtro.cmbQuebra = c.quebra;
        painel.filtro.cabecalhoSIF = "<Todos>";
        ConsultasEstoque consultas([] { return FiltroEstoque{}; });
        // Takes the real handler from the catalogue, in place of the fixture's empty one, and
        // calls it at once on the page header. No page is generated; the checks read the elements
        // it changed.
        eventoDeBanda(
            "ppHeaderBand6BeforePrint", l.report, [&] { return painel; },
            consultas)(l.report.pageHeader());
        report::Report &r = l.report;
        EXPECT_EQ(r.element("ppLabelSIF").visible, c.sif);
        EXPECT_EQ(r.element("ppDBTextSIF").visible, c.sif);
        EXPECT_EQ(r.element("ppLabelDataValidade").visible, c.validade);
        EXPECT_EQ(r.element("ppDBTextDataValidade").visible, c.validade);
        // The cases give inches and the report works in millimetres, so 4.1287 becomes 104.86898.
        EXPECT_NEAR(r.element("ppLabelDiasProducao").box.left(), c.diasProducao * 25.4, 1e-9);
        EXPECT_NEAR(r.element("ppDBTextQtdeDias").box.left(), c.qtdeDias * 25.4, 1e-9);
        EXPECT_EQ(r.element("ppLabel1").text, QString::fromUtf8(c.titulo));
    }
}

// The arguments are the header handler's name, the breakdown and whether the report is in detail
// mode; the last one selects the "(Analítico)" or "(Sintético)" ending.
TEST(Layouts, TitlesOfEveryHeaderHandler)
{
    EXPECT_EQ(tituloRelatorio("ppHeaderBand2BeforePrint", 0, true),
              QString::fromUtf8("Estoque Físico por Linha de Produto (Analítico)"));
    EXPECT_EQ(tituloRelatorio("ppHeaderBand11BeforePrint", 13, false),
              QString::fromUtf8("Lote Separação (Sintético)"));
    EXPECT_EQ(tituloRelatorio("ppHeaderBand14BeforePrint", 3, false),
              QString::fromUtf8("Estoque Físico por Data de Embalagem / Produção (Sintético)"));
    EXPECT_EQ(tituloRelatorio("ppHeaderBand10BeforePrint", 12, true),
              QString::fromUtf8("Estoque Físico por Nomenclatura e Linha Produto (Analítico)"));
    EXPECT_TRUE(tituloRelatorio("ppHeaderBand12BeforePrint", 14, false).isEmpty()); // fixed
}

} // namespace
