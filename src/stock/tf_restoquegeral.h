// TF_REstoqueGeral: the EST03 report form, "EST03 - Estoque Físico de
// Produto Acabado", a printable report form. Each call of the library's
// entry point creates one. Below the tool bar it carries the filter panel:
// the widgets keep the names the screen has always used, the handlers keep
// their event names, and what the handlers decide comes from the plain
// rules of stock/queries/regras_painel, which the headless runner shares.
//
// The report run reads the panel through filtroDoPainel() and
// legendasDoPainel(), called at the moment a query handler or a band
// handler runs, so it sees the fields as their exit handling left them.
#pragma once

#include "reportframe/tf_print_form5.h"
#include "stock/filtros_salvos.h"
#include "stock/queries/consultas_estoque.h"
#include "stock/queries/execucao_relatorio.h"
#include "stock/queries/filtro_estoque.h"
#include "stock/queries/regras_painel.h"

#include <QString>

#include <optional>
#include <vector>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPlainTextEdit;
class QRadioButton;
class QToolButton;

namespace orven::lang {
class Translator;
}
namespace orven::report {
struct Element;
}

namespace orven::stock {

// A radio group: a frame of radio buttons in columns whose item index is
// the value the report reads (-1: none selected).
class RadioGroup;
// A date edit with masked entry "dd/mm/yyyy"; empty means no date.
class DataEdit;

class TF_REstoqueGeral : public reportframe::TF_Print_Form5 {
public:
    explicit TF_REstoqueGeral(QWidget *parent = nullptr);
    ~TF_REstoqueGeral() override;

    // The panel as a plain value, read from the controls now, with the
    // report run's own fields.
    FiltroEstoque filtroDoPainel() const;
    // The run's hooks for this form (focus of a refused field, the run's
    // changes kept in the form).
    EventosExecucao eventosDoPainel();
    // The description labels as they read now (the report header's captions).
    LegendasPainel legendasDoPainel() const;

    // pnlFiltro
    QFrame *pnlFiltro = nullptr;
    QLineEdit *edt_empresa = nullptr;
    QToolButton *btn_empresa = nullptr;
    QLabel *Label4 = nullptr;
    QLineEdit *Edt_Almoxarifado = nullptr;
    QToolButton *b_almoxarifado = nullptr;
    QLabel *lbl_AlmoxarifadoDescricao = nullptr;
    QLineEdit *edLinha = nullptr;
    QToolButton *b_Linha = nullptr;
    QLabel *lblLinha = nullptr;
    QLineEdit *edCamara = nullptr;
    QToolButton *b_Camara = nullptr;
    QLabel *lblCamara = nullptr;
    QLineEdit *edContrato = nullptr;
    QToolButton *b_Contrato = nullptr;
    QLabel *lblContrato = nullptr;
    QLineEdit *edtConservacao = nullptr;
    QToolButton *btnConservacao = nullptr;
    QLabel *txtConservacao = nullptr;
    QLineEdit *EdtProduto = nullptr;
    QToolButton *SpeedButton1 = nullptr;
    QLabel *Label8 = nullptr;
    QCheckBox *ckbMixProduto = nullptr;
    QLineEdit *edtMixProduto = nullptr;
    QToolButton *btnMixProduto = nullptr;
    QLabel *txtMixProduto = nullptr;
    QPlainTextEdit *MemoSIF = nullptr;
    QCheckBox *chkTendal = nullptr;
    QCheckBox *chkDesossa = nullptr;
    QCheckBox *chkMiudos = nullptr;
    QCheckBox *chkSubProduto = nullptr;
    QCheckBox *ckbDataBase = nullptr;
    DataEdit *edtDataBase = nullptr;
    QCheckBox *Chk_Periodo = nullptr;
    DataEdit *DT_Inicial = nullptr;
    DataEdit *DT_Final = nullptr;
    QLineEdit *EdtDiasEstoqueIni = nullptr;
    QLineEdit *EdtDiasEstoqueFim = nullptr;
    QPlainTextEdit *edtEspecieMovimento = nullptr;
    QToolButton *btnEspecieMovimento = nullptr;
    QCheckBox *chk_dataEmbalagem = nullptr;
    DataEdit *DT_EmbalagemInicio = nullptr;
    DataEdit *DT_EmbalagemFim = nullptr;

    // pnlLote
    QFrame *pnlLote = nullptr;
    QLabel *lblLoteAbate = nullptr;
    QPlainTextEdit *memoLoteAbate = nullptr;
    QToolButton *btnLoteAbate = nullptr;

    // pnlChekCamara, pnlListarCaixasProducaoBloqueada
    QFrame *pnlChekCamara = nullptr;
    QCheckBox *chkListarSomenteCaixasDisponivel = nullptr;
    QFrame *pnlListarCaixasProducaoBloqueada = nullptr;
    QLabel *lblProducaoBloqueada = nullptr;
    RadioGroup *grpbxProducaoBloqueada = nullptr;

    // pnlquebra
    QFrame *pnlquebra = nullptr;
    QFrame *Pnl_Quebra = nullptr;
    QLabel *LblQuebra = nullptr;
    QComboBox *cmbQuebra = nullptr;
    QFrame *Pnl_CamaraEndereco = nullptr;
    QFrame *Pnl_Endereco = nullptr;
    QLabel *Label12 = nullptr;
    QLineEdit *Edt_Endereco = nullptr;
    QToolButton *SpB_Endereco = nullptr;
    QLabel *Lbl_Endereco = nullptr;
    QFrame *Pnl_EstruturaEndereco = nullptr;
    QLineEdit *Edt_CamaraRua = nullptr;
    QLineEdit *Edt_CamaraColuna = nullptr;
    QLineEdit *Edt_CamaraNivel = nullptr;
    QLineEdit *Edt_CamaraApto = nullptr;
    QFrame *Pnl_Opcao = nullptr;
    QLabel *LblOpcao = nullptr;
    QGroupBox *grbRelAnalitico = nullptr;
    RadioGroup *rgTipoRelatorio = nullptr;
    RadioGroup *rgOrdenacao = nullptr;
    QCheckBox *chkAgruparEnderecadas = nullptr;

    lang::Translator *siLang_F_REstoqueGeral = nullptr;

    // Saved filters: "&Filtros" offers saving the panel under a name and
    // recalling it; "&Restaura" shows at opening when the last filters
    // (kept on every run and on closing) differ from the panel as opened.
    QToolButton *B_Filtros = nullptr;
    QMenu *menuFiltros = nullptr;
    QToolButton *B_Restaura = nullptr;
    // The panel as field names and texts, and back through each field's
    // exit handling (descriptions and checks run as if typed).
    EstadoPainel estadoDoPainel() const;
    void aplicaEstado(const EstadoPainel &estado);
    // This user's and company's saved filters.
    FiltrosSalvos filtrosSalvos() const;
    void B_RestauraClick();
    void salvaFiltrosComo();

    // Item indexes of the two radio groups the run reads.
    int tipoRelatorio() const;
    int producaoBloqueada() const;

    // Event handlers.
    void FormShow();
    void edt_empresaExit();
    void Edt_AlmoxarifadoExit();
    void edLinhaExit();
    void edCamaraExit();
    void edContratoExit();
    void edtConservacaoExit();
    void EdtProdutoExit();
    void edtMixProdutoExit();
    void Edt_EnderecoExit();
    void EdtDiasEstoqueIniExit();
    void EdtDiasEstoqueFimExit();
    // Any date box: an impossible date is refused with its message and the
    // focus stays; an empty box stays "no date".
    void dataExit(DataEdit *campo);
    // A date box holds a text that is no date (its exit refused it).
    bool dataRecusada() const;
    void ckbMixProdutoClick();
    void chkTendalClick();
    void chkDesossaClick();
    void chkMiudosClick();
    void chkSubProdutoClick();
    void ckbDataBaseClick();
    void Chk_PeriodoClick();
    void chk_dataEmbalagemClick();
    void cmbQuebraChange();
    void cmbQuebraCloseUp();
    void rgTipoRelatorioClick();
    void edtEspecieMovimentoEnter();
    void edtEspecieMovimentoExit();
    void memoLoteAbateEnter();
    void memoLoteAbateExit();

    // Search buttons (F3 in the field does the same).
    void btn_empresaClick();
    void b_almoxarifadoClick();
    void b_LinhaClick();
    void b_CamaraClick();
    void b_ContratoClick();
    void btnConservacaoClick();
    void SpeedButton1Click();
    void btnMixProdutoClick();
    void SpB_EnderecoClick();
    void btnLoteAbateClick();
    void btnEspecieMovimentoClick();

    // The report run, bound to B_Visualiza (preview) and B_Imprime (printer).
    void Imprime_Visualiza(QObject *Sender);

    // Checks the report run makes before anything is staged; a refusal
    // shows its message, puts the focus on the field and aborts silently.
    void ValidaPeriodos();
    void ValidaDiasEstoque();

    void PesquisaAlmoxarifado(std::int64_t empresa, const QString &codigo, bool abrePesquisa);
    void CarregaAlmoxarifadoPadrao(const QString &empresa);
    bool CamaraPossuiEndereco(double camara) const;
    void ConfiguraLoteAbate(double empresa);
    void ExibeCamaraEndereco(bool exibe);
    // Sets a report header's blocked-production check box and its label.
    void ConfiguraProducaoBloqueada(report::Element &checkBox, report::Element &label) const;

    // The chamber for which the address panel was last set up, and the key
    // of the address accepted in Edt_Endereco ("0": none).
    QString V_CodigoCamara;
    QString V_Id_EnderecoAlmoxarifado = QStringLiteral("0");

    // Filled by the report run, read by the queries and the layouts.
    VariaveisExecucao m_variaveisExecucao;

    // The form's queries, one per text, each reading filtroDoPainel() when
    // it opens.
    ConsultasEstoque Consultas{[this] { return filtroDoPainel(); }};

protected:
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    using Handler = void (TF_REstoqueGeral::*)();
    // What a key may type into a field.
    enum class Teclas { Livres, Digitos, DigitosESinal };
    struct CampoPainel {
        QWidget *campo;
        Handler saida = nullptr;      // null: no exit handling
        QToolButton *botao = nullptr; // its lookup button, also reached by F3
        Handler pesquisa = nullptr;   // the button's click
        Teclas teclas = Teclas::Livres;
    };
    std::vector<CampoPainel> camposDoPainel() const;
    void guardaUltimos();
    void montaMenuFiltros();
    void montaPainel();
    void montaTraducoes();
    void ligaEventos();
    void classeClick(int clicada);
    // Opens a single-choice lookup; the chosen code goes into the field
    // and the field's exit handling runs. Cancel changes nothing.
    void pesquisaSimples(QLineEdit *campo, const Pesquisa &p, int operador,
                         const std::string &ordem, Handler saida);
    void pesquisaMultipla(QPlainTextEdit *memo, const Pesquisa &p);
    void pesquisaCampo(QWidget *campo); // F3
    void avisa(const std::string &texto) const;
    // A field's text and description as its exit rule leaves them.
    void mostraSaida(QLineEdit *campo, QLabel *descricao, const SaidaCampo &saida);
    void ajustaAgrupamento();

    bool m_shown = false;
    bool m_emSaida = false; // an exit handler is running
    int m_empresaSessao = 0;
    EstadoPainel m_estadoInicial; // the panel as first shown
};

} // namespace orven::stock
