// The common body of the word-search lookups (TF_PesquisaGlobal5, its
// twins TF_PesquisaGlobal2 and TF_PesquisaMultiplaSelecao5, and
// TF_PesquisaGlobal5Report): the tool bar with OK, Cancel and the search
// button, the search panel (column, operator, word, case rule), the grid
// over the dialog's query, the menus and keys, and the query text
//
//     SELECT * FROM (
//     <the caller's text>
//     )
//     /* Clausula WHERE */
//     WHERE <column> <comparison>          (after a search)
//     /* Clausula ORDER BY */
//     ORDER BY "<column>"                  (after a title click)
//
// which is rebuilt from its parts at every opening, so a search replaces
// the condition and keeps the order, and a sort keeps the condition.
#pragma once

#include "lookup/lookup_model.h"
#include "lookup/search_text.h"
#include "platform/db/query.h"
#include "reportframe/tool_bar_strip.h"

#include <QDialog>
#include <QIcon>
#include <QPointer>
#include <QSize>

#include <optional>
#include <string>
#include <vector>

class QAction;
class QBoxLayout;
class QComboBox;
class QFrame;
class QKeyEvent;
class QLineEdit;
class QMenu;
class QRadioButton;
class QTableView;
class QToolButton;
class QVBoxLayout;

namespace orven::reportframe {
class KeyPreview;
}

namespace orven::lookup {

// What tells the members of the family apart.
struct LookupLook {
    QString searchButtonName = QStringLiteral("B_Localiza");
    // Captions: texts of the context "LookupDialog", translated when shown.
    const char *searchCaption = QT_TRANSLATE_NOOP("LookupDialog", "&Localizar");
    bool searchNeedsWord = true; // the search button is enabled only with a word
    const char *pesquisarCaption = QT_TRANSLATE_NOOP("LookupDialog", "&Localizar"); // F3 item
    const char *localizarCaption = QT_TRANSLATE_NOOP("LookupDialog", "Localizar");  // Enter item
    bool enterSearchesInPanel = false; // Enter searches anywhere in the panel, not only the word
    QStringList operators;
    bool autoConfirm = true; // a search that leaves one row confirms it
    bool treatRowid = true;  // ROWID: no search column, hidden in the grid
    std::string head = "SELECT * FROM (";
    std::string tail = ")";
    QSize clientSize{540, 438};
};

class LookupDialog : public QDialog {
public:
    LookupDialog(LookupLook look, QWidget *parent);
    ~LookupDialog() override;

    QToolButton *B_OK = nullptr;
    QToolButton *B_Cancela = nullptr;
    QToolButton *B_Localiza = nullptr; // "&Pesquisar" (B_Pesquisa) in TF_PesquisaGlobal2
    QFrame *Panel1 = nullptr;
    QComboBox *ComboBox1 = nullptr;
    QComboBox *ComboBox2 = nullptr;
    QLineEdit *Word_Search = nullptr;
    QRadioButton *RadioMaiuscula = nullptr;
    QRadioButton *RadioMinuscula = nullptr;
    QRadioButton *RadioIdentico = nullptr;
    QTableView *DBGrid1 = nullptr;
    QMenu *PopupMenu1 = nullptr;
    QAction *Pesquisar1 = nullptr;
    QAction *OK1 = nullptr;
    QAction *Cancela1 = nullptr;
    QMenu *PopupMenu2 = nullptr;
    QAction *Localizar1 = nullptr;

    db::Query Query{"Data_Base"};

    LookupModel &model() { return *m_model; }

    void B_OKClick();
    void B_CancelaClick();
    void B_LocalizaClick();
    void Word_SearchChange();
    void Pesquisar1Click();
    void OK1Click();
    void Cancela1Click();
    void Localizar1Click();
    void DBGrid1TitleClick(int column);
    virtual void DBGrid1DblClick();

    CaseRule caseRule() const;
    int currentRow() const; // -1 when the list is empty

protected:
    reportframe::ToolBarStrip &toolBarStrip() { return m_strip; }
    QVBoxLayout *searchColumn() const { return m_searchColumn; } // under the word
    QVBoxLayout *body() const { return m_body; }                 // panel, grid, ...

    // The caller's text and values for the next openings.
    void setCallerText(const std::string &sql, ParamValues params);
    void setOrder(const std::string &orderLine) { m_orderLine = orderLine; }
    void clearCondition() { m_whereLines.clear(); }
    // Rebuilds the text from its parts, binds every value and opens it.
    void reopen();
    // Closes the query and empties the grid.
    void closeQuery();
    // Fills ComboBox1 with the columns that can be searched and preselects
    // the default column and operator (both counted from 1).
    void fillSearchColumns(const std::vector<int> &excluded, int defaultField, int defaultOperator);
    void showSearchPanel(bool on);

    // Lines that follow the search condition (the active filter).
    virtual std::vector<std::string> extraConditionLines() { return {}; }
    // Whether a search may run now; false ends it quietly.
    virtual bool searchAllowed() { return true; }
    // Runs a search (steps of B_LocalizaClick) and confirms a single row
    // unless `showing`.
    void runSearch(bool showing);
    // The row a confirmation takes when the search leaves one row.
    virtual void confirmSingleRow() { B_OKClick(); }
    virtual void QueryAfterOpen();
    virtual void FormShow();
    void showEvent(QShowEvent *event) override;
    // Columns as wide as their contents within the grid, the widest (the
    // description) taking the rest.
    void fitColumns();

    bool m_focusWord = true;
    // The window the dialog is centred over: the one active as it opens.
    QPointer<QWidget> m_opener;

private:
    bool handleKey(QKeyEvent *event);

    LookupLook m_look;
    std::vector<QByteArray> m_operatorTexts; // the operators as texts to translate
    reportframe::ToolBarStrip m_strip;
    QVBoxLayout *m_body = nullptr;
    QVBoxLayout *m_searchColumn = nullptr;
    LookupModel *m_model = nullptr;
    reportframe::KeyPreview *m_keys = nullptr;

    std::vector<std::string> m_callerLines;
    ParamValues m_params;
    std::vector<std::string> m_searchColumns; // names from the query's own field list
    std::vector<std::string> m_whereLines;
    db::Value m_searchValue;
    std::string m_orderLine;
};

// The pictures of the OK and Cancel buttons and of the marking buttons.
enum class LookupGlyph { OK, Cancel, SelectAll, SelectNone, Invert };
QIcon lookupIcon(LookupGlyph glyph, int size);

} // namespace orven::lookup
