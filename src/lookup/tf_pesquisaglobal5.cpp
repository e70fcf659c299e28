// TF_PesquisaGlobal5.
#include "lookup/tf_pesquisaglobal5.h"

#include <QStringList>

#include <stdexcept>

namespace orven::lookup {

// Runs the caller's SQL in a LookupDialog and returns one column of the row the user confirms.
// prepare loads the text and opens the query, Open then shows the dialog, and rowValue reads the
// result while the query is still open.
TF_PesquisaGlobal5 *F_PesquisaGlobal5 = nullptr;

// The column is checked first, so a wrong ResultField throws even when the list is empty. The
// message adds 1 to show the number as the caller counts it.
db::Value rowValue(const db::Query &query, int row, int column)
{
    if (column < 0 || column >= query.fieldCount())
        throw std::out_of_range("ResultField " + std::to_string(column + 1) +
                                " is not a column of the lookup");
    if (row < 0 || row >= query.recordCount())
        return db::Value::null();
    return query.rows().at(row).at(column);
}

LookupLook TF_PesquisaGlobal5::look()
{
    LookupLook look;
    look.operators = operadores5();
    look.clientSize = {540, 438};
    return look;
}

TF_PesquisaGlobal5::TF_PesquisaGlobal5(QWidget *parent) : TF_PesquisaGlobal5(look(), parent)
{
    setObjectName(QStringLiteral("F_PesquisaGlobal5"));
}

TF_PesquisaGlobal5::TF_PesquisaGlobal5(LookupLook look, QWidget *parent)
    : LookupDialog(std::move(look), parent)
{}

// The order goes in after the caller's text and before the opening, so the first list is already
// sorted. A blank OrderField sets none.
void TF_PesquisaGlobal5::prepare(const std::string &SQL, int DefaultField, int DefaultOperator,
                                 bool wordSearch, const std::string &OrderField, ParamValues params)
{
    closeQuery();
    setCallerText(SQL, std::move(params));
    const QString order = QString::fromStdString(OrderField).trimmed();
    if (!order.isEmpty())
        setOrder(orderByLine(order.toStdString()));
    try {
        reopen();
    } catch (...) {
        closeQuery();
        throw;
    }
    showSearchPanel(wordSearch);
    if (wordSearch)
        fillSearchColumns({}, DefaultField, DefaultOperator);
}

db::Value TF_PesquisaGlobal5::Open(const std::string &SQL, int ResultField, int DefaultField,
                                   int DefaultOperator, pgStyle Style,
                                   const std::string &OrderField, ParamValues params)
{
    prepare(SQL, DefaultField, DefaultOperator, Style == pgStyle::pgWordSearch, OrderField,
            std::move(params));
    // Closes the query on every exit from here on; prepare handles a failed opening itself.
    struct Close {
        TF_PesquisaGlobal5 *dialog;
        ~Close() { dialog->closeQuery(); }
    } close{this};
    if (exec() != QDialog::Accepted)
        return db::Value::null();
    return rowValue(Query, currentRow(), ResultField - 1);
}

} // namespace orven::lookup
