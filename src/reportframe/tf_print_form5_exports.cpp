// TF_Print_Form5's exports. Files are written beside their target under a
// temporary name and put in its place only when complete: a failed export
// leaves the user's existing file as it was. The spreadsheet opens in the
// desktop's default program for it (xdg-open), else in LibreOffice Calc;
// there is no spreadsheet automation server to drive on this platform.
#include "reportframe/tf_print_form5.h"

#include "platform/app/application.h"
#include "platform/db/query.h"
#include "platform/report/report.h"
#include "platform/ui/message_box.h"
#include "platform/ui/wait_cursor.h"
#include "platform/xlsx/workbook.h"
#include "reportframe/tf_relatorio_exportar.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <QProgressDialog>
#include <QStandardPaths>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <stdexcept>

namespace orven::reportframe {

namespace {

QString traduz(const char *text) { return QCoreApplication::translate("TF_Print_Form5", text); }

const char *const kSobrescrever = QT_TRANSLATE_NOOP(
    "TF_Print_Form5",
    "O Arquivo informado já existe. \r\nDeseja sobrescrever o arquivo existente?");
const char *const kExportado =
    QT_TRANSLATE_NOOP("TF_Print_Form5", "Relatório exportado com sucesso");
const char *const kCompactando = QT_TRANSLATE_NOOP("TF_Print_Form5", "Compactando a planilha...");

// Asks before a file at path is replaced; true to go on.
bool mayOverwrite(const QString &path, QWidget *parent)
{
    return !QFileInfo::exists(path) ||
           ui::messageDlg(traduz(kSobrescrever), ui::MsgKind::Warning,
                          {ui::MsgButton::Yes, ui::MsgButton::No}, parent) == ui::MsgButton::Yes;
}

// Starts program; true when it started and, if it ended within a short
// wait, ended well. An opener still running after the wait (one that stays
// with its document) counts as started, is left running, and its process
// object goes when it ends; it is never killed with the form.
bool startsWell(const QString &program, const QStringList &arguments)
{
    const QString path = QStandardPaths::findExecutable(program);
    if (path.isEmpty())
        return false;
    auto *process = new QProcess;
    process->setProgram(path);
    process->setArguments(arguments);
    process->setStandardOutputFile(QProcess::nullDevice());
    process->setStandardErrorFile(QProcess::nullDevice());
    process->start();
    if (!process->waitForStarted(5000)) {
        delete process;
        return false;
    }
    if (process->waitForFinished(3000)) {
        const bool ok = process->exitStatus() == QProcess::NormalExit && process->exitCode() == 0;
        delete process;
        return ok;
    }
    QObject::connect(process, &QProcess::finished, process, &QObject::deleteLater);
    return true;
}


} // namespace

QWidget *TF_Print_Form5::messageParent() { return isVisible() ? this : nullptr; }

void TF_Print_Form5::exportar_relatorio(db::Query &Q_Registro, report::Report &ppRelatorio,
                                        int NumeroTotalColunas, const xlsx::Captions &captions)
{
    std::unique_ptr<TF_RelatorioExportar> dialog(new TF_RelatorioExportar(messageParent()));
    dialog->Q_Registro = &Q_Registro;
    dialog->ppRelatorio = &ppRelatorio;
    dialog->NumeroTotalColunas = NumeroTotalColunas;
    dialog->captions = captions;
    dialog->exec();
}

void TF_Print_Form5::exportar_excel2(db::Query &Q_Registro, const QString &caminho,
                                     const xlsx::Captions &captions)
{
    exportar_planilha(caminho, Q_Registro.recordCount(),
                      [&](xlsx::Workbook &XLS, const xlsx::Progress &progresso) {
                          xlsx::Worksheet sheet = XLS.addWorksheet("Relatório");
                          xlsx::writeQueryByFieldType(sheet, Q_Registro, captions, progresso);
                      });
}

void TF_Print_Form5::exportar_planilha(const QString &caminho, int total,
                                       const EscrevePlanilha &escreve)
{
    try {
        {
            ui::WaitCursor cursor;
            xlsx::Workbook XLS(QFile::encodeName(caminho).toStdString());
            QProgressDialog progress(
                QCoreApplication::translate("TF_Print_Form5", "Exportando a planilha..."),
                QCoreApplication::translate("TF_Print_Form5", "Cancelar"), 0, total,
                messageParent());
            progress.setWindowModality(Qt::WindowModal);
            progress.setMinimumDuration(1500);
            progress.setAutoReset(false);
            progress.setAutoClose(false);
            // The window is brought up to date, and its "Cancelar" heeded, a
            // few times a second however many rows each step writes.
            QElapsedTimer desde;
            desde.start();
            escreve(XLS, [&](int written, int) {
                if (desde.elapsed() < 100)
                    return;
                desde.restart();
                progress.setValue(std::min(written, total));
                if (progress.wasCanceled())
                    app::silentAbort(); // the workbook is dropped, the target untouched
            });
            // The rows are written; the file itself is built last, and a
            // cancel meanwhile still leaves the target as it was.
            progress.setLabelText(traduz(kCompactando));
            progress.setRange(0, 0);
            if (!XLS.save([&] {
                    QCoreApplication::processEvents();
                    return !progress.wasCanceled();
                }))
                app::silentAbort();
        }
        const ui::MsgButton answer = ui::messageBox(
            QCoreApplication::translate("TF_Print_Form5",
                                        "Exportação concluída! \r\nDeseja visualizar a planilha?"),
            QCoreApplication::translate("TF_Print_Form5", ".:: Processo Concluído ::."),
            ui::MsgKind::Confirmation, {ui::MsgButton::Yes, ui::MsgButton::No}, messageParent());
        if (answer == ui::MsgButton::Yes)
            AbrePlanilha(caminho);
    } catch (const app::SilentAbort &) {
        throw;
    } catch (const std::exception &) {
        ui::messageDlg(QCoreApplication::translate(
                           "TF_Print_Form5", "Erro ao Gerar Arquivo! Por favor verifique se esta "
                                             "instalado o programa: Office ou OpenOffice."),
                       ui::MsgKind::Information, {ui::MsgButton::OK}, messageParent());
    }
}

void TF_Print_Form5::exportar_pdf(report::Report &ppRelatorio, const QString &caminho)
{
    if (!mayOverwrite(caminho, messageParent()))
        return;
    // The report's PDF device writes beside the file and replaces it only
    // when complete.
    ppRelatorio.setDevice(report::Device::PdfFile);
    ppRelatorio.setOutputFile(caminho);
    ppRelatorio.setShowPrintDialog(false);
    {
        ui::WaitCursor cursor;
        // Cancelled from its progress window: nothing written, nothing said.
        if (!ppRelatorio.print(messageParent()))
            return;
    }
    ui::messageDlg(traduz(kExportado), ui::MsgKind::Information, {ui::MsgButton::OK},
                   messageParent());
}

void TF_Print_Form5::exportar_excel(db::Query &Q_Registro, const QString &caminho,
                                    int NumeroTotalColunas, const xlsx::Captions &captions)
{
    if (!mayOverwrite(caminho, messageParent()))
        return;
    {
        ui::WaitCursor cursor;
        xlsx::Workbook book(QFile::encodeName(caminho).toStdString());
        xlsx::Worksheet sheet = book.addWorksheet("Plan1");
        xlsx::writeQueryAsShown(sheet, Q_Registro, NumeroTotalColunas, captions);
        book.save();
    }
    ui::messageDlg(traduz(kExportado), ui::MsgKind::Information, {ui::MsgButton::OK},
                   messageParent());
}

void TF_Print_Form5::AbrePlanilha(const QString &file)
{
    try {
        AbreNoExcel(file);
        return;
    } catch (const std::exception &) {
    }
    try {
        AbreNoOpenOffice(file);
        return;
    } catch (const std::exception &) {
    }
    ui::messageBox(QCoreApplication::translate(
                       "TF_Print_Form5",
                       "Não foi possível iniciar o Microsoft Excel ou o OpenOffice.\r\n"
                       "Verifique se algum destes softwares estão instalado!"),
                   QCoreApplication::translate("TF_Print_Form5", ".:: Advertência ::."),
                   ui::MsgKind::Warning, messageParent());
}

void TF_Print_Form5::AbreNoExcel(const QString &file)
{
    if (!startsWell(QStringLiteral("xdg-open"), {QFileInfo(file).absoluteFilePath()}))
        throw std::runtime_error("The desktop has no program for " + file.toStdString());
}

void TF_Print_Form5::AbreNoOpenOffice(const QString &file)
{
    const QStringList arguments{QStringLiteral("--calc"), QFileInfo(file).absoluteFilePath()};
    if (!startsWell(QStringLiteral("libreoffice"), arguments) &&
        !startsWell(QStringLiteral("soffice"), arguments))
        throw std::runtime_error("LibreOffice could not be started for " + file.toStdString());
}

} // namespace orven::reportframe
