// TF_PesquisaGlobal5: the single-choice lookup of the EST03 filter panel.
// The caller hands a query text (and the values of its parameters); the
// user narrows the list with a search word, sorts it by a column title and
// confirms one row, whose ResultField-th column is returned. A search that
// leaves exactly one row confirms it at once.
#pragma once

#include "lookup/lookup_dialog.h"

namespace orven::lookup {

class TF_PesquisaGlobal5 : public LookupDialog {
public:
    explicit TF_PesquisaGlobal5(QWidget *parent = nullptr);

    // ResultField, DefaultField and DefaultOperator count from 1; OrderField
    // names a column for the first ordering, or is empty. Null when the
    // user cancelled. A database error of the first opening leaves Open.
    db::Value Open(const std::string &SQL, int ResultField, int DefaultField, int DefaultOperator,
                   pgStyle Style, const std::string &OrderField, ParamValues params = {});

    // The look shared with its twin TF_PesquisaMultiplaSelecao5.
    static LookupLook look();

protected:
    // Opens the caller's text and sets up the search panel (the steps
    // before the dialog is shown).
    void prepare(const std::string &SQL, int DefaultField, int DefaultOperator, bool wordSearch,
                 const std::string &OrderField, ParamValues params);

    TF_PesquisaGlobal5(LookupLook look, QWidget *parent);
};

// The instance the library creates at load.
extern TF_PesquisaGlobal5 *F_PesquisaGlobal5;

// The value of column `column` (from 0) of row `row`, null past the ends.
db::Value rowValue(const db::Query &query, int row, int column);

} // namespace orven::lookup
