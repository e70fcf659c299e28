// TF_PesquisaGlobal2: the older twin of TF_PesquisaGlobal5. Same search and
// sort, but "Contendo" heads its operator list, its search button
// "&Pesquisar" is always enabled, ROWID is a column like any other, there
// is no first ordering and a search never confirms a row by itself.
#pragma once

#include "lookup/lookup_dialog.h"

namespace orven::lookup {

class TF_PesquisaGlobal2 : public LookupDialog {
public:
    explicit TF_PesquisaGlobal2(QWidget *parent = nullptr);

    QToolButton *&B_Pesquisa = B_Localiza;

    // As TF_PesquisaGlobal5::Open without an order column.
    db::Value Open(const std::string &SQL, int ResultField, int DefaultField, int DefaultOperator,
                   pgStyle Style, ParamValues params = {});
};

extern TF_PesquisaGlobal2 *F_PesquisaGlobal2;

} // namespace orven::lookup
