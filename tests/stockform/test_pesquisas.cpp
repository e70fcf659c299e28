// The search buttons and F3 of the EST03 filter panel: each opens its
// lookup over its own table, the chosen code is written back and the
// field's exit handling runs; a cancelled lookup changes nothing; the
// multiple-choice lookups append lines.
#include "painel_test_util.h"

#include "lookup/tf_pesquisamultiplaselecao5.h"

using namespace painel_test;
using orven::lookup::LookupDialog;
using orven::lookup::TF_PesquisaGlobal5Report;
using orven::lookup::TF_PesquisaMultiplaSelecao5;

namespace {

LookupDialog &comoPesquisa(QDialog &d) { return dynamic_cast<LookupDialog &>(d); }

TEST_F(PainelEst03, LineLookupWritesBackAndDescribes)
{
    auto &f = *form;
    quandoAbrir([&](QDialog &d) {
        auto &p = comoPesquisa(d);
        EXPECT_EQ(columnTexts(p.DBGrid1, 1),
                  (std::vector<std::string>{" <Todas>", "BOVINOS", "SUINOS"}));
        escolhe(p, 1, "SUINOS");
    });
    QTest::mouseClick(f.b_Linha, Qt::LeftButton);
    volta(form.get());
    EXPECT_EQ(f.edLinha->text(), "20");
    EXPECT_EQ(f.lblLinha->text(), "SUINOS");
    EXPECT_EQ(focused(), f.edLinha); // the button moved the focus into its field

    quandoAbrir([&](QDialog &d) { escolhe(comoPesquisa(d), 1, " <Todas>"); });
    key(Qt::Key_F3);
    volta(form.get());
    EXPECT_EQ(f.edLinha->text(), "0");
    EXPECT_EQ(f.lblLinha->text(), "<Todas>");

    // Cancel changes nothing.
    f.edLinha->setText("10");
    quandoAbrir([&](QDialog &d) { QTest::mouseClick(comoPesquisa(d).B_Cancela, Qt::LeftButton); });
    key(Qt::Key_F3);
    volta(form.get());
    EXPECT_EQ(f.edLinha->text(), "10");
    EXPECT_EQ(f.lblLinha->text(), "<Todas>");
    EXPECT_TRUE(erros.empty());
}

TEST_F(PainelEst03, ChamberLookupRunsTheAddressPanel)
{
    auto &f = *form;
    f.cmbQuebra->setCurrentIndex(14);
    quandoAbrir([&](QDialog &d) {
        auto &p = comoPesquisa(d);
        EXPECT_EQ(columnTexts(p.DBGrid1, 1),
                  (std::vector<std::string>{"  <Todas>", " <Sem Câmara>", "CAMARA TRES - 3",
                                            "TUNEL QUATRO - 4"}));
        escolhe(p, 1, "TUNEL QUATRO - 4");
    });
    QTest::mouseClick(f.b_Camara, Qt::LeftButton);
    volta(form.get());
    EXPECT_EQ(f.edCamara->text(), "4");
    EXPECT_EQ(f.lblCamara->text(), "TUNEL QUATRO");
    EXPECT_TRUE(f.Pnl_EstruturaEndereco->isVisible());
}

TEST_F(PainelEst03, ContractLookupOfTheTypedCompanyOrAll)
{
    auto &f = *form;
    digita(f.edt_empresa, "2");
    quandoAbrir([&](QDialog &d) {
        auto &p = comoPesquisa(d);
        EXPECT_EQ(columnTexts(p.DBGrid1, 1),
                  (std::vector<std::string>{"  <Todos>", " <Sem Contrato>", "CONTRATO OITO"}));
        escolhe(p, 1, " <Sem Contrato>");
    });
    f.edContrato->setFocus();
    key(Qt::Key_F3);
    volta(form.get());
    EXPECT_EQ(f.edContrato->text(), "-1");
    EXPECT_EQ(f.lblContrato->text(), " <Sem Contrato>");

    digita(f.edt_empresa, "0");
    quandoAbrir([&](QDialog &d) {
        EXPECT_EQ(comoPesquisa(d).model().rowCount(), 4);
        escolhe(comoPesquisa(d), 1, "CONTRATO NOVE");
    });
    QTest::mouseClick(f.b_Contrato, Qt::LeftButton);
    volta(form.get());
    EXPECT_EQ(f.edContrato->text(), "9");
    EXPECT_EQ(f.lblContrato->text(), "CONTRATO NOVE");
}

TEST_F(PainelEst03, CompanyConservationProductAndMixLookups)
{
    auto &f = *form;
    quandoAbrir([&](QDialog &d) { escolhe(comoPesquisa(d), 1, "EMPRESA DOIS"); });
    QTest::mouseClick(f.btn_empresa, Qt::LeftButton);
    volta(form.get());
    EXPECT_EQ(f.edt_empresa->text(), "2");
    EXPECT_EQ(f.Label4->text(), "EMPRESA DOIS");
    EXPECT_EQ(f.height(), 665); // the exit handling ran

    quandoAbrir([&](QDialog &d) {
        EXPECT_EQ(comoPesquisa(d).ComboBox2->currentIndex(), 2); // "Contendo"
        escolhe(comoPesquisa(d), 1, "RESFRIADO");
    });
    QTest::mouseClick(f.btnConservacao, Qt::LeftButton);
    volta(form.get());
    EXPECT_EQ(f.edtConservacao->text(), "2");
    EXPECT_EQ(f.txtConservacao->text(), "RESFRIADO");

    // Only the products of the conservation type chosen.
    quandoAbrir([&](QDialog &d) {
        auto &p = comoPesquisa(d);
        EXPECT_EQ(columnTexts(p.DBGrid1, 1), (std::vector<std::string>{"<Todos>", "LOMBO"}));
        escolhe(p, 1, "LOMBO");
    });
    f.EdtProduto->setFocus();
    key(Qt::Key_F3);
    volta(form.get());
    EXPECT_EQ(f.EdtProduto->text(), "200");
    EXPECT_EQ(f.Label8->text(), "LOMBO");

    marca(f.ckbMixProduto);
    quandoAbrir([&](QDialog &d) { escolhe(comoPesquisa(d), 1, "MIX CHURRASCO"); });
    QTest::mouseClick(f.btnMixProduto, Qt::LeftButton);
    volta(form.get());
    EXPECT_EQ(f.edtMixProduto->text(), "2");
    EXPECT_EQ(f.txtMixProduto->text(), "MIX CHURRASCO");
    EXPECT_TRUE(mensagens.empty());
}

TEST_F(PainelEst03, WarehouseAndAddressLookupsReturnTheFirstValue)
{
    auto &f = *form;
    digita(f.edt_empresa, "0");
    quandoAbrir([&](QDialog &d) {
        auto &p = dynamic_cast<TF_PesquisaGlobal5Report &>(d);
        EXPECT_TRUE(p.pnlAtivo->isVisible()); // the active column offers its filter
        escolhe(p, 1, "FILIAL");
    });
    QTest::mouseClick(f.b_almoxarifado, Qt::LeftButton);
    volta(form.get());
    EXPECT_EQ(f.Edt_Almoxarifado->text(), "6");
    EXPECT_EQ(f.lbl_AlmoxarifadoDescricao->text(), "FILIAL");

    // A cancelled warehouse lookup means all warehouses.
    quandoAbrir([&](QDialog &d) { d.reject(); });
    f.Edt_Almoxarifado->setFocus();
    key(Qt::Key_F3);
    volta(form.get());
    EXPECT_EQ(f.Edt_Almoxarifado->text(), "0");
    EXPECT_EQ(f.lbl_AlmoxarifadoDescricao->text(), "<Todos>");

    digita(f.edCamara, "3");
    f.cmbQuebra->setCurrentIndex(14);
    quandoAbrir([&](QDialog &d) { escolhe(comoPesquisa(d), 1, "DOCA 77"); });
    QTest::mouseClick(f.SpB_Endereco, Qt::LeftButton);
    volta(form.get());
    EXPECT_EQ(f.Edt_Endereco->text(), "77");
    EXPECT_EQ(f.Lbl_Endereco->text(), "DOCA 77");
    EXPECT_NE(f.V_Id_EnderecoAlmoxarifado, "0");
}

TEST_F(PainelEst03, LotAndSpeciesLookupsAppendLines)
{
    auto &f = *form;
    f.memoLoteAbate->setPlainText("999");
    quandoAbrir([&](QDialog &d) {
        auto &p = dynamic_cast<TF_PesquisaMultiplaSelecao5 &>(d);
        // The lots of the current company, newest first.
        EXPECT_EQ(columnTexts(p.DBGrid1, 0), (std::vector<std::string>{"502", "501"}));
        clickCell(p.DBGrid1, 0, 0);
        clickCell(p.DBGrid1, 1, 0, Qt::ControlModifier);
        QTest::mouseClick(p.B_OK, Qt::LeftButton);
    });
    QTest::mouseClick(f.btnLoteAbate, Qt::LeftButton);
    volta(form.get());
    EXPECT_EQ(f.memoLoteAbate->toPlainText(), "999\n502\n501");
    // The same lot again is added again.
    quandoAbrir([&](QDialog &d) {
        auto &p = dynamic_cast<TF_PesquisaMultiplaSelecao5 &>(d);
        clickCell(p.DBGrid1, 0, 0);
        QTest::mouseClick(p.B_OK, Qt::LeftButton);
    });
    f.memoLoteAbate->setFocus();
    key(Qt::Key_F3);
    volta(form.get());
    EXPECT_EQ(f.memoLoteAbate->toPlainText(), "999\n502\n501\n502");

    quandoAbrir([&](QDialog &d) {
        auto &p = dynamic_cast<TF_PesquisaMultiplaSelecao5 &>(d);
        clickCell(p.DBGrid1, 1, 0);
        QTest::mouseClick(p.B_OK, Qt::LeftButton);
    });
    QTest::mouseClick(f.btnEspecieMovimento, Qt::LeftButton);
    volta(form.get());
    EXPECT_EQ(f.edtEspecieMovimento->toPlainText(), "TRF");
    quandoAbrir([&](QDialog &d) { d.reject(); });
    QTest::mouseClick(f.btnEspecieMovimento, Qt::LeftButton);
    volta(form.get());
    EXPECT_EQ(f.edtEspecieMovimento->toPlainText(), "TRF");
    EXPECT_TRUE(erros.empty());
}

} // namespace
