// orven-report prints a breakdown to PDF through the screen's run and
// layout, and refuses what the screen refuses: the same message on
// stderr and exit status 2, no file written.
#include "report_test_util.h"

#include <gtest/gtest.h>

#include "platform/db/query.h"
#include "stock/tf_restoquegeral.h"

#include <QCoreApplication>
#include <QProcess>

using namespace orven;
using namespace orven::stock::testing;

namespace {

// What a run of the program leaves for the tests: its exit status and what it wrote to stderr.
struct Saida {
    int status;
    QString erro;
};

// Runs the built program as a separate process, so its option parsing and exit status are tested
// as a user meets them. The wait, up to two minutes, has to come before the status and the error
// text are read.
Saida orvenReport(const QStringList &args)
{
    QProcess p;
    p.setProgram(ORVEN_REPORT_PATH);
    p.setArguments(args);
    p.start();
    p.waitForFinished(120000);
    return {p.exitCode(), QString::fromUtf8(p.readAllStandardError())};
}

// Each test gets its own small database and its own output folder, so a PDF from one test cannot
// satisfy another.
class OrvenReport : public ::testing::Test {
protected:
    void SetUp() override
    {
        banco.f.company(1, "FRIGORIFICO TESTE");
        banco.f.warehouse(1, 1);
        // The line has key 3 and code "7". The product refers to it by the key, while the --linha
        // option and the printed heading use the code.
        banco.f.line(3, "7", "BOVINOS");
        banco.f.product({.id = 1, .code = "101", .description = "PICANHA", .line = 3});
        banco.f.box({.product = 1, .weight = 12.5, .boxNumber = 4242});
    }
    BancoTeste banco;
    QTemporaryDir dir;
};

TEST_F(OrvenReport, WritesTheScreensReportAsPdf)
{
    const QString pdf = dir.filePath("linha.pdf");
    // --agora gives the run a fixed time, so the result does not depend on the day the test runs.
    const Saida s =
        orvenReport({"--db", QString::fromStdString(banco.f.path()), "--quebra", "0", "--analitico",
                     "--linha", "7", "--agora", "15/12/2026 12:00", "--pdf", pdf});
    ASSERT_EQ(s.status, 0) << s.erro.toStdString();
    const QString texto = pdftotext(pdf);
    EXPECT_TRUE(
        texto.contains(QString::fromUtf8("Estoque Físico por Linha de Produto (Analítico)")));
    EXPECT_TRUE(texto.contains("7 - BOVINOS"));
    EXPECT_TRUE(texto.contains("PICANHA"));
    // The box number shows that the detail list was printed, and the 12.5 kg appear with three
    // decimals and a comma.
    EXPECT_TRUE(texto.contains("4242"));
    EXPECT_TRUE(texto.contains("12,500"));
}

TEST_F(OrvenReport, RefusesWhatTheScreenRefuses)
{
    const QString pdf = dir.filePath("abate.pdf");
    // No option narrows the product kinds, so breakdown 11 meets the same refusal as on the
    // screen.
    const Saida s = orvenReport(
        {"--db", QString::fromStdString(banco.f.path()), "--quebra", "11", "--pdf", pdf});
    // Status 2 means the report was refused; wrong options end with 1, as TakesOneOutputOnly
    // checks.
    EXPECT_EQ(s.status, 2);
    EXPECT_TRUE(s.erro.contains(QString::fromUtf8(
        "ATENÇÃO! A quebra por Classificação Abate só é possível para produtos do tipo Tendal.")))
        << s.erro.toStdString();
    EXPECT_FALSE(QFile::exists(pdf));
}

// Without a filter option orven-report runs what the screen shows first:
// the current company's default warehouse. Weights of 2^n name the boxes
// that got in.
TEST(OrvenReportDefaults, AreTheScreensFirstState)
{
    // Uses a database of its own, because it needs two warehouses and a company whose default is
    // the second.
    BancoTeste banco;
    banco.f.company(1, "FRIGORIFICO TESTE", 0, 2);
    banco.f.warehouse(1, 1);
    banco.f.warehouse(2, 1);
    banco.f.line(3, "7", "BOVINOS");
    banco.f.product({.id = 1, .code = "101", .description = "PICANHA", .line = 3});
    banco.f.box({.product = 1, .weight = 1, .warehouse = 1});
    banco.f.box({.product = 1, .weight = 2, .warehouse = 2});
    banco.f.box({.product = 1, .weight = 4, .warehouse = 2});
    {
        // Makes company 1 current in this process, before the form is built, so that the form
        // opens on that company's default warehouse. The block ends the query before the form runs
        // its own.
        db::Query q;
        q.setSql("BEGIN ORVEN.PKG_ORVEN.SET_EMPRESA(1); END;");
        q.execute();
    }
    stock::TF_REstoqueGeral form;
    form.show();
    // Lets the events queued by show() run, so that the panel is read in its settled first state.
    QCoreApplication::processEvents();
    const std::string telaAlmoxarifado = form.filtroDoPainel().Edt_Almoxarifado;
    form.hide();
    EXPECT_EQ(telaAlmoxarifado, "2");

    // Runs the summary breakdown to CSV on stdout and adds up the weights. With boxes of 1, 2 and
    // 4 kg each sum stands for one set of boxes: 6 can only be the two in warehouse 2.
    auto peso = [&](const QStringList &extra) {
        QProcess p;
        p.start(ORVEN_REPORT_PATH, QStringList{"--db", QString::fromStdString(banco.f.path()),
                                               "--quebra", "0", "--csv", "-"} +
                                       extra);
        p.waitForFinished(120000);
        EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
        const QStringList linhas = QString::fromUtf8(p.readAllStandardOutput()).split('\n');
        const QStringList cabecalho = linhas.value(0).split(',');
        // The column is found by its heading, so its position may change. Lines are split at every
        // comma, so the texts in the test data must not contain one.
        const int coluna = cabecalho.indexOf("PESO");
        double total = 0;
        for (const QString &linha : linhas.mid(1))
            if (linha.startsWith("RESUMO,"))
                total += linha.split(',').value(coluna).toDouble();
        return total;
    };
    EXPECT_EQ(peso({}), 6);                      // warehouse 2, as on the screen
    EXPECT_EQ(peso({"--almoxarifado", "0"}), 7); // every warehouse
    EXPECT_EQ(peso({"--almoxarifado", "1"}), 1);
}

// Two outputs at once are a usage error, so the status is 1 and not the 2 of a refused report.
TEST_F(OrvenReport, TakesOneOutputOnly)
{
    const Saida s = orvenReport({"--db", QString::fromStdString(banco.f.path()), "--quebra", "0",
                                 "--pdf", dir.filePath("a.pdf"), "--csv", "-"});
    EXPECT_EQ(s.status, 1);
    EXPECT_TRUE(s.erro.contains("one of --pdf and --preview")) << s.erro.toStdString();
}

} // namespace
