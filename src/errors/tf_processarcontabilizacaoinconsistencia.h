// TF_ProcessarContabilizacaoInconsistencia: the list of the accounting
// inconsistencies that made the ERP's on-line accounting fail, as a grid
// with a row count and as a printable report. The error dialog creates it
// for one accounting error, shows it when the list has rows, and frees it.
#pragma once

#include "platform/db/query.h"
#include "platform/report/query_pipeline.h"
#include "platform/report/report.h"
#include "reportframe/tf_single_form5.h"

#include <QString>

class QLabel;
class QTableView;

namespace orven::reportframe {
class QueryModel;
}

namespace orven::errors {

class TF_ProcessarContabilizacaoInconsistencia : public reportframe::TF_Single_Form5 {
public:
    explicit TF_ProcessarContabilizacaoInconsistencia(QWidget *parent = nullptr);
    ~TF_ProcessarContabilizacaoInconsistencia() override;

    QToolButton *B_Imprime = nullptr;
    db::Query Q_Inconsistencia{"Data_Base"};
    reportframe::QueryModel *DS_Inconsistencia = nullptr;
    QTableView *cxGrid1 = nullptr;
    QLabel *footer = nullptr; // "Total:" and the row count, under "Empresa"
    report::QueryPipeline Q_Relatorio{Q_Inconsistencia};
    report::Report Relatorio;

    QString sEmpresaContabil;
    QString sPeriodoContabil;

    // Closes and opens the list again.
    void reabreInconsistencias();

    void B_ImprimeClick();
    void RelatorioBeforePrint();

private:
    void arrangeColumns();
    void buildReport();
};

} // namespace orven::errors
