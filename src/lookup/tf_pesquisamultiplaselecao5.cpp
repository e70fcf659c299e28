// TF_PesquisaMultiplaSelecao5. The current row is not a selection by
// itself: only rows the user selected are returned, except that a search
// which leaves a single row confirms that row.
#include "lookup/tf_pesquisamultiplaselecao5.h"

#include "platform/app/application.h"
#include "platform/lang/language_dispatcher.h"

#include <QHBoxLayout>
#include <QItemSelectionModel>
#include <QTableView>
#include <QToolButton>

#include <algorithm>

namespace orven::lookup {

namespace {

LookupLook lookMultipla()
{
    LookupLook look = TF_PesquisaGlobal5::look();
    look.clientSize = {506, 360};
    return look;
}

} // namespace

TF_PesquisaMultiplaSelecao5::TF_PesquisaMultiplaSelecao5(QWidget *parent)
    : TF_PesquisaGlobal5(lookMultipla(), parent)
{
    setObjectName(QStringLiteral("F_PesquisaMultiplaSelecao5"));
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::white);
    setPalette(pal);
    DBGrid1->setSelectionMode(QAbstractItemView::ExtendedSelection);
    B_SelecionarTudo = toolBarStrip().addButton(QString(), QString(), reportframe::Glyph::Exit);
    auto *t = new lang::Translator(nullptr, this, "LookupDialog");
    t->add([this](const QString &s) { B_SelecionarTudo->setText(s); },
           QT_TRANSLATE_NOOP("LookupDialog", "Selecionar &Tudo"));
    B_SelecionarTudo->setIcon(lookupIcon(LookupGlyph::SelectAll, 12));
    B_SelecionarTudo->setObjectName(QStringLiteral("B_SelecionarTudo"));
    B_SelecionarTudo->setFixedWidth(95);
    // After B_Cancela: the strip holds the separator, B_OK and B_Cancela first.
    toolBarStrip().buttons->removeWidget(B_SelecionarTudo);
    toolBarStrip().buttons->insertWidget(3, B_SelecionarTudo);
    connect(B_SelecionarTudo, &QToolButton::clicked, this,
            app::guarded([this] { B_SelecionarTudoClick(); }));
}

std::optional<std::vector<std::string>>
TF_PesquisaMultiplaSelecao5::Open(const std::string &SQL, int ResultField, int DefaultField,
                                  int DefaultOperator, pgStyleMultiplaSelecao Style,
                                  const std::string &OrderField, ParamValues params)
{
    prepare(SQL, DefaultField, DefaultOperator,
            Style == pgStyleMultiplaSelecao::pgWordSearchMultiplaSelecao, OrderField,
            std::move(params));
    struct Close {
        TF_PesquisaMultiplaSelecao5 *dialog;
        ~Close() { dialog->closeQuery(); }
    } close{this};
    if (exec() != QDialog::Accepted)
        return std::nullopt;
    std::vector<std::string> values;
    for (int row : selectedRows())
        values.push_back(rowValue(Query, row, ResultField - 1).toText());
    return values;
}

std::vector<int> TF_PesquisaMultiplaSelecao5::selectedRows() const
{
    std::vector<int> rows;
    for (const QModelIndex &index : DBGrid1->selectionModel()->selectedRows())
        rows.push_back(index.row());
    std::sort(rows.begin(), rows.end());
    return rows;
}

void TF_PesquisaMultiplaSelecao5::B_SelecionarTudoClick()
{
    const int rows = model().rowCount();
    if (rows == 0)
        return;
    DBGrid1->selectAll();
    const QModelIndex last = model().index(
        rows - 1, DBGrid1->currentIndex().isValid() ? DBGrid1->currentIndex().column() : 0);
    DBGrid1->selectionModel()->setCurrentIndex(last, QItemSelectionModel::NoUpdate);
}

void TF_PesquisaMultiplaSelecao5::QueryAfterOpen()
{
    // The first row becomes current without being selected.
    TF_PesquisaGlobal5::QueryAfterOpen();
    DBGrid1->clearSelection();
}

void TF_PesquisaMultiplaSelecao5::confirmSingleRow()
{
    DBGrid1->selectRow(0);
    B_OKClick();
}

} // namespace orven::lookup
