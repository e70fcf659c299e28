// Waiting is visible and stoppable: a report run's wait turns the mouse
// busy at once, shows after half a second of database work a window with
// the time gone by and "Cancelar", and a click on "Cancelar" interrupts
// the statement running on "Data_Base"; then the cursor comes back. On the
// EST03 form, a run cancelled so ends quietly (no error, no preview) and
// the next run works.
#include "painel_test_util.h"

#include "devdb/generator.h"

#include "platform/db/errors.h"
#include "platform/db/query.h"
#include "platform/db/sqlite/sqlite_driver.h"
#include "platform/db/statement_wait.h"
#include "platform/report/page_viewer.h"
#include "reportframe/espera_relatorio.h"
#include "reportframe/tf_preview.h"

#include <QElapsedTimer>
#include <QProgressDialog>
#include <QPushButton>
#include <QRegularExpression>
#include <QThread>

#include <sqlite3.h>

#include <cstdlib>
#include <filesystem>
#include <functional>

#include <unistd.h>

namespace painel_test {

namespace {

void interrompeBase() { db::Database::find("Data_Base")->connection().interrupt(); }

// Clicks "Cancelar" of the wait window a second after it shows; keeps when
// it showed (from `relogio`), what it read and whether the mouse was busy.
struct Cancela {
    QElapsedTimer relogio;
    int espera = 1100; // after the window shows, until the clock reads a second
    std::function<void()> aoClicar; // after the click
    qint64 mostrada = -1;
    QString texto;
    qint64 lido = -1; // when the text was read
    bool cursorOcupado = false;

    void vigia()
    {
        // Each look returns at once: the statement goes on between them.
        QTimer::singleShot(20, [this] {
            auto *janela = qobject_cast<QProgressDialog *>(QApplication::activeModalWidget());
            if (!janela || janela->objectName() != "EsperaRelatorio" || !janela->isVisible()) {
                if (relogio.elapsed() < 60000) {
                    vigia();
                } else if (QWidget *outra = QApplication::activeModalWidget()) {
                    outra->close(); // the run ended without the window: fail, not hang
                } else {
                    interrompeBase(); // a statement without the window: the same
                }
                return;
            }
            if (mostrada < 0)
                mostrada = relogio.elapsed();
            if (relogio.elapsed() - mostrada < espera) {
                vigia();
                return;
            }
            texto = janela->labelText();
            lido = relogio.elapsed();
            cursorOcupado = QApplication::overrideCursor() != nullptr;
            if (auto *botao = janela->findChild<QPushButton *>())
                QTest::mouseClick(botao, Qt::LeftButton);
            if (aoClicar)
                aoClicar();
        });
    }
};

TEST_F(PainelEst03, TheWaitWindowShowsAfterHalfASecondAndItsCancelStopsTheStatement)
{
    preparaConsultaLonga();
    Cancela cancela;
    cancela.relogio.start();
    cancela.vigia();
    reportframe::EsperaRelatorio espera(form.get(), interrompeBase);
    EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::WaitCursor); // at once
    db::Query longa("Data_Base");
    longa.setSql("SELECT COUNT(*) FROM LONGA A, LONGA B, LONGA C");
    try {
        longa.open();
        FAIL() << "the statement was not interrupted";
    } catch (const db::DatabaseError &e) {
        EXPECT_EQ(e.code(), db::kCancelledCode);
    }
    EXPECT_TRUE(espera.cancelado());
    EXPECT_GE(cancela.mostrada, reportframe::EsperaRelatorio::kAtrasoMs);
    // The time gone by, as the window last showed it: at least the second
    // waited, at most what the test's own clock read.
    const QRegularExpressionMatch tempo =
        QRegularExpression("(\\d+):(\\d\\d)").match(cancela.texto);
    ASSERT_TRUE(tempo.hasMatch()) << cancela.texto.toStdString();
    const int segundos = tempo.captured(1).toInt() * 60 + tempo.captured(2).toInt();
    EXPECT_GE(segundos, 1) << cancela.texto.toStdString();
    EXPECT_LE(segundos, cancela.lido / 1000) << cancela.texto.toStdString();
    EXPECT_TRUE(cancela.cursorOcupado);
    espera.termina();
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    EXPECT_FALSE(espera.janela());

    // The connection works on.
    db::Query q("Data_Base");
    q.setSql("SELECT COUNT(*) AS N FROM LONGA");
    q.open();
    EXPECT_EQ(q.field(0).asString(), "2048");
}

// A quick statement shows no window at all.
TEST_F(PainelEst03, AQuickRunShowsNoWaitWindow)
{
    int janelas = 0;
    auto anterior = db::setStatementWaitHandler({});
    {
        reportframe::EsperaRelatorio espera(form.get(), interrompeBase);
        db::Query q("Data_Base");
        q.setSql("SELECT COUNT(*) FROM ORVEN_VEN.LINHA");
        q.open();
        janelas += espera.janela() != nullptr;
    }
    EXPECT_EQ(janelas, 0);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    db::setStatementWaitHandler(std::move(anterior));
}

// EST03 on a generated plant whose stock position is read through a view
// that holds the first row it reads until the test releases it: the run
// is inside its statement for as long as the test needs, however fast the
// machine. Visualiza shows the wait window, "Cancelar" stops the query,
// the run ends with no error, no message and no preview, and the cursor
// is back. The plant's "today" and the server clock are one fixed day.
class PlantaGerada : public ::testing::Test {
protected:
    static constexpr std::int64_t kCaixas = 2000;
    static double hoje() { return db::encodeDate(2026, 12, 15); }

    static const std::string &arquivo()
    {
        static const std::string caminho = [] {
            const std::string p = (std::filesystem::temp_directory_path() /
                                   ("orven_espera_" + std::to_string(::getpid()) + ".db"))
                                      .string();
            devdb::GeneratorOptions opcoes;
            opcoes.boxes = kCaixas;
            opcoes.today = hoje();
            devdb::createDevelopmentDatabase(p, opcoes, std::nullopt);
            std::atexit([] { std::filesystem::remove(arquivo()); });
            return p;
        }();
        return caminho;
    }

    // What the view's hold does: while armed, the first row read waits in
    // the statement (keeping the screen alive through the statement-wait
    // hook, as a long read does) until released or a minute has gone by.
    struct Retencao {
        bool armada = false;
        bool liberada = false;
        bool segurou = false;
    };
    // The SQLite handle of the last connection opened (the test's own).
    static sqlite3 *&ultimaConexao()
    {
        static sqlite3 *db = nullptr;
        return db;
    }
    // Statements of the test's connection stepped and not yet reset.
    static int abertas()
    {
        int n = 0;
        for (sqlite3_stmt *s = sqlite3_next_stmt(ultimaConexao(), nullptr); s;
             s = sqlite3_next_stmt(ultimaConexao(), s))
            n += sqlite3_stmt_busy(s) != 0;
        return n;
    }

    static Retencao &retencao()
    {
        static Retencao r;
        return r;
    }
    static void segura(sqlite3_context *ctx, int, sqlite3_value **)
    {
        Retencao &r = retencao();
        if (r.armada) {
            r.armada = false;
            r.segurou = true;
            QElapsedTimer limite;
            limite.start();
            while (!r.liberada && limite.elapsed() < 60000) {
                db::statementWaiting();
                QThread::msleep(5);
            }
        }
        sqlite3_result_int(ctx, 1);
    }

    void SetUp() override
    {
        retencao() = {};
        db::sqlite::setClock([] { return hoje() + 0.5; });
        db::sqlite::installExtension("espera-retida", [](db::sqlite::Session &s) {
            ultimaConexao() = s.db;
            sqlite3_create_function(s.db, "orven_teste_segura", 1, SQLITE_UTF8, nullptr, segura,
                                    nullptr, nullptr);
            sqlite3_exec(s.db,
                         R"(CREATE TEMP VIEW "ORVEN.V_POSICAO_ETIQUETA" AS
                            SELECT * FROM main."ORVEN.V_POSICAO_ETIQUETA"
                             WHERE orven_teste_segura(ID) = 1)",
                         nullptr, nullptr, nullptr);
        });
        if (!lookup::F_PesquisaGlobal5)
            lookup::F_PesquisaGlobal5 = new lookup::TF_PesquisaGlobal5();
        if (!lookup::F_PesquisaGlobal5Report)
            lookup::F_PesquisaGlobal5Report = new lookup::TF_PesquisaGlobal5Report();
        conexao = std::make_unique<db::Connection>("SQLITE",
                                                   db::ParameterList({"SERVER NAME=" + arquivo()}));
        base.attach(conexao->handle());
        stock::testing::empresaAtual(1);
        ui::setMessageResponder([this](const ui::MessageRequest &r) {
            mensagens.push_back(r.text.toStdString());
            return ui::MsgButton::OK;
        });
        app::Application::instance().setExceptionHandler(
            [this](const std::exception &e) { erros.push_back(e.what()); });
        form = std::make_unique<stock::TF_REstoqueGeral>();
        form->show();
        ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    }
    void TearDown() override
    {
        form.reset();
        ui::setMessageResponder({});
        app::Application::instance().setExceptionHandler({});
        base.detach();
        conexao.reset();
        db::sqlite::installExtension("espera-retida", [](db::sqlite::Session &) {});
        db::sqlite::setClock(nullptr);
    }

    // Clicks Visualiza with the stock position held, and "Cancelar" in the
    // wait window as soon as it shows (which releases the hold).
    void visualizaCancelando(Cancela &cancela)
    {
        cancela.espera = 0;
        cancela.aoClicar = [] { retencao().liberada = true; };
        cancela.relogio.start();
        cancela.vigia();
        retencao().armada = true;
        QTest::mouseClick(form->B_Visualiza, Qt::LeftButton);
    }

    // Clicks Visualiza and closes the preview once it has made its pages;
    // the pages it made.
    int visualizaInteira()
    {
        int paginas = 0;
        QTimer olha;
        QObject::connect(&olha, &QTimer::timeout, [&] {
            reportframe::TF_Preview *p = reportframe::F_Preview;
            if (!p || !p->isVisible() || p->ppViewer1->isGenerating())
                return;
            paginas = p->ppViewer1->pageCount();
            olha.stop();
            p->close();
        });
        olha.start(20);
        QTest::mouseClick(form->B_Visualiza, Qt::LeftButton);
        return paginas;
    }

    std::unique_ptr<db::Connection> conexao;
    db::Database base{"Data_Base"};
    std::unique_ptr<stock::TF_REstoqueGeral> form;
    std::vector<std::string> mensagens, erros;
};

TEST_F(PlantaGerada, CancelarStopsTheRunsQueryAndTheRunEndsQuietly)
{
    reportframe::F_Preview = nullptr;
    form->cmbQuebra->setCurrentIndex(8); // "por Produto, Data de Produção e SIF"
    Cancela cancela;
    visualizaCancelando(cancela);
    const qint64 fim = cancela.relogio.elapsed();
    EXPECT_TRUE(retencao().segurou) << "the run read no stock position";
    ASSERT_GE(cancela.mostrada, reportframe::EsperaRelatorio::kAtrasoMs)
        << "no wait window: the run took " << fim << " ms";
    EXPECT_TRUE(erros.empty()) << erros.front();
    EXPECT_TRUE(mensagens.empty());
    EXPECT_FALSE(reportframe::F_Preview);
    EXPECT_FALSE(form->botaoClicado());
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);

    // The next run is not held and works: its preview makes its pages.
    const int paginas = visualizaInteira();
    EXPECT_TRUE(erros.empty()) << erros.front();
    EXPECT_GT(paginas, 0) << "no preview after the cancelled run";
}

// A detail preview closed on its first page (its box lists half read),
// then a run cancelled in its query: the run closed what it opened, so the
// cancel stops that query alone, and the statements after it run.
TEST_F(PlantaGerada, AfterAPreviewClosedHalfWayAndACancelTheNextStatementsRun)
{
    marca(form->rgTipoRelatorio->item(0)); // "Analítico"
    form->cmbQuebra->setCurrentIndex(12);
    int paginas = 0;
    QTimer olha;
    QObject::connect(&olha, &QTimer::timeout, [&] {
        reportframe::TF_Preview *p = reportframe::F_Preview;
        if (!p || !p->isVisible() || p->ppViewer1->pageCount() == 0)
            return;
        paginas = p->ppViewer1->pageCount();
        olha.stop();
        QTest::keyClick(p, Qt::Key_Escape);
    });
    olha.start(0);
    QTest::mouseClick(form->B_Visualiza, Qt::LeftButton);
    olha.stop();
    ASSERT_GT(paginas, 0);
    EXPECT_EQ(abertas(), 0) << "the closed preview left statements open";

    form->cmbQuebra->setCurrentIndex(8);
    Cancela cancela;
    visualizaCancelando(cancela);
    ASSERT_TRUE(retencao().segurou);
    EXPECT_GE(cancela.mostrada, 0) << "the run was not cancelled";
    EXPECT_EQ(abertas(), 0);

    // A lookup's statement and a whole run.
    db::Query q("Data_Base");
    q.setSql("SELECT COUNT(*) AS N FROM ORVEN_VEN.LINHA");
    EXPECT_NO_THROW(q.open());
    const int depois = visualizaInteira();
    EXPECT_TRUE(erros.empty()) << erros.front();
    EXPECT_GT(depois, 0);
}

} // namespace

} // namespace painel_test
