// TF_ProcessarContabilizacaoInconsistencia.
#include "errors/tf_processarcontabilizacaoinconsistencia.h"

#include "data/u_orven.h"
#include "platform/app/application.h"
#include "platform/format/format_settings.h"
#include "platform/report/display_format.h"
#include "reportframe/query_model.h"

#include <QCoreApplication>
#include <QHeaderView>
#include <QLabel>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

#include <array>

namespace orven::errors {

using report::Element;

namespace {

struct GridColumn {
    const char *field;
    const char *caption;
};

// The grid's captions, translated when shown.
const std::array<GridColumn, 6> kColumns{{
    {"CODIGO_EMPRESA", QT_TRANSLATE_NOOP("TF_ProcessarContabilizacaoInconsistencia", "Empresa")},
    {"DATA", QT_TRANSLATE_NOOP("TF_ProcessarContabilizacaoInconsistencia", "Data")},
    {"CHAVE", QT_TRANSLATE_NOOP("TF_ProcessarContabilizacaoInconsistencia", "Chave")},
    {"ESPECIE", QT_TRANSLATE_NOOP("TF_ProcessarContabilizacaoInconsistencia", "Espécie")},
    {"DOCUMENTO", QT_TRANSLATE_NOOP("TF_ProcessarContabilizacaoInconsistencia", "Documento")},
    {"DESCRICAO", QT_TRANSLATE_NOOP("TF_ProcessarContabilizacaoInconsistencia", "Descrição")},
}};

QString traduz(const char *texto)
{
    return QCoreApplication::translate("TF_ProcessarContabilizacaoInconsistencia", texto);
}

} // namespace

TF_ProcessarContabilizacaoInconsistencia::TF_ProcessarContabilizacaoInconsistencia(QWidget *parent)
    : TF_Single_Form5(parent)
{
    setObjectName(QStringLiteral("F_ProcessarContabilizacaoInconsistencia"));
    setWindowTitle(traduz(QT_TRANSLATE_NOOP("TF_ProcessarContabilizacaoInconsistencia",
                                            "Inconsistências Contábeis")));
    setWindowFlags(windowFlags() | Qt::WindowMaximizeButtonHint | Qt::WindowMinimizeButtonHint);
    resize(885, 560);

    B_Imprime = toolBarStrip().addButton(
        traduz(QT_TRANSLATE_NOOP("TF_ProcessarContabilizacaoInconsistencia", "&Imprime")),
        traduz(
            QT_TRANSLATE_NOOP("TF_ProcessarContabilizacaoInconsistencia", "Imprimir o relatório")),
        reportframe::Glyph::Print);
    B_Imprime->setObjectName(QStringLiteral("B_Imprime"));
    connect(B_Imprime, &QToolButton::clicked, this, app::guarded([this] { B_ImprimeClick(); }));

    Q_Inconsistencia.setSqlLines({"select i.*,", "substr(i.descricao_erro, 1, 250) descricao",
                                  "from orven_fis.inconsistencia_contabilizacao i",
                                  "order by i.data,", "i.especie"});

    auto *layout = new QVBoxLayout(clientArea());
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    cxGrid1 = new QTableView(clientArea());
    cxGrid1->setObjectName(QStringLiteral("cxGrid1"));
    DS_Inconsistencia = new reportframe::QueryModel(Q_Inconsistencia, this);
    for (const GridColumn &c : kColumns)
        DS_Inconsistencia->setCaption(QLatin1String(c.field), traduz(c.caption));
    cxGrid1->setModel(DS_Inconsistencia);
    cxGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    cxGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    cxGrid1->setSelectionMode(QAbstractItemView::SingleSelection);
    cxGrid1->verticalHeader()->hide();
    cxGrid1->verticalHeader()->setDefaultSectionSize(18);
    cxGrid1->horizontalHeader()->setDefaultAlignment(Qt::AlignCenter);
    cxGrid1->horizontalHeader()->setStretchLastSection(true);
    layout->addWidget(cxGrid1, 1);
    footer = new QLabel(clientArea());
    footer->setObjectName(QStringLiteral("footer"));
    footer->setFixedHeight(20);
    footer->setFrameShape(QFrame::StyledPanel);
    footer->setContentsMargins(4, 0, 4, 0);
    layout->addWidget(footer);

    buildReport();

    // The company and the period of the report header.
    sEmpresaContabil = QString::fromStdString(data::NomeEmpresa(data::EmpresaAtual()));
    const QString dia = QString::fromStdString(format::dateToStr(data::DataHoraServidor()));
    sPeriodoContabil = dia + QStringLiteral(" a ") +
                       QString::fromStdString(format::dateToStr(data::DataHoraServidor()));
}

TF_ProcessarContabilizacaoInconsistencia::~TF_ProcessarContabilizacaoInconsistencia() = default;

void TF_ProcessarContabilizacaoInconsistencia::reabreInconsistencias()
{
    DS_Inconsistencia->reset([this] {
        Q_Inconsistencia.close();
        Q_Inconsistencia.open();
    });
    arrangeColumns();
}

void TF_ProcessarContabilizacaoInconsistencia::arrangeColumns()
{
    QHeaderView *header = cxGrid1->horizontalHeader();
    for (int c = 0; c < DS_Inconsistencia->columnCount(); ++c)
        header->setSectionHidden(c, true);
    int visual = 0;
    for (const GridColumn &column : kColumns) {
        const QString field = QLatin1String(column.field);
        for (int c = 0; c < DS_Inconsistencia->columnCount(); ++c) {
            if (DS_Inconsistencia->fieldName(c).compare(field, Qt::CaseInsensitive) != 0)
                continue;
            header->setSectionHidden(c, false);
            header->moveSection(header->visualIndex(c), visual++);
            break;
        }
    }
    const QString total =
        report::formatNumber(Q_Inconsistencia.recordCount(), QStringLiteral("#,0"),
                             report::NumberSeparators::fromProcess());
    footer->setText(QStringLiteral("Total:") + total);
}

void TF_ProcessarContabilizacaoInconsistencia::B_ImprimeClick()
{
    RelatorioBeforePrint();
    Relatorio.setDevice(report::Device::Printer);
    Relatorio.print(this);
}

void TF_ProcessarContabilizacaoInconsistencia::RelatorioBeforePrint()
{
    Relatorio.element(QStringLiteral("pplbEmpresa")).text = sEmpresaContabil;
    Relatorio.element(QStringLiteral("pplbPeriodo")).text = sPeriodoContabil;
}

void TF_ProcessarContabilizacaoInconsistencia::buildReport()
{
    Relatorio.setPipeline(&Q_Relatorio);
    Relatorio.setDocumentName(QStringLiteral("Relação Inconsistências Contabilização"));
    report::PageSetup &page = Relatorio.pageSetup();
    page.paper = report::PaperSize::A4;
    page.orientation = report::Orientation::Portrait;
    page.marginLeft = page.marginTop = page.marginRight = 6.35;
    page.marginBottom = 19.05;
    const double width = page.printableWidth();

    // Column lefts and widths (mm) shared by the headings and the detail.
    struct Col {
        const char *field;
        const char *caption;
        double left, width;
        bool right;
    };
    const std::array<Col, 6> cols{{{"CODIGO_EMPRESA", "Empresa", 0, 14, true},
                                   {"DATA", "Data", 17, 18, false},
                                   {"CHAVE", "Chave", 36, 16, true},
                                   {"ESPECIE", "Espécie", 55, 15, false},
                                   {"DOCUMENTO", "Documento", 71, 24, false},
                                   {"DESCRICAO_ERRO", "Descrição", 96, width - 96, false}}};

    report::Band &header = Relatorio.pageHeader();
    header.height = 27;
    header.add(Element::label("titulo", QStringLiteral("Relação Inconsistências Contabilização"),
                              {0, 1, width, 7})
                   .font(14)
                   .align(Qt::AlignRight));
    header.add(Element::label("lbEmpresa", QStringLiteral("Empresa:"), {0, 10, 16, 4.5}).font(9));
    header.add(Element::label("pplbEmpresa", QStringLiteral("-"), {17, 10, 150, 4.5}).font(9));
    header.add(Element::label("lbPeriodo", QStringLiteral("Período:"), {0, 15, 16, 4.5}).font(9));
    header.add(Element::label("pplbPeriodo", QStringLiteral("-"), {17, 15, 150, 4.5}).font(9));
    header.add(Element::line("regua1", {0, 20.5, width, 0}));
    for (const Col &c : cols)
        header.add(Element::label(QStringLiteral("cab") + QLatin1String(c.field),
                                  QString::fromUtf8(c.caption), {c.left, 21.5, c.width, 3.8})
                       .font(8)
                       .align(c.right ? Qt::AlignRight : Qt::AlignLeft));
    header.add(Element::line("regua2", {0, 26, width, 0}));

    report::Band &detail = Relatorio.detail();
    detail.height = 4.5;
    for (const Col &c : cols) {
        Element e = Element::dataText(QStringLiteral("det") + QLatin1String(c.field),
                                      QLatin1String(c.field), {c.left, 0.4, c.width, 3.6},
                                      QLatin1String(c.field) == QLatin1String("DATA")
                                          ? QStringLiteral("dd/mm/yyyy")
                                          : QString());
        e.font(8).align(c.right ? Qt::AlignRight : Qt::AlignLeft);
        if (QLatin1String(c.field) == QLatin1String("DESCRICAO_ERRO"))
            e.wrap();
        detail.add(std::move(e));
    }

    report::Band &footerBand = Relatorio.pageFooter();
    footerBand.height = 6;
    footerBand.add(Element::line("regua3", {0, 0.5, width, 0}));
    footerBand.add(Element::label("rodape", QStringLiteral("Orven - Sistemas Corporativos - RB"),
                                  {0, 1.5, 80, 4})
                       .font(9));
    footerBand.add(
        Element::label("lbEmissao", QStringLiteral("Emissão:"), {118, 1.5, 16, 4}).font(9));
    footerBand.add(Element::systemVariable("emissao", report::SystemVariableKind::PrintDateTime,
                                           {134, 1.5, 22, 4}, QStringLiteral("dd/mm/yyyy"))
                       .font(9));
    footerBand.add(
        Element::label("lbPagina", QStringLiteral("Pag.:"), {width - 24, 1.5, 10, 4}).font(9));
    footerBand.add(Element::systemVariable("pagina", report::SystemVariableKind::PageNumber,
                                           {width - 14, 1.5, 14, 4})
                       .font(9)
                       .align(Qt::AlignRight));
}

} // namespace orven::errors
