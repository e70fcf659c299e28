// The library's life in a host: the hand-over of the session rows at
// DBSync, the server-clock check of the modal report, LibExit twice, and
// the guard that takes an event handler's error to the exception handler.
#include "data/datamodule_library.h"
#include "devdb/fixture.h"
#include "devdb/routines.h"
#include "errors/tf_erro.h"
#include "host/library.h"
#include "lookup/tf_pesquisaglobal.h"
#include "lookup/tf_pesquisaglobal2.h"
#include "lookup/tf_pesquisaglobal5.h"
#include "lookup/tf_pesquisaglobal5report.h"
#include "platform/app/application.h"
#include "platform/db/connection.h"
#include "platform/db/database.h"
#include "platform/db/errors.h"
#include "platform/db/query.h"
#include "platform/db/sqlite/sqlite_driver.h"
#include "platform/ui/message_box.h"
#include "stock/tf_restoquegeral.h"

#include <QApplication>
#include <QTimer>

#include "support/private_settings.h"

#include <gtest/gtest.h>

using namespace orven;

namespace {

// Each test gets its own database file, a freshly loaded library and one live connection, which
// plays the host's login. Message boxes are recorded in messages instead of being shown, so a test
// can assert on what the user would have been told.
class HostSession : public ::testing::Test {
protected:
    // The report form reads the company's parameters when it is shown.
    devdb::Fixture fixture;
    // Built from fixture.path(), so it must stay declared after fixture; members are initialised
    // in declaration order and destroyed in reverse.
    db::Connection connection{"SQLITE", db::ParameterList({"SERVER NAME=" + fixture.path()})};
    std::vector<ui::MessageRequest> messages;

    void SetUp() override
    {
        // Loading creates the library's forms, so they exist before any test has called dbSync.
        host::libraryLoad();
        // Answering OK at once keeps a message box from waiting for a user who isn't there.
        ui::setMessageResponder([this](const ui::MessageRequest &r) {
            messages.push_back(r);
            return ui::MsgButton::OK;
        });
    }

    void TearDown() override
    {
        // Also runs after tests that called libExit themselves, so it relies on a repeated call
        // being harmless.
        host::libExit();
        host::libraryUnload();
        // The clocks, hook, responder and handler outlive the fixture object, and several capture
        // locals of a test or this object by reference. Leaving one set would let a later test
        // call into destroyed variables.
        host::setLocalClock({});
        host::setBeforeModalShow({});
        db::sqlite::setClock({});
        ui::setMessageResponder({});
        app::Application::instance().setExceptionHandler({});
    }

    void run(const std::string &sql, std::vector<std::pair<std::string, db::Value>> params = {})
    {
        // A second Database on the same handle, so rows are written and counted through the very
        // connection that is passed to dbSync.
        db::Database raw("RAW");
        raw.attach(connection.handle());
        db::Query q("RAW");
        q.setSql(sql);
        for (auto &[name, value] : params)
            q.setParam(name, value);
        q.execute();
    }

    // A null order is allowed and matters: such rows are read last.
    void sessionRow(const std::string &name, db::Value value, db::Value order)
    {
        run("INSERT INTO orven.orven_session (name, c_value, n_value) VALUES (:n, :v, :o)",
            {{"n", db::Value::text(name)}, {"v", value}, {"o", order}});
    }

    // Counts every row whatever its name, so rows without the *BDE* prefix show up here after a
    // sync.
    int remainingRows()
    {
        db::Database raw("RAW");
        raw.attach(connection.handle());
        db::Query q("RAW");
        q.setSql("SELECT COUNT(*) N FROM orven.orven_session");
        q.open();
        return static_cast<int>(q.fieldByName("N").asInteger());
    }

    std::string params() { return data::DataModule_Library->Database1.params().text(); }
};

TEST_F(HostSession, NoRowsEmptiesTheParameterListAndKeepsPortuguese)
{
    host::dbSync(connection.handle());
    EXPECT_EQ(params(), "");
    EXPECT_EQ(host::activeLanguage(), 1);
    EXPECT_TRUE(data::DataModule_Library->Database1.isAttached());
}

TEST_F(HostSession, LanguageValues)
{
    struct Case {
        const char *value;
        int language;
    };
    // Only 2 and 3 change the language here; text, empty, fractional and out-of-range values give
    // 1. As "abc" follows "3", the fallback is a real reset and not a leftover. Each sync deletes
    // its row, so a pass sees just its own.
    for (const Case &c :
         {Case{"2", 2}, Case{"3", 3}, Case{"abc", 1}, Case{"", 1}, Case{"2.5", 1}, Case{"7", 1}}) {
        sessionRow("*BDE*LANGUAGE", db::Value::text(c.value), db::Value::integer(1));
        host::dbSync(connection.handle());
        EXPECT_EQ(host::activeLanguage(), c.language) << "LANGUAGE=" << c.value;
    }
}

TEST_F(HostSession, RowsAreReadInOrderNullsLastAndDeleted)
{
    // Inserted out of order on purpose. By n_value the *BDE* rows read 2, 5, 9, 10, null, which
    // gives language, LANGUAGE, EMPTY, TWICE, SERVER NAME.
    sessionRow("*BDE*LANGUAGE", db::Value::text("3"), db::Value::integer(5));
    sessionRow("*BDE*language", db::Value::text("2"), db::Value::integer(2));
    sessionRow("*BDE*SERVER NAME", db::Value::text("plant"), db::Value::null());
    sessionRow("*BDE*EMPTY", db::Value::null(), db::Value::integer(9));
    // Both prefixes are stripped, leaving TWICE and not *BDE*TWICE.
    sessionRow("*BDE**BDE*TWICE", db::Value::text("x"), db::Value::integer(10));
    sessionRow("OTHER KEY", db::Value::text("kept"), db::Value::integer(1));
    host::dbSync(connection.handle());
    EXPECT_EQ(params(), "language=2\r\nLANGUAGE=3\r\nEMPTY=\r\nTWICE=x\r\nSERVER NAME=plant\r\n");
    // The two spellings count as the same name and the first in order wins: language=2 comes
    // before LANGUAGE=3.
    EXPECT_EQ(host::activeLanguage(), 2);
    EXPECT_EQ(remainingRows(), 1); // rows of other consumers stay
}

TEST_F(HostSession, ASecondSyncWithoutFreshRowsResetsTheLanguage)
{
    sessionRow("*BDE*LANGUAGE", db::Value::text("3"), db::Value::integer(1));
    host::dbSync(connection.handle());
    EXPECT_EQ(host::activeLanguage(), 3);
    // The first sync deleted its row, so this one finds nothing and must not keep the 3.
    host::dbSync(connection.handle());
    EXPECT_EQ(params(), "");
    EXPECT_EQ(host::activeLanguage(), 1);
}

TEST_F(HostSession, AHandleThatIsNotAConnectionIsRefusedButTheHandlerIsSet)
{
    EXPECT_THROW(host::dbSync(12345), db::DatabaseError);
    // The handler must be in place even though the sync threw, so that errors of a failed
    // hand-over can still be reported.
    EXPECT_TRUE(app::Application::instance().hasExceptionHandler());
}

TEST_F(HostSession, ASyncClosesOpenQueriesWithoutRunningAfterConnect)
{
    host::dbSync(connection.handle());
    bool afterConnectRan = false;
    // Set after the first sync, so only the second one could trigger it.
    data::DataModule_Library->Database1.afterConnect = [&](db::Database &) {
        afterConnectRan = true;
    };
    db::Query q;
    q.setSql("SELECT 1 X FROM DUAL");
    q.open();
    host::dbSync(connection.handle());
    EXPECT_FALSE(q.isOpen());
    EXPECT_FALSE(afterConnectRan);
}

struct ClockCase {
    double serverMinusLocalMinutes;
    bool shown;
};

TEST_F(HostSession, ServerClockCheckOfTheModalReport)
{
    host::dbSync(connection.handle());
    // Times are in days, with .5 as noon, hence minutes divided by 1440. The limit itself is
    // accepted: 180 minutes is exactly 0.125 day, which a double holds without rounding, so that
    // case doesn't hinge on a stray last digit.
    const double local = 46371.5;
    for (const ClockCase &c : {ClockCase{179, true}, ClockCase{-179, true}, ClockCase{180, true},
                               ClockCase{-181, false}, ClockCase{181, false}}) {
        // Cleared for each case so that the count of one below belongs to this case alone.
        messages.clear();
        db::sqlite::setClock([&] { return local + c.serverMinusLocalMinutes / 1440.0; });
        host::setLocalClock([&] { return local; });
        bool shown = false;
        host::setBeforeModalShow([&](stock::TF_REstoqueGeral &form) {
            shown = true;
            // The timer fires once the form's modal loop runs and rejects it; otherwise
            // exFREstoqueGeral(true) would never return.
            QTimer::singleShot(0, &form, [&form] { form.reject(); });
        });
        host::exFREstoqueGeral(true);
        EXPECT_EQ(shown, c.shown) << c.serverMinusLocalMinutes;
        if (!c.shown) {
            ASSERT_EQ(messages.size(), 1u);
            EXPECT_EQ(
                messages[0].text,
                QString::fromUtf8("Data/hora do servidor é muito diferente do computador local."));
            EXPECT_EQ(messages[0].kind, ui::MsgKind::Warning);
        } else {
            EXPECT_TRUE(messages.empty());
        }
        EXPECT_NE(host::currentReportForm(), nullptr); // the reference is not cleared
    }
}

TEST_F(HostSession, ModelessReportSkipsTheClockAndStaysAlive)
{
    host::dbSync(connection.handle());
    db::sqlite::setClock([] { return 1.0; }); // wildly off: not checked
    host::exFREstoqueGeral(false);
    ASSERT_NE(host::currentReportForm(), nullptr);
    EXPECT_TRUE(host::currentReportForm()->isVisible());
    EXPECT_TRUE(messages.empty());
    host::currentReportForm()->close();
    EXPECT_FALSE(host::currentReportForm()->isVisible()); // hidden, still alive
}

TEST_F(HostSession, LibExitTwiceFreesOnce)
{
    // Checked first, so that the null pointers after libExit prove a release and not forms that
    // never existed.
    EXPECT_NE(lookup::F_PesquisaGlobal, nullptr);
    EXPECT_NE(lookup::F_PesquisaGlobal2, nullptr);
    EXPECT_NE(lookup::F_PesquisaGlobal5, nullptr);
    EXPECT_NE(lookup::F_PesquisaGlobal5Report, nullptr);
    EXPECT_NE(errors::F_Erro, nullptr);
    for (int call = 0; call < 2; ++call) {
        host::libExit();
        EXPECT_EQ(lookup::F_PesquisaGlobal, nullptr);
        EXPECT_EQ(lookup::F_PesquisaGlobal2, nullptr);
        EXPECT_EQ(lookup::F_PesquisaGlobal5, nullptr);
        EXPECT_EQ(lookup::F_PesquisaGlobal5Report, nullptr);
        EXPECT_EQ(errors::F_Erro, nullptr);
        EXPECT_EQ(data::DataModule_Library, nullptr);
    }
}

TEST_F(HostSession, AfterDBSyncAnEscapedErrorReachesTheErrorDialog)
{
    host::dbSync(connection.handle());
    bool shown = false;
    // Queued beforehand because runGuarded returns only when the modal error dialog has closed.
    // The handler under test is the one dbSync installed; the test sets none itself.
    QTimer::singleShot(0, [&] {
        if (QWidget *w = QApplication::activeModalWidget()) {
            shown = w == errors::F_Erro;
            w->close();
        }
    });
    app::runGuarded([] { throw std::runtime_error("ORA-00942: table or view does not exist"); });
    // The error dialog took the raw text and showed the database's translation.
    EXPECT_TRUE(shown);
    EXPECT_EQ(errors::F_Erro->mensagemTecnica(), "ORA-00942: table or view does not exist");
    EXPECT_TRUE(messages.empty());
}

// Needs no library or database: the handler is installed by hand to look at the guard alone.
TEST(Guard, AnErrorReachesTheHandlerASilentAbortDoesNot)
{
    std::vector<std::string> seen;
    app::Application::instance().setExceptionHandler(
        [&](const std::exception &e) { seen.push_back(e.what()); });
    auto handler = app::guarded([](int which) {
        if (which == 1)
            throw std::runtime_error("falhou");
        app::silentAbort();
    });
    handler(1);
    // The silent abort must end inside the guard: nothing escapes to the test, and seen keeps its
    // single entry.
    handler(2);
    EXPECT_EQ(seen, std::vector<std::string>{"falhou"});
    app::Application::instance().setExceptionHandler({});
}

} // namespace

int main(int argc, char **argv)
{
    // Must precede the QApplication, which picks its platform plug-in when constructed; offscreen
    // lets the forms run without a display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    test_support::usePrivateSettings();
    QApplication app(argc, argv);
    devdb::installDevelopmentDatabase();
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
