// The report exports of the printable base and the export destination
// dialog: the files they write read back independently, their questions
// and messages, the empty-path refusal, ".pdf" appended as typed, existing
// files left alone when an export fails, and the spreadsheet opened through
// fake openers put first on PATH.
#include "platform/app/application.h"
#include "platform/db/connection.h"
#include "platform/db/database.h"
#include "platform/db/query.h"
#include "platform/ui/message_box.h"
#include "reportframe/tf_print_form5.h"
#include "reportframe/tf_relatorio_exportar.h"
#include "sample_report.h"
#include "test_system.h"
#include "xlsx_reader.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QProgressDialog>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>
#include <QToolButton>
#include <QtTest/QTest>

#include <deque>

using namespace orven;
using namespace orven::reportframe;
using orven::testing::readXlsx;

namespace {

// Checks what the exports leave behind: the files, the messages and the answers acted on. Each
// test runs against a fixture with a small in-memory table, a 30-product report and two temporary
// folders, one for exported files and one that stands in for PATH. Message boxes go to a responder
// that records them and answers from a queue, so no test waits for a user. These texts are
// compared whole, line breaks included, so a change of wording in a form must be made here too.
const QString kSemCaminho =
    QStringLiteral("Não foi informado o caminho para salvar o arquivo. Por favor, verifique!");
const QString kConcluida =
    QStringLiteral("Exportação concluída! \r\nDeseja visualizar a planilha?");
const QString kErroArquivo =
    QStringLiteral("Erro ao Gerar Arquivo! Por favor verifique se esta instalado o programa: "
                   "Office ou OpenOffice.");
const QString kSobrescrever =
    QStringLiteral("O Arquivo informado já existe. \r\nDeseja sobrescrever o arquivo existente?");
const QString kExportado = QStringLiteral("Relatório exportado com sucesso");
const std::vector<ui::MsgButton> kSimNao{ui::MsgButton::Yes, ui::MsgButton::No};
const QString kSemPlanilha =
    QStringLiteral("Não foi possível iniciar o Microsoft Excel ou o OpenOffice.\r\n"
                   "Verifique se algum destes softwares estão instalado!");

// Gives an empty array for a file that cannot be opened as well as for an empty one, so a
// comparison with real content also fails when the file is missing.
QByteArray contentOf(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// ASSERT_TRUE returns from this helper alone and needs it to be void; the calling test goes on
// after the recorded failure. The execute bits are added to the permissions the file already has.
void writeFile(const QString &path, const QByteArray &content, bool executable = false)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(content);
    f.close();
    if (executable)
        f.setPermissions(f.permissions() | QFileDevice::ExeOwner | QFileDevice::ExeGroup |
                         QFileDevice::ExeOther);
}

// Runs f once window is shown (a modal dialog's exec has begun).
void whenVisible(QWidget *window, std::function<void()> f)
{
    // The timer has no parent and frees itself after its one useful tick. It must be started
    // before the call that opens the window, as that call does not return until the window closes.
    auto *poll = new QTimer;
    poll->setInterval(10);
    QObject::connect(poll, &QTimer::timeout, [poll, window, f = std::move(f)] {
        if (!window->isVisible())
            return;
        // Stopped before f runs, because f may process events and a further tick would call it
        // again. deleteLater is used since the timer is still inside its own signal.
        poll->stop();
        poll->deleteLater();
        f();
    });
    poll->start();
}

// Order matters in the set-up: the database is attached before any statement runs, and the
// responder and PATH are in place before a test body starts. TearDown puts back both process-wide
// settings, so that later tests do not see them.
class ExportTest : public ::testing::Test {
protected:
    db::Connection connection{"SQLITE", db::ParameterList({"SERVER NAME=:memory:"})};
    db::Database database{"Data_Base"};
    db::Query query;
    std::unique_ptr<fixtures::SampleReport> sample = fixtures::makeSampleReport(30);
    QTemporaryDir dir;
    QTemporaryDir bin; // the programs the opener may find
    QByteArray savedPath = qgetenv("PATH");

    std::vector<ui::MessageRequest> messages;
    std::deque<ui::MsgButton> answers; // then OK, or No to a question

    void SetUp() override
    {
        database.attach(connection.handle());
        run("CREATE TABLE CAIXA (CODIGO VARCHAR2(10), DESCRICAO VARCHAR2(40), PESO NUMBER,"
            " DATA_PRODUCAO DATE)");
        // The leading zeros matter: exportar_excel2 must keep '00123' as text, while
        // exportar_excel turns it into the number 123.
        run("INSERT INTO CAIXA VALUES ('00123', 'Coxão Mole', 18.5, 46371)");
        query.setSql("SELECT CODIGO, DESCRICAO, PESO, DATA_PRODUCAO FROM CAIXA");
        query.open();
        ui::setMessageResponder([this](const ui::MessageRequest &r) {
            messages.push_back(r);
            // Queued answers go first, in order. With the queue empty, a box with one button gets
            // that button and a question gets No, so a workbook is opened only where a test queues
            // Yes.
            if (!answers.empty()) {
                const ui::MsgButton b = answers.front();
                answers.pop_front();
                return b;
            }
            return r.buttons.size() == 1 ? r.buttons.front() : ui::MsgButton::No;
        });
        // An empty bin folder means that a search of PATH finds no opener. The fake scripts still
        // run, since /bin/sh is named in full and echo is built into it.
        qputenv("PATH", QFile::encodeName(bin.path()));
    }

    void TearDown() override
    {
        qputenv("PATH", savedPath);
        // The responder holds this fixture's address, so it must go before the fixture does.
        ui::setMessageResponder({});
    }

    void run(const std::string &sql)
    {
        db::Query q;
        q.setSql(sql);
        q.execute();
    }

    QString path(const QString &name) const { return dir.filePath(name); }
    QStringList filesInDir() const
    {
        // Hidden files are listed too, so a leftover temporary file with a dot name would show.
        // entryList sorts by name, which fixes the order the tests compare.
        return QDir(dir.path()).entryList(QDir::Files | QDir::Hidden);
    }

    // A program on PATH that records its arguments and ends with code.
    QString fakeProgram(const QString &name, int code)
    {
        // The log comes into being only when the script runs, so its existence tells whether the
        // program was started. Each run appends one line; a later test on the text thus also sees
        // a second start.
        const QString log = bin.filePath(name + ".log");
        writeFile(bin.filePath(name),
                  "#!/bin/sh\necho \"$@\" >> '" + QFile::encodeName(log) + "'\nexit " +
                      QByteArray::number(code) + "\n",
                  true);
        return log;
    }
};

// --- the dialog -------------------------------------------------------

TEST_F(ExportTest, DialogShowsItsControlsWithExcelChosen)
{
    TF_RelatorioExportar dialog;
    // PDF is chosen before the dialog is shown, and index 0 is expected afterwards: showing the
    // dialog sets the format back to Excel.
    dialog.cxComboFormaExportar->setCurrentIndex(1);
    dialog.show();
    EXPECT_EQ(dialog.windowTitle(), "Exportar");
    EXPECT_EQ(dialog.size(), QSize(489, 168));
    EXPECT_EQ(dialog.B_Localiza->text(), "&Salvar");
    EXPECT_EQ(dialog.B_Localiza->toolTip(), "Salvar");
    EXPECT_TRUE(dialog.B_Localiza->isVisible());
    EXPECT_FALSE(dialog.b_detalhe->isVisible());
    EXPECT_FALSE(dialog.b_imprime->isVisible());
    EXPECT_TRUE(dialog.B_Sair->isVisible());
    EXPECT_EQ(dialog.Label1->text(), "Formato");
    EXPECT_EQ(dialog.Label11->text(), "Caminho");
    ASSERT_EQ(dialog.cxComboFormaExportar->count(), 2);
    EXPECT_EQ(dialog.cxComboFormaExportar->itemText(0), "Excel");
    EXPECT_EQ(dialog.cxComboFormaExportar->itemText(1), "PDF");
    EXPECT_EQ(dialog.cxComboFormaExportar->currentIndex(), 0);
    EXPECT_TRUE(dialog.b_arquivo->isVisible());
    EXPECT_EQ(dialog.SaveDialog1()->defaultSuffix(), "xlsx");
    EXPECT_EQ(dialog.SaveDialog1()->acceptMode(), QFileDialog::AcceptSave);
    EXPECT_NE(dialog.F_Print_Form5(), nullptr);
    EXPECT_FALSE(dialog.F_Print_Form5()->isVisible());
}

TEST_F(ExportTest, SalvarWithoutAPathRefusesAndFocusesThePath)
{
    // Blanks alone count as no path, just like an empty field.
    for (const QString &typed : {QString(), QStringLiteral("   ")}) {
        messages.clear();
        TF_RelatorioExportar dialog;
        dialog.Q_Registro = &query;
        dialog.ppRelatorio = &sample->report;
        dialog.show();
        QApplication::setActiveWindow(&dialog);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
        dialog.caminho->setText(typed);
        // The focus starts on another control, so finding it on caminho at the end shows that the
        // refusal moved it. Focus is only dependable in an active window, hence the wait above.
        dialog.cxComboFormaExportar->setFocus();
        QTest::mouseClick(dialog.B_Localiza, Qt::LeftButton);
        ASSERT_EQ(messages.size(), 1u);
        EXPECT_EQ(messages[0].text, kSemCaminho);
        EXPECT_EQ(messages[0].kind, ui::MsgKind::Information);
        EXPECT_EQ(messages[0].buttons, std::vector<ui::MsgButton>{ui::MsgButton::OK});
        EXPECT_EQ(QApplication::focusWidget(), dialog.caminho);
        EXPECT_TRUE(filesInDir().isEmpty());
        EXPECT_TRUE(dialog.isVisible());
    }
}

TEST_F(ExportTest, SalvarAsPdfAppendsPdfToThePathAsTyped)
{
    TF_RelatorioExportar dialog;
    dialog.Q_Registro = &query;
    dialog.ppRelatorio = &sample->report;
    dialog.show();
    dialog.cxComboFormaExportar->setCurrentIndex(1);
    for (const QString &typed : {QStringLiteral("relatorio.pdf"), QStringLiteral("estoque")}) {
        dialog.caminho->setText(path(typed));
        QTest::mouseClick(dialog.B_Localiza, Qt::LeftButton);
        EXPECT_TRUE(contentOf(path(typed + ".pdf")).startsWith("%PDF")) << typed.toStdString();
    }
    EXPECT_EQ(filesInDir(), (QStringList{"estoque.pdf", "relatorio.pdf.pdf"}));
    // One message per export: neither target existed, so no overwrite question came in between.
    ASSERT_EQ(messages.size(), 2u);
    EXPECT_EQ(messages[1].text, kExportado);
    EXPECT_TRUE(dialog.isVisible()); // the dialog stays for another export
}

TEST_F(ExportTest, SalvarAsExcelWritesThePathAsTyped)
{
    TF_RelatorioExportar dialog;
    dialog.Q_Registro = &query;
    dialog.ppRelatorio = &sample->report;
    dialog.captions = {{"DESCRICAO", "Descrição"}};
    dialog.show();
    dialog.caminho->setText(path("estoque.xlsx"));
    QTest::mouseClick(dialog.B_Localiza, Qt::LeftButton);
    EXPECT_EQ(filesInDir(), QStringList{"estoque.xlsx"});
    // Rows and columns count from 0 and row 0 holds the headings, so cell(1, 1) is DESCRICAO of
    // the first record.
    const auto sheet = readXlsx(path("estoque.xlsx")).sheets.at(0);
    EXPECT_EQ(sheet.name, "Relatório");
    EXPECT_EQ(sheet.cell(0, 1)->text, "Descrição");
    EXPECT_EQ(sheet.cell(1, 1)->text, "Coxão Mole");
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].text, kConcluida);
    EXPECT_TRUE(dialog.isVisible());
}

TEST_F(ExportTest, TheFileButtonPutsTheChosenNameInThePath)
{
    TF_RelatorioExportar dialog;
    // The file name box is looked up by its object name, which exists only in Qt's own dialog, not
    // in the platform's.
    dialog.SaveDialog1()->setOption(QFileDialog::DontUseNativeDialog);
    dialog.SaveDialog1()->setDirectory(dir.path());
    dialog.show();
    whenVisible(dialog.SaveDialog1(), [&] {
        // Typed into the file name box, as a user does.
        auto *name = dialog.SaveDialog1()->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
        ASSERT_NE(name, nullptr);
        name->setText(QStringLiteral("escolhido"));
        QTest::keyClick(name, Qt::Key_Return);
    });
    QTest::mouseClick(dialog.b_arquivo, Qt::LeftButton);
    EXPECT_EQ(dialog.caminho->text(), path("escolhido.xlsx"));

    dialog.caminho->setText(QStringLiteral("kept"));
    whenVisible(dialog.SaveDialog1(), [&] { dialog.SaveDialog1()->reject(); });
    QTest::mouseClick(dialog.b_arquivo, Qt::LeftButton);
    EXPECT_EQ(dialog.caminho->text(), "kept");
}

TEST_F(ExportTest, ExportarRelatorioShowsTheDialogWithWhatItWasGiven)
{
    TF_Print_Form5 form;
    TF_RelatorioExportar *seen = nullptr;
    // The forms settle pending events while they are built, so the check
    // waits for the dialog to be the modal window.
    QTimer poll;
    poll.setInterval(10);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        // The cast gives null while no modal window is up or another kind of window is, and the
        // poll then tries again.
        seen = dynamic_cast<TF_RelatorioExportar *>(QApplication::activeModalWidget());
        if (!seen)
            return;
        poll.stop();
        EXPECT_EQ(seen->Q_Registro, &query);
        EXPECT_EQ(seen->ppRelatorio, &sample->report);
        EXPECT_EQ(seen->NumeroTotalColunas, 3);
        EXPECT_EQ(seen->captions.at("PESO"), "Peso");
        EXPECT_EQ(seen->cxComboFormaExportar->currentText(), "Excel");
        // Closing the dialog lets exportar_relatorio return; without it the test would hang.
        seen->B_Sair->click();
    });
    poll.start();
    form.exportar_relatorio(query, sample->report, 3, {{"PESO", "Peso"}});
    // Only compared with null, since the dialog may no longer exist after the call.
    EXPECT_NE(seen, nullptr);
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

// --- exportar_excel2 --------------------------------------------------

TEST_F(ExportTest, Excel2WritesTypedCellsAndAsksToOpenTheSheet)
{
    TF_Print_Form5 form;
    form.exportar_excel2(query, path("a.xlsx"), {{"PESO", "Peso (kg)"}});
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].text, kConcluida);
    EXPECT_EQ(messages[0].caption, ".:: Processo Concluído ::.");
    EXPECT_EQ(messages[0].kind, ui::MsgKind::Confirmation);
    EXPECT_EQ(messages[0].buttons, kSimNao);
    const auto sheet = readXlsx(path("a.xlsx")).sheets.at(0);
    EXPECT_EQ(sheet.cell(0, 2)->text, "Peso (kg)");
    EXPECT_TRUE(sheet.cell(1, 0)->isText());
    EXPECT_EQ(sheet.cell(1, 0)->text, "00123");
    EXPECT_TRUE(sheet.cell(1, 2)->isNumber());
    EXPECT_DOUBLE_EQ(sheet.cell(1, 2)->number(), 18.5);
    EXPECT_EQ(sheet.cell(1, 3)->numberFormat, "dd/mm/yyyy");
    // The export moves the caller's query and leaves it at its end.
    EXPECT_TRUE(query.eof());
}

TEST_F(ExportTest, Excel2NoRowsGivesAHeaderOnlySheet)
{
    query.close();
    query.setSql("SELECT CODIGO, PESO FROM CAIXA WHERE PESO < 0");
    query.open();
    TF_Print_Form5 form;
    form.exportar_excel2(query, path("vazio.xlsx"));
    const auto sheet = readXlsx(path("vazio.xlsx")).sheets.at(0);
    EXPECT_EQ(sheet.rowCount(), 1);
    EXPECT_EQ(sheet.cell(0, 0)->text, "CODIGO");
    EXPECT_EQ(sheet.cell(0, 1)->text, "PESO");
}

TEST_F(ExportTest, Excel2OpensTheSheetInTheDesktopsProgram)
{
    const QString opener = fakeProgram("xdg-open", 0);
    const QString office = fakeProgram("libreoffice", 0);
    answers = {ui::MsgButton::Yes};
    TF_Print_Form5 form;
    form.exportar_excel2(query, path("a.xlsx"));
    // The whole log is one line with the path, which shows one start with nothing else passed.
    EXPECT_EQ(contentOf(opener), QFile::encodeName(path("a.xlsx")) + "\n");
    EXPECT_FALSE(QFile::exists(office));
    EXPECT_EQ(messages.size(), 1u); // the question alone
}

TEST_F(ExportTest, Excel2FallsBackToLibreOfficeWhenTheDesktopHasNoProgram)
{
    const QString opener = fakeProgram("xdg-open", 3); // xdg-open: no program for the type
    const QString office = fakeProgram("libreoffice", 0);
    answers = {ui::MsgButton::Yes};
    TF_Print_Form5 form;
    form.exportar_excel2(query, path("a.xlsx"));
    EXPECT_TRUE(QFile::exists(opener));
    EXPECT_EQ(contentOf(office), "--calc " + QFile::encodeName(path("a.xlsx")) + "\n");
    EXPECT_EQ(messages.size(), 1u);
}

TEST_F(ExportTest, Excel2WarnsWhenNoSpreadsheetProgramStartsAndKeepsTheFile)
{
    fakeProgram("xdg-open", 3);
    fakeProgram("libreoffice", 1);
    // The first round has both programs start and end with a failure code; the second points PATH
    // at a folder that does not exist, so neither is found. Both must lead to the same warning.
    for (bool anyOpener : {true, false}) {
        if (!anyOpener)
            qputenv("PATH", QFile::encodeName(dir.filePath("nowhere")));
        messages.clear();
        answers = {ui::MsgButton::Yes};
        TF_Print_Form5 form;
        form.exportar_excel2(query, path("a.xlsx"));
        ASSERT_EQ(messages.size(), 2u);
        EXPECT_EQ(messages[1].text, kSemPlanilha);
        EXPECT_EQ(messages[1].caption, ".:: Advertência ::.");
        EXPECT_EQ(messages[1].kind, ui::MsgKind::Warning);
        // The record is there in the second round too, although the first left the query at its
        // end: the export goes back to the first row itself.
        EXPECT_EQ(readXlsx(path("a.xlsx")).sheets.at(0).cell(1, 0)->text, "00123");
    }
}

TEST_F(ExportTest, Excel2FailureShowsItsMessageAndLeavesTheExistingFile)
{
    TF_Print_Form5 form;
    // A folder that is not there.
    form.exportar_excel2(query, path("missing/a.xlsx"));
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].text, kErroArquivo);
    EXPECT_EQ(messages[0].kind, ui::MsgKind::Information);

    // A failure half-way through: a text longer than a cell holds.
    writeFile(path("a.xlsx"), "the user's workbook");
    db::Query q;
    q.setSql("INSERT INTO CAIXA VALUES ('LONGO', :D, 1, 46371)");
    // 40000 characters exceed the 32767 that a spreadsheet cell can hold. The query is reopened
    // below so that it reads the new record.
    q.setParam("D", db::Value::text(std::string(40000, 'x')));
    q.execute();
    query.close();
    query.open();
    messages.clear();
    form.exportar_excel2(query, path("a.xlsx"));
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].text, kErroArquivo);
    EXPECT_EQ(contentOf(path("a.xlsx")), "the user's workbook");
    EXPECT_EQ(filesInDir(), QStringList{"a.xlsx"});
}

// "Cancelar" honoured at each stage of a workbook's export: while its rows
// are written (however few the progress steps) and while the file is built
// at the end. The user's file stays as it was, no temporary file is left,
// and nothing is said.
TEST_F(ExportTest, ACancelWhileWritingOrBuildingTheWorkbookLeavesTheExistingFile)
{
    // Finds the progress window among the application's top-level widgets, or gives null if none
    // is there. The cast on null keeps both returns of one type, which the lambda's deduced result
    // needs.
    const auto progressWindow = [] {
        for (QWidget *w : QApplication::topLevelWidgets())
            if (auto *p = qobject_cast<QProgressDialog *>(w))
                return p;
        return static_cast<QProgressDialog *>(nullptr);
    };
    enum class Stage { Rows, Building };
    for (const Stage stage : {Stage::Rows, Stage::Building}) {
        SCOPED_TRACE(stage == Stage::Rows ? "rows" : "building");
        writeFile(path("a.xlsx"), "the user's workbook");
        messages.clear();
        // Turns false only when the callback reaches its end. A cancel among the rows must throw
        // out of a progress call and leave it true; a cancel while building comes after the
        // callback has finished, so it is false by then.
        bool abandoned = true;
        TF_Print_Form5 form;
        try {
            form.exportar_planilha(
                path("a.xlsx"), 3, [&](xlsx::Workbook &book, const xlsx::Progress &progress) {
                    xlsx::Worksheet sheet = book.addWorksheet("Relatório");
                    for (int row = 0; row < 3; ++row) {
                        sheet.writeNumber(row, 0, row);
                        if (stage == Stage::Rows && row == 1) {
                            progressWindow()->cancel();
                            QThread::msleep(150); // past the window's next look
                        }
                        progress(row + 1, 3);
                    }
                    // The zero timer fires when events are next handled, and nothing after this
                    // line in the callback handles them, so the cancel falls in the building
                    // stage.
                    if (stage == Stage::Building) // at the first look while it builds
                        QTimer::singleShot(0, [&] { progressWindow()->cancel(); });
                    abandoned = false;
                });
            // Reached only if the export returns normally. SilentAbort is the expected way out;
            // another exception type would fail the test.
            ADD_FAILURE() << "the export was not cancelled";
        } catch (const app::SilentAbort &) {
        }
        EXPECT_EQ(abandoned, stage == Stage::Rows);
        EXPECT_TRUE(messages.empty());
        EXPECT_EQ(contentOf(path("a.xlsx")), "the user's workbook");
        EXPECT_EQ(filesInDir(), QStringList{"a.xlsx"});
    }
}

TEST_F(ExportTest, Excel2InAReadOnlyFolderShowsItsMessageAndLeavesTheExistingFile)
{
    if (testsupport::folderPermissionsDoNotApply())
        GTEST_SKIP() << "a read-only folder takes this user's files (root, or Windows)";
    writeFile(path("a.xlsx"), "the user's workbook");
    // Only the folder loses its write permission; the workbook's own is unchanged, so the failure
    // shows that the export needs to create a file in the folder rather than write into the old
    // one.
    QFile::setPermissions(dir.path(), QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    TF_Print_Form5 form;
    form.exportar_excel2(query, path("a.xlsx"));
    // Given back before the assertions, since a failed ASSERT leaves the test at once and the
    // temporary folder could not then be emptied.
    QFile::setPermissions(dir.path(),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].text, kErroArquivo);
    EXPECT_EQ(contentOf(path("a.xlsx")), "the user's workbook");
}

// --- exportar_pdf and exportar_excel ------------------------------------

TEST_F(ExportTest, PdfAsksBeforeOverwriting)
{
    TF_Print_Form5 form;
    writeFile(path("r.pdf"), "old");
    answers = {ui::MsgButton::No};
    form.exportar_pdf(sample->report, path("r.pdf"));
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].text, kSobrescrever);
    EXPECT_EQ(messages[0].kind, ui::MsgKind::Warning);
    EXPECT_EQ(messages[0].buttons, kSimNao);
    EXPECT_EQ(contentOf(path("r.pdf")), "old");

    messages.clear();
    answers = {ui::MsgButton::Yes};
    form.exportar_pdf(sample->report, path("r.pdf"));
    ASSERT_EQ(messages.size(), 2u);
    EXPECT_EQ(messages[1].text, kExportado);
    EXPECT_EQ(messages[1].kind, ui::MsgKind::Information);
    EXPECT_TRUE(contentOf(path("r.pdf")).startsWith("%PDF"));
    // The export sets the device and output file on the caller's report and leaves them set.
    EXPECT_EQ(sample->report.device(), report::Device::PdfFile);
    EXPECT_EQ(sample->report.outputFile(), path("r.pdf"));
    EXPECT_EQ(filesInDir(), QStringList{"r.pdf"});

    messages.clear();
    form.exportar_pdf(sample->report, path("novo.pdf")); // no file there: no question
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].text, kExportado);
}

TEST_F(ExportTest, PdfFailureReachesTheCallerAndLeavesTheExistingFile)
{
    TF_Print_Form5 form;
    // Unlike exportar_excel2, which turns a failure into a message, exportar_pdf lets the
    // exception through.
    EXPECT_THROW(form.exportar_pdf(sample->report, path("missing/r.pdf")), std::exception);
    writeFile(path("r.pdf"), "old");
    answers = {ui::MsgButton::Yes};
    // Fails once the first detail row is printed, after the overwrite question has been answered,
    // so the old file is at risk only if it is replaced too early.
    sample->report.detail().beforePrint = [](report::Band &) {
        throw std::runtime_error("a band handler fails");
    };
    EXPECT_THROW(form.exportar_pdf(sample->report, path("r.pdf")), std::runtime_error);
    EXPECT_EQ(contentOf(path("r.pdf")), "old");
    EXPECT_EQ(filesInDir(), QStringList{"r.pdf"});
}

TEST_F(ExportTest, ExcelWritesTheSheetAsShownAfterAskingBeforeOverwriting)
{
    TF_Print_Form5 form;
    writeFile(path("p.xlsx"), "old");
    answers = {ui::MsgButton::No};
    form.exportar_excel(query, path("p.xlsx"), 0);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].text, kSobrescrever);
    EXPECT_EQ(contentOf(path("p.xlsx")), "old");

    messages.clear();
    answers = {ui::MsgButton::Yes};
    form.exportar_excel(query, path("p.xlsx"), 2);
    ASSERT_EQ(messages.size(), 2u);
    EXPECT_EQ(messages[1].text, kExportado);
    const auto sheet = readXlsx(path("p.xlsx")).sheets.at(0);
    EXPECT_EQ(sheet.name, "Plan1");
    EXPECT_TRUE(sheet.cell(1, 0)->isNumber()); // "00123" as a number
    EXPECT_DOUBLE_EQ(sheet.cell(1, 0)->number(), 123);
    EXPECT_EQ(sheet.cell(1, 1)->text, "Coxão Mole");
    EXPECT_EQ(sheet.cell(1, 2), nullptr); // only the first two fields

    // The query has four fields, so five is refused, and no file is left.
    EXPECT_THROW(form.exportar_excel(query, path("q.xlsx"), 5), std::exception);
    EXPECT_FALSE(QFile::exists(path("q.xlsx")));
}

} // namespace
