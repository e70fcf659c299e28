// The error dialog on the development database: a real constraint error
// shown as the database's translation, both sections copied through the
// message's context menu, several lines, the words that take the
// accounting branch, and the accounting list with and without pending
// inconsistencies (shown, printed, and always cleared afterwards).
#include "../scratch_dir.h"
#include "errors/tf_erro.h"
#include "errors/tf_processarcontabilizacaoinconsistencia.h"

#include "devdb/fixture.h"
#include "platform/app/application.h"
#include "platform/db/connection.h"
#include "platform/db/database.h"
#include "platform/db/errors.h"
#include "platform/db/query.h"
#include "reportframe/query_model.h"

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QProcess>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <QDate>

#include <gtest/gtest.h>

using namespace orven;
using namespace orven::errors;

namespace {

class ErrorDialog : public ::testing::Test {
protected:
    void SetUp() override
    {
        database.attach(connection.handle());
        app::Application::instance().setExceptionHandler(
            [this](const std::exception &e) { erro.Translate(e); });
        fixture.line(1, "10", "BOVINOS");
        // The host's session always has a current company.
        fixture.company(1, "Frigorifico Teste Ltda");
        run("BEGIN ORVEN.PKG_ORVEN.SET_EMPRESA(1); END;");
    }
    void TearDown() override { app::Application::instance().setExceptionHandler({}); }

    void run(const std::string &sql)
    {
        db::Query q;
        q.setSql(sql);
        q.execute();
    }
    std::int64_t count(const std::string &sql)
    {
        db::Query q;
        q.setSql(sql);
        q.open();
        return q.field(0).asInteger();
    }
    std::string rawError(const std::string &sql)
    {
        try {
            run(sql);
        } catch (const std::exception &e) {
            return e.what();
        }
        return {};
    }

    // Runs steps on the modal window of type T once it is shown and active,
    // then closes whatever modal window is left. The windows are looked for
    // on a timer because the list dialog's creation handles pending events
    // before the dialog is shown.
    template <typename T>
    void whenModal(std::function<void(T &)> steps)
    {
        auto *timer = new QTimer(&context);
        timer->setInterval(10);
        QObject::connect(timer, &QTimer::timeout, timer, [timer, steps = std::move(steps)] {
            auto *window = dynamic_cast<T *>(QApplication::activeModalWidget());
            if (!window || !window->isActiveWindow())
                return;
            timer->stop();
            steps(*window);
            if (QWidget *left = QApplication::activeModalWidget())
                left->close();
        });
        timer->start();
    }

    void copyThroughContextMenu()
    {
        // What the platform sends for a right click on the message.
        QWidget *viewport = erro.Memo1->viewport();
        QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(20, 10),
                                viewport->mapToGlobal(QPoint(20, 10)));
        QApplication::sendEvent(viewport, &event);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(erro.PopupMenu1));
        QTest::mouseClick(erro.PopupMenu1, Qt::LeftButton, Qt::NoModifier,
                          erro.PopupMenu1->actionGeometry(erro.Copiarinformaestcnicas1).center());
    }

    devdb::Fixture fixture;
    db::Connection connection{"SQLITE", db::ParameterList({"SERVER NAME=" + fixture.path()})};
    db::Database database{"Data_Base"};
    TF_Erro erro;
    QObject context;
};

TEST_F(ErrorDialog, EitherEnterKeyClosesIt)
{
    const std::string insert = "insert into orven_ven.linha (sequencial_linha, codigo_linha, "
                               "descricao) values (2, '10', 'REPETIDA')";
    for (const Qt::KeyboardModifiers modifiers :
         {Qt::KeyboardModifiers(Qt::NoModifier), Qt::KeyboardModifiers(Qt::KeypadModifier)}) {
        const Qt::Key key = modifiers == Qt::KeypadModifier ? Qt::Key_Enter : Qt::Key_Return;
        bool closed = false;
        whenModal<TF_Erro>([&](TF_Erro &dialog) {
            QTest::keyClick(QApplication::focusWidget(), key, modifiers);
            closed = !dialog.isVisible();
            if (!closed)
                dialog.close();
        });
        app::runGuarded([&] { run(insert); });
        EXPECT_TRUE(closed) << (key == Qt::Key_Enter ? "keypad Enter" : "Return");
    }
}

TEST_F(ErrorDialog, AConstraintErrorIsShownTranslatedAndBothSectionsAreCopied)
{
    const std::string insert = "insert into orven_ven.linha (sequencial_linha, codigo_linha, "
                               "descricao) values (2, '10', 'REPETIDA')";
    const std::string raw = rawError(insert);
    ASSERT_NE(raw.find("ORA-00001"), std::string::npos) << raw;
    QString shown;
    whenModal<TF_Erro>([&](TF_Erro &dialog) {
        EXPECT_EQ(&dialog, &erro);
        EXPECT_EQ(dialog.windowFlags() & Qt::FramelessWindowHint, Qt::FramelessWindowHint);
        shown = dialog.Memo1->toPlainText();
        dialog.grab().save(orven::test::scratchPath("tf_erro.png"));
        copyThroughContextMenu();
        EXPECT_TRUE(dialog.isVisible());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return); // "Fechar"
        EXPECT_FALSE(dialog.isVisible());
    });
    app::runGuarded([&] { run(insert); });

    EXPECT_TRUE(shown.startsWith("Registro já cadastrado: não é permitido repetir este valor"))
        << shown.toStdString();
    EXPECT_EQ(erro.mensagemTecnica(), raw);
    EXPECT_EQ(QGuiApplication::clipboard()->text(),
              "****** Mensagem Exibida ******\r\n" + shown +
                  "\r\n\r\n****** Mensagem Técnica ******\r\n" + QString::fromStdString(raw) +
                  "\r\n");
}

TEST_F(ErrorDialog, MessagesOfSeveralLinesAndTheOkButton)
{
    struct Case {
        const char *raw;
        QStringList lines;
    };
    const std::vector<Case> cases{
        {"ORA-01722: invalid number",
         {"Número inválido: verifique os valores numéricos informados."}},
        {"Primeira linha\r\nSegunda linha\nTerceira",
         {"Primeira linha", "Segunda linha", "Terceira"}},
    };
    for (const Case &c : cases) {
        whenModal<TF_Erro>([&](TF_Erro &dialog) {
            EXPECT_EQ(dialog.Memo1->toPlainText().split('\n'), c.lines);
            EXPECT_EQ(dialog.Memo1->document()->blockCount(), c.lines.size());
            copyThroughContextMenu();
            QTest::mouseClick(dialog.SpeedButton1, Qt::LeftButton);
            EXPECT_FALSE(dialog.isVisible());
        });
        app::runGuarded([&] { throw std::runtime_error(c.raw); });
        EXPECT_EQ(QGuiApplication::clipboard()->text(),
                  "****** Mensagem Exibida ******\r\n" + c.lines.join("\r\n") +
                      "\r\n\r\n****** Mensagem Técnica ******\r\n" + QString::fromUtf8(c.raw) +
                      "\r\n")
            << c.raw;
    }
}

// The lookup runs on the connection that failed; when it fails too, the
// dialog shows the original error with its code, and the lookup's failure
// on a second line, instead of the lookup's error alone.
TEST_F(ErrorDialog, AFailedLookupKeepsTheOriginalErrorAndItsCode)
{
    auto lost = std::make_unique<db::Connection>(
        "SQLITE", db::ParameterList({"SERVER NAME=" + fixture.path()}));
    database.attach(lost->handle());
    lost.reset();
    struct Case {
        db::DatabaseError error;
        QString firstLine;
    };
    const Case cases[] = {
        {db::DatabaseError("ORA-00942: table or view does not exist", 942),
         "ORA-00942: table or view does not exist"},
        {db::DatabaseError("Lost the connection to the database: server closed", 3114),
         "Lost the connection to the database: server closed (código 3114)"},
    };
    for (const Case &c : cases) {
        QStringList lines;
        whenModal<TF_Erro>([&](TF_Erro &dialog) {
            lines = dialog.Memo1->toPlainText().split('\n');
            dialog.close();
        });
        app::runGuarded([&] { throw c.error; });
        ASSERT_EQ(lines.size(), 2) << lines.join(" | ").toStdString();
        EXPECT_EQ(lines[0], c.firstLine);
        EXPECT_EQ(lines[1], QString::fromUtf8("Não foi possível obter a mensagem do banco de "
                                              "dados: ORA-03114: not connected to ORACLE"));
        EXPECT_EQ(erro.mensagemTecnica(), c.error.what());
    }
}

TEST_F(ErrorDialog, CopyingBeforeAnyErrorLeavesTheTechnicalSectionEmpty)
{
    erro.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&erro));
    copyThroughContextMenu();
    erro.close();
    EXPECT_EQ(QGuiApplication::clipboard()->text(),
              "****** Mensagem Exibida ******\r\n\r\n\r\n****** Mensagem Técnica ******\r\n\r\n");
}

TEST_F(ErrorDialog, OnlyTheCapitalWordTakesTheAccountingBranch)
{
    struct Case {
        const char *raw;
        bool accounting;
    };
    for (const Case &c :
         {Case{"ORA-20100: CTB_ONLINE - falha", true}, Case{"Falha na integração CTB_ONLINE", true},
          Case{"ORA-20100: ctb_online - falha", false},
          Case{"ORA-20100: Ctb_Online - falha", false}}) {
        // A row already in the list: the accounting branch shows it and
        // clears it; the ordinary branch leaves it.
        run("insert into orven_fis.inconsistencia_contabilizacao (codigo_empresa, especie) "
            "values (1, 'X')");
        bool errorShown = false, listShown = false;
        if (c.accounting)
            whenModal<TF_ProcessarContabilizacaoInconsistencia>(
                [&](TF_ProcessarContabilizacaoInconsistencia &) { listShown = true; });
        else
            whenModal<TF_Erro>([&](TF_Erro &) { errorShown = true; });
        app::runGuarded([&] { throw std::runtime_error(c.raw); });
        EXPECT_EQ(listShown, c.accounting) << c.raw;
        EXPECT_EQ(errorShown, !c.accounting) << c.raw;
        EXPECT_EQ(count("select count(*) from orven_fis.inconsistencia_contabilizacao"),
                  c.accounting ? 0 : 1)
            << c.raw;
        run("delete orven_fis.inconsistencia_contabilizacao");
    }
}

TEST_F(ErrorDialog, NoPendingInconsistencyShowsNothing)
{
    bool shown = false;
    whenModal<QWidget>([&](QWidget &) { shown = true; }); // closed, not waited for
    app::runGuarded([&] { throw std::runtime_error("ORA-20100: CTB_ONLINE - falha"); });
    EXPECT_FALSE(shown);
    EXPECT_TRUE(erro.mensagemTecnica().empty());
    EXPECT_EQ(count("select count(*) from orven_fis.inconsistencia_contabilizacao"), 0);
}

TEST_F(ErrorDialog, PendingInconsistenciesAreListedPrintedAndCleared)
{
    run("BEGIN ORVEN_FIS.PKG_INCONSISTENCIA_CONTABIL.registra_inconsistencia(1, 55, 'NFE', "
        "'000123', 'Conta contábil não encontrada para o produto 4711 no centro de custo "
        "Desossa; verifique o plano de contas e a parametrização da contabilização on-line "
        "antes de emitir a nota'); END;");
    run("BEGIN ORVEN_FIS.PKG_INCONSISTENCIA_CONTABIL.registra_inconsistencia(1, NULL, 'NFS', "
        "'9', 'Centro de custo inativo'); END;");
    const QString pdf = orven::test::scratchPath("inconsistencias.pdf");
    QFile::remove(pdf);
    std::vector<std::string> captions, especies;
    QString footer, empresa, periodo;
    whenModal<TF_ProcessarContabilizacaoInconsistencia>(
        [&](TF_ProcessarContabilizacaoInconsistencia &dialog) {
            EXPECT_EQ(dialog.windowTitle(), "Inconsistências Contábeis");
            QHeaderView *header = dialog.cxGrid1->horizontalHeader();
            for (int visual = 0; visual < header->count(); ++visual) {
                const int logical = header->logicalIndex(visual);
                if (!header->isSectionHidden(logical))
                    captions.push_back(dialog.DS_Inconsistencia->headerData(logical, Qt::Horizontal)
                                           .toString()
                                           .toStdString());
            }
            const int especie = header->logicalIndex(3);
            for (int r = 0; r < dialog.DS_Inconsistencia->rowCount(); ++r)
                especies.push_back(
                    dialog.DS_Inconsistencia->index(r, especie).data().toString().toStdString());
            footer = dialog.footer->text();
            dialog.grab().save(orven::test::scratchPath("tf_inconsistencias.png"));
            dialog.Relatorio.setShowPrintDialog(false);
            dialog.Relatorio.setOutputFile(pdf);
            QTest::mouseClick(dialog.B_Imprime, Qt::LeftButton);
            empresa = dialog.Relatorio.element("pplbEmpresa").text;
            periodo = dialog.Relatorio.element("pplbPeriodo").text;
            // A slow run (a loaded machine, a sanitizer build) shows its
            // progress window; when it closes, a window manager gives the
            // activation back to the dialog, the offscreen platform does not.
            dialog.activateWindow();
            ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
            EXPECT_FALSE(dialog.isVisible());
        });
    // The accounting fails the way the ERP's does, inside an event handler.
    app::runGuarded([&] {
        db::Query q;
        q.setSql("select ORVEN_FIS.PKG_INCONSISTENCIA_CONTABIL.verifica_inconsistencia "
                 "from dual");
        q.open();
    });

    EXPECT_EQ(captions, (std::vector<std::string>{"Empresa", "Data", "Chave", "Espécie",
                                                  "Documento", "Descrição"}));
    EXPECT_EQ(especies, (std::vector<std::string>{"NFE", "NFS"}));
    EXPECT_EQ(footer, "Total:2");
    EXPECT_EQ(empresa, "FRIGORIFICO TESTE LTDA");
    // The period is the server's day (here, the machine's clock).
    const QString hoje = QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy"));
    EXPECT_EQ(periodo, hoje + " a " + hoje);
    EXPECT_TRUE(erro.mensagemTecnica().empty()); // the raw text is never shown
    ASSERT_TRUE(QFile::exists(pdf));
    const QString png = orven::test::scratchPath("inconsistencias_relatorio");
    QProcess::execute("pdftoppm", {"-png", "-r", "70", "-singlefile", pdf, png});
    EXPECT_TRUE(QFile::exists(png + ".png"));

    // Cleared: the table is empty and nothing is pending any more.
    EXPECT_EQ(count("select count(*) from orven_fis.inconsistencia_contabilizacao"), 0);
    run("BEGIN  ORVEN_FIS.PKG_INCONSISTENCIA_CONTABIL.grava_inconsistencia;END;");
    EXPECT_EQ(count("select count(*) from orven_fis.inconsistencia_contabilizacao"), 0);
}

} // namespace
