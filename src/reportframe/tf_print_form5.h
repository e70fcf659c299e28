// TF_Print_Form5: the base of every report screen. A fixed filter window
// with the report tool bar ("&Visualiza", "&Imprime", "E&xportar", "&Envia",
// "&Sair"), the Enter rule of the library's forms, a guarded way of running
// the descendant's preview and print handlers (one run at a time, the
// focused field's exit checks first), and translation of its tool bar and
// of the standard message boxes through the shared language dispatcher.
// Its export operations (a query's rows to a workbook, a report to PDF,
// the export destination dialog) live in tf_print_form5_exports.cpp.
#pragma once

#include "platform/xlsx/query_sheet.h"
#include "reportframe/tool_bar_strip.h"

#include <QDialog>
#include <QPrinter>
#include <QStringList>

#include <functional>

class QFrame;
class QKeyEvent;
class QPrintDialog;
class QToolButton;

namespace orven::lang {
class LanguageDispatcher;
class Translator;
} // namespace orven::lang
namespace orven::db {
class Query;
}
namespace orven::report {
class Report;
}

namespace orven::reportframe {

class KeyPreview;

class TF_Print_Form5 : public QDialog {
public:
    // The handler of a report button; Sender is the button clicked.
    using ClickHandler = std::function<void(QObject *Sender)>;

    // Without a dispatcher the form follows the data module's, when the
    // library has created it.
    explicit TF_Print_Form5(QWidget *parent = nullptr,
                            lang::LanguageDispatcher *dispatcher = nullptr);
    ~TF_Print_Form5() override;

    QFrame *Panel_ToolBar = nullptr;
    QFrame *Panel_TopToolBar = nullptr;
    QWidget *ToolBar1 = nullptr;
    QFrame *Bevel_Panel = nullptr;
    QToolButton *B_Visualiza = nullptr;
    QToolButton *B_Imprime = nullptr;
    QToolButton *B_Exportar = nullptr; // hidden; no handler here
    QToolButton *B_Envia = nullptr;    // hidden; no handler here
    QToolButton *B_Sair = nullptr;
    QFrame *ToolButton1 = nullptr;
    QPrintDialog *PrintDialog1(); // made on first use
    lang::Translator *siLang_F_Print_Form5 = nullptr;

    // Where a descendant lays out its filter panel, under the strip.
    QWidget *clientArea() const { return m_client; }

    // Previews Report in a new preview window, modal; the window is
    // released afterwards, also when the preview fails.
    void Preview(QObject *Sender, report::Report &Report);

    void B_VisualizaClick() {}
    void B_ImprimeClick() {}
    void B_SairClick();
    void B_ConfiguraClick();
    void ToolButton6Click();
    void FormShow() {}

    // Settings a descendant may fill for exporting; the base does not read them.
    db::Query *MainTable = nullptr;
    report::Report *ppRelatorio = nullptr;
    int QuantidadeColunas = 0;
    int forma_exportar = 0;
    QString caminho;

    // The export destination dialog for that query and report, modal.
    // Captions head the spreadsheet's columns (by field name; a field
    // without one is headed by its name).
    void exportar_relatorio(db::Query &Q_Registro, report::Report &ppRelatorio,
                            int NumeroTotalColunas, const xlsx::Captions &captions = {});
    // The query's rows to an xlsx workbook, each cell typed by its field;
    // offers to open it. Every failure ends in one message; the file at
    // caminho stays as it was unless the workbook is complete.
    void exportar_excel2(db::Query &Q_Registro, const QString &caminho,
                         const xlsx::Captions &captions = {});
    // A workbook written by `escreve` (sheets of its own, progress told
    // with the rows written out of `total`), with the same progress window,
    // cancel, messages and offer to open it as exportar_excel2.
    using EscrevePlanilha = xlsx::WriteWorkbook;
    void exportar_planilha(const QString &caminho, int total, const EscrevePlanilha &escreve);
    // The report to a PDF file, after asking before overwriting one.
    void exportar_pdf(report::Report &ppRelatorio, const QString &caminho);
    // The first NumeroTotalColunas fields (0: all) as a spreadsheet program
    // fills a sheet from their texts, columns widened to fit, saved as xlsx
    // after asking before overwriting.
    void exportar_excel(db::Query &Q_Registro, const QString &caminho, int NumeroTotalColunas,
                        const xlsx::Captions &captions = {});

    // A preview or print run is in progress.
    bool botaoClicado() const { return BotaoClicado; }

    // The form sees the keys of its controls first (on by default).
    void setKeyPreview(bool on);
    bool keyPreview() const;

    // The form's caption in languages 1, 2 and 3.
    void setCaptionTranslations(QStringList captions);
    // The form's caption as a text to translate in context ("Relatorio"
    // until a descendant gives its own); mark it with QT_TRANSLATE_NOOP.
    void setCaption(const char *context, const char *text);

protected:
    // A descendant's preview and print handlers, the OnClick of B_Visualiza
    // and B_Imprime; both may be the same and tell the buttons apart by
    // Sender. Until bound, the empty B_VisualizaClick and B_ImprimeClick run.
    void bindVisualiza(ClickHandler handler) { EventoVisualizaFilho = std::move(handler); }
    void bindImprime(ClickHandler handler) { EventoImprimeFilho = std::move(handler); }

    // A descendant's own tool bar button, placed before "&Sair".
    QToolButton *addToolButton(const QString &caption, const QString &hint, Glyph glyph);

    bool FormKeyPress(QKeyEvent *event);
    void showEvent(QShowEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void FormCreate();
    void ExecutaVisualiza(QObject *Sender);
    void ExecutaImprime(QObject *Sender);
    void runChildHandler(const ClickHandler &handler, QObject *Sender);
    void buildTranslations();
    void applyCaption(int language);
    QWidget *messageParent();

    // Opens a written workbook for the user, or warns that nothing could.
    void AbrePlanilha(const QString &file);
    // The desktop's default program for the file (its spreadsheet program).
    void AbreNoExcel(const QString &file);
    // LibreOffice Calc directly, when the desktop has no default.
    void AbreNoOpenOffice(const QString &file);

    bool BotaoClicado = false;
    ClickHandler EventoVisualizaFilho;
    ClickHandler EventoImprimeFilho;

    lang::LanguageDispatcher *m_dispatcher = nullptr;
    QStringList m_captions; // per language, or
    const char *m_captionContext = "TF_Print_Form5";
    const char *m_captionText = QT_TRANSLATE_NOOP("TF_Print_Form5", "Relatorio");
    ToolBarStrip m_strip;
    QWidget *m_client = nullptr;
    KeyPreview *m_keyPreview = nullptr;
    QPrinter m_printer;
    QPrintDialog *m_printDialog = nullptr;
    bool m_placed = false;
};

} // namespace orven::reportframe
