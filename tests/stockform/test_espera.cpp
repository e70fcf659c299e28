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
#include "platform/db/statement_wait.h"
#include "reportframe/espera_relatorio.h"
#include "reportframe/tf_preview.h"

#include <QElapsedTimer>
#include <QProgressDialog>
#include <QPushButton>
#include <QThread>

#include <cstdlib>
#include <filesystem>

#include <unistd.h>

namespace painel_test {

namespace {

void interrompeBase() { db::Database::find("Data_Base")->connection().interrupt(); }

// Clicks "Cancelar" of the wait window a second after it shows; keeps when
// it showed (from `relogio`), what it read and whether the mouse was busy.
struct Cancela {
    QElapsedTimer relogio;
    int espera = 1100; // after the window shows, until the clock reads a second
    // Milliseconds each look sleeps until the window shows. The looks run
    // inside the statement's wait, so a run that would end too soon on a
    // fast machine still waits past the window's delay.
    int freio = 0;
    qint64 mostrada = -1;
    QString texto;
    bool cursorOcupado = false;

    void vigia()
    {
        // Each look returns at once: the statement goes on between them.
        QTimer::singleShot(20, [this] {
            auto *janela = qobject_cast<QProgressDialog *>(QApplication::activeModalWidget());
            if (!janela || janela->objectName() != "EsperaRelatorio" || !janela->isVisible()) {
                if (relogio.elapsed() < 30000) {
                    QThread::msleep(freio);
                    vigia();
                } else if (QWidget *outra = QApplication::activeModalWidget()) {
                    outra->close(); // the run ended without the window: fail, not hang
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
            cursorOcupado = QApplication::overrideCursor() != nullptr;
            if (auto *botao = janela->findChild<QPushButton *>())
                QTest::mouseClick(botao, Qt::LeftButton);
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
    EXPECT_TRUE(cancela.texto.contains("0:01") || cancela.texto.contains("0:02"))
        << cancela.texto.toStdString();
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

// EST03 on a generated plant large enough for its summary query to take
// seconds: Visualiza shows the wait window, "Cancelar" stops the query, the
// run ends with no error, no message and no preview, and the cursor is
// back. The plant is made once for the test program.
class PlantaGrande : public ::testing::Test {
protected:
    static constexpr std::int64_t kCaixas = 300000;

    static const std::string &arquivo()
    {
        static const std::string caminho = [] {
            const std::string p = (std::filesystem::temp_directory_path() /
                                   ("orven_espera_" + std::to_string(::getpid()) + ".db"))
                                      .string();
            devdb::GeneratorOptions opcoes;
            opcoes.boxes = kCaixas;
            opcoes.today = db::encodeDate(2026, 12, 15);
            devdb::createDevelopmentDatabase(p, opcoes, std::nullopt);
            std::atexit([] { std::filesystem::remove(arquivo()); });
            return p;
        }();
        return caminho;
    }

    void SetUp() override
    {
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
    }

    std::unique_ptr<db::Connection> conexao;
    db::Database base{"Data_Base"};
    std::unique_ptr<stock::TF_REstoqueGeral> form;
    std::vector<std::string> mensagens, erros;
};

TEST_F(PlantaGrande, CancelarStopsTheRunsQueryAndTheRunEndsQuietly)
{
    reportframe::F_Preview = nullptr;
    // "por Produto, Data de Produção e SIF": the heaviest summary, seconds
    // of work on this plant.
    form->cmbQuebra->setCurrentIndex(8);
    Cancela cancela;
    cancela.espera = 0;
    cancela.freio = 150;
    cancela.relogio.start();
    cancela.vigia();
    QTest::mouseClick(form->B_Visualiza, Qt::LeftButton);
    const qint64 fim = cancela.relogio.elapsed();
    ASSERT_GE(cancela.mostrada, reportframe::EsperaRelatorio::kAtrasoMs)
        << "no wait window: the run took " << fim << " ms";
    EXPECT_LT(fim - cancela.mostrada, 3000); // stopped soon after the click
    EXPECT_TRUE(erros.empty()) << erros.front();
    EXPECT_TRUE(mensagens.empty());
    EXPECT_FALSE(reportframe::F_Preview);
    EXPECT_FALSE(form->botaoClicado());
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

} // namespace

} // namespace painel_test
