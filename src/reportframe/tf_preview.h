// TF_Preview: the library's on-screen viewer of a finished report. A
// maximised modal window around the report engine's page viewer, with
// buttons and keys to page through the report, jump to a page, zoom and
// print. Screens create one per preview, call Execute and release it.
#pragma once

#include <QDialog>
#include <QPointer>

#include <functional>

class QAction;
class QComboBox;
class QFrame;
class QKeyEvent;
class QLabel;
class QMenu;
class QToolButton;

namespace orven::lang {
class Translator;
}
namespace orven::report {
class PageViewer;
class Report;
} // namespace orven::report

namespace orven::reportframe {

class TNumEdit;

class TF_Preview : public QDialog {
public:
    explicit TF_Preview(QWidget *parent = nullptr);
    ~TF_Preview() override;

    // Shows Report and returns when the user closes the window.
    void Execute(report::Report &Report);
    // What "E&xportar" does (the report's export dialog); the button shows
    // only with one, and waits, like printing, until every page is made.
    void setExportar(std::function<void()> exportar);
    void B_ExportarClick();

    QFrame *ToolBar1 = nullptr;
    QToolButton *B_Sair = nullptr;
    QToolButton *B_Imprime = nullptr;
    QToolButton *B_Exportar = nullptr; // shown when the creator gives an export
    QFrame *ToolButton7 = nullptr;
    QFrame *Panel2 = nullptr;
    QLabel *Label2 = nullptr;
    QToolButton *SpeedButton3 = nullptr; // first page
    QToolButton *SpeedButton4 = nullptr; // prior page
    TNumEdit *NumEdit1 = nullptr;        // the page field
    QToolButton *SpeedButton5 = nullptr; // next page
    QToolButton *SpeedButton6 = nullptr; // last page
    QFrame *Panel3 = nullptr;
    QLabel *Label3 = nullptr;
    QComboBox *AdrockComboBox1 = nullptr; // zoom
    report::PageViewer *ppViewer1 = nullptr;
    QFrame *Panel1 = nullptr;
    QLabel *L_Status = nullptr;
    QToolButton *B_Cancelar = nullptr; // stops the generation; shown while it runs
    QMenu *PopupMenu1 = nullptr;
    QAction *Imprime1 = nullptr;
    QAction *Irparapgina1 = nullptr;
    QAction *Zoom1 = nullptr;
    QAction *Sair1 = nullptr;

    void FormShow();
    void SpeedButton3Click();
    void SpeedButton4Click();
    void SpeedButton5Click();
    void SpeedButton6Click();
    void NumEdit1Enter();
    void NumEdit1Exit();
    // Returns true when the key is used up here.
    bool NumEdit1KeyDown(QKeyEvent *event);
    void AdrockComboBox1Change();
    void ppViewer1StatusChange();
    void ppViewer1PageChange();
    void B_ImprimeClick();
    void B_SairClick();
    void Imprime1Click();
    void Irparapgina1Click();
    void Zoom1Click();
    void Sair1Click();

    // The report has been generated to the viewer since the window was shown.
    bool executed() const { return Executed; }

protected:
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildToolBar();
    bool Executed = false;
    std::function<void()> m_exportar;
    lang::Translator *m_translator = nullptr;
    bool m_showing = false;
};

// The preview window most recently created.
extern QPointer<TF_Preview> F_Preview;

// The report engine's own words (the viewer's status line, the progress
// window of a print run) in the languages of the library's forms.
void addReportTextTranslations(lang::Translator &translator);

} // namespace orven::reportframe
