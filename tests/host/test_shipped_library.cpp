// The shipped plug-in as the host meets it: liborven_est03.so (on Windows
// orven_est03.dll) loaded as the host loads it into a process that owns the application object and the database
// login, its three entry points called in order, and the report form up
// with its filter panel. The file itself must carry the query texts it runs.
#include "devdb/fixture.h"
#include "devdb/routines.h"
#include "platform/db/connection.h"
#include "platform/db/database.h"
#include "platform/db/query.h"
#include "platform/os/os.h"
#include "stock/painel_fixture.h"

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

#include "support/private_settings.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>

using namespace orven;

namespace {

using DBSyncFn = void (*)(std::int32_t, std::uintptr_t, std::int32_t);
using ExFn = void (*)(std::int32_t, std::uint8_t);
using LibExitFn = void (*)();

QWidget *reportForm()
{
    for (QWidget *w : QApplication::topLevelWidgets())
        if (w->objectName() == "F_REstoqueGeral" && w->isVisible())
            return w;
    return nullptr;
}

// The host's hand-over: its session parameters as rows of orven_session.
void writeSessionRows(db::Connection &connection, const std::vector<std::string> &lines)
{
    db::Database host("HOST");
    host.attach(connection.handle());
    db::Query q("HOST");
    q.setSql("insert into orven.orven_session (name, c_value, n_value) "
             "values (:name, :valor, :ordem)");
    int ordem = 1;
    for (const std::string &line : lines) {
        const auto eq = line.find('=');
        q.setParam("name", db::Value::text("*BDE*" + line.substr(0, eq)));
        q.setParam("valor", db::Value::text(line.substr(eq + 1)));
        q.setParam("ordem", db::Value::integer(ordem++));
        q.execute();
    }
}

TEST(ShippedLibrary, CarriesTheQueryTextsItRuns)
{
    QFile so(QStringLiteral(ORVEN_EST03_PATH));
    ASSERT_TRUE(so.open(QIODevice::ReadOnly));
    const QByteArray bytes = so.readAll();
    for (const char *texto : {"V_POSICAO_ETIQUETA", "select imprime_lote_abate_testeira",
                              "select /*PRG# 8303*/", "orven.permissao_empresa(codigo_empresa)"})
        EXPECT_TRUE(bytes.contains(texto)) << texto;
}

TEST(ShippedLibrary, EntryPointsInOrderOpenTheFormWithItsPanel)
{
    devdb::Fixture fixture;
    stock::testing::plantaDoPainel(fixture);
    db::Connection connection("SQLITE", db::ParameterList({"SERVER NAME=" + fixture.path()}));
    {
        db::Database login("LOGIN");
        login.attach(connection.handle());
        db::Query q("LOGIN");
        q.setSql("BEGIN ORVEN.PKG_ORVEN.SET_EMPRESA(1); END;");
        q.execute();
    }
    writeSessionRows(connection,
                     {"LANGUAGE=3", "DEFAULT COMPANY=1", "SERVER NAME=" + fixture.path()});

    auto library = std::make_unique<os::SharedLibrary>(ORVEN_EST03_PATH);
    auto dbSync = reinterpret_cast<DBSyncFn>(library->symbol("DBSync"));
    auto exReport = reinterpret_cast<ExFn>(library->symbol("Ex_F_REstoqueGeral"));
    auto libExit = reinterpret_cast<LibExitFn>(library->symbol("LibExit"));
    ASSERT_TRUE(dbSync && exReport && libExit);
    // Nothing but the three entry points is exported.
    EXPECT_EQ(library->symbol("_ZN5orven4host6dbSyncEm"), nullptr);
    EXPECT_EQ(library->symbol("_ZN5orven4host6dbSyncEy"), nullptr);

    dbSync(0, connection.handle(), 0);
    exReport(0, 0); // modeless: the host's loop keeps it
    QWidget *form = reportForm();
    ASSERT_NE(form, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form));
    EXPECT_NE(form->findChild<QFrame *>("pnlFiltro"), nullptr);
    auto *empresa = form->findChild<QLineEdit *>("edt_empresa");
    ASSERT_NE(empresa, nullptr);
    EXPECT_EQ(empresa->text(), "0");
    // Shown for the current company: its default warehouse, its lot panel.
    EXPECT_EQ(form->findChild<QLineEdit *>("Edt_Almoxarifado")->text(), "5");
    EXPECT_EQ(form->findChild<QLabel *>("lbl_AlmoxarifadoDescricao")->text(), "CENTRAL");
    EXPECT_TRUE(form->findChild<QFrame *>("pnlLote")->isVisible());
    EXPECT_EQ(form->height(), 727);
    // The language of the session (3, English).
    auto *quebra = form->findChild<QComboBox *>("cmbQuebra");
    ASSERT_NE(quebra, nullptr);
    EXPECT_EQ(quebra->count(), 16);
    EXPECT_EQ(quebra->itemText(0), "by Product Line");
    EXPECT_EQ(form->findChild<QLabel *>("LblQuebra")->text(), "Breakdown");

    libExit();
    library.reset();
}

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    test_support::usePrivateSettings();
    QApplication app(argc, argv);
    devdb::installDevelopmentDatabase();
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
