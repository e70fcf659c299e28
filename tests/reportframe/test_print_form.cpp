// The printable report base: the report tool bar and its translations, the
// message boxes following the language, and the guarded preview and print
// handlers (focus off the fields first, one run at a time, the flag
// cleared also when a run fails), driven by real clicks.
#include "../scratch_dir.h"
#include "platform/app/application.h"
#include "platform/lang/language_dispatcher.h"
#include "platform/report/page_viewer.h"
#include "platform/report/report_texts.h"
#include "platform/ui/message_box.h"
#include "reportframe/tf_preview.h"
#include "reportframe/tf_print_form5.h"
#include "sample_report.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <QtTest/QTest>

#include <stdexcept>

using namespace orven::reportframe;
using orven::lang::LanguageDispatcher;
namespace ui = orven::ui;

namespace {

// A report screen as the library's screens are built: filter fields and
// one handler bound to both report buttons.
class ReportForm : public TF_Print_Form5 {
public:
    // The three fields are created after the base constructor and before this body, so
    // clientArea() already exists when they are parented to it. The parent owns them, which is why
    // nothing here deletes them.
    explicit ReportForm(LanguageDispatcher *dispatcher) : TF_Print_Form5(nullptr, dispatcher)
    {
        auto *layout = new QVBoxLayout(clientArea());
        for (QWidget *w : std::initializer_list<QWidget *>{filter, memo, other})
            layout->addWidget(w);
        bindVisualiza([this](QObject *sender) { run(sender); });
        bindImprime([this](QObject *sender) { run(sender); });
    }

    QLineEdit *filter = new QLineEdit(clientArea());
    QPlainTextEdit *memo = new QPlainTextEdit(clientArea());
    QLineEdit *other = new QLineEdit(clientArea());
    // Does nothing by default, so a test that only looks at the senders can click without setting
    // it; calling an empty std::function would throw.
    std::function<void(QObject *)> onRun = [](QObject *) {};
    std::vector<QObject *> senders;

private:
    void run(QObject *sender)
    {
        // Recorded before onRun, so a run that throws or stays open in a modal preview is already
        // counted.
        senders.push_back(sender);
        onRun(sender);
    }
};

class PrintFormTest : public ::testing::Test {
protected:
    // Declared before the form and so destroyed after it: the form keeps a valid dispatcher for
    // its whole life. Languages are numbered from 1, so 1 is Portuguese, 2 Spanish and 3 English.
    LanguageDispatcher dispatcher{{"Portuguese", "Spanish", "English"}};
    ReportForm form{&dispatcher};

    void SetUp() override
    {
        form.show();
        form.activateWindow();
        // Keyboard focus needs an active window, and several tests check which field has it. A
        // failure here skips the test body.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    }
    void TearDown() override
    {
        dispatcher.setActiveLanguage(1); // the message box texts are process-wide
        // Both callbacks capture locals of the test body by reference, and those are gone by the
        // time this runs. Left installed, they would be called with dangling references by a later
        // test.
        orven::app::Application::instance().setExceptionHandler({});
        ui::setMessageResponder({});
    }
};

// Expected texts for one language, filled by position: window title, button captions, button
// hints, then message box captions and buttons. A new field has to be added at the same place in
// each row.
struct LanguageCase {
    int language;
    const char *title, *visualiza, *imprime, *envia, *sair;
    const char *hintVisualiza, *hintImprime, *hintEnvia, *hintSair;
    const char *warning, *information, *confirm, *yes, *cancel, *ignore, *yesToAll, *help;
};

TEST_F(PrintFormTest, ToolBarAndMessageBoxesFollowTheLanguage)
{
    // Language 1 comes last, so its row checks that the texts are put back after other languages
    // were active. That row pairs a Portuguese tool bar with English message box texts.
    const LanguageCase cases[] = {
        {2, "Reporte", "&Ver", "&Imprime", "&Envia", "&Salir", "Vea el informe en video",
         "Imprimir el informe", "Enviar correo", "Cierre la ventana", "Advertencia", "Información",
         "Confirmar", "&Sí", "Cancelar", "&Pasar por alto", "Sí &a todo", "&Ayudar"},
        {3, "Report", "&View", "&Print", "&Send", "E&xit", "View the report on video",
         "Print the report", "Send E-mail", "Close the window", "Warning", "Information", "Confirm",
         "&Yes", "Cancel", "&Ignore", "Yes to &All", "&Help"},
        {1, "Relatorio", "&Visualiza", "&Imprime", "&Envia", "&Sair", "Exibir o relatório em vídeo",
         "Imprimir o relatório", "Enviar E-mail", "Fechar a janela", "Warning", "Information",
         "Confirm", "&Yes", "Cancel", "&Ignore", "Yes to &All", "&Help"},
    };
    ui::MessageRequest asked{};
    // Answers in place of a user and keeps the request for the checks. The answer is OK even where
    // no OK button is offered, since only the caption and the button texts matter here.
    ui::setMessageResponder([&](const ui::MessageRequest &request) {
        asked = request;
        return ui::MsgButton::OK;
    });
    for (const LanguageCase &c : cases) {
        SCOPED_TRACE(c.language);
        dispatcher.setActiveLanguage(c.language);
        auto u = [](const char *s) { return QString::fromUtf8(s); };
        EXPECT_EQ(form.windowTitle(), u(c.title));
        EXPECT_EQ(form.B_Visualiza->text(), u(c.visualiza));
        EXPECT_EQ(form.B_Imprime->text(), u(c.imprime));
        EXPECT_EQ(form.B_Envia->text(), u(c.envia));
        EXPECT_EQ(form.B_Sair->text(), u(c.sair));
        EXPECT_EQ(form.B_Visualiza->toolTip(), u(c.hintVisualiza));
        EXPECT_EQ(form.B_Imprime->toolTip(), u(c.hintImprime));
        EXPECT_EQ(form.B_Envia->toolTip(), u(c.hintEnvia));
        EXPECT_EQ(form.B_Sair->toolTip(), u(c.hintSair));

        ui::messageDlg("texto", ui::MsgKind::Warning, {ui::MsgButton::Yes, ui::MsgButton::Cancel});
        EXPECT_EQ(asked.caption, u(c.warning));
        // The texts are compared in the order the buttons were passed, so this checks their
        // sequence as well as their wording.
        EXPECT_EQ(asked.buttonTexts, (std::vector<QString>{u(c.yes), u(c.cancel)}));
        ui::messageDlg("texto", ui::MsgKind::Information,
                       {ui::MsgButton::Ignore, ui::MsgButton::YesToAll, ui::MsgButton::Help});
        EXPECT_EQ(asked.caption, u(c.information));
        EXPECT_EQ(asked.buttonTexts, (std::vector<QString>{u(c.ignore), u(c.yesToAll), u(c.help)}));
        ui::messageDlg("texto", ui::MsgKind::Confirmation, {ui::MsgButton::OK});
        EXPECT_EQ(asked.caption, u(c.confirm));
        EXPECT_EQ(asked.buttonTexts, std::vector<QString>{"OK"});
    }
    // "E&xportar" has no translations and stays hidden, as does "&Envia".
    EXPECT_EQ(form.B_Exportar->text(), "E&xportar");
    EXPECT_FALSE(form.B_Exportar->isVisible());
    EXPECT_FALSE(form.B_Envia->isVisible());
}

TEST_F(PrintFormTest, DescendantCaptionFollowsTheLanguageToo)
{
    // The captions go in the dispatcher's order of languages. The title is checked before any
    // language change, so the call must apply the caption for the current language at once.
    form.setCaptionTranslations({"EST03 - Estoque", "EST03 - Existencias", "EST03 - Stock"});
    EXPECT_EQ(form.windowTitle(), "EST03 - Estoque");
    dispatcher.setActiveLanguage(3);
    EXPECT_EQ(form.windowTitle(), "EST03 - Stock");
    EXPECT_EQ(form.B_Sair->text(), "E&xit");
}

TEST_F(PrintFormTest, FixedWindowWithTheReportToolBar)
{
    // Equal minimum and maximum sizes are what keep the user from resizing the window.
    EXPECT_EQ(form.minimumSize(), form.maximumSize());
    EXPECT_TRUE(form.B_Visualiza->isVisible());
    EXPECT_LT(form.B_Visualiza->x(), form.B_Imprime->x());
    EXPECT_LT(form.B_Imprime->x(), form.B_Sair->x());
    EXPECT_LT(form.B_Sair->x(), form.ToolButton1->x());
    form.grab().save(orven::test::scratchPath("tf_print_form5.png"));
    QTest::mouseClick(form.B_Sair, Qt::LeftButton);
    EXPECT_FALSE(form.isVisible());
}

TEST_F(PrintFormTest, SenderTellsTheButtonsApart)
{
    QTest::mouseClick(form.B_Visualiza, Qt::LeftButton);
    QTest::mouseClick(form.B_Imprime, Qt::LeftButton);
    EXPECT_EQ(form.senders, (std::vector<QObject *>{form.B_Visualiza, form.B_Imprime}));
}

TEST_F(PrintFormTest, TheFocusedFieldIsFinishedBeforeTheRun)
{
    std::vector<std::string> order;
    // A line edit emits editingFinished when it loses focus, but clicking a tool button does not
    // take the focus by default. Seeing "exit" before "run" therefore shows that the form itself
    // moved the focus off the field before calling the handler.
    QObject::connect(form.filter, &QLineEdit::editingFinished, [&] { order.push_back("exit"); });
    form.onRun = [&](QObject *) {
        order.push_back(form.filter->hasFocus() ? "run, field focused" : "run");
    };
    form.filter->setFocus();
    QTest::keyClicks(form.filter, "15");
    QTest::mouseClick(form.B_Imprime, Qt::LeftButton);
    EXPECT_EQ(order, (std::vector<std::string>{"exit", "run"}));
    EXPECT_FALSE(form.botaoClicado());
}

TEST_F(PrintFormTest, ASecondClickWhileAModalPreviewIsOpenIsDropped)
{
    auto sample = orven::reportframe::fixtures::makeSampleReport(80);
    bool flagDuringRun = false;
    form.onRun = [&](QObject *sender) {
        if (sender == form.B_Visualiza)
            form.Preview(sender, sample->report);
    };
    // Has to be queued before the click below, because that click does not return while the modal
    // preview is open. The timer fires inside the preview's event loop and does the rest of the
    // work from there.
    QTimer::singleShot(0, &form, [&] {
        ASSERT_TRUE(QTest::qWaitFor([] { return F_Preview && F_Preview->isVisible(); }));
        flagDuringRun = form.botaoClicado();
        // The filter window still gets clicks delivered to it meanwhile.
        QTest::mouseClick(form.B_Imprime, Qt::LeftButton);
        QTest::mouseClick(form.B_Visualiza, Qt::LeftButton);
        // Closing the preview comes last: it ends the first run, and a click on the form after
        // that would rightly start a new one.
        QTest::mouseClick(F_Preview->B_Sair, Qt::LeftButton);
    });
    QTest::mouseClick(form.B_Visualiza, Qt::LeftButton);

    EXPECT_TRUE(flagDuringRun);
    EXPECT_EQ(form.senders, std::vector<QObject *>{form.B_Visualiza}); // only the first run
    EXPECT_FALSE(form.botaoClicado());
    QTest::qWait(0); // the preview window is released after its pending messages
    // Objects released with deleteLater() are destroyed only when a deferred delete event is
    // handled, so it is forced here before checking that the window is gone.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(F_Preview.isNull());

    QTest::mouseClick(form.B_Imprime, Qt::LeftButton); // works again afterwards
    EXPECT_EQ(form.senders, (std::vector<QObject *>{form.B_Visualiza, form.B_Imprime}));
}

TEST_F(PrintFormTest, AFailedRunClearsTheFlagAndReachesTheErrorHandler)
{
    std::vector<std::string> reported;
    orven::app::Application::instance().setExceptionHandler(
        [&](const std::exception &e) { reported.push_back(e.what()); });
    form.onRun = [](QObject *) { throw std::runtime_error("ORA-01017: falhou"); };
    QTest::mouseClick(form.B_Visualiza, Qt::LeftButton);
    EXPECT_FALSE(form.botaoClicado());
    QTest::mouseClick(form.B_Visualiza, Qt::LeftButton);
    // The second click gets through only if the first failure cleared the flag, so two senders and
    // two reports prove that the form recovered.
    EXPECT_EQ(form.senders.size(), 2u);
    EXPECT_EQ(reported, (std::vector<std::string>{"ORA-01017: falhou", "ORA-01017: falhou"}));

    // A refusal ends quietly: nothing reaches the handler.
    form.onRun = [](QObject *) { orven::app::silentAbort(); };
    QTest::mouseClick(form.B_Imprime, Qt::LeftButton);
    // Still the two reports from the failures above: the aborted run added none, yet it cleared
    // the flag like the others.
    EXPECT_EQ(reported.size(), 2u);
    EXPECT_FALSE(form.botaoClicado());
}

// A band handler that fails while the report is generated (a box-list
// query losing its connection, say) is reported once, whether the run
// previews or prints; the empty preview paints without generating again,
// and the form takes the next run.
TEST_F(PrintFormTest, AFailingBandHandlerIsReportedOnceAndTheFormTakesTheNextRun)
{
    std::vector<std::string> reported;
    orven::app::Application::instance().setExceptionHandler(
        [&](const std::exception &e) { reported.push_back(e.what()); });
    auto failing = orven::reportframe::fixtures::makeSampleReport(80);
    int handlerCalls = 0;
    failing->report.detail().beforePrint = [&](orven::report::Band &) {
        // Fails on call 30 alone, not on later ones. If the preview generated again, counting
        // would go on from 31, the report would complete and pages would appear, which the check
        // for zero pages catches.
        if (++handlerCalls == 30)
            throw std::runtime_error("ORA-03114: not connected to ORACLE");
    };
    QTemporaryDir dir;
    const QString pdf = dir.filePath("failed.pdf");
    // Starts at -1 so that an empty preview, which gives 0, differs from a timer callback that
    // gave up before reading the count.
    int pagesShown = -1;
    form.onRun = [&](QObject *sender) {
        if (sender == form.B_Visualiza) {
            form.Preview(sender, failing->report);
        } else {
            failing->report.setDevice(orven::report::Device::PdfFile);
            failing->report.setOutputFile(pdf);
            failing->report.print();
        }
    };
    QTimer::singleShot(0, &form, [&] {
        ASSERT_TRUE(QTest::qWaitFor([] { return F_Preview && F_Preview->isVisible(); }));
        // The window can be visible before the failure has been reported, so the report is waited
        // for separately.
        EXPECT_TRUE(QTest::qWaitFor([&] { return !reported.empty(); }));
        // Repaints of the empty viewer must not generate (and fail) again.
        F_Preview->ppViewer1->viewport()->repaint();
        QTest::qWait(20);
        // Read while the preview is still open, since the window is released after it closes.
        pagesShown = F_Preview->ppViewer1->pageCount();
        QTest::mouseClick(F_Preview->B_Sair, Qt::LeftButton);
    });
    QTest::mouseClick(form.B_Visualiza, Qt::LeftButton);
    EXPECT_EQ(reported, std::vector<std::string>{"ORA-03114: not connected to ORACLE"});
    EXPECT_EQ(pagesShown, 0);
    EXPECT_FALSE(form.botaoClicado());

    // Without the reset the count would already be past 30 and the print run would not fail.
    handlerCalls = 0;
    QTest::mouseClick(form.B_Imprime, Qt::LeftButton);
    // One report from the preview and one from the print. The failed print must also leave no PDF
    // behind.
    EXPECT_EQ(reported.size(), 2u);
    EXPECT_FALSE(QFileInfo::exists(pdf));
    EXPECT_FALSE(form.botaoClicado());

    // The next run, with a handler that works, previews every page.
    auto good = orven::reportframe::fixtures::makeSampleReport(80);
    form.onRun = [&](QObject *sender) { form.Preview(sender, good->report); };
    QTimer::singleShot(0, &form, [&] {
        ASSERT_TRUE(QTest::qWaitFor([] { return F_Preview && F_Preview->isVisible(); }));
        // Pages can be counted while generation is still going on, so both conditions are needed
        // before the count is final.
        EXPECT_TRUE(QTest::qWaitFor([] {
            return F_Preview->ppViewer1->pageCount() > 0 && !F_Preview->ppViewer1->isGenerating();
        }));
        pagesShown = F_Preview->ppViewer1->pageCount();
        QTest::mouseClick(F_Preview->B_Sair, Qt::LeftButton);
    });
    QTest::mouseClick(form.B_Visualiza, Qt::LeftButton);
    EXPECT_EQ(reported.size(), 2u);
    // The variable still held 0 from the failed preview, so a value above 1 can only come from
    // this run.
    EXPECT_GT(pagesShown, 1);
}

// The viewer's status line speaks the language of the forms.
TEST_F(PrintFormTest, TheViewerStatusFollowsTheLanguage)
{
    auto sample = orven::reportframe::fixtures::makeSampleReport(80);
    orven::report::PageViewer viewer;
    viewer.setReport(&sample->report);
    const int pages = [&] {
        viewer.generate();
        return viewer.pageCount();
    }();
    // The loop goes to page 2, so the sample must fill at least two pages.
    ASSERT_GT(pages, 1);
    struct Case {
        int language;
        const char *status;
    };
    for (const Case &c :
         {Case{1, "Página 2 de %1"}, Case{2, "Página 2 de %1"}, Case{3, "Page 2 of %1"}}) {
        dispatcher.setActiveLanguage(c.language);
        // After the first round the viewer already stands on page 2. Going by way of page 1 makes
        // each round a real page change, so the status is read after a move in the new language.
        // With 3 pages, English gives "Page 2 of 3".
        viewer.gotoPage(1);
        viewer.gotoPage(2);
        EXPECT_EQ(viewer.statusText(), QString::fromUtf8(c.status).arg(pages)) << c.language;
    }
    // The Portuguese and Spanish status lines are identical, so Spanish is checked on another
    // text.
    dispatcher.setActiveLanguage(2);
    EXPECT_EQ(orven::report::reportText(orven::report::ReportText::Generating), "Generando...");
}

TEST_F(PrintFormTest, EnterMovesOnExceptInTheMemo)
{
    form.filter->setFocus();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    EXPECT_TRUE(form.memo->hasFocus());
    QTest::keyClicks(form.memo, "1");
    // In the memo Return must insert a line break, giving "1\n2". The field after the memo is
    // where the focus would go if the form moved on here too.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QTest::keyClicks(form.memo, "2");
    EXPECT_EQ(form.memo->toPlainText(), "1\n2");
    EXPECT_TRUE(form.memo->hasFocus());
}

} // namespace
