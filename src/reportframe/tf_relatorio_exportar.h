// TF_RelatorioExportar: the export destination dialog. The user picks the
// format ("Excel" or "PDF") and the path, typed or chosen in a save dialog,
// and "&Salvar" exports the query's rows or prints the report there through
// a hidden printable form; the dialog stays open for another export.
#pragma once

#include "platform/xlsx/query_sheet.h"
#include "reportframe/tf_consult_form5.h"

#include <functional>
#include <memory>

class QComboBox;
class QFileDialog;
class QLabel;
class QLineEdit;

namespace orven::report {
class Report;
}

namespace orven::reportframe {

class TF_Print_Form5;

class TF_RelatorioExportar : public TF_Consult_Form5 {
public:
    explicit TF_RelatorioExportar(QWidget *parent = nullptr);
    ~TF_RelatorioExportar() override;

    QLabel *Label1 = nullptr;
    QComboBox *cxComboFormaExportar = nullptr; // "Excel", "PDF"
    QLabel *Label11 = nullptr;
    QLineEdit *caminho = nullptr;
    QToolButton *b_arquivo = nullptr;
    QFileDialog *SaveDialog1(); // made on first use

    // Set by exportar_relatorio before the dialog is shown.
    db::Query *Q_Registro = nullptr;
    report::Report *ppRelatorio = nullptr;
    int NumeroTotalColunas = 0;
    xlsx::Captions captions;
    // When set, "Excel" writes this workbook (a report's own sheets)
    // instead of Q_Registro's rows; planilhaTotal is its row count.
    xlsx::WriteWorkbook planilha;
    int planilhaTotal = 0;

    // The form the exports run on; released with the dialog.
    TF_Print_Form5 *F_Print_Form5() const { return m_printForm.get(); }

    void FormShow();
    void b_arquivoClick();
    void B_LocalizaClick();

protected:
    void showEvent(QShowEvent *event) override;

private:
    std::unique_ptr<TF_Print_Form5> m_printForm;
    QFileDialog *m_saveDialog = nullptr;
};

} // namespace orven::reportframe
