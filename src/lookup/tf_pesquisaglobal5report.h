// TF_PesquisaGlobal5Report: the lookup of the report filters that returns a
// list. It is configured through parametrosPesquisa before every use: as a
// single-choice lookup, or with a first column SEL of check marks (marks
// live in the dialog's copy of the rows, never in the database); and with
// an active/inactive filter when the text has an active column. The
// parameters go back to their defaults after every use, confirmed,
// cancelled or failed.
#pragma once

#include "lookup/lookup_dialog.h"

#include <optional>
#include <string>
#include <vector>

class QCheckBox;

namespace orven::lookup {

struct TParametrosPesquisa {
    std::string Sql;
    int ResultField = 1;                   // from 1 among the data columns (SEL not counted)
    int DefaultField = 2;                  // from 1 among the search columns
    int DefaultOperator = 3;               // from 1 in the operator list; 3 is "Contendo"
    std::string nomeCampoAtivo;            // 1 active, 0 inactive; empty: no active filter
    pgStyle Style = pgStyle::pgWordSearch; // kept; the word search is always offered
    bool utilizaMultiplasSelecao = false;
    ParamValues Parametros; // the values of Sql's named parameters
};

class TF_PesquisaGlobal5Report : public LookupDialog {
public:
    explicit TF_PesquisaGlobal5Report(QWidget *parent = nullptr);

    TParametrosPesquisa parametrosPesquisa;

    QFrame *pnlAtivo = nullptr;
    QCheckBox *chkAtivos = nullptr;
    QCheckBox *chkInativos = nullptr;
    QFrame *pnlMultiplasSelecao = nullptr;
    QToolButton *b_SelecionarTodos = nullptr;
    QToolButton *b_DesmarcarTodos = nullptr;
    QToolButton *b_InverterSelecao = nullptr;
    QTableView *&cxGrid1 = DBGrid1;

    // The chosen values as text; no list after Cancel or a failure before
    // or after the dialog is shown.
    std::optional<std::vector<std::string>> Open();

    void chkAtivosClick();
    void chkInativosClick();
    void cxGrid1DBTableView1DblClick();
    void b_SelecionarTodosClick();
    void b_DesmarcarTodosClick();
    void b_InverterSelecaoClick();
    void DBGrid1DblClick() override { cxGrid1DBTableView1DblClick(); }

    // The column the active filter reads ("" without the filter).
    const std::string &activeColumn() const { return m_activeName; }

protected:
    void FormShow() override;
    bool searchAllowed() override;
    std::vector<std::string> extraConditionLines() override;

private:
    void InicializaParametros() { parametrosPesquisa = TParametrosPesquisa(); }
    void MontaConsulta();
    std::vector<std::string> resultList();
    void markAll(int how); // 1 mark, 0 clear, -1 invert
    void gridClicked(const QModelIndex &index);

    std::string m_activeName; // the active column as the query names it
};

extern TF_PesquisaGlobal5Report *F_PesquisaGlobal5Report;

} // namespace orven::lookup
