// TF_PesquisaGlobal: the oldest single-choice lookup, in which the caller
// prepares the dialog's query itself (text and parameter values) and sets
// ResultField and WordSearch before Open. With WordSearch the caller's
// text uses the parameter :WordSearch, which the dialog sets from the
// search word ("%WORD%", "WORD%" or "%WORD"). A title click sorts by that
// column, a second click on it reverses the order.
#pragma once

#include "lookup/lookup_model.h"
#include "platform/db/query.h"

#include <QDialog>

#include <vector>

class QAction;
class QFrame;
class QKeyEvent;
class QLabel;
class QLineEdit;
class QMenu;
class QRadioButton;
class QTableView;
class QToolButton;

namespace orven::lookup {

class TF_PesquisaGlobal : public QDialog {
public:
    explicit TF_PesquisaGlobal(QWidget *parent = nullptr);

    db::Query Query{"Data_Base"};
    int ResultField = 1;
    bool WordSearch = false;

    QToolButton *B_OK = nullptr;
    QToolButton *B_Cancela = nullptr;
    QToolButton *B_Pesquisa = nullptr;
    QFrame *Panel1 = nullptr;
    QLabel *Label1 = nullptr;
    QRadioButton *RadioButton1 = nullptr;
    QRadioButton *RadioButton2 = nullptr;
    QRadioButton *RadioButton3 = nullptr;
    QLineEdit *Word_Search = nullptr;
    QTableView *DBGrid1 = nullptr;
    QMenu *PopupMenu1 = nullptr;
    QAction *Pesquisar1 = nullptr;
    QAction *OK1 = nullptr;
    QAction *Cancela1 = nullptr;
    QMenu *PopupMenu2 = nullptr;
    QAction *Pesquisar2 = nullptr;

    // The ResultField-th value of the confirmed row; null after Cancel.
    db::Value Open();
    // The index-th value (from 1) of the last confirmed row.
    db::Value GetResults(int index) const;

    void B_OKClick();
    void B_CancelaClick();
    void B_PesquisaClick();
    void Pesquisar2Click();
    void DBGrid1TitleClick(int column);

    LookupModel &model() { return *m_model; }

protected:
    void showEvent(QShowEvent *event) override;

private:
    void FormShow();
    bool handleKey(QKeyEvent *event);
    void setWordParameter();
    void reopen();

    LookupModel *m_model = nullptr;
    std::vector<db::Value> m_results;
};

extern TF_PesquisaGlobal *F_PesquisaGlobal;

// The text of a title-click sort: the part before the first "where", the
// trimmed condition, and " order by " with the quoted column ascending, or
// descending when the text is ordered ascending by that column already.
std::string sortedText(const std::string &text, const std::string &field);

} // namespace orven::lookup
