// orven-report prints a breakdown to PDF through the screen's run and
// layout, and refuses what the screen refuses: the same message on
// stderr and exit status 2, no file written.
#include "report_test_util.h"

#include <gtest/gtest.h>

#include <QProcess>

using namespace orven;
using namespace orven::stock::testing;

namespace {

struct Saida {
    int status;
    QString erro;
};

Saida orvenReport(const QStringList &args)
{
    QProcess p;
    p.setProgram(ORVEN_REPORT_PATH);
    p.setArguments(args);
    p.start();
    p.waitForFinished(120000);
    return {p.exitCode(), QString::fromUtf8(p.readAllStandardError())};
}

class OrvenReport : public ::testing::Test {
protected:
    void SetUp() override
    {
        banco.f.company(1, "FRIGORIFICO TESTE");
        banco.f.warehouse(1, 1);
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
    const Saida s =
        orvenReport({"--db", QString::fromStdString(banco.f.path()), "--quebra", "0",
                     "--analitico", "--linha", "7", "--agora", "15/12/2026 12:00", "--pdf", pdf});
    ASSERT_EQ(s.status, 0) << s.erro.toStdString();
    const QString texto = pdftotext(pdf);
    EXPECT_TRUE(
        texto.contains(QString::fromUtf8("Estoque Físico por Linha de Produto (Analítico)")));
    EXPECT_TRUE(texto.contains("7 - BOVINOS"));
    EXPECT_TRUE(texto.contains("PICANHA"));
    EXPECT_TRUE(texto.contains("4242"));
    EXPECT_TRUE(texto.contains("12,500"));
}

TEST_F(OrvenReport, RefusesWhatTheScreenRefuses)
{
    const QString pdf = dir.filePath("abate.pdf");
    const Saida s = orvenReport({"--db", QString::fromStdString(banco.f.path()), "--quebra", "11",
                                 "--pdf", pdf});
    EXPECT_EQ(s.status, 2);
    EXPECT_TRUE(s.erro.contains(QString::fromUtf8(
        "ATENÇÃO! A quebra por Classificação Abate só é possível para produtos do tipo Tendal.")))
        << s.erro.toStdString();
    EXPECT_FALSE(QFile::exists(pdf));
}

TEST_F(OrvenReport, TakesOneOutputOnly)
{
    const Saida s = orvenReport({"--db", QString::fromStdString(banco.f.path()), "--quebra", "0",
                                 "--pdf", dir.filePath("a.pdf"), "--csv", "-"});
    EXPECT_EQ(s.status, 1);
    EXPECT_TRUE(s.erro.contains("one of --pdf and --preview")) << s.erro.toStdString();
}

} // namespace
