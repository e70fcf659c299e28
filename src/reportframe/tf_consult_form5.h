// TF_Consult_Form5: the base of consultation windows. Adds the search,
// details, print and chart buttons to the tool bar, a print set-up dialog,
// and sorting of a query-backed grid by a click on a column title.
#pragma once

#include "reportframe/tf_single_form5.h"

#include <QPrinter>

#include <memory>
#include <string>

class QFrame;
class QPrintDialog;
class QTableView;

namespace orven::db {
class Query;
}

namespace orven::reportframe {

class TF_Consult_Form5 : public TF_Single_Form5 {
public:
    explicit TF_Consult_Form5(QWidget *parent = nullptr);
    ~TF_Consult_Form5() override;

    QFrame *ToolButton1 = nullptr;
    QToolButton *B_Localiza = nullptr;
    QToolButton *b_detalhe = nullptr;
    QToolButton *b_imprime = nullptr;
    QToolButton *b_grafico = nullptr;
    QPrintDialog *PrintDialog1(); // made on first use

    // Descendants connect their search after this base handler.
    void B_LocalizaClick();

    // The column-title click of a grid whose model is a QueryModel: the
    // query is reopened sorted by the column's field.
    void CliqueTitulo(QTableView *grid, int column);
    // The same on a query and a field name.
    static void CliqueTitulo(db::Query &Q, const std::string &F);

private:
    QPrinter m_printer;
    QPrintDialog *m_printDialog = nullptr;
};

} // namespace orven::reportframe
