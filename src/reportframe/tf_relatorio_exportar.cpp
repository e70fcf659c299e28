// TF_RelatorioExportar. The PDF path gets ".pdf" appended as typed, even
// after an extension of its own, so "x.pdf" becomes "x.pdf.pdf": the
// save dialog proposes ".xlsx" names for either format and the suffix is
// what tells the two files apart.
#include "reportframe/tf_relatorio_exportar.h"

#include "platform/app/application.h"
#include "platform/ui/message_box.h"
#include "reportframe/tf_print_form5.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QFileDialog>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>

#include <stdexcept>

namespace orven::reportframe {

// Collects a format and a path, then hands the export to a TF_Print_Form5 that the dialog owns.
// The constructor fills the consult base's client area and wires the buttons; showing the dialog
// resets the format, the "..." button only fills the path box, and B_LocalizaClick checks the path
// and picks one of three exports. The query and report are held as bare pointers, so whoever sets
// them must keep both alive while the dialog can still export.
TF_RelatorioExportar::TF_RelatorioExportar(QWidget *parent) : TF_Consult_Form5(parent)
{
    auto texto = [](const char *text) {
        return QCoreApplication::translate("TF_RelatorioExportar", text);
    };
    setWindowTitle(texto(QT_TRANSLATE_NOOP("TF_RelatorioExportar", "Exportar")));
    B_Localiza->setText(texto(QT_TRANSLATE_NOOP("TF_RelatorioExportar", "&Salvar")));
    B_Localiza->setToolTip(texto(QT_TRANSLATE_NOOP("TF_RelatorioExportar", "Salvar")));
    b_detalhe->hide();
    b_imprime->hide();

    Label1 = new QLabel(texto(QT_TRANSLATE_NOOP("TF_RelatorioExportar", "Formato")), clientArea());
    cxComboFormaExportar = new QComboBox(clientArea());
    cxComboFormaExportar->setObjectName(QStringLiteral("cxComboFormaExportar"));
    // The order matters: B_LocalizaClick takes index 1 as PDF, and FormShow selects index 0.
    cxComboFormaExportar->addItems({QStringLiteral("Excel"), QStringLiteral("PDF")});
    Label11 = new QLabel(texto(QT_TRANSLATE_NOOP("TF_RelatorioExportar", "Caminho")), clientArea());
    caminho = new QLineEdit(clientArea());
    caminho->setObjectName(QStringLiteral("caminho"));
    b_arquivo = new QToolButton(clientArea());
    b_arquivo->setObjectName(QStringLiteral("b_arquivo"));
    b_arquivo->setText(QStringLiteral("..."));
    b_arquivo->setAutoRaise(true);
    b_arquivo->setFixedSize(23, 22);
    Label1->setBuddy(cxComboFormaExportar);
    Label11->setBuddy(caminho);

    auto *grid = new QGridLayout(clientArea());
    grid->setContentsMargins(12, 10, 12, 10);
    grid->addWidget(Label1, 0, 0);
    grid->addWidget(cxComboFormaExportar, 1, 0);
    grid->addWidget(Label11, 2, 0);
    grid->addWidget(caminho, 3, 0);
    grid->addWidget(b_arquivo, 3, 1);
    grid->setColumnStretch(0, 1);
    grid->setRowStretch(4, 1);
    cxComboFormaExportar->setFixedWidth(140);
    setTabOrder(cxComboFormaExportar, caminho);
    setTabOrder(caminho, b_arquivo);

    connect(b_arquivo, &QToolButton::clicked, this, app::guarded([this] { b_arquivoClick(); }));
    // After the consult base's own handler, which takes the focus off first.
    connect(B_Localiza, &QToolButton::clicked, this, app::guarded([this] { B_LocalizaClick(); }));

    // Made without a parent, so the unique_ptr is its sole owner. While this form stays hidden its
    // messageParent() returns null, and the export messages open with no parent window.
    m_printForm = std::make_unique<TF_Print_Form5>();
    resize(489, 168);
}

// Defined here because the header only forward-declares TF_Print_Form5, and unique_ptr needs the
// complete type to delete it.
TF_RelatorioExportar::~TF_RelatorioExportar() = default;

QFileDialog *TF_RelatorioExportar::SaveDialog1()
{
    if (!m_saveDialog) {
        m_saveDialog = new QFileDialog(this);
        m_saveDialog->setAcceptMode(QFileDialog::AcceptSave);
        m_saveDialog->setFileMode(QFileDialog::AnyFile);
        // Applies only to names given without an extension in this dialog: "vendas" comes back as
        // "vendas.xlsx", and choosing PDF then writes "vendas.xlsx.pdf". A path typed straight
        // into caminho gets no ".xlsx".
        m_saveDialog->setDefaultSuffix(QStringLiteral("xlsx"));
    }
    return m_saveDialog;
}

void TF_RelatorioExportar::showEvent(QShowEvent *event)
{
    TF_Consult_Form5::showEvent(event);
    // Guarded because Qt does not support exceptions passing out through its event handlers.
    app::runGuarded([this] { FormShow(); });
}

void TF_RelatorioExportar::FormShow() { cxComboFormaExportar->setCurrentIndex(0); }

void TF_RelatorioExportar::b_arquivoClick()
{
    QFileDialog *dialog = SaveDialog1();
    if (dialog->exec() == QDialog::Accepted && !dialog->selectedFiles().isEmpty())
        caminho->setText(dialog->selectedFiles().front());
}

void TF_RelatorioExportar::B_LocalizaClick()
{
    TF_Consult_Form5::B_LocalizaClick();
    const QString path = caminho->text();
    // Trimming serves this test only: a path of blanks is refused, but any other path is passed on
    // exactly as typed, outer spaces included.
    if (path.trimmed().isEmpty()) {
        ui::messageDlg(
            QCoreApplication::translate("TF_RelatorioExportar",
                                        "Não foi informado o caminho para salvar o arquivo. "
                                        "Por favor, verifique!"),
            ui::MsgKind::Information, {ui::MsgButton::OK}, this);
        caminho->setFocus();
        // Leaves the click by an exception, so none of the exports below runs with an empty path.
        app::silentAbort();
    }
    if (cxComboFormaExportar->currentIndex() == 1) { // "PDF"
        if (!ppRelatorio)
            throw std::logic_error("The export dialog has no report to print");
        // exportar_pdf asks about overwriting under this final name, with the suffix already
        // added.
        m_printForm->exportar_pdf(*ppRelatorio, path + QStringLiteral(".pdf"));
    } else if (planilha) {
        m_printForm->exportar_planilha(path, planilhaTotal, planilha);
    } else {
        if (!Q_Registro)
            throw std::logic_error("The export dialog has no query to export");
        m_printForm->exportar_excel2(*Q_Registro, path, captions);
    }
}

} // namespace orven::reportframe
