// The report buttons of the EST03 form: Visualiza previews the layout of
// the chosen breakdown with the panel's captions in its header and
// releases the preview window; a refused run shows its message and opens
// nothing; an error of the run reaches the error handler and the next run
// works.
#include "painel_test_util.h"

#include "platform/report/page_viewer.h"
#include "platform/report/report.h"
#include "reportframe/tf_preview.h"

#include <gtest/gtest.h>

#include <QPointer>
#include <QPrintDialog>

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
    EXPECT_FALSE(janela);   // released once closed
    EXPECT_FALSE(form->botaoClicado());
}

TEST_F(RelatorioEst03, DetailListsTheBoxesUnderTheirRow)
{
    marca(form->rgTipoRelatorio->item(0));   // "Analítico"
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
            d->reject();   // cancelled: nothing printed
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
    form->EdtProduto->setText("x");   // not a number: the summary query cannot bind it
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
