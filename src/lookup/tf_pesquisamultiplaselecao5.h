// TF_PesquisaMultiplaSelecao5: the twin of TF_PesquisaGlobal5 whose grid
// lets the user select several rows (click, Ctrl+click, Shift+click, or
// "Selecionar &Tudo"); OK returns the ResultField-th value of every
// selected row in the order of the rows. Created by the caller for one
// lookup and released after it.
#pragma once

#include "lookup/tf_pesquisaglobal5.h"

#include <optional>
#include <string>
#include <vector>

namespace orven::lookup {

class TF_PesquisaMultiplaSelecao5 : public TF_PesquisaGlobal5 {
public:
    explicit TF_PesquisaMultiplaSelecao5(QWidget *parent = nullptr);

    QToolButton *B_SelecionarTudo = nullptr;
    db::Query &QueryConsulta = Query;

    // The values of the selected rows (possibly none) after OK; no list
    // after Cancel.
    std::optional<std::vector<std::string>>
    Open(const std::string &SQL, int ResultField, int DefaultField, int DefaultOperator,
         pgStyleMultiplaSelecao Style, const std::string &OrderField, ParamValues params = {});

    void B_SelecionarTudoClick();
    std::vector<int> selectedRows() const;

protected:
    void QueryAfterOpen() override;
    void confirmSingleRow() override;
};

} // namespace orven::lookup
