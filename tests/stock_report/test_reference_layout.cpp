// The reference layout (by product line) printed to PDF and read back: the
// title, the filter captions, every row's values in their columns, line
// totals and the grand total equal to the sums of their rows, and in the
// detail modes each row's boxes under it, split into not addressed and
// addressed when asked. Weights are powers of two, so a wrong total names
// the boxes that went astray.
#include "report_test_util.h"

#include "painel_fixture.h"

#include "platform/app/application.h"
#include "platform/db/errors.h"
#include "reportframe/tf_preview.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QBuffer>
#include <QTimer>

#include <map>

using namespace orven;
using namespace orven::stock;
using namespace orven::stock::testing;

namespace {

// One box of the test plant. produto is the fixture's product id (1 to 3), not the printed code:
// id 1 prints as 101, id 2 as 102 and id 3 as 201.
struct Caixa {
    int produto;
    int n; // weight 2^n, box number 5000 + n
    int pecas;
    bool enderecada;
};

// Line 3 "BOVINOS" holds products 101 and 102, line 4 "SUINOS" product 201.
const std::vector<Caixa> kCaixas = {
    {1, 0, 2, false}, {1, 1, 3, false}, {1, 2, 4, true},  {2, 3, 1, false},
    {2, 4, 1, true},  {2, 5, 1, true},  {3, 6, 1, false}, {3, 7, 1, true},
};

// Common ground of the tests. SetUp fills the database, a test then changes f, and roda() prints
// the report with whatever f holds at that moment. After a run, pdf holds the layout name, the
// page count and the text lines that the tests read.
class LayoutReferencia : public ::testing::Test {
protected:
    void SetUp() override
    {
        devdb::Fixture &fx = banco.f;
        fx.company(1, "FRIGORIFICO TESTE");
        fx.warehouse(1, 1, "DEPOSITO CENTRAL");
        fx.line(3, "7", "BOVINOS");
        fx.line(4, "8", "SUINOS");
        fx.chamber({.id = 5, .code = 5, .description = "CAMARA CINCO"});
        fx.product({.id = 1, .code = "101", .description = "PICANHA", .line = 3});
        fx.product({.id = 2, .code = "102", .description = "ALCATRA", .line = 3});
        fx.product({.id = 3, .code = "201", .description = "PERNIL", .line = 4});
        for (const Caixa &c : kCaixas) {
            devdb::BoxSpec b;
            b.product = c.produto;
            b.weight = peso(c.n);
            b.pieces = c.pecas;
            b.boxNumber = 5000 + c.n;
            // Only addressed boxes get a chamber. The others keep the default of BoxSpec and must
            // come out in the not addressed columns.
            if (c.enderecada)
                b.chamber = 5;
            fx.box(b);
        }
        // Breakdown 0 is the one by product line: it prints ppReport_Linha and takes its rows from
        // Q_Linha.
        f.cmbQuebra = 0;
    }

    // The captions are built from f on each call, and the queries read the same f, so header and
    // rows describe one filter. Set f before calling this, not after.
    QString roda() { return pdf.roda(f, consultas, descreveFiltro(f)); }

    // The printed line of a product (its code and description).
    QString linhaDe(const QString &codigo, const QString &descricao) const
    {
        // Anchored at the line start, so a code or description elsewhere on the page does not
        // match. Both arguments go into the pattern unescaped and must hold no regular expression
        // characters.
        const QRegularExpression re("^\\s*" + codigo + "\\s+" + descricao + "\\b");
        for (const QString &l : pdf.linhas())
            if (re.match(l).hasMatch())
                return l;
        // No such line gives an empty string, which callers must test before they take numbers out
        // of it.
        return {};
    }

    BancoTeste banco;
    FiltroEstoque f;
    // The queries hold no filter of their own: the callback returns a copy of the current f, so
    // assigning a new filter between runs is enough. f is declared before this member and
    // therefore outlives it.
    ConsultasEstoque consultas{[this] { return f; }};
    RelatorioPdf pdf;
};

// The nine count columns and the average of a summary row, as printed.
QStringList colunasEsperadas(const Linha &l)
{
    QStringList out;
    for (const char *c : {"CAIXAS_NAO_END", "QTDE_NAO_ENDERECADAS", "PESO_NAO_END", "CAIXAS_END",
                          "QTDE_ENDERECADA", "PESO_END", "CAIXAS", "QUANTIDADE", "PESO"}) {
        // Names that begin with PESO are weights with three decimals and the rest are whole
        // counts, so 3 kg is expected as "3,000" and 2 boxes as "2".
        const double v = l.at(c).toNumber();
        // A zero is expected as a blank cell, so it adds nothing to the list and the result can
        // have fewer than ten entries.
        if (v != 0)
            out << numero(v, std::string(c).rfind("PESO", 0) == 0 ? 3 : 0);
    }
    // The average is expected even when it is zero, unlike the nine columns before it.
    out << numero(l.at("MEDIA").toNumber(), 2);
    return out;
}

TEST_F(LayoutReferencia, SummaryPrintsEveryRowInItsColumnsAndTotalsThatAddUp)
{
    const QString texto = roda();
    ASSERT_EQ(pdf.layout, "ppReport_Linha");
    EXPECT_TRUE(
        texto.contains(QString::fromUtf8("Estoque Físico por Linha de Produto (Sintético)")));
    // "Etiquetas" heads the box lists of the detail mode, so its absence shows that none was
    // printed here.
    EXPECT_FALSE(texto.contains("Etiquetas"));
    EXPECT_EQ(pdf.paginas, 1);
    EXPECT_TRUE(texto.contains(QString::fromUtf8("Página 1 de 1")));
    EXPECT_TRUE(texto.contains("Emissão 15/12/2026 10:30"));

    // Every row, as the summary query returns it.
    db::Query &resumo = consultas.consulta("Q_Linha");
    // The name is written in full because the variable being declared is already in scope here and
    // hides the helper of the same name.
    const std::vector<Linha> linhas = orven::stock::testing::linhas(resumo);
    ASSERT_EQ(linhas.size(), 3u);
    // Rows grouped by the line's key as the query returns it: 3 and 4, the fixture's ids, not the
    // printed codes 7 and 8.
    std::map<double, std::vector<Linha>> porLinha;
    for (const Linha &l : linhas) {
        const QString impressa =
            linhaDe(QString::fromStdString(l.at("CODIGO_PRODUTO").toText()),
                    QString::fromStdString(l.at("DESCRICAO_PRODUTO").toText()));
        // This must stop the test, because removeFirst() below may not be called on an empty list.
        ASSERT_FALSE(impressa.isEmpty()) << l.at("CODIGO_PRODUTO").toText();
        QStringList nums = numeros(impressa);
        nums.removeFirst(); // the product code
        EXPECT_EQ(nums, colunasEsperadas(l)) << impressa.toStdString();
        porLinha[l.at("SEQUENCIAL_LINHA").toNumber()].push_back(l);
    }
    // PICANHA: 2 boxes, 5 pieces, 1 + 2 kg not addressed; 1 box of 4 kg addressed.
    EXPECT_EQ(
        numeros(linhaDe("101", "PICANHA")),
        QStringList({"101", "2", "5", "3,000", "1", "4", "4,000", "3", "9", "7,000", "2,33"}));

    // Line totals follow each line's rows; the grand total closes the report.
    const QStringList todas = pdf.linhas();
    // Builds a total line for a set of rows. Unlike colunasEsperadas it keeps zeros and has no
    // average, so it gives nine numbers whatever the rows hold.
    auto somaDe = [](const std::vector<Linha> &ls) {
        QStringList out;
        for (const char *c :
             {"CAIXAS_NAO_END", "QTDE_NAO_ENDERECADAS", "PESO_NAO_END", "CAIXAS_END",
              "QTDE_ENDERECADA", "PESO_END", "CAIXAS", "QUANTIDADE", "PESO"})
            out << numero(soma(ls, c), std::string(c).rfind("PESO", 0) == 0 ? 3 : 0);
        return out;
    };
    QStringList totaisImpressos;
    for (const QString &l : todas) {
        const QStringList n = numeros(l);
        // Total lines are told from product rows by their count of numbers: a row has eleven here
        // (code, nine columns, average), a total has nine. Lines with "Dias" are left out even
        // when they carry nine numbers.
        if (n.size() == 9 && !l.contains("Dias"))
            totaisImpressos << n.join(' ');
    }
    // Two line totals and one grand total. The indexes below rely on this count and on the printed
    // order.
    ASSERT_EQ(totaisImpressos.size(), 3) << texto.toStdString();
    // BOVINOS adds up PICANHA and ALCATRA: 3 boxes and 1 + 2 + 8 = 11 kg not addressed, 3 boxes
    // and 4 + 16 + 32 = 52 kg addressed, 6 boxes and 63 kg in all.
    EXPECT_EQ(totaisImpressos[0], somaDe(porLinha[3]).join(' '));
    EXPECT_EQ(totaisImpressos[1], somaDe(porLinha[4]).join(' '));
    EXPECT_EQ(totaisImpressos[2], somaDe(linhas).join(' '));
    // Fixed figures, so that an error shared by the query and the report still shows. 75 = 1 + 2 +
    // 8 + 64 are boxes 0, 1, 3 and 6; 180 = 4 + 16 + 32 + 128 are boxes 2, 4, 5 and 7.
    EXPECT_EQ(totaisImpressos[2], "4 7 75,000 4 7 180,000 8 14 255,000");
    EXPECT_LT(texto.indexOf("BOVINOS"), texto.indexOf("SUINOS"));
}

// The box numbers printed between a product's line and the next line.
QString trecho(const QString &texto, const QString &de, const QString &ate)
{
    const qsizetype a = texto.indexOf(de);
    // The end mark is sought after the start mark, and an empty end mark means the rest of the
    // text.
    const qsizetype b = ate.isEmpty() ? texto.size() : texto.indexOf(ate, a + 1);
    // If either mark is missing the result is an empty string, not a wrong slice.
    return a < 0 || b < 0 ? QString() : texto.mid(a, b - a);
}

TEST_F(LayoutReferencia, DetailListsEachRowsBoxesUnderIt)
{
    // 0 selects the detail mode, titled "Analítico".
    f.rgTipoRelatorio = 0;
    const QString texto = roda();
    EXPECT_TRUE(
        texto.contains(QString::fromUtf8("Estoque Físico por Linha de Produto (Analítico)")));
    EXPECT_FALSE(texto.contains(QString::fromUtf8("Não Endereçadas\n")));
    const QString picanha = trecho(texto, "PICANHA", "ALCATRA");
    const QString alcatra = trecho(texto, "ALCATRA", "PERNIL");
    const QString pernil = trecho(texto, "PERNIL", "");
    for (const auto &[parte, caixas] :
         std::vector<std::pair<QString, QStringList>>{{picanha, {"5000", "5001", "5002"}},
                                                      {alcatra, {"5003", "5004", "5005"}},
                                                      {pernil, {"5006", "5007"}}}) {
        EXPECT_TRUE(parte.contains("Etiquetas")) << parte.toStdString();
        for (const QString &c : caixas)
            EXPECT_TRUE(parte.contains(c)) << c.toStdString() << " in\n" << parte.toStdString();
        // The other boxes must be absent too: the part for PICANHA may hold 5000 to 5002 but none
        // of 5003 to 5007, which would mean that a list landed under the wrong row.
        for (int n = 0; n < 8; ++n) {
            if (!caixas.contains(QString::number(5000 + n))) {
                EXPECT_FALSE(parte.contains(QString::number(5000 + n))) << n;
            }
        }
    }
    // The production date of each box beside it (yesterday, the fixture's default).
    EXPECT_TRUE(picanha.contains(QRegularExpression("14/12/2026\\s+-\\s+5000")))
        << picanha.toStdString();
}

TEST_F(LayoutReferencia, GroupedDetailSplitsNotAddressedFromAddressed)
{
    f.rgTipoRelatorio = 0;
    f.chkAgruparEnderecadas = true;
    const QString texto = roda();
    const QString picanha = trecho(texto, "PICANHA", "ALCATRA");
    const QString titulo = QString::fromUtf8("Não Endereçadas");
    const qsizetype a = picanha.indexOf(titulo);
    // The search starts behind the first title because "Não Endereçadas" itself contains
    // "Endereçadas" and would be found again.
    const qsizetype b = picanha.indexOf(QString::fromUtf8("Endereçadas"), a + titulo.size());
    ASSERT_TRUE(a >= 0 && b > a) << picanha.toStdString();
    const QString naoEnd = picanha.mid(a, b - a);
    const QString end = picanha.mid(b);
    ASSERT_FALSE(naoEnd.isEmpty()) << picanha.toStdString();
    ASSERT_FALSE(end.isEmpty()) << picanha.toStdString();
    // Of PICANHA's boxes only 5002 has a chamber, so 5000 and 5001 belong to the first part and
    // 5002 to the second.
    EXPECT_TRUE(naoEnd.contains("5000") && naoEnd.contains("5001") && !naoEnd.contains("5002"));
    EXPECT_TRUE(end.contains("5002") && !end.contains("5000") && !end.contains("5001"));
}

TEST_F(LayoutReferencia, HeaderShowsEveryFilterTheUserChose)
{
    f.edt_empresa = "1";
    f.edLinha = "7";
    f.edCamara = "5";
    // Lists are typed one entry per line and printed with a comma and a space between the entries.
    f.MemoSIF = "1234\n99";
    f.edtEspecieMovimento = "PRD\nTRF";
    f.EdtDiasEstoqueIni = "0";
    f.EdtDiasEstoqueFim = "30";
    f.chkListarSomenteCaixasDisponivel = true;
    const QString texto = roda();
    EXPECT_TRUE(texto.contains("7 - BOVINOS"));
    EXPECT_TRUE(texto.contains("5 - CAMARA CINCO"));
    EXPECT_TRUE(texto.contains("1234, 99"));
    EXPECT_TRUE(texto.contains("PRD, TRF"));
    EXPECT_TRUE(texto.contains(QString::fromUtf8("0 à 30")));
    EXPECT_TRUE(texto.contains("Estoque em: 15/12/2026 10:30"));
    EXPECT_FALSE(texto.contains("SUINOS")); // the line filter reached the query
    // The test leaves grpbxProducaoBloqueada alone, so this is the caption of its default setting.
    EXPECT_TRUE(texto.contains(QString::fromUtf8("Listar Caixas com produção \"Bloqueada\"")));
}

// One case of the header table: ajusta changes a fresh filter, then each text in presentes must be
// printed and none in ausentes.
struct CasoCabecalho {
    const char *nome;
    std::function<void(FiltroEstoque &)> ajusta;
    std::vector<const char *> presentes;
    std::vector<const char *> ausentes;
};

TEST_F(LayoutReferencia, HeaderRowsFollowTheirFilters)
{
    // Dates are day numbers, so whole days can be subtracted. Today prints as 15/12/2026, which
    // makes hoje - 10 print as 05/12/2026.
    const double hoje = banco.f.today();
    const std::vector<CasoCabecalho> casos = {
        {"no period: stock as of the print time",
         [](FiltroEstoque &) {},
         {"Estoque em:", "SIF: <Todos>", "<Todos>"},
         {"Produção:", "Data Base:", "Embalagem:", "Mix de Produto:"}},
        {"period and base date: the period shows, the print time not",
         [&](FiltroEstoque &x) {
             x.Chk_Periodo = true;
             x.DT_Inicial = hoje - 10;
             x.DT_Final = hoje;
             x.ckbDataBase = true;
             x.edtDataBase = hoje;
         },
         {"05/12/2026 a 15/12/2026", "Data Base:", "15/12/2026"},
         {"Estoque em:"}},
        {"base date alone hides the print time",
         [&](FiltroEstoque &x) {
             x.ckbDataBase = true;
             x.edtDataBase = hoje - 1;
         },
         {"Data Base:", "14/12/2026"},
         {"Estoque em:", "Produção:"}},
        {"packaging period",
         [&](FiltroEstoque &x) {
             x.chk_dataEmbalagem = true;
             x.DT_EmbalagemInicio = hoje - 3;
             x.DT_EmbalagemFim = hoje - 1;
         },
         {"Embalagem:", "12/12/2026 a 14/12/2026"},
         {}},
        {"blocked production not listed: its row disappears",
         [](FiltroEstoque &x) { x.grpbxProducaoBloqueada = 1; },
         {},
         {"Bloqueada"}},
        {"only blocked production",
         [](FiltroEstoque &x) { x.grpbxProducaoBloqueada = 2; },
         {"Listar Caixas somente com produção \"Bloqueada\""},
         {}},
        {"product mix",
         [](FiltroEstoque &x) {
             x.ckbMixProduto = true;
             x.edtMixProduto = "7";
             x.txtMixProduto = "MIX CORTES";
         },
         {"Mix de Produto:", "7 - MIX CORTES"},
         {}},
        {"species list",
         [](FiltroEstoque &x) { x.edtEspecieMovimento = " AB \nCD"; },
         {" AB , CD"},
         {}},
    };
    // The mix must exist before the case that selects it. It holds all three products, so choosing
    // it leaves none of them out.
    banco.f.mix(7, "MIX CORTES", {1, 2, 3});
    for (const CasoCabecalho &c : casos) {
        SCOPED_TRACE(c.nome);
        // Starts each case from the defaults so that no setting leaks from the one before. This
        // also drops the breakdown chosen in SetUp.
        f = FiltroEstoque{};
        c.ajusta(f);
        const QString texto = roda();
        for (const char *p : c.presentes)
            EXPECT_TRUE(texto.contains(QString::fromUtf8(p))) << p << "\n" << texto.toStdString();
        for (const char *a : c.ausentes)
            EXPECT_FALSE(texto.contains(QString::fromUtf8(a))) << a << "\n" << texto.toStdString();
    }
}

TEST_F(LayoutReferencia, ChamberAndAddressHeaderAndTotals)
{
    f.cmbQuebra = 14;
    f.edt_empresa = "1";
    f.Pnl_EstruturaEndereco = true;
    f.Edt_CamaraNivel = " "; // blank parts print as "all"
    QString texto = roda();
    EXPECT_EQ(pdf.layout, "ppR_CamaraEnderecoSintetico");
    EXPECT_TRUE(
        texto.contains(QString::fromUtf8("Estoque Físico por Câmara e Endereço (Sintético)")));
    EXPECT_TRUE(texto.contains("( 1 ) - FRIGORIFICO TESTE"));
    EXPECT_TRUE(texto.contains(QRegularExpression(QString::fromUtf8(
        "Rua:\\s+<Todas>\\s+Coluna:\\s+<Todas>\\s+Nível:\\s+<Todos>\\s+Apto:\\s+<Todos>"))))
        << texto.toStdString();
    EXPECT_TRUE(texto.contains(QRegularExpression("Usuário:\\s+\\S+")));
    // The totals are the query's own total columns.
    db::Query &q = consultas.consulta("Q_CamaraEndereco");
    // The total columns are read from the first row, so the cursor is put there wherever the
    // printing left it.
    q.first();
    EXPECT_TRUE(texto.contains(
        QRegularExpression("TOTAL:\\s+" + numero(q.fieldByName("TOTAL_GERAL_CAIXA").asFloat()) +
                           "\\s+" + numero(q.fieldByName("TOTAL_GERAL_QUANTIDADE").asFloat()) +
                           "\\s+" + numero(q.fieldByName("TOTAL_GERAL_PESO").asFloat(), 3))))
        << texto.toStdString();

    // The analytic layout counts the boxes (rows) it lists.
    f.rgTipoRelatorio = 0;
    texto = roda();
    EXPECT_EQ(pdf.layout, "ppR_CamaraEnderecoAnalitico");
    // In detail mode the query gives one row per box, so the number of rows is the box count, and
    // pieces and weight are summed from the rows.
    const std::vector<Linha> caixas =
        orven::stock::testing::linhas(consultas.consulta("Q_CamaraEndereco"));
    EXPECT_TRUE(texto.contains(QRegularExpression("TOTAL:\\s+" + numero(double(caixas.size())) +
                                                  "\\s+" + numero(soma(caixas, "QUANTIDADE")) +
                                                  "\\s+" + numero(soma(caixas, "PESO"), 3))))
        << texto.toStdString();
}

TEST_F(LayoutReferencia, HeaderCarriesTheCompanysLogo)
{
    // Counts the images in a PDF. pdfimages prints two heading lines and then one line per image,
    // hence the minus 2. If the tool does not run, the result is -2, which matches neither
    // expected count.
    auto imagens = [](const QString &pdf) {
        QProcess p;
        p.start("pdfimages", {"-list", pdf});
        p.waitForFinished(60000);
        return QString::fromUtf8(p.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts).size() -
               2;
    };
    roda();
    EXPECT_EQ(imagens(pdf.dir.filePath("relatorio.pdf")), 0); // no logo registered

    QImage logo(40, 12, QImage::Format_RGB32);
    logo.fill(QColor(200, 30, 30));
    QByteArray bmp;
    QBuffer buffer(&bmp);
    // The buffer must be open before save() can write the encoded image into bmp.
    buffer.open(QIODevice::WriteOnly);
    logo.save(&buffer, "BMP");
    banco.f.logo(1, bmp.toStdString());
    // The logo is stored for company 1, which is made the current company before the second run.
    stock::testing::empresaAtual(1);
    roda();
    EXPECT_EQ(imagens(pdf.dir.filePath("relatorio.pdf")), 1);
}

TEST_F(LayoutReferencia, ARefusedRunPrintsNothingAndEndsSilently)
{
    // Asking for a mix without naming one is refused: the user gets one message, and the
    // SilentAbort thrown adds no second one to the list.
    f.ckbMixProduto = true;
    f.edtMixProduto.clear();
    EXPECT_THROW(roda(), app::SilentAbort);
    EXPECT_EQ(banco.mensagens,
              std::vector<std::string>{
                  "ATENÇÃO! É necessário informar o Mix de Produto. Por favor verifique."});
    EXPECT_FALSE(QFile::exists(pdf.dir.filePath("relatorio.pdf")));
}

TEST_F(LayoutReferencia, AnErrorWhileGeneratingLeavesTheNextRunClean)
{
    // The box-list query of the first row fails (its panel value is no number).
    f.rgTipoRelatorio = 0;
    // Counts how often the queries ask for their filter. The first answer is good, so the run gets
    // under way; later answers carry the bad value and make it fail midway.
    int aberturas = 0;
    ConsultasEstoque falha([&] {
        FiltroEstoque x = f;
        if (++aberturas > 1)
            x.Edt_Almoxarifado = "x";
        return x;
    });
    EXPECT_THROW(pdf.roda(f, falha), db::ConversionError);
    // A run that broke off must not leave a partial PDF behind.
    EXPECT_FALSE(QFile::exists(pdf.dir.filePath("relatorio.pdf")));
    // Uses the same pdf object with the sound queries. 5007 is the last box of the last product,
    // so finding it shows that the list ran to its end.
    const QString texto = roda();
    EXPECT_TRUE(texto.contains("5007"));
}

TEST_F(LayoutReferencia, PreviewShowsANewWindowAndReleasesIt)
{
    // A QPointer turns null when its object is destroyed, which lets the test see the release
    // without touching a dead window.
    QPointer<reportframe::TF_Preview> janela;
    int paginas = 0;
    // Queued before the preview opens, because Imprime_Visualiza returns only after the window is
    // closed. The timer fires in the event loop that runs meanwhile, inspects the window and
    // closes it.
    QTimer::singleShot(0, [&] {
        janela = reportframe::F_Preview;
        ASSERT_TRUE(janela);
        QApplication::processEvents();
        // Not a page count: 1 says that the window has its viewer, 0 that it has none or that the
        // callback never got this far.
        paginas = janela->ppViewer1 ? 1 : 0;
        janela->close();
    });
    SaidaRelatorio saida;
    saida.destino = Destino::Visualiza;
    Imprime_Visualiza(saida, f, consultas, [&] { return PainelRelatorio{f, {}}; });
    EXPECT_EQ(paginas, 1);
    // The window still exists when the call returns, as its deletion is only queued.
    ASSERT_TRUE(janela);
    // Deferred deletions wait for an event loop, and none runs here, so they are delivered by hand
    // before the pointer is checked.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(janela);
}

} // namespace
