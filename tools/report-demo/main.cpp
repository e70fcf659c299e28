// orven-report-demo: builds a multi-page sample stock report (header with
// filter rows, groups per product line with totals, a four-column list of
// boxes under each row, summary and "page N of M" footer) from generated
// data, and writes it to a PDF file or shows it in the page viewer.
//
//   orven-report-demo [--pdf FILE] [--lines N] [--sintetico]
#include "common/qt_notices.h"
#include "platform/report/page_viewer.h"
#include "platform/report/report.h"

#include <QApplication>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QMainWindow>
#include <QPushButton>
#include <QSpinBox>
#include <QStatusBar>
#include <QToolBar>

#include <cstdio>

using namespace orven::report;

namespace {

// Both tables are referred to by address from the layout, so one SampleData has to outlive the
// report built on it. The products are filled once before printing, while the boxes start empty
// and are replaced for each product row that is about to print.
struct SampleData {
    // The names are in the order in which fillProducts gives its values, and the layout finds
    // columns by these names; a new column needs a value at the same place in addRow.
    TablePipeline products{{"SEQUENCIAL_LINHA", "DESCRICAO_LINHA", "CODIGO_PRODUTO",
                            "DESCRICAO_PRODUTO", "CAIXAS_NAO_END", "PESO_NAO_END", "CAIXAS_END",
                            "PESO_END", "CAIXAS", "PESO", "MEDIA", "P_EMPRESA", "USUARIO"},
                           {}};
    TablePipeline boxes{{"DATA_PRODUCAO", "NUMERO_CAIXA"}, {}};
};

// Makes the same rows on every run, since each figure is derived from the product code. Rows come
// out in ascending line number, which the group break relies on. A count of zero or less adds no
// rows.
void fillProducts(SampleData &data, int lines)
{
    const QStringList lineNames{"Cortes Bovinos Resfriados", "Miúdos Congelados", "Sub-Produtos",
                                "Traseiro Especial", "Dianteiro"};
    // The code runs on from one line to the next, so no two products share it.
    int code = 1001;
    for (int l = 0; l < lines; ++l) {
        // Lines have 6, 7, 8 and 9 products in turn, so the default four lines give 30 rows.
        for (int p = 0; p < 6 + l % 4; ++p, ++code) {
            // Product 1001 gets 7007 % 40 = 7 boxes not addressed and 3003 % 25 = 3 addressed, 10
            // in all. Their weights are 7 * 19.462 = 136.234 and 3 * 19.0 = 57, so the average is
            // 193.234 / 10 = 19.3234 kg.
            const int notAddressed = (code * 7) % 40;
            const int addressed = (code * 3) % 25;
            const double kgNot = notAddressed * (18.0 + (code % 9) * 0.731);
            const double kgAddr = addressed * (19.0 + (code % 7) * 0.517);
            const int boxes = notAddressed + addressed;
            // A code divisible by 200 has no boxes at all, hence the test before the division. The
            // first is 1200, which is reached from 27 lines up. Line names repeat after the fifth,
            // but the line number stays unique.
            data.products.addRow(
                {l + 1, lineNames[l % lineNames.size()], code,
                 QStringLiteral("Produto de exemplo nº %1 - embalagem à vácuo").arg(code),
                 notAddressed, kgNot, addressed, kgAddr, boxes, kgNot + kgAddr,
                 boxes ? (kgNot + kgAddr) / boxes : 0.0, "( 1 ) - FRIGORÍFICO EXEMPLO LTDA",
                 "DEMO"});
        }
    }
}

// Fixes the top, height, font and alignment of a figure in the detail row, so callers choose only
// its column. The rectangle is left, top, width, height.
Element number(const QString &name, const QString &field, double left, double width,
               const QString &format)
{
    return Element::dataText(name, field, {left, 0.3, width, 3.2}, format)
        .font(7)
        .align(Qt::AlignRight);
}

// Only describes the bands; the rows are read when the report runs. The report keeps pointers to
// the data, and the analytic callback a reference to it, so the data must stay where it is until
// the last page is made.
void buildLayout(Report &report, SampleData &data, bool analytic)
{
    report.setPipeline(&data.products);
    report.setDocumentName("EST03 demo");
    report.setPageDescription(QStringLiteral("Página %1 de %2"));
    const QColor yellow(255, 255, 128);

    Band &header = report.pageHeader();
    header.height = 40.0;
    header.add(Element::shape("logo", {0.8, 2.1, 46.6, 14.6}, QColor(30, 60, 120)));
    header.add(Element::label("logoText", "ORVEN", {3, 6, 40, 8}).font(16, true));
    header.add(Element::label("title", "Estoque Físico por Linha de Produto (Sintético)",
                              {68.8, 13.0, 127.0, 6.0})
                   .font(14, true)
                   .align(Qt::AlignRight));
    header.add(Element::line("rule1", {0, 19.6, 197.3, 0}));
    header.add(Element::label("empresaCaption", "Empresa:", {0, 21.4, 24.6, 3.5})
                   .font(8, false, true)
                   .align(Qt::AlignRight));
    header.add(Element::dataText("empresa", "P_EMPRESA", {25.4, 21.4, 125.7, 3.5}));
    header.add(Element::label("estoqueEm", "Estoque em:", {133, 21.4, 20, 3.5})
                   .font(8, false, true)
                   .align(Qt::AlignRight));
    header.add(Element::systemVariable("printTime", SystemVariableKind::PrintDateTime,
                                       {153.5, 21.4, 40, 3.5})
                   .font(8, false, true));
    header.add(Element::label("sifCaption", "SIF:", {97, 25.1, 24.6, 3.5})
                   .font(8, false, true)
                   .align(Qt::AlignRight));
    header.add(Element::memo("sif", "", {122.0, 25.1, 72.8, 3.5}));
    header.add(Element::checkBox("available", true, {114.0, 29.5, 3, 3}));
    header.add(Element::label("availableText",
                              "Listar Somente Caixas em Câmaras Disponíveis para Venda",
                              {118.3, 29.5, 78, 3.5}));
    header.add(Element::shape("tagBox", {182.8, 33.5, 14.6, 5}, QColor(215, 215, 215)));
    header.add(Element::label("tag", "EST03", {182.8, 34, 14.6, 4})
                   .font(10, true)
                   .align(Qt::AlignHCenter));
    header.add(Element::line("rule2", {0, 39.5, 197.3, 0}));
    // The memo is added empty and gets its text here, just before the header prints. It is looked
    // up by element name, so the two names must stay equal.
    header.beforePrint = [](Band &band) {
        band.find("sif")->text = "1234, 5678, 9012, 3456, 7890, 2345, 6789, 1122, 3344, 5566, "
                                 "7788, 9900, 1357, 2468";
    };

    Group group;
    group.name = "linha";
    // A new group starts when this value changes, so rows of one line must be adjacent.
    group.breakField = "SEQUENCIAL_LINHA";
    group.keepTogether = true;
    group.header.height = 12.0;
    group.header.add(Element::label("linhaCaption", "Linha", {4.8, 0.5, 12, 5}).font(10, true));
    group.header.add(
        Element::dataText("linha", "DESCRICAO_LINHA", {16.4, 0.5, 180.4, 5}).font(10, true));
    // Each shade spans one pair of columns: 85.2 + 33.6 = 118.8 is where the first Kg column ends
    // (102.9 + 15.9), and 155.3 + 33.9 = 189.2 is where the last one ends.
    group.header.add(Element::shape("shadeNot", {85.2, 6.5, 33.6, 5}, yellow));
    group.header.add(Element::shape("shadeTotal", {155.3, 6.5, 33.9, 5}, yellow));
    // The three Cx and Kg pairs are not addressed, addressed and total. Their left edges repeat
    // those in the sums table below, so a column must be moved in both.
    const std::vector<std::pair<QString, double>> captions{
        {"Produto", 0}, {"Descrição", 13.5}, {"Cx", 85.2},  {"Kg", 102.9},   {"Cx", 120.1},
        {"Kg", 137.8},  {"Cx", 155.3},       {"Kg", 173.3}, {"Média", 188.0}};
    for (const auto &[caption, left] : captions)
        group.header.add(Element::label("cap" + caption, caption, {left, 7.3, 14, 3.5}).font(8));
    group.header.add(Element::line("groupRule", {0, 11.5, 197.3, 0}));
    group.footer.height = 5.0;
    group.footer.add(Element::line("footRule", {85, 0.2, 112.3, 0}));
    group.footer.add(Element::label("subtotal", "Total da linha", {40, 0.8, 40, 3.5})
                         .font(7, true)
                         .align(Qt::AlignRight));
    // Field, left, width and format of each summed column. The detail row, the group footer and
    // the summary are all built from this table, which keeps the totals under their figures.
    const std::vector<std::tuple<QString, double, double, QString>> sums{
        {"CAIXAS_NAO_END", 85.2, 15.0, "#,0;-#,0"},
        {"PESO_NAO_END", 102.9, 15.9, "#,0.000;-#,0.000"},
        {"CAIXAS_END", 120.1, 15.0, "#,0;-#,0"},
        {"PESO_END", 137.8, 16.4, "#,0.000;-#,0.000"},
        {"CAIXAS", 155.3, 15.0, "#,0;-#,0"},
        {"PESO", 173.3, 15.9, "#,0.000;-#,0.000"}};
    // The last argument is the group's name and ties the total to that group; it has to match
    // group.name.
    for (const auto &[field, left, width, format] : sums)
        group.footer.add(
            Element::dataCalc("sum" + field, field, {left, 0.8, width, 3.5}, format, "linha")
                .font(7, true));
    // The group is moved into the report, so further elements must be added before this call.
    report.addGroup(std::move(group));

    Band &detail = report.detail();
    detail.height = 4.0;
    detail.add(Element::dataText("codigo", "CODIGO_PRODUTO", {0, 0.3, 12.4, 3.2})
                   .font(7)
                   .align(Qt::AlignRight));
    detail.add(Element::dataText("descricao", "DESCRICAO_PRODUTO", {13.5, 0.3, 69.3, 3.2}).font(7));
    for (const auto &[field, left, width, format] : sums)
        detail.add(number("d" + field, field, left, width, format));
    // The average has no entry in the sums table, because averages of rows do not add up to the
    // average of a line.
    detail.add(number("media", "MEDIA", 190.8 - 4, 10.6, "#,0.00;-#,0.00"));
    if (analytic) {
        SubReport boxes;
        boxes.name = "ppSRL";
        boxes.pipeline = &data.boxes;
        // Equal to the height of the detail band, so the boxes begin right under the product's own
        // text.
        boxes.top = 4.0;
        // One entry ends at 23.5 + 24.6 = 48.1, so four side by side take 192.4 of the 197.3 that
        // the rules span.
        boxes.columns = 4;
        boxes.title.height = 4.0;
        boxes.title.add(
            Element::label("ppLblEtiquetas", "Etiquetas", {2.4, 0.5, 40, 3}).font(7, true));
        boxes.columnHeader.height = 3.6;
        Band &columnHeader = boxes.columnHeader;
        columnHeader.add(Element::label("capProducao", "Produção", {2.4, 0, 20, 3}).font(7));
        columnHeader.add(Element::label("capEtiqueta", "Etiqueta", {23.5, 0, 20, 3}).font(7));
        boxes.detail.height = 3.2;
        boxes.detail.add(
            Element::dataText("dataProducao", "DATA_PRODUCAO", {2.4, 0, 17.2, 3}, "dd/mm/yyyy")
                .font(7));
        boxes.detail.add(Element::label("dash", "-", {20.9, 0, 2, 3}).font(7));
        boxes.detail.add(
            Element::dataText("numeroCaixa", "NUMERO_CAIXA", {23.5, 0, 24.6, 3}).font(7));
        detail.addSubReport(std::move(boxes));
        // The detail query of the boxes, "reopened" for the row being printed.
        detail.beforePrint = [&data](Band &) {
            // Runs before each detail band, while the products table stands on the row being
            // printed, and must leave in the boxes table just that product's boxes.
            const int code = data.products.value("CODIGO_PRODUTO").toInt();
            const int count = data.products.value("CAIXAS").toInt();
            std::vector<std::vector<QVariant>> rows;
            // The day cycles through 1 to 28, so box 29 is back on day 1. Box numbers join code
            // and position, as 100100001 for the first box of product 1001; the 64-bit cast keeps
            // large codes from overflowing an int.
            for (int i = 0; i < count; ++i)
                rows.push_back({QDateTime(QDate(2026, 11, 1 + (i % 28)), QTime(0, 0)),
                                QVariant(qlonglong(code) * 100000 + i + 1)});
            // Replaces the previous product's boxes; a product without boxes leaves the table
            // empty.
            data.boxes.setRows(std::move(rows));
        };
    }

    Band &summary = report.summary();
    summary.height = 6.0;
    summary.add(Element::line("sumRule", {0, 0.2, 197.3, 0}));
    summary.add(Element::label("totalGeral", "Total Geral", {40, 1, 40, 3.5})
                    .font(7, true)
                    .align(Qt::AlignRight));
    // Without a group name the total covers the whole report.
    for (const auto &[field, left, width, format] : sums)
        summary.add(
            Element::dataCalc("grand" + field, field, {left, 1, width, 3.5}, format).font(7, true));

    Band &footer = report.pageFooter();
    footer.height = 4.8;
    footer.add(Element::line("footerRule", {0, 0, 197.3, 0}));
    footer.add(Element::label("maker", "CALVENOR Software", {2.4, 0.8, 50, 3.5}));
    footer.add(Element::label("userCaption", "Usuário:", {59.8, 0.8, 12, 3.5}));
    footer.add(Element::dataText("user", "USUARIO", {71.2, 0.8, 32.5, 3.5}));
    footer.add(Element::label("emissao", "Emissão", {133.6, 0.8, 12, 3.5}));
    footer.add(Element::systemVariable("emitted", SystemVariableKind::PrintDateTime,
                                       {145.5, 0.8, 30, 3.5}, "dd/mm/yyyy hh:nn"));
    footer.add(
        Element::systemVariable("pages", SystemVariableKind::PageNofM, {170.0, 0.8, 27.3, 3.5})
            .align(Qt::AlignRight));
    // Replaces the text of an element found by name, so the header must have been filled by now.
    if (analytic)
        report.element("title").text = "Estoque Físico por Linha de Produto (Analítico)";
}

} // namespace

// Returns 2 for bad arguments, 0 once the PDF is written, or the event loop's result when the
// viewer is shown.
int main(int argc, char **argv)
{
    orven::tools::dropQtNotices();
    QApplication app(argc, argv);
    QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
    QString pdf;
    int lines = 4;
    bool analytic = true;
    const QStringList args = app.arguments();
    for (int i = 1; i < args.size(); ++i) {
        // An option that lacks its value fails this test and ends in the usage text. A line count
        // that is not a number becomes 0, which gives a report without products.
        if (args[i] == "--pdf" && i + 1 < args.size())
            pdf = args[++i];
        else if (args[i] == "--lines" && i + 1 < args.size())
            lines = args[++i].toInt();
        else if (args[i] == "--sintetico")
            analytic = false;
        else {
            std::fprintf(stderr,
                         "usage: orven-report-demo [--pdf FILE] [--lines N] [--sintetico]\n");
            return 2;
        }
    }

    // Declared before the report and the window, so it is destroyed after both of them; the
    // window's viewer points at the report, and the report at this data.
    SampleData data;
    fillProducts(data, lines);
    Report report;
    report.setSeparators({QLatin1Char(','), QLatin1Char('.')});
    buildLayout(report, data, analytic);

    if (!pdf.isEmpty()) {
        report.setDevice(Device::PdfFile);
        report.setOutputFile(pdf);
        report.print();
        // The page count is read after print(), when the pages have been made.
        std::printf("%d pages written to %s\n", report.pageCount(), qPrintable(pdf));
        return 0;
    }

    QMainWindow window;
    auto *viewer = new PageViewer(&window);
    auto *bar = window.addToolBar("Paginação");
    bar->addAction("Primeira", viewer, &PageViewer::firstPage);
    bar->addAction("Anterior", viewer, &PageViewer::priorPage);
    auto *page = new QSpinBox(bar);
    page->setMinimum(1);
    bar->addWidget(page);
    bar->addAction("Próxima", viewer, &PageViewer::nextPage);
    bar->addAction("Última", viewer, &PageViewer::lastPage);
    auto *zoom = new QComboBox(bar);
    zoom->addItems({"Largura da Página", "Página Inteira", "50%", "75%", "100%", "150%"});
    bar->addWidget(zoom);
    bar->addAction("Imprime", viewer, [viewer] { viewer->print(); });
    auto *status = new QLabel("...", &window);
    window.statusBar();
    window.setCentralWidget(viewer);
    window.statusBar()->addWidget(status);
    // The connections are made before generate(), so the label and the page box also get what the
    // viewer signals during the first run.
    QObject::connect(viewer, &PageViewer::statusChanged, status, &QLabel::setText);
    QObject::connect(viewer, &PageViewer::pageChanged, page, &QSpinBox::setValue);
    // Listens for the end of editing rather than for each change of value, so a page number set by
    // the viewer is not sent back to it as a request.
    QObject::connect(page, &QSpinBox::editingFinished, viewer,
                     [viewer, page] { viewer->gotoPage(page->value()); });
    // Connected after the items were added, so filling the list sets no zoom. The first two
    // entries are known by position and must stay first; the others are read from their text,
    // "75%" without its last character giving 75.
    QObject::connect(zoom, &QComboBox::currentIndexChanged, viewer, [viewer, zoom](int index) {
        if (index == 0)
            viewer->setZoomSetting(ZoomSetting::PageWidth);
        else if (index == 1)
            viewer->setZoomSetting(ZoomSetting::WholePage);
        else
            viewer->setZoomPercentage(zoom->currentText().chopped(1).toInt());
    });
    viewer->setReport(&report);
    viewer->generate();
    // The count is known only after generate(). The lower bound of 1 keeps the range valid for a
    // report without pages.
    page->setMaximum(std::max(1, viewer->pageCount()));
    window.resize(1000, 1100);
    window.show();
    return app.exec();
}
