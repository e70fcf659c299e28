// The sample stock report of the preview tests and the snapshot program.
#include "sample_report.h"

#include <QDateTime>

namespace orven::reportframe::fixtures {

using report::Element;

// Builds a whole report in memory, data and layout together, so that the tests and the snapshot
// program need no database for it. The rows are filled first, then the report is pointed at them
// and its bands are laid out: page header, group, detail, summary and page footer. The number
// columns come from one list shared by the detail, group footer and summary, which keeps totals
// under their values. A row count of zero or less gives no rows but the same layout.
std::unique_ptr<SampleReport> makeSampleReport(int rowCount)
{
    auto sample = std::make_unique<SampleReport>();
    const QStringList lines{"Cortes Bovinos Resfriados", "Cortes Bovinos Congelados",
                            "Miúdos Congelados", "Sub-Produtos"};
    sample->rows =
        report::TablePipeline({"LINHA", "CODIGO_PRODUTO", "DESCRICAO_PRODUTO", "CAIXAS_NAO_END",
                               "PESO_NAO_END", "CAIXAS_END", "PESO_END", "CAIXAS", "PESO"},
                              {});
    for (int i = 0; i < rowCount; ++i) {
        const int code = 2001 + i;
        // The remainders spread the counts without randomness, so a given code has the same
        // figures in each run. Code 2001 gives 14007 % 37 = 21 boxes here and 10005 % 23 = 0
        // below; at 20.639 kg a box that is 433.419 kg and 0 kg.
        const int notAddressed = (code * 7) % 37;
        const int addressed = (code * 5) % 23;
        const double kgNot = notAddressed * (18.5 + (code % 9) * 0.713);
        const double kgAddr = addressed * (19.25 + (code % 7) * 0.419);
        // The integer division cuts the rows into consecutive blocks, one per line name, so the
        // LINHA group breaks once for each block. With 160 rows, i = 39 gives 156 / 160 = 0 and i
        // = 40 gives 160 / 160 = 1. As i stays below rowCount, the index stays below 4.
        sample->rows.addRow({lines[(i * lines.size()) / std::max(1, rowCount)], code,
                             QStringLiteral("Produto %1 - embalagem a vácuo 20 kg").arg(code),
                             notAddressed, kgNot, addressed, kgAddr, notAddressed + addressed,
                             kgNot + kgAddr});
    }

    report::Report &r = sample->report;
    // The report gets the address of rows inside the same heap object, so it stays valid when the
    // unique_ptr moves to the caller. rows is declared before report and is therefore destroyed
    // after it.
    r.setPipeline(&sample->rows);
    r.setSeparators({QLatin1Char(','), QLatin1Char('.')});
    r.setDocumentName(QStringLiteral("EST03"));
    r.setPageDescription(QStringLiteral("Página %1 de %2"));
    r.setPrintTime(QDateTime(QDate(2026, 12, 15), QTime(9, 30)));

    report::Band &header = r.pageHeader();
    header.height = 30.0;
    header.add(Element::shape("logo", {0, 1, 40, 12}, QColor(30, 60, 120)));
    header.add(Element::label("logoText", "ORVEN", {3, 3.5, 34, 7})
                   .font(16, true)
                   .align(Qt::AlignHCenter));
    header.add(Element::label("title", "Estoque Físico de Produto Acabado por Linha de Produto",
                              {45, 4, 152, 7})
                   .font(13, true)
                   .align(Qt::AlignRight));
    header.add(Element::line("rule1", {0, 15, 197.3, 0}));
    header.add(
        Element::label("empresaCaption", "Empresa:", {0, 16.5, 20, 3.5}).font(8, false, true));
    header.add(Element::label("empresa", "( 1 ) - FRIGORÍFICO EXEMPLO LTDA", {21, 16.5, 100, 3.5}));
    header.add(
        Element::label("estoqueEm", "Estoque em:", {140, 16.5, 20, 3.5}).font(8, false, true));
    header.add(Element::systemVariable("printTime", report::SystemVariableKind::PrintDateTime,
                                       {161, 16.5, 36, 3.5}, "dd/mm/yyyy hh:nn"));
    const std::vector<std::pair<QString, double>> headings{
        {"Produto", 0},  {"Descrição", 15}, {"Cx N/End", 92}, {"Kg N/End", 108},
        {"Cx End", 126}, {"Kg End", 142},   {"Caixas", 160},  {"Peso", 180}};
    for (const auto &[caption, left] : headings)
        header.add(Element::label("cap" + caption, caption, {left, 23.5, 17, 3.5}).font(8, true));
    header.add(Element::line("rule2", {0, 28.5, 197.3, 0}));

    // Field, left edge, width and format; three bands read this list. Left plus width is the right
    // edge the figures align to, as 175 + 22 = 197 for PESO, just inside the 197.3 wide rules.
    const std::vector<std::tuple<QString, double, double, QString>> numbers{
        {"CAIXAS_NAO_END", 90, 14, "#,0"}, {"PESO_NAO_END", 104, 18, "#,0.000"},
        {"CAIXAS_END", 124, 14, "#,0"},    {"PESO_END", 138, 18, "#,0.000"},
        {"CAIXAS", 158, 14, "#,0"},        {"PESO", 175, 22, "#,0.000"}};

    report::Group group;
    group.name = "linha";
    group.breakField = "LINHA";
    group.header.height = 6.0;
    group.header.add(Element::dataText("linha", "LINHA", {0, 1, 120, 4.5}).font(10, true));
    group.footer.height = 6.0;
    group.footer.add(Element::line("footRule", {90, 0.5, 107.3, 0}));
    group.footer.add(Element::label("subtotal", "Total da linha", {40, 1.2, 45, 3.5})
                         .font(8, true)
                         .align(Qt::AlignRight));
    // The last argument names the group the sum belongs to and must match group.name; the summary
    // leaves it out and so totals the whole report.
    for (const auto &[field, left, width, format] : numbers)
        group.footer.add(
            Element::dataCalc("sum" + field, field, {left, 1.2, width, 3.5}, format, "linha")
                .font(8, true)
                .align(Qt::AlignRight));
    r.addGroup(std::move(group));

    report::Band &detail = r.detail();
    detail.height = 4.2;
    detail.add(Element::dataText("codigo", "CODIGO_PRODUTO", {0, 0.3, 12, 3.4})
                   .font(8)
                   .align(Qt::AlignRight));
    detail.add(Element::dataText("descricao", "DESCRICAO_PRODUTO", {15, 0.3, 75, 3.4}).font(8));
    for (const auto &[field, left, width, format] : numbers)
        detail.add(Element::dataText("d" + field, field, {left, 0.3, width, 3.4}, format)
                       .font(8)
                       .align(Qt::AlignRight));

    report::Band &summary = r.summary();
    summary.height = 7.0;
    summary.add(Element::line("sumRule", {0, 0.5, 197.3, 0}));
    summary.add(Element::label("total", "Total Geral", {40, 1.5, 45, 4})
                    .font(9, true)
                    .align(Qt::AlignRight));
    for (const auto &[field, left, width, format] : numbers)
        summary.add(Element::dataCalc("grand" + field, field, {left, 1.5, width, 4}, format)
                        .font(8, true)
                        .align(Qt::AlignRight));

    report::Band &footer = r.pageFooter();
    footer.height = 5.0;
    footer.add(Element::line("footerRule", {0, 0, 197.3, 0}));
    footer.add(Element::label("maker", "Orven - Sistemas Corporativos - RB", {0, 1, 80, 3.5}));
    footer.add(
        Element::systemVariable("pages", report::SystemVariableKind::PageNofM, {150, 1, 47.3, 3.5})
            .align(Qt::AlignRight));
    return sample;
}

} // namespace orven::reportframe::fixtures
