// TF_PesquisaGlobal2.
#include "lookup/tf_pesquisaglobal2.h"

#include "lookup/tf_pesquisaglobal5.h"

namespace orven::lookup {

// Runs the caller's SQL in a LookupDialog set up by look2 and returns one column of the confirmed
// row. Open starts the query before the dialog is shown, so an error in the text reaches the
// caller without a window appearing.
TF_PesquisaGlobal2 *F_PesquisaGlobal2 = nullptr;

namespace {

LookupLook look2()
{
    LookupLook look;
    look.searchButtonName = QStringLiteral("B_Pesquisa");
    look.searchCaption = QT_TRANSLATE_NOOP("LookupDialog", "&Pesquisar");
    look.searchNeedsWord = false;
    look.pesquisarCaption = look.searchCaption;
    look.localizarCaption = QT_TRANSLATE_NOOP("LookupDialog", "&Localizar");
    look.enterSearchesInPanel = true;
    look.operators = operadores2();
    look.autoConfirm = false;
    look.treatRowid = false;
    look.clientSize = {705, 440};
    return look;
}

} // namespace

TF_PesquisaGlobal2::TF_PesquisaGlobal2(QWidget *parent) : LookupDialog(look2(), parent)
{
    setObjectName(QStringLiteral("F_PesquisaGlobal2"));
}

db::Value TF_PesquisaGlobal2::Open(const std::string &SQL, int ResultField, int DefaultField,
                                   int DefaultOperator, pgStyle Style, ParamValues params)
{
    closeQuery();
    setCallerText(SQL, std::move(params));
    // The closing guard below does not exist yet, so a failed opening is cleaned up here and
    // passed on.
    try {
        reopen();
    } catch (...) {
        closeQuery();
        throw;
    }
    const bool wordSearch = Style == pgStyle::pgWordSearch;
    showSearchPanel(wordSearch);
    if (wordSearch)
        fillSearchColumns({}, DefaultField, DefaultOperator);
    struct Close {
        TF_PesquisaGlobal2 *dialog;
        ~Close() { dialog->closeQuery(); }
    } close{this};
    if (exec() != QDialog::Accepted)
        return db::Value::null();
    // The value is read before the guard closes the query. ResultField counts from 1, so 1 reads
    // column 0.
    return rowValue(Query, currentRow(), ResultField - 1);
}

} // namespace orven::lookup
