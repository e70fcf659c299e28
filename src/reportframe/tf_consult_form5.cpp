// TF_Consult_Form5. Sorting rewrites the query's text after the marker
// lines the library's search queries carry: search conditions follow
// "/* Clausula WHERE */", the sort clause follows "/* Clausula ORDER BY */".
#include "reportframe/tf_consult_form5.h"

#include "platform/app/application.h"
#include "platform/db/query.h"
#include "platform/text/text.h"
#include "platform/ui/wait_cursor.h"
#include "reportframe/query_model.h"

#include <QApplication>
#include <QPrintDialog>
#include <QTableView>
#include <QToolButton>

namespace orven::reportframe {

namespace {

const std::string whereMarker = "/* Clausula WHERE */";
const std::string orderByMarker = "/* Clausula ORDER BY */";

} // namespace

TF_Consult_Form5::TF_Consult_Form5(QWidget *parent) : TF_Single_Form5(parent)
{
    setWindowFlags(windowFlags() | Qt::WindowMaximizeButtonHint);
    auto texto = [](const char *text) {
        return QCoreApplication::translate("TF_Consult_Form5", text);
    };
    B_Sair->setToolTip(texto(QT_TRANSLATE_NOOP("TF_Consult_Form5", "Fechar a janela")));
    ToolBarStrip &strip = toolBarStrip();
    ToolButton1 = strip.addDivider();
    B_Localiza = strip.addButton(
        texto(QT_TRANSLATE_NOOP("TF_Consult_Form5", "&Localizar")),
        texto(QT_TRANSLATE_NOOP("TF_Consult_Form5", "Localiza um registro")), Glyph::Search);
    b_detalhe = strip.addButton(
        texto(QT_TRANSLATE_NOOP("TF_Consult_Form5", "&Detalhes")),
        texto(QT_TRANSLATE_NOOP("TF_Consult_Form5", "Exibir detalhes do item selecionado")),
        Glyph::Details);
    b_imprime = strip.addButton(
        texto(QT_TRANSLATE_NOOP("TF_Consult_Form5", "&Imprime")),
        texto(QT_TRANSLATE_NOOP("TF_Consult_Form5", "Imprimir os dados da consulta")),
        Glyph::Print);
    b_grafico = strip.addButton(
        texto(QT_TRANSLATE_NOOP("TF_Consult_Form5", "&Gráfico")),
        texto(QT_TRANSLATE_NOOP("TF_Consult_Form5", "Exibir o gráfico da consulta")), Glyph::Chart);
    b_grafico->hide();
    B_Localiza->setObjectName(QStringLiteral("B_Localiza"));
    b_detalhe->setObjectName(QStringLiteral("b_detalhe"));
    b_imprime->setObjectName(QStringLiteral("b_imprime"));
    b_grafico->setObjectName(QStringLiteral("b_grafico"));
    connect(B_Localiza, &QToolButton::clicked, this, app::guarded([this] { B_LocalizaClick(); }));
}

TF_Consult_Form5::~TF_Consult_Form5() = default;

QPrintDialog *TF_Consult_Form5::PrintDialog1()
{
    if (!m_printDialog)
        m_printDialog = new QPrintDialog(&m_printer, this);
    return m_printDialog;
}

void TF_Consult_Form5::B_LocalizaClick()
{
    // The focused control's exit checks run, and a pending edit completes.
    if (QWidget *focused = focusWidget())
        focused->clearFocus();
}

void TF_Consult_Form5::CliqueTitulo(QTableView *grid, int column)
{
    auto *model = grid ? qobject_cast<QueryModel *>(grid->model()) : nullptr;
    if (!model)
        return;
    const QString field = model->fieldName(column);
    if (field.isEmpty())
        return;
    model->reset([&] { CliqueTitulo(model->query(), field.toStdString()); });
}

void TF_Consult_Form5::CliqueTitulo(db::Query &Q, const std::string &F)
{
    ui::WaitCursor cursor;
    std::vector<std::string> lines = Q.sqlLines();
    size_t k = 0;
    for (size_t i = 0; i < lines.size(); ++i)
        if (lines[i].find(orderByMarker) != std::string::npos)
            k = i;
    if (k > 0)
        lines.erase(lines.begin() + static_cast<std::ptrdiff_t>(k), lines.end());
    else
        lines.push_back(whereMarker);
    lines.push_back(orderByMarker);
    lines.push_back("ORDER BY " + text::quoted(F, '"'));
    Q.setSqlLines(std::move(lines)); // closes the query
    Q.open();
}

} // namespace orven::reportframe
