// The EST03 report form's handlers: the event bindings, the exit, key and
// click handlers of the filter panel, the panel as a plain value, and the
// search buttons. A handler reads its widgets, asks the panel's rules
// (regras_painel) and writes the result back; the search buttons open the
// shared lookup dialogs with the rules' texts.
//
// Exit handlers run on a focus change inside the form (a focus lost to a
// message box or another window is no exit), and also when the report
// buttons take the focus away, so a run sees every field as its exit
// handling left it.
#include "stock/tf_restoquegeral.h"

#include "data/u_orven.h"
#include "lookup/tf_pesquisaglobal5.h"
#include "lookup/tf_pesquisaglobal5report.h"
#include "lookup/tf_pesquisamultiplaselecao5.h"
#include "platform/app/application.h"
#include "platform/format/format_settings.h"
#include "platform/report/report_layout.h"
#include "platform/ui/message_box.h"
#include "reportframe/key_preview.h"
#include "reportframe/preferencias_usuario.h"
#include "stock/painel_widgets.h"
#include "stock/queries/execucao_relatorio.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QFocusEvent>
#include <QHideEvent>
#include <QInputDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QToolButton>

#include <memory>

namespace orven::stock {

namespace {

QString u(const char *s) { return QString::fromUtf8(s); }

// The form's own texts and the panel rules' messages, in the language of
// the screen.
QString traduz(const char *texto) { return QCoreApplication::translate("TF_REstoqueGeral", texto); }
// The message is only known at run time, so its own text is the translation key, under the context
// "RegrasPainel". A text without a translation comes back as it was passed in.
QString mensagemDoPainel(const std::string &texto)
{
    return QCoreApplication::translate("RegrasPainel", texto.c_str());
}
// toStdString gives UTF-8, and the texts that come back are read with fromStdString, so accented
// letters survive the way to the rules and back.
std::string s(const QString &q) { return q.toStdString(); }
// Compares against the plain range 0 to 9. QChar::isDigit would also take the digits of other
// scripts.
bool ehDigito(QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); }
std::string linhas(const QPlainTextEdit *m) { return m->toPlainText().toStdString(); }

} // namespace

// Wires the widgets to their handlers, partly from the table in camposDoPainel and partly by hand
// for controls whose click is not a lookup. The widgets must exist by then, as their pointers are
// used directly.
void TF_REstoqueGeral::ligaEventos()
{
    // The clicked signal follows a person's click and click(), but not setChecked(). aplicaEstado
    // and classeClick depend on that difference to choose whether a handler runs.
    auto clique = [this](QAbstractButton *b, Handler h) {
        connect(b, &QAbstractButton::clicked, this, app::guarded([this, h] { (this->*h)(); }));
    };
    // A row's button belongs to its lookup. Check boxes have no such button in the table, so their
    // click handlers are connected one by one below.
    for (const CampoPainel &c : camposDoPainel())
        if (c.botao)
            clique(c.botao, c.pesquisa);
    clique(ckbMixProduto, &TF_REstoqueGeral::ckbMixProdutoClick);
    clique(chkTendal, &TF_REstoqueGeral::chkTendalClick);
    clique(chkDesossa, &TF_REstoqueGeral::chkDesossaClick);
    clique(chkMiudos, &TF_REstoqueGeral::chkMiudosClick);
    clique(chkSubProduto, &TF_REstoqueGeral::chkSubProdutoClick);
    clique(ckbDataBase, &TF_REstoqueGeral::ckbDataBaseClick);
    clique(Chk_Periodo, &TF_REstoqueGeral::Chk_PeriodoClick);
    clique(chk_dataEmbalagem, &TF_REstoqueGeral::chk_dataEmbalagemClick);
    // This signal also follows setCurrentIndex, which is how a restored state makes the address
    // panel appear or disappear.
    connect(cmbQuebra, &QComboBox::currentIndexChanged, this,
            app::guarded([this] { cmbQuebraChange(); }));
    // This one follows a person's pick, even of the entry that was already current.
    connect(cmbQuebra, &QComboBox::activated, this, app::guarded([this] { cmbQuebraCloseUp(); }));
    bindVisualiza([this](QObject *Sender) { Imprime_Visualiza(Sender); });
    bindImprime([this](QObject *Sender) { Imprime_Visualiza(Sender); });
    // The radio group offers a callback instead of a signal, so the guard is put inside it.
    // aplicaEstado calls the same callback by hand after setting the index.
    rgTipoRelatorio->onClick = [this] { app::runGuarded([this] { rgTipoRelatorioClick(); }); };
    // Copies the callback just assigned, so it must stay below that line; above it, the copy would
    // be taken before the handler was set.
    grpbxProducaoBloqueada->onClick = rgTipoRelatorio->onClick;

    // The fields with an exit check: their own handler, or a date box's.
    for (const CampoPainel &c : camposDoPainel())
        if (c.saida || dynamic_cast<DataEdit *>(c.campo))
            c.campo->installEventFilter(this);
}

// The panel's fields in the order a person fills them (the tab order),
// with the exit handling each runs when left, its lookup button and what
// its keys may type. A saved state is put back in
// this order, so the company comes before its warehouse, the line before
// the product, the breakdown before the address.
std::vector<TF_REstoqueGeral::CampoPainel> TF_REstoqueGeral::camposDoPainel() const
{
    using T = TF_REstoqueGeral;
    const Teclas digitos = Teclas::Digitos;
    const Teclas sinal = Teclas::DigitosESinal;
    // A row holds the field, its exit handler, its lookup button, the lookup handler and the
    // permitted keys. Readers test the pointers first, so {MemoSIF} is a field with neither exit
    // nor lookup, and the day counts pass nullptr twice just to reach the last column. The order
    // also puts ckbMixProduto before edtMixProduto and ckbDataBase before edtDataBase, because
    // clicking those boxes can clear the field that follows.
    return {
        {edt_empresa, &T::edt_empresaExit, btn_empresa, &T::btn_empresaClick},
        {Edt_Almoxarifado, &T::Edt_AlmoxarifadoExit, b_almoxarifado, &T::b_almoxarifadoClick},
        {edLinha, &T::edLinhaExit, b_Linha, &T::b_LinhaClick, digitos},
        {edCamara, &T::edCamaraExit, b_Camara, &T::b_CamaraClick, sinal},
        {edContrato, &T::edContratoExit, b_Contrato, &T::b_ContratoClick, sinal},
        {edtConservacao, &T::edtConservacaoExit, btnConservacao, &T::btnConservacaoClick, sinal},
        {EdtProduto, &T::EdtProdutoExit, SpeedButton1, &T::SpeedButton1Click},
        {ckbMixProduto},
        {edtMixProduto, &T::edtMixProdutoExit, btnMixProduto, &T::btnMixProdutoClick},
        {MemoSIF},
        {chkTendal},
        {chkDesossa},
        {chkMiudos},
        {chkSubProduto},
        {ckbDataBase},
        {edtDataBase},
        {Chk_Periodo},
        {DT_Inicial},
        {DT_Final},
        {EdtDiasEstoqueIni, &T::EdtDiasEstoqueIniExit, nullptr, nullptr, sinal},
        {EdtDiasEstoqueFim, &T::EdtDiasEstoqueFimExit, nullptr, nullptr, sinal},
        {edtEspecieMovimento, &T::edtEspecieMovimentoExit, btnEspecieMovimento,
         &T::btnEspecieMovimentoClick},
        {chk_dataEmbalagem},
        {DT_EmbalagemInicio},
        {DT_EmbalagemFim},
        {memoLoteAbate, &T::memoLoteAbateExit, btnLoteAbate, &T::btnLoteAbateClick},
        {chkListarSomenteCaixasDisponivel},
        {grpbxProducaoBloqueada},
        {cmbQuebra},
        {Edt_Endereco, &T::Edt_EnderecoExit, SpB_Endereco, &T::SpB_EnderecoClick, sinal},
        {Edt_CamaraRua},
        {Edt_CamaraColuna},
        {Edt_CamaraNivel},
        {Edt_CamaraApto},
        {rgTipoRelatorio},
        {rgOrdenacao},
        {chkAgruparEnderecadas},
    };
}

// Takes the panel as a list of name and text pairs in the table's order. That fixed order lets two
// states be compared directly, as showEvent and guardaUltimos do.
EstadoPainel TF_REstoqueGeral::estadoDoPainel() const
{
    EstadoPainel estado;
    for (const CampoPainel &c : camposDoPainel()) {
        QString valor;
        if (auto *e = qobject_cast<QLineEdit *>(c.campo))
            valor = e->text();
        else if (auto *m = qobject_cast<QPlainTextEdit *>(c.campo))
            valor = m->toPlainText();
        else if (auto *b = qobject_cast<QCheckBox *>(c.campo))
            valor = b->isChecked() ? QStringLiteral("1") : QStringLiteral("0");
        else if (auto *g = dynamic_cast<RadioGroup *>(c.campo))
            valor = QString::number(g->itemIndex());
        else if (auto *q = qobject_cast<QComboBox *>(c.campo))
            valor = QString::number(q->currentIndex());
        // The object name is the key by which aplicaEstado finds the value again. After a widget
        // is renamed, older saved states no longer match it and the field keeps its current value.
        estado.emplace_back(c.campo->objectName(), valor);
    }
    return estado;
}

// Replays a state much as a person would fill the panel: each value is set and then the field's
// exit handler runs. Descriptions, the address key and the visible panels are therefore worked out
// again instead of being stored.
void TF_REstoqueGeral::aplicaEstado(const EstadoPainel &estado)
{
    // The walk follows the table and not the order of the saved pairs, so the dependencies between
    // fields hold for a state stored in another order too.
    for (const CampoPainel &c : camposDoPainel()) {
        const auto it = std::find_if(estado.begin(), estado.end(), [&](const auto &par) {
            return par.first == c.campo->objectName();
        });
        if (it == estado.end())
            continue; // a field the state does not know keeps its value
        const QString &valor = it->second;
        if (auto *e = qobject_cast<QLineEdit *>(c.campo)) {
            e->setText(valor);
        } else if (auto *m = qobject_cast<QPlainTextEdit *>(c.campo)) {
            m->setPlainText(valor);
        } else if (auto *b = qobject_cast<QCheckBox *>(c.campo)) {
            // A text other than "1" counts as unchecked, including an empty one.
            const bool marcar = valor == QLatin1String("1");
            // The product classes are set as a whole (a click would run the
            // cycle that keeps one checked); the other boxes are clicked,
            // so that their handlers enable and clear what they govern.
            const bool classe =
                b == chkTendal || b == chkDesossa || b == chkMiudos || b == chkSubProduto;
            if (classe)
                b->setChecked(marcar);
            else if (b->isChecked() != marcar)
                b->click();
        } else if (auto *g = dynamic_cast<RadioGroup *>(c.campo)) {
            // toInt gives 0 for a text that is no number, so such a value selects index 0. The
            // callback is run by hand afterwards, which brings the grouping box in line with the
            // restored report type; a group without a callback is skipped.
            g->setItemIndex(valor.toInt());
            if (g->onClick)
                g->onClick();
        } else if (auto *q = qobject_cast<QComboBox *>(c.campo)) {
            // A changed index runs cmbQuebraChange at once, and that can reset the address to "0".
            // The address row comes later in the table and then puts the saved address in.
            q->setCurrentIndex(valor.toInt());
        }
        // The exit can write into fields further down. For example, the company's exit fills in
        // that company's default warehouse, and the next row then replaces it with the saved
        // warehouse.
        if (c.saida)
            app::runGuarded([this, &c] { (this->*c.saida)(); });
    }
    // At least one product class, as the cycle guarantees.
    if (!chkTendal->isChecked() && !chkDesossa->isChecked() && !chkMiudos->isChecked() &&
        !chkSubProduto->isChecked())
        chkTendal->setChecked(true);
}

// Makes a new object at each call from the preferences file and the session's company.
// m_empresaSessao is set in the first showEvent, so the saved filters should not be asked for
// before that.
FiltrosSalvos TF_REstoqueGeral::filtrosSalvos() const
{
    return FiltrosSalvos(reportframe::arquivoPreferencias(), m_empresaSessao);
}

void TF_REstoqueGeral::B_RestauraClick()
{
    // The button goes away even when nothing is stored. The menu's entry for the last filters
    // comes through here as well, so using it also removes the button.
    B_Restaura->hide();
    if (const auto ultimos = filtrosSalvos().ultimos())
        aplicaEstado(*ultimos);
}

void TF_REstoqueGeral::guardaUltimos()
{
    // m_estadoInicial is filled at the end of the first show, so an empty one marks a form that
    // was created and hidden without being used.
    if (m_estadoInicial.empty())
        return; // never shown
    // The comparison is with the panel as it opened, not with the stored entry. Filters changed
    // and then set back to their opening values are therefore not stored.
    const EstadoPainel agora = estadoDoPainel();
    // Closing a form left as it opened keeps the entry there was.
    if (agora != m_estadoInicial)
        filtrosSalvos().salvaUltimos(agora);
}

void TF_REstoqueGeral::salvaFiltrosComo()
{
    bool ok = false;
    const QString nome =
        QInputDialog::getText(this, traduz(QT_TRANSLATE_NOOP("TF_REstoqueGeral", "Salvar filtros")),
                              traduz(QT_TRANSLATE_NOOP("TF_REstoqueGeral", "Nome dos filtros:")),
                              QLineEdit::Normal, QString(), &ok)
            .trimmed();
    // The name was trimmed before this test, so a name made of blanks ends the action just like
    // Cancel, and " abc " and "abc" mean the same entry.
    if (!ok || nome.isEmpty())
        return;
    FiltrosSalvos filtros = filtrosSalvos();
    // Reading the entry serves as the test for a name in use, and the question is put only then.
    // An answer other than Yes leaves the existing filters untouched.
    if (filtros.le(nome) &&
        ui::messageDlg(
            traduz(QT_TRANSLATE_NOOP(
                       "TF_REstoqueGeral",
                       "Já existem filtros salvos com o nome \"%1\". Deseja substituí-los?"))
                .arg(nome),
            ui::MsgKind::Confirmation,
            {ui::MsgButton::Yes, ui::MsgButton::No}) != ui::MsgButton::Yes)
        return;
    filtros.salva(nome, estadoDoPainel());
}

// Builds the menu anew from the stored filters, so names saved or deleted since the last time are
// taken into account and the texts appear in the current language. The old entries are cleared
// first, or they would show twice.
void TF_REstoqueGeral::montaMenuFiltros()
{
    menuFiltros->clear();
    const FiltrosSalvos filtros = filtrosSalvos();
    QAction *salvar =
        menuFiltros->addAction(traduz(QT_TRANSLATE_NOOP("TF_REstoqueGeral", "&Salvar filtros...")));
    connect(salvar, &QAction::triggered, this, app::guarded([this] { salvaFiltrosComo(); }));
    QAction *ultimos =
        menuFiltros->addAction(traduz(QT_TRANSLATE_NOOP("TF_REstoqueGeral", "&Últimos filtros")));
    // Without a stored entry B_RestauraClick would have nothing to apply, so the action is greyed
    // out.
    ultimos->setEnabled(filtros.ultimos().has_value());
    connect(ultimos, &QAction::triggered, this, app::guarded([this] { B_RestauraClick(); }));
    const QStringList nomes = filtros.nomes();
    // With no named filters the menu ends after its two fixed entries, without a stray separator
    // or an empty delete submenu.
    if (nomes.isEmpty())
        return;
    menuFiltros->addSeparator();
    for (const QString &nome : nomes) {
        QAction *a = menuFiltros->addAction(nome);
        // The name is captured by value because the loop variable is gone when the action is
        // triggered. The filters are read again at that moment, so a name that no longer exists
        // does nothing.
        connect(a, &QAction::triggered, this, app::guarded([this, nome] {
                    if (const auto estado = filtrosSalvos().le(nome))
                        aplicaEstado(*estado);
                }));
    }
    QMenu *excluir =
        menuFiltros->addMenu(traduz(QT_TRANSLATE_NOOP("TF_REstoqueGeral", "&Excluir")));
    for (const QString &nome : nomes) {
        QAction *a = excluir->addAction(nome);
        connect(a, &QAction::triggered, this,
                app::guarded([this, nome] { filtrosSalvos().exclui(nome); }));
    }
}

// The description labels' placeholders follow a change of language.
void TF_REstoqueGeral::changeEvent(QEvent *event)
{
    TF_Print_Form5::changeEvent(event);
    if (event->type() == QEvent::LanguageChange)
        retraduzDescricoes(this);
}

// Watches the fields that ligaEventos registered. Returning false lets the widget handle the event
// as usual, and true stops it there: focus events pass through, while F3, Enter in the two lists
// and refused characters are stopped.
bool TF_REstoqueGeral::eventFilter(QObject *watched, QEvent *event)
{
    auto *w = qobject_cast<QWidget *>(watched);
    if (!w)
        return false;

    if (event->type() == QEvent::FocusOut) {
        const auto reason = static_cast<QFocusEvent *>(event)->reason();
        // Losing the focus to another window (a message box, a lookup) or
        // a menu is no exit from the field.
        if (reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason)
            return false;
        // Stays null for the date boxes, which have no exit handler in the table and are checked
        // by dataExit instead.
        Handler saida = nullptr;
        for (const CampoPainel &c : camposDoPainel())
            if (c.campo == w)
                saida = c.saida;
        if (auto *d = dynamic_cast<DataEdit *>(w); d && !m_emSaida) {
            // A setFocus inside the handler sends a nested FocusOut through this same filter
            // before the call returns. The nested call finds the flag raised and skips both exit
            // checks.
            m_emSaida = true;
            app::runGuarded([this, d] { dataExit(d); });
            m_emSaida = false;
        }
        // A refusing exit handler puts the focus back into its field, which
        // takes it from the field that was being entered: that one was never
        // entered, so it has no exit to run (and two refusing fields must
        // not hand the focus back and forth).
        if (saida && !m_emSaida) {
            m_emSaida = true;
            app::runGuarded([this, saida] { (this->*saida)(); });
            m_emSaida = false;
        }
        return false;
    }

    if (event->type() == QEvent::FocusIn) {
        // Unlike the exit, entering is not filtered by focus reason, so coming back from a lookup
        // or another window runs the enter handler again.
        if (w == edtEspecieMovimento)
            app::runGuarded([this] { edtEspecieMovimentoEnter(); });
        else if (w == memoLoteAbate)
            app::runGuarded([this] { memoLoteAbateEnter(); });
        return false;
    }

    if (event->type() != QEvent::KeyPress)
        return false;
    auto *key = static_cast<QKeyEvent *>(event);

    // F3 with Shift, Ctrl or Alt is left alone. Plain F3 is consumed even when the field has no
    // lookup.
    if (key->key() == Qt::Key_F3 && key->modifiers() == Qt::NoModifier) {
        app::runGuarded([this, w] { pesquisaCampo(w); });
        return true;
    }

    // These two lists take one value a line from their lookups: Enter
    // moves on instead of breaking the line.
    if ((w == edtEspecieMovimento || w == memoLoteAbate) && reportframe::isEnterChar(key)) {
        // Moving the focus raises an ordinary FocusOut, so the list's exit handler runs and
        // switches the key preview back on.
        focusNextChild();
        return true;
    }

    // Arrows and function keys carry no text and pass here. Ctrl and Alt combinations pass too, so
    // the shortcuts for copy and paste keep working in the restricted fields.
    const QString texto = key->text();
    if (texto.size() != 1 || key->modifiers() & (Qt::ControlModifier | Qt::AltModifier))
        return false;
    const QChar c = texto.front();
    // Control characters such as backspace (8), tab (9) and return (13) edit or move instead of
    // typing, so the field's key class does not apply to them.
    if (c == QChar(8) || c.unicode() < 32)
        return false;
    for (const CampoPainel &campo : camposDoPainel()) {
        if (campo.campo != w)
            continue;
        // Returning true refuses the character. The test sees one character at a time, so a minus
        // is accepted wherever it is typed; the text as a whole is left to the field's exit
        // handler.
        switch (campo.teclas) {
        case Teclas::Livres: return false;
        case Teclas::Digitos: return !ehDigito(c);
        case Teclas::DigitosESinal: return !(ehDigito(c) || c == QLatin1Char('-'));
        }
    }
    return false;
}

void TF_REstoqueGeral::showEvent(QShowEvent *event)
{
    // The setup below belongs to the first show. A form hidden and shown again keeps the panel as
    // the user left it.
    if (m_shown) {
        TF_Print_Form5::showEvent(event);
        return;
    }
    // Raised before the setup, so a further show event during it takes the short path above and
    // does not start the setup again.
    m_shown = true;
    // FormShow's first step comes before the inherited show handling.
    app::runGuarded(
        [this] { ExibeCamaraEndereco(exibePainelEndereco(cmbQuebra->currentIndex())); });
    TF_Print_Form5::showEvent(event);
    app::runGuarded([this] { FormShow(); });
    // The panel as it opens; the filters of the last time, when they were
    // others, are one click away.
    app::runGuarded([this] {
        // The company must be set before filtrosSalvos is called, which reads it. The opening
        // state is taken after FormShow, so the default warehouse loaded there counts as part of
        // an untouched panel.
        m_empresaSessao = data::EmpresaAtual();
        m_estadoInicial = estadoDoPainel();
        const auto ultimos = filtrosSalvos().ultimos();
        // The button appears when last filters exist and differ from the panel now on screen;
        // otherwise restoring them would change nothing.
        B_Restaura->setVisible(ultimos && *ultimos != m_estadoInicial);
    });
}

// Escape, Sair, the window's close and the end of the host all hide the
// form first: the panel is kept as the last filters.
void TF_REstoqueGeral::hideEvent(QHideEvent *event)
{
    TF_Print_Form5::hideEvent(event);
    // A spontaneous event comes from the window system, for instance when the window is minimised,
    // and stores nothing. Only a hide made by the program counts as closing.
    if (!event->spontaneous())
        app::runGuarded([this] { guardaUltimos(); });
}

void TF_REstoqueGeral::FormShow()
{
    // The default warehouse goes by the company in the field, whereas the lot panel below goes by
    // the session's company. The field's own company takes over for the lot panel when that field
    // is left.
    CarregaAlmoxarifadoPadrao(edt_empresa->text());
    rgTipoRelatorioClick();
    ConfiguraLoteAbate(data::EmpresaAtual());
}

// ---- panel values --------------------------------------------------------

int TF_REstoqueGeral::tipoRelatorio() const { return rgTipoRelatorio->itemIndex(); }
int TF_REstoqueGeral::producaoBloqueada() const { return grpbxProducaoBloqueada->itemIndex(); }

// Copies the widgets into a plain value, so the validations and the run need no widgets. Texts go
// over as typed, and dates go over together with the check box that governs them, so a reader has
// to look at both.
FiltroEstoque TF_REstoqueGeral::filtroDoPainel() const
{
    FiltroEstoque f;
    f.edt_empresa = s(edt_empresa->text());
    f.Edt_Almoxarifado = s(Edt_Almoxarifado->text());
    f.edLinha = s(edLinha->text());
    f.edCamara = s(edCamara->text());
    f.edContrato = s(edContrato->text());
    f.edtConservacao = s(edtConservacao->text());
    f.EdtProduto = s(EdtProduto->text());
    f.ckbMixProduto = ckbMixProduto->isChecked();
    f.edtMixProduto = s(edtMixProduto->text());
    // Takes the description as the panel wrote it and not its translation on screen, so the value
    // does not change with the language.
    f.txtMixProduto = s(descricaoEscrita(txtMixProduto));
    f.MemoSIF = linhas(MemoSIF);
    f.memoLoteAbate = linhas(memoLoteAbate);
    f.edtEspecieMovimento = linhas(edtEspecieMovimento);
    f.chkTendal = chkTendal->isChecked();
    f.chkDesossa = chkDesossa->isChecked();
    f.chkMiudos = chkMiudos->isChecked();
    f.chkSubProduto = chkSubProduto->isChecked();
    f.ckbDataBase = ckbDataBase->isChecked();
    f.edtDataBase = edtDataBase->data();
    f.Chk_Periodo = Chk_Periodo->isChecked();
    f.DT_Inicial = DT_Inicial->data();
    f.DT_Final = DT_Final->data();
    f.EdtDiasEstoqueIni = s(EdtDiasEstoqueIni->text());
    f.EdtDiasEstoqueFim = s(EdtDiasEstoqueFim->text());
    f.chk_dataEmbalagem = chk_dataEmbalagem->isChecked();
    f.DT_EmbalagemInicio = DT_EmbalagemInicio->data();
    f.DT_EmbalagemFim = DT_EmbalagemFim->data();
    f.chkListarSomenteCaixasDisponivel = chkListarSomenteCaixasDisponivel->isChecked();
    f.grpbxProducaoBloqueada = producaoBloqueada();
    // The position is passed and not the caption, so a translated list gives the same value. The
    // entries must keep their order for that.
    f.cmbQuebra = cmbQuebra->currentIndex();
    f.rgTipoRelatorio = tipoRelatorio();
    f.rgOrdenacao = rgOrdenacao->itemIndex();
    f.chkAgruparEnderecadas = chkAgruparEnderecadas->isChecked();
    f.Edt_Endereco = s(Edt_Endereco->text());
    // Not read from a widget: this is the key that Edt_EnderecoExit stored when it last checked
    // the address.
    f.V_Id_EnderecoAlmoxarifado = s(V_Id_EnderecoAlmoxarifado);
    // Visible as far as the panel goes (the form itself may be hidden).
    f.Pnl_EstruturaEndereco =
        Pnl_CamaraEndereco->isVisibleTo(this) && Pnl_EstruturaEndereco->isVisibleTo(this);
    f.Edt_CamaraRua = s(Edt_CamaraRua->text());
    f.Edt_CamaraColuna = s(Edt_CamaraColuna->text());
    f.Edt_CamaraNivel = s(Edt_CamaraNivel->text());
    f.Edt_CamaraApto = s(Edt_CamaraApto->text());
    // Overwrites just the VariaveisExecucao part of the filter with what an earlier run left
    // through eventosDoPainel. The cast to a reference is what keeps the fields filled above as
    // they are.
    static_cast<VariaveisExecucao &>(f) = m_variaveisExecucao;
    return f;
}

LegendasPainel TF_REstoqueGeral::legendasDoPainel() const
{
    LegendasPainel l;
    // As the panel wrote them: the report prints them in Portuguese.
    l.Label4 = s(descricaoEscrita(Label4));
    l.lbl_AlmoxarifadoDescricao = s(descricaoEscrita(lbl_AlmoxarifadoDescricao));
    l.lblLinha = s(descricaoEscrita(lblLinha));
    l.lblCamara = s(descricaoEscrita(lblCamara));
    l.lblContrato = s(descricaoEscrita(lblContrato));
    l.txtConservacao = s(descricaoEscrita(txtConservacao));
    l.Label8 = s(descricaoEscrita(Label8));
    l.txtMixProduto = s(descricaoEscrita(txtMixProduto));
    l.Lbl_Endereco = s(descricaoEscrita(Lbl_Endereco));
    return l;
}

// ---- exit handlers -------------------------------------------------------

void TF_REstoqueGeral::avisa(const std::string &texto) const
{
    ui::messageDlg(mensagemDoPainel(texto), ui::MsgKind::Warning, {ui::MsgButton::OK});
}

// Writes back the rule's text and not the typed one, because the rule may have changed it. Setting
// the text does not run the exit handler again, so there is no loop.
void TF_REstoqueGeral::mostraSaida(QLineEdit *campo, QLabel *descricao, const SaidaCampo &saida)
{
    campo->setText(QString::fromStdString(saida.texto));
    mostraDescricao(descricao, QString::fromStdString(saida.descricao));
}

void TF_REstoqueGeral::edt_empresaExit()
{
    const SaidaCampo saida = saidaEmpresa(s(edt_empresa->text()));
    mostraSaida(edt_empresa, Label4, saida);
    // A result of "0" lets the session's company decide about the lot panel; with "3" company 3
    // decides. The conversion needs a numeric text, so it works on the rule's result and not on
    // what was typed.
    ConfiguraLoteAbate(saida.texto != "0" ? format::strToFloat(saida.texto) : data::EmpresaAtual());
    // Reads the field after mostraSaida has rewritten it, so the warehouse belongs to the
    // corrected company. The warehouse that was there is replaced.
    CarregaAlmoxarifadoPadrao(edt_empresa->text());
}

void TF_REstoqueGeral::Edt_AlmoxarifadoExit()
{
    // Relies on the company field holding a whole number, as its own exit handling leaves it.
    PesquisaAlmoxarifado(format::strToInt(s(edt_empresa->text())), Edt_Almoxarifado->text(), false);
}

// Shared by the warehouse's exit, its lookup button and the loading of the default. With
// abrePesquisa the dialog's choice takes the place of codigo; after that the three ways run the
// same check.
void TF_REstoqueGeral::PesquisaAlmoxarifado(std::int64_t empresa, const QString &codigo,
                                            bool abrePesquisa)
{
    QString atual = codigo;
    if (abrePesquisa) {
        const Pesquisa p = pesquisaAlmoxarifado(empresa);
        // The dialog is shared with the address lookup, so both the statement and its parameters
        // have to be set before each Open.
        auto &dialogo = *lookup::F_PesquisaGlobal5Report;
        dialogo.parametrosPesquisa.Sql = p.sql;
        dialogo.parametrosPesquisa.Parametros = p.valores;
        const auto escolhidos = dialogo.Open();
        // Closing the dialog without a choice gives "0", which is then checked and written to the
        // field. pesquisaSimples differs here: it leaves the field as it was.
        atual = escolhidos && !escolhidos->empty() ? QString::fromStdString(escolhidos->front())
                                                   : QStringLiteral("0");
    }
    const SaidaCampo saida = saidaAlmoxarifado(empresa, s(atual));
    mostraSaida(Edt_Almoxarifado, lbl_AlmoxarifadoDescricao, saida);
    if (saida.recusado()) {
        ui::messageBox(mensagemDoPainel(saida.recusa),
                       traduz(QT_TRANSLATE_NOOP("TF_REstoqueGeral", "..:: Atenção ::..")),
                       ui::MsgKind::Warning);
        // Comes after the message box, which holds the focus while it is open.
        Edt_Almoxarifado->setFocus(Qt::OtherFocusReason);
    }
}

void TF_REstoqueGeral::CarregaAlmoxarifadoPadrao(const QString &empresa)
{
    Edt_Almoxarifado->setText(QString::fromStdString(almoxarifadoPadrao(s(empresa))));
    // Runs the ordinary check on the code just written, which fills in the description without
    // opening the dialog.
    PesquisaAlmoxarifado(format::strToInt(s(empresa)), Edt_Almoxarifado->text(), false);
}

void TF_REstoqueGeral::edLinhaExit()
{
    mostraSaida(edLinha, lblLinha, saidaLinha(s(edLinha->text())));
}

void TF_REstoqueGeral::edCamaraExit()
{
    mostraSaida(edCamara, lblCamara, saidaCamara(s(edCamara->text())));
    // Another chamber can need the other kind of address input. The field is already rewritten at
    // this point, which matters because ExibeCamaraEndereco reads the chamber from it.
    if (exibePainelEndereco(cmbQuebra->currentIndex()))
        ExibeCamaraEndereco(true);
}

void TF_REstoqueGeral::edContratoExit()
{
    mostraSaida(edContrato, lblContrato, saidaContrato(s(edContrato->text())));
}

void TF_REstoqueGeral::edtConservacaoExit()
{
    mostraSaida(edtConservacao, txtConservacao, saidaConservacao(s(edtConservacao->text())));
}

void TF_REstoqueGeral::EdtProdutoExit()
{
    // The product is judged together with the line and the conservation in the panel, so the same
    // code can be accepted or refused depending on those two fields.
    const SaidaCampo saida =
        saidaProduto(s(EdtProduto->text()), s(edLinha->text()), s(edtConservacao->text()));
    if (!saida.recusado()) {
        mostraSaida(EdtProduto, Label8, saida);
        return;
    }
    // The description stays until the field is left again.
    avisa(saida.recusa);
    EdtProduto->setText(QString::fromStdString(saida.texto));
    EdtProduto->setFocus(Qt::OtherFocusReason);
}

void TF_REstoqueGeral::edtMixProdutoExit()
{
    // With the box unticked the field is read-only and was emptied by ckbMixProdutoClick, so there
    // is nothing to check.
    if (!ckbMixProduto->isChecked())
        return;
    // A refused mix is written back and reported, but the focus moves on, unlike with the product
    // and the address.
    const SaidaCampo saida = saidaMix(s(edtMixProduto->text()));
    mostraSaida(edtMixProduto, txtMixProduto, saida);
    if (saida.recusado())
        avisa(saida.recusa);
}

void TF_REstoqueGeral::Edt_EnderecoExit()
{
    const SaidaCampo saida =
        saidaEndereco(s(Edt_Endereco->text()), s(edCamara->text()), s(Edt_Almoxarifado->text()));
    mostraSaida(Edt_Endereco, Lbl_Endereco, saida);
    // Stored for a refusal as well, so the key of an earlier address does not stay behind a text
    // that has changed.
    V_Id_EnderecoAlmoxarifado = QString::fromStdString(saida.chave);
    if (saida.recusado()) {
        avisa(saida.recusa);
        Edt_Endereco->setFocus(Qt::OtherFocusReason);
    }
}

// A date box is checked where it is typed: a text that is no date of the
// calendar is refused at once, and the focus stays for the correction
// (the run would otherwise read it as "no date" or as a wrong period).
void TF_REstoqueGeral::dataExit(DataEdit *campo)
{
    if (!campo->invalida())
        return;
    ui::messageDlg(
        traduz(QT_TRANSLATE_NOOP(
                   "TF_REstoqueGeral",
                   "Data inválida: %1. Informe uma data existente, no formato dd/mm/aaaa."))
            .arg(campo->displayText()),
        ui::MsgKind::Warning, {ui::MsgButton::OK});
    // The typed text is left in place and selected, so the next key replaces it. The FocusOut this
    // causes in the other field is ignored through m_emSaida.
    campo->setFocus(Qt::OtherFocusReason);
    campo->selectAll();
}

bool TF_REstoqueGeral::dataRecusada() const
{
    for (const CampoPainel &c : camposDoPainel()) {
        const auto *d = dynamic_cast<const DataEdit *>(c.campo);
        // A disabled date box is skipped, because its check box has switched it off and its text
        // should not hold up the report.
        if (d && d->isEnabled() && d->invalida())
            return true;
    }
    return false;
}

void TF_REstoqueGeral::EdtDiasEstoqueIniExit()
{
    // Takes just the corrected text from the rule: the day counts have no description label, and
    // no refusal is shown for them.
    EdtDiasEstoqueIni->setText(
        QString::fromStdString(saidaDiasEstoque(s(EdtDiasEstoqueIni->text())).texto));
}

void TF_REstoqueGeral::EdtDiasEstoqueFimExit()
{
    EdtDiasEstoqueFim->setText(
        QString::fromStdString(saidaDiasEstoque(s(EdtDiasEstoqueFim->text())).texto));
}

void TF_REstoqueGeral::edtEspecieMovimentoEnter() { setKeyPreview(false); }
// A focus lost to a message box or another window does not get here, so the key preview stays off
// until the list is really left.
void TF_REstoqueGeral::edtEspecieMovimentoExit() { setKeyPreview(true); }
void TF_REstoqueGeral::memoLoteAbateEnter() { setKeyPreview(false); }
void TF_REstoqueGeral::memoLoteAbateExit() { setKeyPreview(true); }

// ---- click handlers ------------------------------------------------------

void TF_REstoqueGeral::ckbMixProdutoClick()
{
    const bool marcado = ckbMixProduto->isChecked();
    edtMixProduto->setReadOnly(!marcado);
    // Read-only in the button face's colour, editable in the window's.
    edtMixProduto->setStyleSheet(
        marcado ? QString() : QStringLiteral("QLineEdit { background: palette(button); }"));
    // Cleared on ticking as well as on unticking, so a code from before the change does not come
    // back with the box.
    edtMixProduto->clear();
    mostraDescricao(txtMixProduto, {});
    btnMixProduto->setEnabled(marcado);
    txtMixProduto->setVisible(marcado);
}

void TF_REstoqueGeral::classeClick(int clicada)
{
    // This array, the list of boxes below and the numbers 0 to 3 passed by the four click handlers
    // must keep the same order. A result of 2, for instance, ticks chkMiudos.
    std::array<bool, 4> classes = {chkTendal->isChecked(), chkDesossa->isChecked(),
                                   chkMiudos->isChecked(), chkSubProduto->isChecked()};
    QCheckBox *caixas[] = {chkTendal, chkDesossa, chkMiudos, chkSubProduto};
    const int marcada = garanteClasse(classes, clicada);
    // A negative result means that no box has to be ticked. setChecked does not emit clicked, so
    // ticking one here does not start the cycle again.
    if (marcada >= 0)
        caixas[marcada]->setChecked(true);
}

void TF_REstoqueGeral::chkTendalClick() { classeClick(0); }
void TF_REstoqueGeral::chkDesossaClick() { classeClick(1); }
void TF_REstoqueGeral::chkMiudosClick() { classeClick(2); }
void TF_REstoqueGeral::chkSubProdutoClick() { classeClick(3); }

void TF_REstoqueGeral::ckbDataBaseClick()
{
    edtDataBase->setEnabled(ckbDataBase->isChecked());
    // Unticking also empties the base date, whereas the period and packing boxes below merely
    // disable their dates and keep them.
    if (!ckbDataBase->isChecked())
        edtDataBase->limpaData();
}

void TF_REstoqueGeral::Chk_PeriodoClick()
{
    DT_Inicial->setEnabled(Chk_Periodo->isChecked());
    DT_Final->setEnabled(Chk_Periodo->isChecked());
}

void TF_REstoqueGeral::chk_dataEmbalagemClick()
{
    DT_EmbalagemInicio->setEnabled(chk_dataEmbalagem->isChecked());
    DT_EmbalagemFim->setEnabled(chk_dataEmbalagem->isChecked());
}

// The address panel is there only for "por Camara e Endereço".
void TF_REstoqueGeral::cmbQuebraChange()
{
    ExibeCamaraEndereco(exibePainelEndereco(cmbQuebra->currentIndex()));
}

void TF_REstoqueGeral::cmbQuebraCloseUp()
{
    // Picking another entry runs both this and cmbQuebraChange. The second pass sees the same
    // breakdown and chamber, so it ends in the same state.
    ExibeCamaraEndereco(exibePainelEndereco(cmbQuebra->currentIndex()));
}

void TF_REstoqueGeral::ajustaAgrupamento()
{
    // Asks whether the panel would be visible within the form, because the first call comes before
    // the form is on screen, when isVisible would still be false.
    const bool habilitado =
        agrupamentoHabilitado(tipoRelatorio(), Pnl_CamaraEndereco->isVisibleTo(this));
    // A disabled box ignores click(), so a saved tick can be restored only once the report type
    // and the address panel allow it. This is why the box is last in the table.
    chkAgruparEnderecadas->setEnabled(habilitado);
    if (!habilitado)
        chkAgruparEnderecadas->setChecked(false);
}

void TF_REstoqueGeral::rgTipoRelatorioClick() { ajustaAgrupamento(); }

bool TF_REstoqueGeral::CamaraPossuiEndereco(double camara) const
{
    // The stock:: prefix picks the free function. Without it the name would mean this member,
    // which would call itself without end.
    return stock::CamaraPossuiEndereco(camara);
}

void TF_REstoqueGeral::ConfiguraLoteAbate(double empresa)
{
    pnlLote->setVisible(imprimeLoteAbate(empresa));
    // The form's height is fixed and depends on the lot panel, so the panel's visibility has to be
    // settled first.
    setFixedHeight(alturaFormulario(pnlLote->isVisibleTo(this)));
}

// Shows or hides the address input and picks its form: four separate parts for a chamber that has
// an address structure, a single address code for the others. The form not in use is emptied or
// set to "0", so it leaves no hidden filter behind.
void TF_REstoqueGeral::ExibeCamaraEndereco(bool exibe)
{
    Pnl_CamaraEndereco->setVisible(exibe);
    if (exibe) {
        Pnl_CamaraEndereco->setFixedHeight(26);
        // An empty chamber field, or one that holds no number, counts as chamber 0 here.
        if (CamaraPossuiEndereco(double(inteiroOuZero(s(edCamara->text()))))) {
            Pnl_EstruturaEndereco->show();
            Pnl_Endereco->hide();
            Edt_Endereco->setText("0");
            mostraDescricao(Lbl_Endereco, u("<Todos>"));
        } else {
            // The address survives while the chamber stays the same. With chamber 5 and address
            // 12, picking the breakdown again keeps 12, since V_CodigoCamara is still "5";
            // changing the chamber to 6 sets the address to "0".
            if (edCamara->text() != V_CodigoCamara) {
                Edt_Endereco->setText("0");
                mostraDescricao(Lbl_Endereco, u("<Todos>"));
            }
            Pnl_Endereco->show();
            Pnl_EstruturaEndereco->hide();
            Edt_CamaraRua->clear();
            Edt_CamaraColuna->clear();
            Edt_CamaraNivel->clear();
            Edt_CamaraApto->clear();
        }
        // Remembered after the comparison above; set earlier, a change of chamber would go
        // unnoticed.
        V_CodigoCamara = edCamara->text();
    } else {
        Edt_Endereco->setText("0");
        // Goes through the exit handler so that the label and the stored address key follow the
        // reset, not just the text.
        Edt_EnderecoExit();
    }
    // Has to come last, because the grouping rule looks at whether the address panel is now
    // visible.
    ajustaAgrupamento();
}

void TF_REstoqueGeral::ConfiguraProducaoBloqueada(report::Element &checkBox,
                                                  report::Element &label) const
{
    // The box and its label on the printed report both follow the choice in the panel, so they
    // appear or disappear together.
    const LegendaProducaoBloqueada l = legendaProducaoBloqueada(producaoBloqueada());
    checkBox.visible = l.visivel;
    checkBox.checked = l.marcado;
    label.visible = l.visivel;
    label.text = QString::fromStdString(l.texto);
}

// ---- validations ---------------------------------------------------------

namespace {

// Moves the focus to the control the run names, when it can take it.
EventosExecucao focoNoPainel(TF_REstoqueGeral *form)
{
    EventosExecucao e;
    // The run names a control by its object name; a name not found, or a control that is disabled
    // or hidden, is passed over silently. The form is held as a plain pointer, so it must outlive
    // these events.
    e.focar = [form](std::string_view nome) {
        if (auto *w = form->findChild<QWidget *>(QString::fromLatin1(nome.data(), nome.size())))
            if (w->isEnabled() && w->isVisibleTo(form))
                w->setFocus(Qt::OtherFocusReason);
    };
    return e;
}

} // namespace

EventosExecucao TF_REstoqueGeral::eventosDoPainel()
{
    EventosExecucao e = focoNoPainel(this);
    e.alterado = [this](const FiltroEstoque &f) {
        // Keeps just the VariaveisExecucao part of the run's filter, and filtroDoPainel puts it
        // into the next filter. The two fields below are the ones the run may change on screen,
        // and their exit handlers are not run for it.
        m_variaveisExecucao = f;
        EdtDiasEstoqueFim->setText(QString::fromStdString(f.EdtDiasEstoqueFim));
        Edt_Almoxarifado->setText(QString::fromStdString(f.Edt_Almoxarifado));
    };
    return e;
}

void TF_REstoqueGeral::ValidaPeriodos()
{
    // Checks a fresh copy of the panel. Only the focus event is passed, so a validation can move
    // the focus but writes nothing back to the fields. The stock:: prefix again avoids calling
    // this member itself.
    stock::ValidaPeriodos(filtroDoPainel(), focoNoPainel(this));
}

void TF_REstoqueGeral::ValidaDiasEstoque()
{
    stock::ValidaDiasEstoque(filtroDoPainel(), focoNoPainel(this));
}

// ---- lookups -------------------------------------------------------------

void TF_REstoqueGeral::pesquisaSimples(QLineEdit *campo, const Pesquisa &p, int operador,
                                       const std::string &ordem, Handler saida)
{
    const db::Value escolhido = lookup::F_PesquisaGlobal5->Open(
        p.sql, 1, 2, operador, lookup::pgStyle::pgWordSearch, ordem, p.valores);
    // No choice was made, so the field and its description stay as they are.
    if (escolhido.isNull())
        return;
    // The chosen code then goes through the field's own exit handler, so it is checked and
    // described exactly like a typed one.
    campo->setText(QString::fromStdString(escolhido.toText()));
    (this->*saida)();
}

void TF_REstoqueGeral::pesquisaMultipla(QPlainTextEdit *memo, const Pesquisa &p)
{
    // This dialog is created for the one call and freed on each way out, unlike the shared ones
    // used by the other lookups.
    auto dialogo = std::make_unique<lookup::TF_PesquisaMultiplaSelecao5>();
    const auto escolhidos = dialogo->Open(
        p.sql, 1, 2, 3, lookup::pgStyleMultiplaSelecao::pgWordSearchMultiplaSelecao, "", p.valores);
    if (!escolhidos)
        return;
    // The choices are added below the lines already there, one value a line, so a second lookup
    // extends the list. Values already present are not filtered out.
    for (const std::string &valor : *escolhidos)
        memo->appendPlainText(QString::fromStdString(valor));
}

void TF_REstoqueGeral::btn_empresaClick()
{
    pesquisaSimples(edt_empresa, pesquisaEmpresa(), 1, "", &TF_REstoqueGeral::edt_empresaExit);
}

void TF_REstoqueGeral::b_almoxarifadoClick()
{
    PesquisaAlmoxarifado(format::strToInt(s(edt_empresa->text())), Edt_Almoxarifado->text(), true);
}

void TF_REstoqueGeral::b_LinhaClick()
{
    edLinha->setFocus(Qt::OtherFocusReason);
    pesquisaSimples(edLinha, pesquisaLinha(), 1, "", &TF_REstoqueGeral::edLinhaExit);
}

void TF_REstoqueGeral::b_CamaraClick()
{
    edCamara->setFocus(Qt::OtherFocusReason);
    pesquisaSimples(edCamara, pesquisaCamara(), 1, "", &TF_REstoqueGeral::edCamaraExit);
}

void TF_REstoqueGeral::b_ContratoClick()
{
    // Moving the focus first makes the field being left run its exit, so a company just typed is
    // checked before the contract lookup reads it. Lookups that depend on other fields need this
    // order.
    edContrato->setFocus(Qt::OtherFocusReason);
    pesquisaSimples(edContrato, pesquisaContrato(s(edt_empresa->text())), 1, "",
                    &TF_REstoqueGeral::edContratoExit);
}

void TF_REstoqueGeral::btnConservacaoClick()
{
    edtConservacao->setFocus(Qt::OtherFocusReason);
    pesquisaSimples(edtConservacao, pesquisaConservacao(), 3, "",
                    &TF_REstoqueGeral::edtConservacaoExit);
}

void TF_REstoqueGeral::SpeedButton1Click()
{
    // Passes the same line and conservation as EdtProdutoExit, so the lookup and the check that
    // follows it work from the same two values.
    pesquisaSimples(EdtProduto, pesquisaProduto(s(edLinha->text()), s(edtConservacao->text())), 1,
                    "", &TF_REstoqueGeral::EdtProdutoExit);
}

void TF_REstoqueGeral::btnMixProdutoClick()
{
    if (!btnMixProduto->isEnabled())
        return;
    pesquisaSimples(edtMixProduto, pesquisaMix(), 1, "", &TF_REstoqueGeral::edtMixProdutoExit);
}

void TF_REstoqueGeral::SpB_EnderecoClick()
{
    Edt_Endereco->setFocus(Qt::OtherFocusReason);
    // Built after the focus has moved, so the warehouse and the chamber have been through their
    // exit handling.
    const Pesquisa p = pesquisaEndereco(s(Edt_Almoxarifado->text()), s(edCamara->text()));
    auto &dialogo = *lookup::F_PesquisaGlobal5Report;
    dialogo.parametrosPesquisa.Sql = p.sql;
    dialogo.parametrosPesquisa.Parametros = p.valores;
    const auto escolhidos = dialogo.Open();
    if (!escolhidos || escolhidos->empty())
        return;
    Edt_Endereco->setText(QString::fromStdString(escolhidos->front()));
    // Besides the label, this sets V_Id_EnderecoAlmoxarifado. Writing the text alone would leave
    // the key of the previous address in the filter.
    Edt_EnderecoExit();
}

void TF_REstoqueGeral::btnLoteAbateClick()
{
    memoLoteAbate->setFocus(Qt::OtherFocusReason);
    pesquisaMultipla(memoLoteAbate, pesquisaLoteAbate(s(edt_empresa->text())));
}

void TF_REstoqueGeral::btnEspecieMovimentoClick()
{
    edtEspecieMovimento->setFocus(Qt::OtherFocusReason);
    pesquisaMultipla(edtEspecieMovimento, pesquisaEspecie());
}

// Serves F3 by finding the field's row and running the same handler as a click on its button. A
// field without a lookup button has no matching row, so nothing happens.
void TF_REstoqueGeral::pesquisaCampo(QWidget *campo)
{
    for (const CampoPainel &c : camposDoPainel()) {
        if (c.campo != campo || !c.botao)
            continue;
        // A disabled button does nothing, also when reached by F3.
        if (c.botao->isEnabled())
            (this->*c.pesquisa)();
        return;
    }
}

} // namespace orven::stock
