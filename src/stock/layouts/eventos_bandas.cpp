// The header and detail handlers of the fifteen layouts. All layouts name
// their header elements alike (the reference layout's names), so one
// routine fills every header; the tables below hold what differs per
// handler: the titles, the box lists and their queries.
#include "stock/layouts/eventos_bandas.h"

#include "data/u_orven.h"

#include <array>
#include <cstring>
#include <memory>
#include <optional>

namespace orven::stock {

using report::Element;
using report::Report;

namespace {

// Filter and header texts are std::string; fromStdString reads them as UTF-8, which keeps the
// accents.
QString q(const std::string &s) { return QString::fromStdString(s); }

// The flags default to false, so a row lists them only up to the last one it sets. A null assunto
// means that the title depends on the breakdown (produto) or that the handler leaves ppLabel1
// alone.
struct Cabecalho {
    const char *handler;
    const char *assunto;         // the title between "Estoque Físico por" and the type
    bool semPrefixo = false;     // the title is the subject alone
    bool enderecoCamara = false; // company, address and user written here
    bool produto = false;        // columns moved by breakdown
};

// Rows are found by handler name, so their order is free. The count in the type must follow the
// rows: with fewer rows than the count it would still compile, leaving entries whose handler is
// null.
constexpr std::array<Cabecalho, 15> kCabecalhos = {{
    {"ppHeaderBand1BeforePrint", "Contrato"},
    {"ppHeaderBand2BeforePrint", "Linha de Produto"},
    {"ppHeaderBand3BeforePrint", "Câmara"},
    {"ppHeaderBand4BeforePrint", "Data de Produção"},
    {"ppHeaderBand5BeforePrint", "Código de Rastreabilidade"},
    {"ppHeaderBand6BeforePrint", nullptr, false, false, true},
    {"ppHeaderBand7BeforePrint", "Família e Grupo"},
    {"ppHeaderBand8BeforePrint", "Tipo Conservação"},
    {"ppHeaderBand9BeforePrint", "Classificação Abate"},
    {"ppHeaderBand10BeforePrint", "Nomenclatura e Linha Produto"},
    {"ppHeaderBand11BeforePrint", "Lote Separação", true},
    {"ppHeaderBand12BeforePrint", nullptr, false, true},
    {"ppHeaderBand13BeforePrint", nullptr, false, true},
    {"ppHeaderBand14BeforePrint", "Data de Embalagem / Produção"},
    {"ppHeaderBand15BeforePrint", "Almoxarifado"},
}};

// Ties each sub-report to the query that feeds it, so that preencheDetalhe can show the list and
// reopen its query together. The names must match those in the layout definition.
struct Detalhe {
    const char *handler;
    const char *lista; // first box list and its query
    const char *consulta;
    const char *enderecadas; // addressed box list and its query; null: none
    const char *consultaEnderecadas;
    const char *titulo; // title label of the first list; null: none
};

// A row with null enderecadas has a single box list. Where only titulo is null, the addressed list
// still comes and goes but the first list's title is left as the layout has it.
constexpr std::array<Detalhe, 13> kDetalhes = {{
    {"ppDetailBand1BeforePrint", "ppSROP", "Q_ContratoAna", "ppSubReportContratoEnderecados",
     "Q_ContratoAnaEnderecadas", "ppLblEtiquetasContrato"},
    {"ppDetailBand2BeforePrint", "ppSRL", "Q_LinhaAna", "ppSubReportEnderecadas",
     "Q_LinhaAnaEnderecadas", "ppLblEtiquetas"},
    {"ppDetailBand3BeforePrint", "ppSRCamara", "Q_CamaraAna", nullptr, nullptr, nullptr},
    {"ppDetailBand4BeforePrint", "ppSRData", "Q_DataAna", "ppSubReportDataEnderecadas",
     "Q_DataAnaEnderecadas", "ppLblEtiquetasDataProducao"},
    {"ppDetailBand5BeforePrint", "ppSRR", "Q_RastreabilidadeAna",
     "ppSubReportRastreabilidadeEnderecadas", "Q_RastreabilidadeAnaEnderecadas",
     "ppLblEtiquetasRastreabilidade"},
    {"ppDetailBand15BeforePrint", "ppSRProdutoAna", "Q_ProdutoAna", "ppSRProdutoAnaEnderecadas",
     "Q_ProdutoAnaEnderecadas", nullptr},
    {"ppDetailBand18BeforePrint", "ppSubReport1", "Q_GrupoAna", "ppSubReport2",
     "Q_GrupoAnaEnderecadas", "ppLabel275"},
    {"ppDetailBand21BeforePrint", "ppSubReport3", "Q_TipoConservacaoAna", "ppSubReport4",
     "Q_TipoConservacaoAnaEnderecadas", "ppLabel317"},
    {"ppDetailBand24BeforePrint", "ppSubReport5", "qryLinhaAbateAnalitico", "ppSubReport6",
     "qryLinhaAbateAnaliticoEnd", "ppLabel370"},
    {"ppDetailBand27BeforePrint", "ppSRL_Nomenclatura", "Q_NomenclaturaAna",
     "ppSubReportEnderecadas_Nomenclatura", "Q_NomenclaturaAnaEnderecada",
     "ppLblEtiquetas_Nomenclatura"},
    {"ppDetailBand30BeforePrint", "ppSRLoteSeparacaoAna", "Q_LoteSeparacaoAna",
     "ppSRLoteSeparacaoAnaEnderecadas", "Q_LoteSeparacaoAnaEnderecadas", nullptr},
    {"ppDetailBand35BeforePrint", "ppSubReport7", "Q_DataEmbalagemAna", "ppSubReport8",
     "Q_DataEmbalagemAnaEnderecadas", "ppLblEtiquetasDataProducaoEmbalagem"},
    {"ppDetailBand38BeforePrint", "ppSubReportAlmoxarifadoAna", "Q_AlmoxarifadoAna",
     "ppSubReportAlmoxarifadoAnaEnderecadas", "Q_AlmoxarifadoAnaEnderecadas",
     "txtAlmoxarifadoEtiqueta"},
}};

// The text stays in the element until it is written again, so what a handler writes on one page is
// still there on the next.
void escreve(Report &r, const char *nome, const QString &texto)
{
    r.element(QString::fromLatin1(nome)).text = texto;
}

// Callers pass the condition itself, not just true, so that an element shown by an earlier print
// is hidden again when the condition no longer holds.
void mostra(Report &r, const char *nome, bool visivel)
{
    r.element(QString::fromLatin1(nome)).visible = visivel;
}

// ppReport_Produto: which columns show between the production date and the
// end of the line, and where (inches from the margin), by breakdown.
void colunasProduto(Report &r, int quebra)
{
    // Boxes are in millimetres: 4.1458 inches becomes about 105.3 mm. moveLeft changes only the
    // left edge's position and keeps the width, and since the positions are absolute, running this
    // again changes nothing.
    constexpr double kPolegada = 25.4;
    auto move = [&](const char *nome, double polegadas) {
        r.element(QString::fromLatin1(nome)).box.moveLeft(polegadas * kPolegada);
    };
    // The same breakdown numbers, 7 and 8, choose the title in tituloRelatorio; the columns and
    // the title must stay in step.
    const bool sif = quebra == 8;
    const bool validade = quebra == 7;
    for (const char *nome : {"ppLabelSIF", "ppDBTextSIF"})
        mostra(r, nome, sif);
    for (const char *nome : {"ppLabelDataValidade", "ppDBTextDataValidade"})
        mostra(r, nome, validade);
    // At most one extra column shows, and the two day columns move to make room for it.
    // ppLabelDiasProducao stands at 4.9826 after the validity date, at 4.7158 after the SIF, and
    // at 4.1287, about where the extra column would begin, when there is neither.
    if (validade) {
        move("ppLabelDataValidade", 4.1458);
        move("ppDBTextDataValidade", 4.1458);
        move("ppLabelDiasProducao", 4.9826);
        move("ppDBTextQtdeDias", 5.2639);
        move("ppLabelDiasValidade", 5.9020);
        move("ppDBTextDiasValidade", 6.1840);
    } else if (sif) {
        move("ppLabelSIF", 4.1353);
        move("ppDBTextSIF", 4.1353);
        move("ppLabelDiasProducao", 4.7158);
        move("ppDBTextQtdeDias", 4.9972);
        move("ppLabelDiasValidade", 5.6359);
        move("ppDBTextDiasValidade", 5.9172);
    } else {
        move("ppLabelDiasProducao", 4.1287);
        move("ppDBTextQtdeDias", 4.4126);
        move("ppLabelDiasValidade", 4.9976);
        move("ppDBTextDiasValidade", 5.2788);
    }
}

void preencheCabecalho(Report &r, const Cabecalho &c, const PainelRelatorio &p,
                       const std::optional<QImage> &logo)
{
    const FiltroEstoque &f = p.filtro;
    // Worked out anew from the panel each time a header prints, so it follows changes the run made
    // to the filters.
    const CabecalhoFiltros h = cabecalhoFiltros(f, p.legendas);

    // Without a logo the element gets an empty image, which replaces whatever it held.
    r.element(QStringLiteral("ppImage2")).image = logo ? *logo : QImage();

    escreve(r, "pplabelCamara", q(h.camara));
    escreve(r, "pplabelContrato", q(h.contrato));
    escreve(r, "txtTipoConservacaoLinha", q(h.conservacao));
    escreve(r, "ppLabelProduto", q(h.produto));
    escreve(r, "ppLabelLinha", q(h.linha));
    escreve(r, "ppLblAlmoxarifadoLinha", q(h.almoxarifado));
    escreve(r, "ppLblDiasEstoqueLinha", q(h.diasEstoque));
    // The SIF, movement and product mix texts come from the filter itself, where the run has
    // written them, and not from cabecalhoFiltros.
    escreve(r, "MemoSIF1", q(f.cabecalhoSIF));
    escreve(r, "ppEspecieMovimento2", q(f.cabecalhoEspecieMovimento));

    mostra(r, "pplblMixProduto2", f.ckbMixProduto);
    mostra(r, "ppMixProduto2", f.ckbMixProduto);
    escreve(r, "ppMixProduto2", q(f.cabecalhoMixProduto));

    mostra(r, "pplblDataBase2", f.ckbDataBase);
    mostra(r, "ppDataBase2", f.ckbDataBase);
    escreve(r, "ppDataBase2", q(h.dataBase));

    r.element(QStringLiteral("ppchlListarCaixaDisponivelLinha")).checked =
        f.chkListarSomenteCaixasDisponivel;
    // Visibility, check mark and caption come from one call, so the three agree for each choice of
    // the blocked production option.
    const LegendaProducaoBloqueada bloqueada = legendaProducaoBloqueada(f.grpbxProducaoBloqueada);
    for (const char *nome : {"ppCkbListarCaixasBloqueadasLinha", "ppLabel361"})
        mostra(r, nome, bloqueada.visivel);
    r.element(QStringLiteral("ppCkbListarCaixasBloqueadasLinha")).checked = bloqueada.marcado;
    escreve(r, "ppLabel361", q(bloqueada.texto));

    // Three outcomes: with Chk_Periodo the period pair shows; with neither option ppLabel27 and
    // ppSystemVariable4 show; with only ckbDataBase both pairs are hidden and the header has just
    // the base date written above.
    for (const char *nome : {"ppLabel132", "ppLabelperiodo"})
        mostra(r, nome, f.Chk_Periodo);
    for (const char *nome : {"ppLabel27", "ppSystemVariable4"})
        mostra(r, nome, !f.Chk_Periodo && !f.ckbDataBase);
    if (f.Chk_Periodo)
        escreve(r, "ppLabelperiodo", q(h.periodoProducao));

    // Rows with neither a subject nor the produto flag keep the title their layout gives ppLabel1.
    // A rgTipoRelatorio of 0 is the analytic report.
    if (c.assunto || c.produto)
        escreve(
            r, "ppLabel1",
            tituloRelatorio(QString::fromLatin1(c.handler), f.cmbQuebra, f.rgTipoRelatorio == 0));

    for (const char *nome : {"ppLabel447", "ppLabelEmbalagemLinha"})
        mostra(r, nome, f.chk_dataEmbalagem);
    if (f.chk_dataEmbalagem)
        escreve(r, "ppLabelEmbalagemLinha", q(h.periodoEmbalagem));

    if (c.produto)
        colunasProduto(r, f.cmbQuebra);

    // Only the layouts of the rows flagged enderecoCamara have these three filled here; the other
    // headers skip them.
    if (c.enderecoCamara) {
        escreve(r, "ppLabelEmpresa", q(h.empresa));
        escreve(r, "ppLabelEndereco", q(h.endereco));
        escreve(r, "ppLabelUsuario", q(data::UsuarioBanco()));
    }
}

// Runs each time the detail band is about to print, so the box lists are reopened for every such
// print. In the synthetic report both lists are hidden and neither query is reopened.
void preencheDetalhe(Report &r, const Detalhe &d, const FiltroEstoque &f,
                     ConsultasEstoque &consultas)
{
    const bool analitico = f.rgTipoRelatorio == 0;
    r.subReport(QString::fromLatin1(d.lista)).visible = analitico;
    if (analitico)
        consultas.reabreDetalhe(d.consulta);
    if (!d.enderecadas)
        return;
    // The addressed list needs both the option and the analytic report: with the option ticked on
    // a synthetic report it stays hidden.
    const bool agrupado = f.chkAgruparEnderecadas && analitico;
    r.subReport(QString::fromLatin1(d.enderecadas)).visible = agrupado;
    if (agrupado)
        consultas.reabreDetalhe(d.consultaEnderecadas);
    if (d.titulo) {
        // The label is looked up in the title band of the first list and skipped if it is not
        // there. It is written in both cases: with a separate addressed list the first one holds
        // only the boxes without an address, otherwise it is the plain list of labels.
        Element *titulo =
            r.subReport(QString::fromLatin1(d.lista)).title.find(QString::fromLatin1(d.titulo));
        if (titulo)
            titulo->text = QString::fromUtf8(agrupado ? "Não Endereçadas" : "Etiquetas");
    }
}

} // namespace

// The header handlers take their title from here. Band 2 in analytic form gives "Estoque Físico
// por Linha de Produto (Analítico)"; band 11, whose subject stands alone, gives "Lote Separação
// (Sintético)" in synthetic form. An unknown handler gives an empty text.
QString tituloRelatorio(const QString &handler, int quebra, bool analitico)
{
    const QString tipo =
        analitico ? QString::fromUtf8(" (Analítico)") : QString::fromUtf8(" (Sintético)");
    for (const Cabecalho &c : kCabecalhos) {
        if (handler != QLatin1String(c.handler))
            continue;
        // Must be tested before assunto, which is null in this row and would end in an empty
        // title.
        if (c.produto) {
            if (quebra == 7)
                return QString::fromUtf8("Estoque Físico Produto, Data Produção e Validade") + tipo;
            if (quebra == 8)
                return QString::fromUtf8("Estoque Físico Produto, Data Produção e SIF") + tipo;
            return QString::fromUtf8("Estoque Físico por Produto e Data de Produção") + tipo;
        }
        if (!c.assunto)
            return {};
        return (c.semPrefixo ? QString() : QString::fromUtf8("Estoque Físico por ")) +
               QString::fromUtf8(c.assunto) + tipo;
    }
    return {};
}

// Turns a handler name from a definition into the function to run. The function keeps references
// to the report and to consultas, so both must outlive it; painel is copied, and the table rows it
// refers to are static. An unknown name gives an empty function, which the layout loader refuses.
std::function<void(report::Band &)> eventoDeBanda(const QString &nome, Report &report,
                                                  std::function<PainelRelatorio()> painel,
                                                  ConsultasEstoque &consultas)
{
    for (const Cabecalho &c : kCabecalhos)
        if (nome == QLatin1String(c.handler)) {
            // Every page's header shows the company's logo: it is read from
            // the database once per report, not once per page.
            auto logo = std::make_shared<std::optional<std::optional<QImage>>>();
            // The outer optional says whether the logo was read, the inner one whether there is a
            // picture, so a company without a logo is also asked for only once. It sits behind a
            // shared_ptr because std::function may copy the lambda, and the copies must share one
            // result.
            return [&report, &c, painel, logo](report::Band &) {
                if (!*logo)
                    *logo = data::LogotipoEmpresa();
                preencheCabecalho(report, c, painel(), **logo);
            };
        }
    // The columns of ppReport_Produto are placed before the first row is
    // laid out as well: its header prints only once the rows are measured.
    if (nome == QLatin1String("ppTitleBand6BeforePrint"))
        return [&report, painel](report::Band &) {
            // Calls painel itself, so the columns follow the breakdown at the time the title
            // prints; the header handler later sets the same positions again.
            colunasProduto(report, painel().filtro.cmbQuebra);
        };
    for (const Detalhe &d : kDetalhes)
        if (nome == QLatin1String(d.handler))
            return [&report, &d, painel, &consultas](report::Band &) {
                preencheDetalhe(report, d, painel().filtro, consultas);
            };
    return {};
}

} // namespace orven::stock
