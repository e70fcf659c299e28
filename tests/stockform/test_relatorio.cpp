// The report buttons of the EST03 form: Visualiza previews the layout of
// the chosen breakdown with the panel's captions in its header and
// releases the preview window; a refused run shows its message and opens
// nothing; an error of the run reaches the error handler and the next run
// works.
#include "painel_test_util.h"

#include "platform/report/page_viewer.h"
#include "platform/report/report.h"
#include "reportframe/preferencias_usuario.h"
#include "reportframe/tf_preview.h"
#include "reportframe/tf_relatorio_exportar.h"
#include "xlsx_reader.h"

#include <gtest/gtest.h>

#include <set>

#include <QFileInfo>
#include <QPointer>
#include <QPrintDialog>
#include <QProcess>
#include <QSettings>
#include <QTemporaryDir>

namespace painel_test {

namespace {

class RelatorioEst03 : public PainelEst03 {
protected:
    void SetUp() override
    {
        PainelEst03::SetUp();
        db.fixture.box({.product = 1, .weight = 12.5, .warehouse = 5, .boxNumber = 4242});
        db.fixture.box({.product = 2, .weight = 7.25, .warehouse = 5, .boxNumber = 4343});
    }

    // Clicks Visualiza and returns the text of the first page shown, once
    // the preview window has made its pages.
    QString visualiza()
    {
        QString texto;
        QTimer espera;
        QObject::connect(&espera, &QTimer::timeout, [&] {
            reportframe::TF_Preview *p = reportframe::F_Preview;
            if (!p || !p->isVisible() || p->ppViewer1->isGenerating() ||
                p->ppViewer1->pageCount() == 0)
                return;
            janela = p;
            texto = p->ppViewer1->report()->pages()[0].allText();
            espera.stop();
            p->close();
        });
        espera.start(20);
        QTest::mouseClick(form->B_Visualiza, Qt::LeftButton);
        return texto;
    }

    QPointer<reportframe::TF_Preview> janela;
};

TEST_F(RelatorioEst03, VisualizaPreviewsTheBreakdownWithThePanelsCaptions)
{
    digita(form->edLinha, "10");
    const QString texto = visualiza();
    EXPECT_TRUE(erros.empty()) << erros.front();
    EXPECT_TRUE(
        texto.contains(QString::fromUtf8("Estoque Físico por Linha de Produto (Sintético)")))
        << texto.toStdString();
    EXPECT_TRUE(texto.contains("10 - BOVINOS"));
    EXPECT_TRUE(texto.contains("PICANHA"));
    EXPECT_FALSE(texto.contains("LOMBO"));
    EXPECT_TRUE(texto.contains("12,500"));
    ASSERT_TRUE(janela);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(janela); // released once closed
    EXPECT_FALSE(form->botaoClicado());
}

TEST_F(RelatorioEst03, DetailListsTheBoxesUnderTheirRow)
{
    marca(form->rgTipoRelatorio->item(0)); // "Analítico"
    ASSERT_EQ(form->tipoRelatorio(), 0);
    const QString texto = visualiza();
    EXPECT_TRUE(
        texto.contains(QString::fromUtf8("Estoque Físico por Linha de Produto (Analítico)")));
    EXPECT_TRUE(texto.contains("4242"));
    EXPECT_TRUE(texto.contains("4343"));
    EXPECT_LT(texto.indexOf("PICANHA"), texto.indexOf("4242"));
    EXPECT_LT(texto.indexOf("4242"), texto.indexOf("LOMBO"));
}

TEST_F(RelatorioEst03, ImprimeGoesToThePrinterThroughItsDialogAndOpensNoPreview)
{
    reportframe::F_Preview = nullptr;
    bool dialogo = false;
    // Watches without blocking: the run pumps events while it makes its pages.
    QTimer espera;
    QObject::connect(&espera, &QTimer::timeout, [&] {
        if (auto *d = qobject_cast<QPrintDialog *>(QApplication::activeModalWidget())) {
            dialogo = true;
            d->reject(); // cancelled: nothing printed
        }
    });
    espera.start(20);
    QTest::mouseClick(form->B_Imprime, Qt::LeftButton);
    espera.stop();
    EXPECT_TRUE(dialogo);
    EXPECT_FALSE(reportframe::F_Preview);
    EXPECT_TRUE(erros.empty());
    EXPECT_FALSE(form->botaoClicado());
}

// The preview's "E&xportar": the run's workbook with the box lists on
// "Caixas" in detail mode, as orven-report --xlsx --analitico writes it,
// and the report as a PDF file, each with its message.
TEST_F(RelatorioEst03, ThePreviewExportsTheWorkbookAndThePdf)
{
    QTemporaryDir pasta;
    const QString planilha = pasta.filePath("estoque.xlsx");
    const QString pdf = pasta.filePath("estoque");
    marca(form->rgTipoRelatorio->item(0)); // "Analítico"
    bool exportou = false;
    QTimer espera;
    QObject::connect(&espera, &QTimer::timeout, [&] {
        reportframe::TF_Preview *p = reportframe::F_Preview;
        if (!p || !p->isVisible() || p->ppViewer1->isGenerating() || p->ppViewer1->pageCount() == 0)
            return;
        espera.stop();
        EXPECT_TRUE(p->B_Exportar->isVisible());
        quandoAbrirOutro([&](QDialog &d) {
            auto *e = dynamic_cast<reportframe::TF_RelatorioExportar *>(&d);
            ASSERT_TRUE(e);
            e->caminho->setFocus();
            QTest::keyClicks(e->caminho, planilha);
            QTest::mouseClick(e->B_Localiza, Qt::LeftButton);
            e->cxComboFormaExportar->setCurrentIndex(1); // "PDF"
            e->caminho->clear();
            QTest::keyClicks(e->caminho, pdf);
            QTest::mouseClick(e->B_Localiza, Qt::LeftButton);
            exportou = true;
        });
        QTest::mouseClick(p->B_Exportar, Qt::LeftButton);
        p->close();
    });
    espera.start(20);
    QTest::mouseClick(form->B_Visualiza, Qt::LeftButton);
    espera.stop();
    ASSERT_TRUE(exportou);
    EXPECT_TRUE(erros.empty()) << erros.front();
    EXPECT_EQ(textos(),
              (std::vector<std::string>{"Exportação concluída! \r\nDeseja visualizar a planilha?",
                                        "Relatório exportado com sucesso"}));

    const orven::testing::XlsxBook livro = orven::testing::readXlsx(planilha);
    ASSERT_EQ(livro.sheets.size(), 2u);
    EXPECT_EQ(livro.sheets[0].name, "Relatório");
    EXPECT_EQ(livro.sheets[1].name, "Caixas");
    std::set<std::string> textosCaixas;
    for (const auto &[onde, celula] : livro.sheets[1].cells)
        textosCaixas.insert(celula.text);
    EXPECT_TRUE(textosCaixas.count("ETIQUETA"));
    EXPECT_TRUE(textosCaixas.count("4242") || textosCaixas.count("4242.0"));
    EXPECT_TRUE(textosCaixas.count("4343") || textosCaixas.count("4343.0"));

    QProcess texto;
    texto.start("pdftotext", {pdf + ".pdf", "-"});
    ASSERT_TRUE(texto.waitForFinished(30000));
    const QString lido = QString::fromUtf8(texto.readAllStandardOutput());
    EXPECT_TRUE(lido.contains(QString::fromUtf8("Estoque Físico por Linha de Produto (Analítico)")))
        << lido.toStdString();
    EXPECT_TRUE(lido.contains("4242"));
}

// The print dialog starts from the user's last output file and keeps the
// one the user prints to, in the user's own preferences.
TEST_F(RelatorioEst03, ThePrintDialogRemembersTheLastOutputFileOfTheUser)
{
    reportframe::lembraImpressoraDoUsuario();
    QTemporaryDir pasta;
    const QString arquivo = pasta.filePath("ultimo.pdf");
    const QString preferencias = reportframe::arquivoPreferencias();
    ASSERT_FALSE(preferencias.isEmpty());
    {
        QSettings s(preferencias, QSettings::IniFormat);
        s.setValue("impressao/arquivo", arquivo);
    }
    QString mostrado;
    QTimer espera;
    QObject::connect(&espera, &QTimer::timeout, [&] {
        if (auto *d = qobject_cast<QPrintDialog *>(QApplication::activeModalWidget())) {
            espera.stop();
            mostrado = d->printer()->outputFileName();
            d->accept();
        }
    });
    espera.start(20);
    QTest::mouseClick(form->B_Imprime, Qt::LeftButton);
    espera.stop();
    orven::report::setPrinterMemory({});
    EXPECT_EQ(mostrado, arquivo);
    EXPECT_TRUE(QFileInfo(arquivo).size() > 0);
    EXPECT_TRUE(erros.empty()) << erros.front();
    const QSettings s(preferencias, QSettings::IniFormat);
    EXPECT_EQ(s.value("impressao/arquivo").toString(), arquivo);
}

TEST_F(RelatorioEst03, ARefusedRunShowsItsMessageAndOpensNoPreview)
{
    marca(form->ckbMixProduto);
    reportframe::F_Preview = nullptr;
    QTest::mouseClick(form->B_Visualiza, Qt::LeftButton);
    EXPECT_EQ(textos(),
              std::vector<std::string>{
                  "ATENÇÃO! É necessário informar o Mix de Produto. Por favor verifique."});
    EXPECT_FALSE(reportframe::F_Preview);
    EXPECT_TRUE(erros.empty());
}

TEST_F(RelatorioEst03, AnErrorOfTheRunReachesTheHandlerAndTheNextRunWorks)
{
    form->EdtProduto->setText("x"); // not a number: the summary query cannot bind it
    QTest::mouseClick(form->B_Visualiza, Qt::LeftButton);
    ASSERT_EQ(erros.size(), 1u);
    EXPECT_FALSE(form->botaoClicado());
    form->EdtProduto->setText("0");
    const QString texto = visualiza();
    EXPECT_EQ(erros.size(), 1u);
    EXPECT_TRUE(texto.contains("PICANHA"));
}

} // namespace

} // namespace painel_test
