// The EST03 filter panel as a user meets it: the panel as first shown, typed
// codes checked and described when the field is left, the character
// filters and Enter, the product classes' cycle, the date and mix boxes,
// the breakdown's address panel and the grouping box, the lot panel's
// heights, and the period and stock-age checks of the report run.
#include "painel_test_util.h"

#include "platform/report/report_layout.h"
#include "reportframe/tf_preview.h"
#include "stock/queries/quebras.h"

#include <QGroupBox>

using namespace painel_test;
using orven::stock::DataEdit;

namespace {

const QString kTodas = QString::fromUtf8("<Todas>");
const QString kTodos = QString::fromUtf8("<Todos>");

// Everything here is read before any input, so the other tests can count on this starting state.
// The values rest on the fixture's data: the current company has default warehouse 5 and shows the
// lot panel.
TEST_F(PainelEst03, AsFirstShown)
{
    auto &f = *form;
    EXPECT_EQ(f.windowTitle(), QString::fromUtf8("EST03 - Estoque Físico de Produto Acabado"));
    for (QLineEdit *e : {f.edt_empresa, f.edLinha, f.edCamara, f.edContrato, f.edtConservacao,
                         f.EdtProduto, f.EdtDiasEstoqueIni, f.Edt_Endereco})
        EXPECT_EQ(e->text(), "0") << e->objectName().toStdString();
    EXPECT_EQ(f.EdtDiasEstoqueFim->text(), "9999");
    // The current company's default warehouse, described.
    EXPECT_EQ(f.Edt_Almoxarifado->text(), "5");
    EXPECT_EQ(f.lbl_AlmoxarifadoDescricao->text(), "CENTRAL");
    EXPECT_EQ(f.Label4->text(), kTodas);
    EXPECT_EQ(f.lblLinha->text(), kTodas);
    EXPECT_EQ(f.lblCamara->text(), kTodas);
    EXPECT_EQ(f.lblContrato->text(), kTodos);
    EXPECT_EQ(f.txtConservacao->text(), kTodos);
    EXPECT_EQ(f.Label8->text(), kTodos);
    EXPECT_EQ(f.Lbl_Endereco->text(), kTodos);
    EXPECT_EQ(f.edLinha->maxLength(), 10);

    EXPECT_FALSE(f.ckbMixProduto->isChecked());
    EXPECT_TRUE(f.edtMixProduto->isReadOnly());
    EXPECT_FALSE(f.btnMixProduto->isEnabled());
    EXPECT_FALSE(f.txtMixProduto->isVisible());
    // All four classes start checked, so the first click on one in the later tests unchecks it.
    for (QCheckBox *c : {f.chkTendal, f.chkDesossa, f.chkMiudos, f.chkSubProduto})
        EXPECT_TRUE(c->isChecked());
    for (DataEdit *d :
         {f.edtDataBase, f.DT_Inicial, f.DT_Final, f.DT_EmbalagemInicio, f.DT_EmbalagemFim}) {
        EXPECT_FALSE(d->isEnabled());
        EXPECT_FALSE(d->data());
    }
    EXPECT_EQ(f.edtDataBase->width(), 160);
    EXPECT_FALSE(f.chkListarSomenteCaixasDisponivel->isChecked());
    EXPECT_EQ(f.grpbxProducaoBloqueada->itemIndex(), 0);
    // An assertion that ends the test, because the loop below indexes both the combo and kQuebras
    // up to 15. Item i must carry the text of kQuebras[i]: other tests, and the filter value,
    // identify a breakdown by its index alone.
    ASSERT_EQ(f.cmbQuebra->count(), 16);
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(f.cmbQuebra->itemText(i), QString::fromUtf8(orven::stock::kQuebras[i].texto));
    EXPECT_EQ(f.cmbQuebra->currentIndex(), 0);
    EXPECT_FALSE(f.cmbQuebra->isEditable());
    EXPECT_FALSE(f.Pnl_CamaraEndereco->isVisible());
    EXPECT_EQ(f.rgTipoRelatorio->itemIndex(), 1);
    EXPECT_EQ(f.rgOrdenacao->itemIndex(), 0);
    EXPECT_FALSE(f.chkAgruparEnderecadas->isEnabled()); // "Sintético"
    // Company 1 prints the slaughter lot.
    EXPECT_TRUE(f.pnlLote->isVisible());
    // This height includes the lot panel. When a company hides the panel the form shrinks by the
    // panel's 62 pixels, 727 - 62 = 665, the height expected in
    // CompanyBringsItsWarehouseAndLotPanel.
    EXPECT_EQ(f.height(), 727);
    EXPECT_EQ(f.clientArea()->width(), 626);

    // Where each row's parts sit, and the description labels' font.
    EXPECT_EQ(f.edt_empresa->geometry(), QRect(125, 6, 71, 21));
    // The row's parts follow from each other: the field ends at 125 + 71 = 196 and the button
    // starts 2 pixels on, at 198; the button ends at 219 and the description starts 3 pixels on,
    // at 222.
    EXPECT_EQ(f.btn_empresa->geometry(), QRect(198, 6, 21, 21));
    EXPECT_EQ(f.Label4->geometry(), QRect(222, 6, 322, 21));
    EXPECT_EQ(f.pnlFiltro->height(), 416);
    EXPECT_EQ(f.pnlLote->height(), 62);
    EXPECT_EQ(f.MemoSIF->height(), 58);
    EXPECT_EQ(f.memoLoteAbate->size(), QSize(71, 58));
    for (QLabel *l : {f.Label4, f.lblLinha, f.Label8, f.Lbl_Endereco}) {
        EXPECT_TRUE(l->font().bold());
        EXPECT_EQ(l->font().pointSize(), 8);
        EXPECT_EQ(l->palette().color(QPalette::WindowText), QColor(0, 0, 128));
    }
    // The lookup button stays out of the tab chain, so moving by keyboard goes from one code field
    // straight to the next.
    EXPECT_FALSE(f.btn_empresa->focusPolicy() & Qt::TabFocus);
    EXPECT_TRUE(erros.empty());
    EXPECT_TRUE(mensagens.empty());
}

TEST_F(PainelEst03, TabFollowsTheRowsAndEnterMovesOn)
{
    auto &f = *form;
    f.edt_empresa->setFocus();
    // The mix field is in the walk although it is read-only at this point: it still takes the
    // focus. The steps are cumulative, each starting where the last one ended, so one widget out
    // of order also fails the steps after it.
    const std::vector<QWidget *> ordem = {f.Edt_Almoxarifado, f.edLinha,        f.edCamara,
                                          f.edContrato,       f.edtConservacao, f.EdtProduto,
                                          f.ckbMixProduto,    f.edtMixProduto,  f.MemoSIF};
    for (QWidget *w : ordem) {
        key(Qt::Key_Return);
        EXPECT_EQ(focused(), w) << w->objectName().toStdString();
    }
    // Enter makes a new line in the SIF memo; Tab leaves it.
    type("1");
    key(Qt::Key_Return);
    type("2");
    EXPECT_EQ(f.MemoSIF->toPlainText(), "1\n2");
    EXPECT_EQ(focused(), f.MemoSIF);
    const std::vector<QWidget *> depois = {f.chkTendal, f.chkDesossa, f.chkMiudos, f.chkSubProduto,
                                           f.ckbDataBase};
    for (QWidget *w : depois) {
        key(Qt::Key_Tab);
        EXPECT_EQ(focused(), w) << w->objectName().toStdString();
    }
    // The species and lot memos take no line break: Enter moves on.
    f.edtEspecieMovimento->setFocus();
    // Key preview is off while this memo has the focus and on again after Enter has left it. Both
    // states are checked because the switch concerns the whole form and must not outlive the
    // memo's focus.
    EXPECT_FALSE(f.keyPreview());
    type("PRD");
    key(Qt::Key_Return);
    EXPECT_EQ(focused(), f.chk_dataEmbalagem);
    EXPECT_TRUE(f.keyPreview());
    EXPECT_EQ(f.edtEspecieMovimento->toPlainText(), "PRD");
    f.memoLoteAbate->setFocus();
    type("501");
    key(Qt::Key_Return);
    EXPECT_EQ(f.memoLoteAbate->toPlainText(), "501");
    // Only the departure is checked here, not which widget receives the focus.
    EXPECT_NE(focused(), f.memoLoteAbate);
}

TEST_F(PainelEst03, TypedCodesAreCheckedAndDescribed)
{
    auto &f = *form;
    struct Caso {
        QLineEdit *campo;
        QLabel *descricao;
        QString digitado, texto, legenda;
    };
    // Four outcomes are covered. An empty field, or a lone "-" in chamber and contract, becomes
    // "0" with the "all" text. "-1" is a real choice in those two fields and keeps its sign. A
    // known code gets its description. An unknown code such as chamber 99 stays as typed with an
    // empty description and no message. The contract's fixed text starts with a blank, which the
    // comparison includes.
    const Caso casos[] = {
        {f.edCamara, f.lblCamara, "-", "0", kTodas},
        {f.edCamara, f.lblCamara, "", "0", kTodas},
        {f.edCamara, f.lblCamara, "-1", "-1", QString::fromUtf8("<Sem Câmara>")},
        {f.edCamara, f.lblCamara, "3", "3", "CAMARA TRES"},
        {f.edCamara, f.lblCamara, "99", "99", ""},
        {f.edContrato, f.lblContrato, "-1", "-1", " <Sem Contrato>"},
        {f.edContrato, f.lblContrato, "-", "0", kTodos},
        {f.edContrato, f.lblContrato, "9", "9", "CONTRATO NOVE"},
        {f.edContrato, f.lblContrato, "7", "7", ""},
        {f.edLinha, f.lblLinha, "", "0", kTodas},
        {f.edLinha, f.lblLinha, "20", "20", "SUINOS"},
        {f.edLinha, f.lblLinha, "77", "77", ""},
        {f.edLinha, f.lblLinha, "10", "10", "BOVINOS"},
        {f.edtConservacao, f.txtConservacao, "2", "2", "RESFRIADO"},
        {f.edtConservacao, f.txtConservacao, "", "0", kTodos},
        {f.edt_empresa, f.Label4, "99", "99", ""},
        {f.edt_empresa, f.Label4, "", "0", kTodas},
        {f.Edt_Almoxarifado, f.lbl_AlmoxarifadoDescricao, "", "0", kTodos},
        {f.Edt_Almoxarifado, f.lbl_AlmoxarifadoDescricao, "5", "5", "CENTRAL"},
        {f.EdtProduto, f.Label8, "100", "100", "PICANHA"},
        {f.EdtProduto, f.Label8, "", "0", kTodos},
    };
    for (const Caso &c : casos) {
        digita(c.campo, c.digitado);
        EXPECT_EQ(c.campo->text(), c.texto)
            << c.campo->objectName().toStdString() << " " << c.digitado.toStdString();
        EXPECT_EQ(c.descricao->text(), c.legenda)
            << c.campo->objectName().toStdString() << " " << c.digitado.toStdString();
    }
    // The streamed front() is evaluated only when the expectation fails, that is, when there is at
    // least one message, so it never reads an empty list.
    EXPECT_TRUE(mensagens.empty()) << textos().front();
    EXPECT_TRUE(erros.empty());
}

// Changing the company has two effects: the warehouse is replaced by that company's default, and
// the lot panel is shown or hidden with the form's height following. Going from 1 to 2 and back
// shows that both are undone as well as done.
TEST_F(PainelEst03, CompanyBringsItsWarehouseAndLotPanel)
{
    auto &f = *form;
    digita(f.edt_empresa, "2");
    EXPECT_EQ(f.Label4->text(), "EMPRESA DOIS");
    EXPECT_EQ(f.Edt_Almoxarifado->text(), "0"); // no default warehouse
    EXPECT_EQ(f.lbl_AlmoxarifadoDescricao->text(), kTodos);
    EXPECT_FALSE(f.pnlLote->isVisible());
    EXPECT_EQ(f.height(), 665);
    digita(f.edt_empresa, "1");
    EXPECT_EQ(f.Label4->text(), "FRIGORIFICO UM");
    EXPECT_EQ(f.Edt_Almoxarifado->text(), "5");
    EXPECT_TRUE(f.pnlLote->isVisible());
    EXPECT_EQ(f.height(), 727);
    // Company 0 means all companies, so there is no single company to ask. The current company's
    // setting decides instead, and the lot panel's height remains.
    digita(f.edt_empresa, "0"); // the current company's parameter
    EXPECT_EQ(f.height(), 727);
    EXPECT_TRUE(mensagens.empty());
}

// The warehouse check depends on the company field: code 6 is refused under company 1 and accepted
// under company 0. A refused warehouse keeps its code for correction, unlike a refused product,
// which goes back to "0".
TEST_F(PainelEst03, WarehouseOfAnotherCompanyIsRefused)
{
    auto &f = *form;
    digita(f.edt_empresa, "1");
    digita(f.Edt_Almoxarifado, "6");
    ASSERT_EQ(mensagens.size(), 1u);
    EXPECT_EQ(mensagens[0].text, QString::fromUtf8("Almoxarifado não localizado!"));
    EXPECT_EQ(mensagens[0].caption, QString::fromUtf8("..:: Atenção ::.."));
    EXPECT_EQ(mensagens[0].kind, ui::MsgKind::Warning);
    EXPECT_EQ(f.Edt_Almoxarifado->text(), "6"); // the code stays
    EXPECT_EQ(f.lbl_AlmoxarifadoDescricao->text(), "");
    EXPECT_EQ(focused(), f.Edt_Almoxarifado);
    // Leaving the field again checks it again.
    f.edLinha->setFocus(Qt::MouseFocusReason);
    // The list is not cleared in this test, so 2 means exactly one more message from the second
    // attempt to leave.
    EXPECT_EQ(mensagens.size(), 2u);
    EXPECT_EQ(focused(), f.Edt_Almoxarifado);
    digita(f.Edt_Almoxarifado, "5");
    EXPECT_EQ(f.lbl_AlmoxarifadoDescricao->text(), "CENTRAL");
    // With all companies the warehouse of company 2 is accepted.
    digita(f.edt_empresa, "0");
    digita(f.Edt_Almoxarifado, "6");
    EXPECT_EQ(f.lbl_AlmoxarifadoDescricao->text(), "FILIAL");
}

TEST_F(PainelEst03, TwoRefusingFieldsDoNotPassTheFocusBackAndForth)
{
    auto &f = *form;
    digita(f.edLinha, "20");
    // setText does not move the focus, so the product's exit check has not run and the unsuitable
    // code sits there unnoticed. That sets up two fields which would each refuse to be left.
    f.EdtProduto->setText("100"); // not of line 20, but not entered yet
    f.Edt_Almoxarifado->setFocus();
    f.Edt_Almoxarifado->setText("7"); // none
    // Moving to the product makes the warehouse refuse 7 and take the focus back. That forced
    // return must not count as leaving the product: its check would add a second message, reset
    // "100" to "0" and pull the focus again. The three expectations below each rule out one of
    // these effects.
    f.EdtProduto->setFocus(Qt::MouseFocusReason);
    EXPECT_EQ(textos(), std::vector<std::string>{"Almoxarifado não localizado!"});
    EXPECT_EQ(focused(), f.Edt_Almoxarifado);
    EXPECT_EQ(f.EdtProduto->text(), "100");
}

TEST_F(PainelEst03, ProductOutsideTheLineIsRefusedAndReset)
{
    auto &f = *form;
    digita(f.edLinha, "20");
    digita(f.EdtProduto, "100");
    const char *recusa = "Produto não encontrado para esta linha ou não cadastrado no sistema!";
    // The whole list is compared, so this also proves that the line change raised no message. It
    // ends the test on failure because the next line reads the first element.
    ASSERT_EQ(textos(), std::vector<std::string>{recusa});
    EXPECT_EQ(mensagens[0].kind, ui::MsgKind::Warning);
    EXPECT_EQ(f.EdtProduto->text(), "0");
    EXPECT_EQ(focused(), f.EdtProduto);
    digita(f.edLinha, "10");
    digita(f.EdtProduto, "100");
    EXPECT_EQ(f.Label8->text(), "PICANHA");
    EXPECT_EQ(mensagens.size(), 1u);
}

// Text that cannot be read as a number takes a different path from an unknown code: it ends up in
// erros, not in mensagens, and the field is not reset.
TEST_F(PainelEst03, TextThatIsNoNumberReachesTheErrorDialog)
{
    auto &f = *form;
    digita(f.edt_empresa, "abc");
    ASSERT_EQ(erros.size(), 1u);
    EXPECT_EQ(f.edt_empresa->text(), "abc"); // the field keeps its text
    // A readable number is put back so that a further check of the company field cannot add an
    // error of its own. The second error counted below then belongs to the conservation field.
    f.edt_empresa->setText("0");
    // A lone "-" is an error here, whereas the chamber and contract fields turn it into "0". The
    // character filter lets the sign through, so this text can really be typed.
    digita(f.edtConservacao, "-");
    EXPECT_EQ(erros.size(), 2u);
    EXPECT_EQ(f.edtConservacao->text(), "-");
}

TEST_F(PainelEst03, CharacterFilters)
{
    auto &f = *form;
    struct Caso {
        QLineEdit *campo;
        QString esperado;
    };
    // Every field receives the same five keys, "a1-,2", and the expected text is what its filter
    // lets through. The line keeps digits only, six fields also keep the minus sign, and product
    // and company take every key.
    const Caso casos[] = {
        {f.edLinha, "12"},         {f.edCamara, "1-2"},          {f.edContrato, "1-2"},
        {f.edtConservacao, "1-2"}, {f.EdtDiasEstoqueIni, "1-2"}, {f.EdtDiasEstoqueFim, "1-2"},
        {f.Edt_Endereco, "1-2"},   {f.EdtProduto, "a1-,2"},      {f.edt_empresa, "a1-,2"},
    };
    for (const Caso &c : casos) {
        c.campo->setFocus();
        c.campo->clear();
        type("a1-,2");
        EXPECT_EQ(c.campo->text(), c.esperado) << c.campo->objectName().toStdString();
        key(Qt::Key_Backspace); // backspace always passes
        // One character less than before: "12" becomes "1", "1-2" becomes "1-" and "a1-,2" becomes
        // "a1-,".
        EXPECT_EQ(c.campo->text(), c.esperado.chopped(1));
        // Restored before the next field takes the focus. Leaving a field runs its check, and a
        // remainder such as "a1-," is not a valid code.
        c.campo->setText("0");
    }
}

TEST_F(PainelEst03, ProductClassesCycle)
{
    auto &f = *form;
    // All four are checked at the start. The first three clicks each leave another class checked,
    // so nothing else changes; the fourth would leave none, and the cycle steps in.
    QCheckBox *caixas[] = {f.chkTendal, f.chkDesossa, f.chkMiudos, f.chkSubProduto};
    // Unchecking one after another always leaves one checked.
    for (QCheckBox *c : caixas)
        marca(c);
    // Sub-Produto went last: Tendal comes back.
    EXPECT_TRUE(f.chkTendal->isChecked());
    EXPECT_FALSE(f.chkDesossa->isChecked());
    EXPECT_FALSE(f.chkMiudos->isChecked());
    EXPECT_FALSE(f.chkSubProduto->isChecked());
}

TEST_F(PainelEst03, ProductClassesCycleFromEachBox)
{
    auto &f = *form;
    QCheckBox *caixas[] = {f.chkTendal, f.chkDesossa, f.chkMiudos, f.chkSubProduto};
    // Each round leaves a single class checked and then unchecks it by a click. The next class in
    // the order must take over, wrapping at the end: for ultima = 3, (3 + 1) % 4 = 0, so
    // Sub-Produto hands over to Tendal.
    for (int ultima = 0; ultima < 4; ++ultima) {
        for (QCheckBox *c : caixas)
            c->setChecked(c == caixas[ultima]);
        marca(caixas[ultima]);
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(caixas[i]->isChecked(), i == (ultima + 1) % 4) << ultima << " " << i;
    }
}

TEST_F(PainelEst03, DateBoxesEnableTheirDates)
{
    auto &f = *form;
    marca(f.Chk_Periodo);
    EXPECT_TRUE(f.DT_Inicial->isEnabled());
    EXPECT_TRUE(f.DT_Final->isEnabled());
    f.DT_Inicial->setFocus();
    // The cursor goes to the start so that the digits fill the date from its first position. They
    // are read as day, month, year: 01122026 is 1 December 2026, not 12 January.
    f.DT_Inicial->home(false);
    type("01122026");
    EXPECT_EQ(f.DT_Inicial->data(), orven::db::encodeDate(2026, 12, 1));
    marca(f.Chk_Periodo);
    EXPECT_FALSE(f.DT_Inicial->isEnabled());
    EXPECT_EQ(f.DT_Inicial->data(), orven::db::encodeDate(2026, 12, 1)); // the date stays

    marca(f.chk_dataEmbalagem);
    EXPECT_TRUE(f.DT_EmbalagemInicio->isEnabled());
    EXPECT_TRUE(f.DT_EmbalagemFim->isEnabled());

    marca(f.ckbDataBase);
    EXPECT_TRUE(f.edtDataBase->isEnabled());
    // The base date differs from the period dates above: unchecking its box empties the date,
    // while the production period keeps its dates and merely disables them.
    f.edtDataBase->setData(orven::db::encodeDate(2026, 12, 10));
    marca(f.ckbDataBase);
    EXPECT_FALSE(f.edtDataBase->isEnabled());
    EXPECT_FALSE(f.edtDataBase->data()); // unchecking empties it
}

// An impossible date is refused where it is typed: the message names it,
// the focus stays in the box; an empty box leaves as "no date".
TEST_F(PainelEst03, ImpossibleDatesRefusedAtTheFieldsExit)
{
    auto &f = *form;
    marca(f.Chk_Periodo);
    marca(f.ckbDataBase);
    struct Caso {
        DataEdit *campo;
        const char *digitado;
        bool recusada;
    };
    // The refused entries are 31 February, day 0 of month 13, 29 February in a year that is no
    // leap year, and a day and month without a year. 29 February 2028 passes because 2028 is a
    // leap year. Both initial-date refusals come before its valid entry, whose value is checked
    // after the loop.
    const Caso casos[] = {
        {f.DT_Inicial, "31022026", true},  {f.DT_Inicial, "00132026", true},
        {f.DT_Final, "29022026", true},    {f.edtDataBase, "3112", true}, // half-typed
        {f.DT_Inicial, "29022028", false}, {f.DT_Final, "31122026", false},
        {f.edtDataBase, "", false},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.digitado);
        c.campo->setFocus(Qt::MouseFocusReason);
        // Home followed by End with selection marks the whole content, and Delete empties it.
        // Without this, digits left from an earlier case would mix with the new ones.
        c.campo->home(false);
        c.campo->end(true);
        QTest::keyClick(c.campo, Qt::Key_Delete);
        type(QString::fromLatin1(c.digitado));
        // Cleared just before Tab, so that the messages counted below come from this exit alone.
        mensagens.clear();
        key(Qt::Key_Tab);
        if (c.recusada) {
            ASSERT_EQ(mensagens.size(), 1u);
            EXPECT_EQ(mensagens[0].kind, ui::MsgKind::Warning);
            EXPECT_TRUE(mensagens[0].text.startsWith(QString::fromUtf8("Data inválida: ")))
                << mensagens[0].text.toStdString();
            EXPECT_EQ(focused(), c.campo);
            c.campo->clear(); // corrected: emptied, it may be left
        } else {
            EXPECT_TRUE(mensagens.empty());
            EXPECT_NE(focused(), c.campo);
        }
    }
    EXPECT_FALSE(f.edtDataBase->data()); // empty: no date
    EXPECT_EQ(f.DT_Inicial->data(), orven::db::encodeDate(2028, 2, 29));

    // Visualiza while a box holds an impossible date: the date's message
    // only, and no run.
    f.edtDataBase->setFocus(Qt::MouseFocusReason);
    f.edtDataBase->home(false);
    type("31042026");
    mensagens.clear();
    // The click moves the focus out of the date box, and that exit runs the date check. Exactly
    // one message is expected: the refused date must stop the click from starting the run, whose
    // own checks could add others.
    QTest::mouseClick(f.B_Visualiza, Qt::LeftButton);
    ASSERT_EQ(mensagens.size(), 1u);
    EXPECT_TRUE(mensagens[0].text.contains("31/04/2026")) << mensagens[0].text.toStdString();
    // The pointer is tested first because it is null when no preview exists; an existing but
    // hidden preview is accepted too.
    EXPECT_FALSE(orven::reportframe::F_Preview && orven::reportframe::F_Preview->isVisible());
    EXPECT_TRUE(erros.empty());
}

TEST_F(PainelEst03, ProductMix)
{
    auto &f = *form;
    // F3 in the read-only field and a click on the disabled button open nothing.
    f.edtMixProduto->setFocus();
    bool aberto = false;
    // A guard against hanging. If a lookup did open as a modal dialog, the key press or click
    // below would not return until it closed; the timer fires inside the dialog's event loop,
    // records it and rejects it. With no dialog the calls return at once and the flag stays false.
    QTimer::singleShot(500, [&] {
        if (auto *d = qobject_cast<QDialog *>(QApplication::activeModalWidget())) {
            aberto = true;
            d->reject();
        }
    });
    key(Qt::Key_F3);
    QTest::mouseClick(f.btnMixProduto, Qt::LeftButton);
    EXPECT_FALSE(aberto);
    EXPECT_EQ(f.edtMixProduto->text(), "");

    marca(f.ckbMixProduto);
    EXPECT_FALSE(f.edtMixProduto->isReadOnly());
    EXPECT_TRUE(f.btnMixProduto->isEnabled());
    EXPECT_TRUE(f.txtMixProduto->isVisible());
    digita(f.edtMixProduto, "5");
    ASSERT_EQ(textos(), std::vector<std::string>{
                            "Mix de Produto não encontrado ou não cadastrado no sistema!"});
    // A refused mix is emptied, not set to "0" like a refused product: this field has no "all"
    // value, since the check box decides whether a mix applies.
    EXPECT_EQ(f.edtMixProduto->text(), "");
    digita(f.edtMixProduto, "2");
    EXPECT_EQ(f.txtMixProduto->text(), "MIX CHURRASCO");
    marca(f.ckbMixProduto);
    EXPECT_TRUE(f.edtMixProduto->isReadOnly());
    EXPECT_EQ(f.edtMixProduto->text(), "");
    EXPECT_EQ(f.txtMixProduto->text(), "");
    EXPECT_FALSE(f.txtMixProduto->isVisible());
    EXPECT_FALSE(f.btnMixProduto->isEnabled());
}

// Breakdown 14 shows the address panel, and the chamber decides which of its two halves is
// visible: the structure fields for chamber 4, a single registered address for chamber 3. Changing
// the chamber must clear what was entered for the old one, or an address of another chamber would
// stay in the filter.
TEST_F(PainelEst03, BreakdownFourteenFollowsTheChamber)
{
    auto &f = *form;
    digita(f.edCamara, "4"); // a chamber with address structure
    f.cmbQuebra->setCurrentIndex(14);
    EXPECT_TRUE(f.Pnl_CamaraEndereco->isVisible());
    EXPECT_EQ(f.Pnl_CamaraEndereco->height(), 26);
    EXPECT_TRUE(f.Pnl_EstruturaEndereco->isVisible());
    EXPECT_FALSE(f.Pnl_Endereco->isVisible());
    EXPECT_TRUE(f.filtroDoPainel().Pnl_EstruturaEndereco);
    digita(f.Edt_CamaraRua, "R01");

    digita(f.edCamara, "3"); // none: one registered address
    EXPECT_TRUE(f.Pnl_Endereco->isVisible());
    EXPECT_FALSE(f.Pnl_EstruturaEndereco->isVisible());
    EXPECT_EQ(f.Edt_CamaraRua->text(), "");
    digita(f.Edt_Endereco, "77");
    EXPECT_EQ(f.Lbl_Endereco->text(), "DOCA 77");
    // The description is what the user sees; this is the identifier kept beside it. "0" means no
    // address, as after the refusal further down, so here it must be something else.
    EXPECT_NE(f.V_Id_EnderecoAlmoxarifado, "0");
    // Leaving the chamber field is not enough to reset the address: its value must have changed.
    // Without that comparison, merely passing through the field would lose the address.
    digita(f.edCamara, "3"); // unchanged: the address stays
    EXPECT_EQ(f.Edt_Endereco->text(), "77");
    EXPECT_EQ(f.Lbl_Endereco->text(), "DOCA 77");
    digita(f.edCamara, "0"); // changed: reset
    EXPECT_EQ(f.Edt_Endereco->text(), "0");
    EXPECT_EQ(f.Lbl_Endereco->text(), kTodos);

    digita(f.Edt_Endereco, "78");
    // Comparing the whole list also shows that the chamber changes and address resets so far
    // raised no message.
    ASSERT_EQ(textos(), std::vector<std::string>{"Endereço inválido ou não cadastrado."});
    EXPECT_EQ(f.Edt_Endereco->text(), "78");
    EXPECT_EQ(f.V_Id_EnderecoAlmoxarifado, "0");
    EXPECT_EQ(f.Lbl_Endereco->text(), "");
    EXPECT_EQ(focused(), f.Edt_Endereco);

    // The refused "78" is still in the field at this point. Hiding the panel has to reset it,
    // since the user could no longer see or correct it.
    f.cmbQuebra->setCurrentIndex(5); // hidden: the address is reset
    EXPECT_FALSE(f.Pnl_CamaraEndereco->isVisible());
    EXPECT_EQ(f.Edt_Endereco->text(), "0");
    EXPECT_EQ(f.Lbl_Endereco->text(), kTodos);
}

// The box is enabled only with "Analítico" and a breakdown other than 14, and whatever disables it
// also unchecks it. The steps break each condition in turn while the other holds.
TEST_F(PainelEst03, GroupingBox)
{
    auto &f = *form;
    marca(f.rgTipoRelatorio->item(0)); // "Analítico"
    EXPECT_TRUE(f.chkAgruparEnderecadas->isEnabled());
    marca(f.chkAgruparEnderecadas);
    EXPECT_TRUE(f.chkAgruparEnderecadas->isChecked());
    f.cmbQuebra->setCurrentIndex(14); // disabled and unchecked even for "Analítico"
    EXPECT_FALSE(f.chkAgruparEnderecadas->isEnabled());
    EXPECT_FALSE(f.chkAgruparEnderecadas->isChecked());
    f.cmbQuebra->setCurrentIndex(0);
    EXPECT_TRUE(f.chkAgruparEnderecadas->isEnabled());
    // Returning to breakdown 0 enabled the box but did not check it again, so this click checks
    // it. That gives the change to "Sintético" below something to uncheck.
    marca(f.chkAgruparEnderecadas);
    marca(f.rgTipoRelatorio->item(1)); // "Sintético"
    EXPECT_FALSE(f.chkAgruparEnderecadas->isEnabled());
    EXPECT_FALSE(f.chkAgruparEnderecadas->isChecked());
    // A click on the blocked-production group applies the rule as well.
    marca(f.rgTipoRelatorio->item(0));
    // Disabled by hand, against the rule, so that only the click on the other group can explain
    // its being enabled again.
    f.chkAgruparEnderecadas->setEnabled(false);
    marca(f.grpbxProducaoBloqueada->item(2));
    EXPECT_TRUE(f.chkAgruparEnderecadas->isEnabled());
    EXPECT_EQ(f.producaoBloqueada(), 2);

    orven::report::Element caixa, legenda;
    f.ConfiguraProducaoBloqueada(caixa, legenda);
    EXPECT_TRUE(caixa.visible && caixa.checked && legenda.visible);
    EXPECT_EQ(legenda.text, QString::fromUtf8("Listar Caixas somente com produção \"Bloqueada\""));
    marca(f.grpbxProducaoBloqueada->item(1));
    // The same two elements are passed again, still visible and checked from the first call. The
    // second call must therefore switch them off explicitly; leaving them untouched would fail.
    f.ConfiguraProducaoBloqueada(caixa, legenda);
    EXPECT_FALSE(caixa.visible || caixa.checked || legenda.visible);
}

TEST_F(PainelEst03, StockAgeAndPeriodChecks)
{
    auto &f = *form;
    struct Caso {
        QString ini, fim;
        const char *mensagem; // null: passes
        QWidget *foco;
    };
    // Equal limits pass, so a range of one age is valid; 5 to 4 is refused at the final field. A
    // blank counts as missing and is reported at the field that lacks it. Negative ages pass, and
    // -3 to -1 shows that the comparison is numeric: compared as text, "-3" would come after "-1".
    const Caso casos[] = {
        {"5", "5", nullptr, nullptr},
        {"0", "0", nullptr, nullptr},
        {"5", "4",
         "ATENÇÃO! A quantidade de Dias Estoque Final não pode ser menor que a quantidade de "
         "Dias Estoque Inicial. Por favor verifique.",
         f.EdtDiasEstoqueFim},
        {" ", "4",
         "ATENÇÃO! É necessário informar a quantidade de Dias Estoque Inicial. Por favor "
         "verifique.",
         f.EdtDiasEstoqueIni},
        {"1", " ",
         "ATENÇÃO! É necessário informar a quantidade de Dias Estoque Final. Por favor verifique.",
         f.EdtDiasEstoqueFim},
        {"-3", "-1", nullptr, nullptr},
    };
    for (const Caso &c : casos) {
        mensagens.clear();
        f.EdtDiasEstoqueIni->setText(c.ini);
        f.EdtDiasEstoqueFim->setText(c.fim);
        // The focus is parked on a third widget, so finding it on the expected field afterwards
        // proves that the check moved it there.
        f.cmbQuebra->setFocus();
        bool abortou = false;
        // A failed check shows its message and then throws SilentAbort to stop the run. Any other
        // exception is not caught here and fails the test.
        try {
            f.ValidaDiasEstoque();
        } catch (const orven::app::SilentAbort &) {
            abortou = true;
        }
        EXPECT_EQ(abortou, c.mensagem != nullptr) << c.ini.toStdString() << c.fim.toStdString();
        if (c.mensagem) {
            ASSERT_EQ(textos(), std::vector<std::string>{c.mensagem});
            EXPECT_EQ(mensagens[0].kind, ui::MsgKind::Warning);
            EXPECT_EQ(focused(), c.foco);
        }
    }

    // Production period reversed, then missing a date; the packaging one.
    marca(f.Chk_Periodo);
    f.DT_Inicial->setData(orven::db::encodeDate(2026, 12, 10));
    f.DT_Final->setData(orven::db::encodeDate(2026, 12, 9));
    mensagens.clear();
    EXPECT_THROW(f.ValidaPeriodos(), orven::app::SilentAbort);
    ASSERT_EQ(textos(), std::vector<std::string>{"Período de Produção inválido!"});
    EXPECT_EQ(mensagens[0].kind, ui::MsgKind::Error);
    EXPECT_EQ(focused(), f.DT_Inicial);
    // Both dates on the same day form a valid period; only a final date before the initial one is
    // reversed.
    f.DT_Final->setData(orven::db::encodeDate(2026, 12, 10));
    EXPECT_NO_THROW(f.ValidaPeriodos());
    // The production period stays valid and checked, so the next refusal can come only from
    // packaging, which has an initial date but no final one. A checked period with a missing date
    // is thus refused like a reversed one.
    marca(f.chk_dataEmbalagem);
    f.DT_EmbalagemInicio->setData(orven::db::encodeDate(2026, 12, 1));
    mensagens.clear();
    EXPECT_THROW(f.ValidaPeriodos(), orven::app::SilentAbort);
    EXPECT_EQ(textos(), std::vector<std::string>{"Período de Embalagem inválido!"});
    EXPECT_EQ(focused(), f.DT_EmbalagemInicio);
}

// The filter value carries the codes and memos as the text in the fields, sign and line breaks
// included, and the groups and combo as indexes. Controls left untouched must appear with their
// starting values: warehouse "5", report type 1 and final stock age "9999".
TEST_F(PainelEst03, ThePanelAsAPlainValue)
{
    auto &f = *form;
    digita(f.edCamara, "-1");
    f.MemoSIF->setPlainText("1234\n5678");
    marca(f.chkMiudos);
    marca(f.chkListarSomenteCaixasDisponivel);
    marca(f.rgOrdenacao->item(1));
    f.cmbQuebra->setCurrentIndex(8);
    const orven::stock::FiltroEstoque v = f.filtroDoPainel();
    EXPECT_EQ(v.edCamara, "-1");
    EXPECT_EQ(v.Edt_Almoxarifado, "5");
    EXPECT_EQ(v.MemoSIF, "1234\n5678");
    EXPECT_FALSE(v.chkMiudos);
    EXPECT_TRUE(v.chkTendal);
    EXPECT_TRUE(v.chkListarSomenteCaixasDisponivel);
    EXPECT_EQ(v.rgOrdenacao, 1);
    EXPECT_EQ(v.rgTipoRelatorio, 1);
    EXPECT_EQ(v.cmbQuebra, 8);
    EXPECT_EQ(v.EdtDiasEstoqueFim, "9999");
    // The structure flag is false because breakdown 8 does not show the address panel; the
    // breakdown 14 test covers the true case.
    EXPECT_FALSE(v.Pnl_EstruturaEndereco);
    // The descriptions travel separately from the codes: chamber "-1" is in the filter, while its
    // text is found here.
    const orven::stock::LegendasPainel l = f.legendasDoPainel();
    EXPECT_EQ(l.lblCamara, "<Sem Câmara>");
    EXPECT_EQ(l.lbl_AlmoxarifadoDescricao, "CENTRAL");
}

} // namespace
