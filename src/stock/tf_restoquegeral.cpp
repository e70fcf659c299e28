// The EST03 report form: the filter panel's widgets, their placement, the
// event bindings and the handlers. A handler reads its widgets, asks the
// panel's rules (regras_painel) and writes the result back; the search
// buttons open the shared lookup dialogs with the rules' texts.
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
#include "platform/lang/language_dispatcher.h"
#include "platform/report/report_layout.h"
#include "platform/ui/message_box.h"
#include "reportframe/glyphs.h"
#include "reportframe/key_preview.h"
#include "stock/painel_widgets.h"
#include "stock/queries/quebras.h"
#include "stock/queries/report_run.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFocusEvent>
#include <QFrame>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QScrollBar>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <memory>

namespace orven::stock {

namespace {

// Placement of a filter row: caption ending near x 118, code field at 125
// (71 wide), search button at 198 (21 x 21), description at 222 (322 wide).
constexpr int kLegendaFim = 118;
constexpr int kCampoX = 125;
constexpr int kCampoLargura = 71;
constexpr int kBotaoX = 198;
constexpr int kDescricaoX = 222;
constexpr int kDescricaoLargura = 322;
constexpr int kAltura = 21;
constexpr int kPasso = 22;
constexpr int kTopo = 6;
constexpr int kMemoAltura = 58;

const QColor kNavy(0, 0, 128);

QString u(const char *s) { return QString::fromUtf8(s); }
std::string s(const QString &q) { return q.toStdString(); }

QFrame *painel(QWidget *parent, const char *nome, int altura)
{
    auto *p = new QFrame(parent);
    p->setObjectName(QString::fromLatin1(nome));
    if (altura > 0)
        p->setFixedHeight(altura);
    return p;
}

QLabel *legenda(QWidget *parent, const QString &texto, int y, int altura = kAltura)
{
    auto *l = new QLabel(texto, parent);
    l->setGeometry(2, y, kLegendaFim - 2, altura);
    l->setAlignment(Qt::AlignRight | (altura > kAltura ? Qt::AlignTop : Qt::AlignVCenter));
    if (altura > kAltura)
        l->setContentsMargins(0, 3, 0, 0);
    return l;
}

QLineEdit *edit(QWidget *parent, const char *nome, const QString &texto, QRect r)
{
    auto *e = new QLineEdit(texto, parent);
    e->setObjectName(QString::fromLatin1(nome));
    e->setGeometry(r);
    return e;
}

QToolButton *botaoPesquisa(QWidget *parent, const char *nome, int y)
{
    auto *b = new QToolButton(parent);
    b->setObjectName(QString::fromLatin1(nome));
    b->setGeometry(kBotaoX, y, 21, 21);
    b->setAutoRaise(true);
    b->setFocusPolicy(Qt::NoFocus);
    b->setIcon(reportframe::glyphIcon(reportframe::Glyph::Search, 16));
    b->setIconSize(QSize(16, 16));
    b->setToolButtonStyle(Qt::ToolButtonIconOnly);
    return b;
}

// The description labels: fixed width, bold navy "MS Sans Serif" 8 pt.
QLabel *descricao(QWidget *parent, const char *nome, const QString &texto, int y)
{
    auto *l = new QLabel(texto, parent);
    l->setObjectName(QString::fromLatin1(nome));
    l->setGeometry(kDescricaoX, y, kDescricaoLargura, kAltura);
    QFont f(QStringLiteral("MS Sans Serif"));
    f.setStyleHint(QFont::SansSerif);
    f.setPointSize(8);
    f.setBold(true);
    l->setFont(f);
    QPalette pal = l->palette();
    pal.setColor(QPalette::WindowText, kNavy);
    l->setPalette(pal);
    l->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    return l;
}

QPlainTextEdit *memo(QWidget *parent, const char *nome, QRect r)
{
    auto *m = new QPlainTextEdit(parent);
    m->setObjectName(QString::fromLatin1(nome));
    m->setGeometry(r);
    m->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m->setLineWrapMode(QPlainTextEdit::NoWrap);
    m->setTabChangesFocus(true);
    return m;
}

QCheckBox *caixa(QWidget *parent, const char *nome, const QString &texto, bool marcada)
{
    auto *c = new QCheckBox(texto, parent);
    c->setObjectName(QString::fromLatin1(nome));
    c->setChecked(marcada);
    return c;
}

// A check box that captions its row: its text ends where the captions end.
void alinhaLegenda(QCheckBox *c, int y)
{
    c->adjustSize();
    const int largura = c->sizeHint().width();
    c->setGeometry(std::max(2, kLegendaFim + 4 - largura), y, largura, kAltura);
}

bool ehDigito(QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); }

std::string linhas(const QPlainTextEdit *m) { return m->toPlainText().toStdString(); }

} // namespace

TF_REstoqueGeral::TF_REstoqueGeral(QWidget *parent) : TF_Print_Form5(parent)
{
    setObjectName(QStringLiteral("F_REstoqueGeral"));
    setCaptionTranslations({u("EST03 - Estoque Físico de Produto Acabado"),
                            u("EST03 - Stock Físico de Producto Terminado"),
                            u("EST03 - Physical Stock of Finished Product")});
    buildPanel();
    buildTranslations();
    connectHandlers();
    setFixedWidth(626);
    setFixedHeight(kAlturaFormulario);
}

TF_REstoqueGeral::~TF_REstoqueGeral() = default;

void TF_REstoqueGeral::buildPanel()
{
    auto *coluna = new QVBoxLayout(clientArea());
    coluna->setContentsMargins(0, 0, 0, 0);
    coluna->setSpacing(0);

    // pnlFiltro: one row per filter, in tab order.
    pnlFiltro = painel(clientArea(), "pnlFiltro", 416);
    coluna->addWidget(pnlFiltro);
    QWidget *p = pnlFiltro;
    auto linha = [](int i) { return kTopo + i * kPasso; };
    auto campo = [](int y) { return QRect(kCampoX, y, kCampoLargura, kAltura); };

    int y = linha(0);
    legenda(p, u("Empresa"), y)->setObjectName("lblEmpresa");
    edt_empresa = edit(p, "edt_empresa", "0", campo(y));
    btn_empresa = botaoPesquisa(p, "btn_empresa", y);
    Label4 = descricao(p, "Label4", u("<Todas>"), y);

    y = linha(1);
    legenda(p, u("Almoxarifado"), y)->setObjectName("lblAlmoxarifado");
    Edt_Almoxarifado = edit(p, "Edt_Almoxarifado", "0", campo(y));
    b_almoxarifado = botaoPesquisa(p, "b_almoxarifado", y);
    lbl_AlmoxarifadoDescricao = descricao(p, "lbl_AlmoxarifadoDescricao", {}, y);

    y = linha(2);
    legenda(p, u("Linha de Produto"), y)->setObjectName("lblLinhaProduto");
    edLinha = edit(p, "edLinha", "0", campo(y));
    edLinha->setMaxLength(10);
    b_Linha = botaoPesquisa(p, "b_Linha", y);
    lblLinha = descricao(p, "lblLinha", u("<Todas>"), y);

    y = linha(3);
    legenda(p, u("Câmara"), y)->setObjectName("lblCamaraLegenda");
    edCamara = edit(p, "edCamara", "0", campo(y));
    b_Camara = botaoPesquisa(p, "b_Camara", y);
    lblCamara = descricao(p, "lblCamara", u("<Todas>"), y);

    y = linha(4);
    legenda(p, u("Contrato"), y)->setObjectName("lblContratoLegenda");
    edContrato = edit(p, "edContrato", "0", campo(y));
    b_Contrato = botaoPesquisa(p, "b_Contrato", y);
    lblContrato = descricao(p, "lblContrato", u("<Todos>"), y);

    y = linha(5);
    legenda(p, u("Tipo Conservação"), y)->setObjectName("lblConservacao");
    edtConservacao = edit(p, "edtConservacao", "0", campo(y));
    btnConservacao = botaoPesquisa(p, "btnConservacao", y);
    txtConservacao = descricao(p, "txtConservacao", u("<Todos>"), y);

    y = linha(6);
    legenda(p, u("Código Produto"), y)->setObjectName("lblProduto");
    EdtProduto = edit(p, "EdtProduto", "0", campo(y));
    SpeedButton1 = botaoPesquisa(p, "SpeedButton1", y);
    Label8 = descricao(p, "Label8", u("<Todos>"), y);

    y = linha(7);
    ckbMixProduto = caixa(p, "ckbMixProduto", u("    Mix de Produto"), false);
    alinhaLegenda(ckbMixProduto, y);
    edtMixProduto = edit(p, "edtMixProduto", {}, campo(y));
    edtMixProduto->setReadOnly(true);
    edtMixProduto->setStyleSheet(QStringLiteral("QLineEdit { background: palette(button); }"));
    btnMixProduto = botaoPesquisa(p, "btnMixProduto", y);
    btnMixProduto->setEnabled(false);
    txtMixProduto = descricao(p, "txtMixProduto", {}, y);
    txtMixProduto->hide();

    y = linha(8);
    legenda(p, u("SIF"), y, kMemoAltura)->setObjectName("lblSIF");
    MemoSIF = memo(p, "MemoSIF", QRect(kCampoX, y, kCampoLargura, kMemoAltura));

    y += kMemoAltura + 4;
    legenda(p, u("Tipo Produto"), y)->setObjectName("lblTipoProduto");
    chkTendal = caixa(p, "chkTendal", u("Tendal"), true);
    chkDesossa = caixa(p, "chkDesossa", u("Desossa"), true);
    chkMiudos = caixa(p, "chkMiudos", u("Miúdos"), true);
    chkSubProduto = caixa(p, "chkSubProduto", u("Sub-Produto"), true);
    chkTendal->setGeometry(kCampoX, y, 90, kAltura);
    chkDesossa->setGeometry(kCampoX + 95, y, 95, kAltura);
    chkMiudos->setGeometry(kCampoX + 195, y, 105, kAltura);
    chkSubProduto->setGeometry(kCampoX + 305, y, 110, kAltura);

    y += kPasso;
    ckbDataBase = caixa(p, "ckbDataBase", u("           Data Base"), false);
    alinhaLegenda(ckbDataBase, y);
    edtDataBase = new DataEdit(p);
    edtDataBase->setObjectName("edtDataBase");
    edtDataBase->setGeometry(kCampoX, y, 160, kAltura);
    edtDataBase->setEnabled(false);

    y += kPasso;
    Chk_Periodo = caixa(p, "Chk_Periodo", u("    Data Produção"), false);
    alinhaLegenda(Chk_Periodo, y);
    DT_Inicial = new DataEdit(p);
    DT_Inicial->setObjectName("DT_Inicial");
    DT_Inicial->setGeometry(kCampoX, y, 90, kAltura);
    auto *a1 = new QLabel(u("a"), p);
    a1->setObjectName("lblPeriodoA");
    a1->setGeometry(kCampoX + 90, y, 20, kAltura);
    a1->setAlignment(Qt::AlignCenter);
    DT_Final = new DataEdit(p);
    DT_Final->setObjectName("DT_Final");
    DT_Final->setGeometry(kCampoX + 110, y, 90, kAltura);
    DT_Inicial->setEnabled(false);
    DT_Final->setEnabled(false);

    y += kPasso;
    legenda(p, u("Dias Estoque"), y)->setObjectName("lblDiasEstoque");
    EdtDiasEstoqueIni = edit(p, "EdtDiasEstoqueIni", "0", QRect(kCampoX, y, 90, kAltura));
    auto *a2 = new QLabel(u("à"), p);
    a2->setObjectName("lblDiasA");
    a2->setGeometry(kCampoX + 90, y, 20, kAltura);
    a2->setAlignment(Qt::AlignCenter);
    EdtDiasEstoqueFim = edit(p, "EdtDiasEstoqueFim", "9999", QRect(kCampoX + 110, y, 90, kAltura));

    y += kPasso;
    legenda(p, u("Espécie Movimento"), y, kMemoAltura)->setObjectName("lblEspecie");
    edtEspecieMovimento =
        memo(p, "edtEspecieMovimento", QRect(kCampoX, y, kCampoLargura, kMemoAltura));
    btnEspecieMovimento = botaoPesquisa(p, "btnEspecieMovimento", y);

    y += kMemoAltura + 4;
    chk_dataEmbalagem = caixa(p, "chk_dataEmbalagem", u(" Data Embalagem"), false);
    alinhaLegenda(chk_dataEmbalagem, y);
    DT_EmbalagemInicio = new DataEdit(p);
    DT_EmbalagemInicio->setObjectName("DT_EmbalagemInicio");
    DT_EmbalagemInicio->setGeometry(kCampoX, y, 90, kAltura);
    auto *a3 = new QLabel(u("a"), p);
    a3->setObjectName("lblEmbalagemA");
    a3->setGeometry(kCampoX + 90, y, 20, kAltura);
    a3->setAlignment(Qt::AlignCenter);
    DT_EmbalagemFim = new DataEdit(p);
    DT_EmbalagemFim->setObjectName("DT_EmbalagemFim");
    DT_EmbalagemFim->setGeometry(kCampoX + 110, y, 90, kAltura);
    DT_EmbalagemInicio->setEnabled(false);
    DT_EmbalagemFim->setEnabled(false);

    // pnlLote: shown only for companies that print the slaughter lot.
    pnlLote = painel(clientArea(), "pnlLote", kAlturaPnlLote);
    coluna->addWidget(pnlLote);
    lblLoteAbate = legenda(pnlLote, u("Lote Abate"), 2, kMemoAltura);
    lblLoteAbate->setObjectName("lblLoteAbate");
    memoLoteAbate = memo(pnlLote, "memoLoteAbate", QRect(kCampoX, 2, kCampoLargura, kMemoAltura));
    btnLoteAbate = botaoPesquisa(pnlLote, "btnLoteAbate", 2);

    pnlChekCamara = painel(clientArea(), "pnlChekCamara", 25);
    coluna->addWidget(pnlChekCamara);
    chkListarSomenteCaixasDisponivel =
        caixa(pnlChekCamara, "chkListarSomenteCaixasDisponivel",
              u("Listar Somente Caixas em Câmaras Disponíveis para Venda"), false);
    chkListarSomenteCaixasDisponivel->setGeometry(kCampoX, 2, 480, kAltura);

    pnlListarCaixasProducaoBloqueada = painel(clientArea(), "pnlListarCaixasProducaoBloqueada", 20);
    coluna->addWidget(pnlListarCaixasProducaoBloqueada);
    lblProducaoBloqueada = legenda(pnlListarCaixasProducaoBloqueada, u("Produção Bloqueada"), 0, 20);
    lblProducaoBloqueada->setObjectName("lblProducaoBloqueada");
    grpbxProducaoBloqueada = new RadioGroup(
        {u("Listar"), u("Não Listar"), u("Lista somente bloqueadas")}, 3, false,
        pnlListarCaixasProducaoBloqueada);
    grpbxProducaoBloqueada->setObjectName("grpbxProducaoBloqueada");
    grpbxProducaoBloqueada->setGeometry(kCampoX, 0, 440, 20);
    grpbxProducaoBloqueada->setItemIndex(0);

    // pnlquebra: breakdown, chamber-address panel and report options.
    pnlquebra = painel(clientArea(), "pnlquebra", 0);
    coluna->addWidget(pnlquebra, 1);
    auto *quebra = new QVBoxLayout(pnlquebra);
    quebra->setContentsMargins(0, 0, 0, 0);
    quebra->setSpacing(0);

    Pnl_Quebra = painel(pnlquebra, "Pnl_Quebra", 30);
    quebra->addWidget(Pnl_Quebra);
    LblQuebra = legenda(Pnl_Quebra, u("Quebra"), 4);
    LblQuebra->setObjectName("LblQuebra");
    cmbQuebra = new QComboBox(Pnl_Quebra);
    cmbQuebra->setObjectName("cmbQuebra");
    cmbQuebra->setEditable(false);
    for (const Quebra &q : kQuebras)
        cmbQuebra->addItem(u(q.texto));
    cmbQuebra->setCurrentIndex(0);
    cmbQuebra->setGeometry(kCampoX, 4, kDescricaoX + kDescricaoLargura - kCampoX, 22);

    Pnl_CamaraEndereco = painel(pnlquebra, "Pnl_CamaraEndereco", 26);
    quebra->addWidget(Pnl_CamaraEndereco);
    Pnl_CamaraEndereco->hide();
    Pnl_Endereco = painel(Pnl_CamaraEndereco, "Pnl_Endereco", 26);
    Pnl_Endereco->setGeometry(0, 0, 626, 26);
    Label12 = legenda(Pnl_Endereco, u("Endereço"), 2);
    Label12->setObjectName("Label12");
    Edt_Endereco = edit(Pnl_Endereco, "Edt_Endereco", "0", campo(2));
    SpB_Endereco = botaoPesquisa(Pnl_Endereco, "SpB_Endereco", 2);
    Lbl_Endereco = descricao(Pnl_Endereco, "Lbl_Endereco", u("<Todos>"), 2);
    Pnl_EstruturaEndereco = painel(Pnl_CamaraEndereco, "Pnl_EstruturaEndereco", 26);
    Pnl_EstruturaEndereco->setGeometry(0, 0, 626, 26);
    Pnl_EstruturaEndereco->hide();
    struct Parte {
        QLineEdit **edit;
        const char *nome;
        const char *legenda;
        int legendaX, legendaLargura;
    };
    const Parte partes[] = {
        {&Edt_CamaraRua, "Edt_CamaraRua", "Rua", 2, kLegendaFim - 2},
        {&Edt_CamaraColuna, "Edt_CamaraColuna", "Coluna", 204, 52},
        {&Edt_CamaraNivel, "Edt_CamaraNivel", "Nível", 339, 40},
        {&Edt_CamaraApto, "Edt_CamaraApto", "Apto", 462, 34},
    };
    for (const Parte &parte : partes) {
        auto *l = new QLabel(u(parte.legenda), Pnl_EstruturaEndereco);
        l->setObjectName(QStringLiteral("lbl") + QString::fromLatin1(parte.nome + 4));
        l->setGeometry(parte.legendaX, 2, parte.legendaLargura, kAltura);
        l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        const int x = parte.legendaX + parte.legendaLargura + 5 + (parte.legendaX == 2 ? 2 : 0);
        *parte.edit = edit(Pnl_EstruturaEndereco, parte.nome, {}, QRect(x, 2, 77, kAltura));
    }

    Pnl_Opcao = painel(pnlquebra, "Pnl_Opcao", 0);
    quebra->addWidget(Pnl_Opcao, 1);
    LblOpcao = legenda(Pnl_Opcao, u("Opção"), 8);
    LblOpcao->setObjectName("LblOpcao");
    grbRelAnalitico = new QGroupBox(Pnl_Opcao);
    grbRelAnalitico->setObjectName("grbRelAnalitico");
    grbRelAnalitico->setGeometry(kCampoX, 2, kDescricaoX + kDescricaoLargura - kCampoX, 58);
    auto *opcoes = new QHBoxLayout(grbRelAnalitico);
    opcoes->setContentsMargins(6, 4, 6, 4);
    rgTipoRelatorio = new RadioGroup({u("Analítico"), u("Sintético")}, 1, true, grbRelAnalitico);
    rgTipoRelatorio->setObjectName("rgTipoRelatorio");
    rgTipoRelatorio->setItemIndex(1);
    rgOrdenacao = new RadioGroup({u("Ordem Código"), u("Ordem Alfabética")}, 1, true,
                                 grbRelAnalitico);
    rgOrdenacao->setObjectName("rgOrdenacao");
    rgOrdenacao->setItemIndex(0);
    opcoes->addWidget(rgTipoRelatorio);
    opcoes->addWidget(rgOrdenacao);
    chkAgruparEnderecadas =
        caixa(Pnl_Opcao, "chkAgruparEnderecadas", u("Agrupar Etiquetas Endereçadas"), false);
    chkAgruparEnderecadas->setGeometry(kCampoX, 64, 320, kAltura);

    // Focus order: the panels top to bottom, the rows in their order. Only
    // edits, memos, check boxes, radio buttons and the list take the focus.
    QWidget *anterior = nullptr;
    for (QWidget *w : {static_cast<QWidget *>(edt_empresa), static_cast<QWidget *>(Edt_Almoxarifado),
                       static_cast<QWidget *>(edLinha), static_cast<QWidget *>(edCamara),
                       static_cast<QWidget *>(edContrato), static_cast<QWidget *>(edtConservacao),
                       static_cast<QWidget *>(EdtProduto), static_cast<QWidget *>(ckbMixProduto),
                       static_cast<QWidget *>(edtMixProduto), static_cast<QWidget *>(MemoSIF),
                       static_cast<QWidget *>(chkTendal), static_cast<QWidget *>(chkDesossa),
                       static_cast<QWidget *>(chkMiudos), static_cast<QWidget *>(chkSubProduto),
                       static_cast<QWidget *>(ckbDataBase), static_cast<QWidget *>(edtDataBase),
                       static_cast<QWidget *>(Chk_Periodo), static_cast<QWidget *>(DT_Inicial),
                       static_cast<QWidget *>(DT_Final), static_cast<QWidget *>(EdtDiasEstoqueIni),
                       static_cast<QWidget *>(EdtDiasEstoqueFim),
                       static_cast<QWidget *>(edtEspecieMovimento),
                       static_cast<QWidget *>(chk_dataEmbalagem),
                       static_cast<QWidget *>(DT_EmbalagemInicio),
                       static_cast<QWidget *>(DT_EmbalagemFim),
                       static_cast<QWidget *>(memoLoteAbate),
                       static_cast<QWidget *>(chkListarSomenteCaixasDisponivel),
                       static_cast<QWidget *>(grpbxProducaoBloqueada->item(0)),
                       static_cast<QWidget *>(cmbQuebra), static_cast<QWidget *>(Edt_Endereco),
                       static_cast<QWidget *>(Edt_CamaraRua),
                       static_cast<QWidget *>(Edt_CamaraColuna),
                       static_cast<QWidget *>(Edt_CamaraNivel),
                       static_cast<QWidget *>(Edt_CamaraApto),
                       static_cast<QWidget *>(rgTipoRelatorio->item(0)),
                       static_cast<QWidget *>(rgOrdenacao->item(0)),
                       static_cast<QWidget *>(chkAgruparEnderecadas)}) {
        if (anterior)
            setTabOrder(anterior, w);
        anterior = w;
    }
}

void TF_REstoqueGeral::buildTranslations()
{
    siLang_F_REstoqueGeral =
        new lang::Translator(siLang_F_Print_Form5->dispatcher(), this);
    lang::Translator &t = *siLang_F_REstoqueGeral;
    auto texto = [this](const char *nome) {
        return [this, nome](const QString &s) {
            if (auto *l = findChild<QLabel *>(QString::fromLatin1(nome)))
                l->setText(s);
        };
    };
    auto botao = [](QAbstractButton *b) { return [b](const QString &s) { b->setText(s); }; };
    auto legendaCaixa = [this](QCheckBox *c) {
        return [this, c](const QString &s) {
            c->setText(s);
            alinhaLegenda(c, c->y());
        };
    };
    auto item = [](RadioGroup *g, int i) {
        return [g, i](const QString &s) { g->setItemText(i, s); };
    };

    t.add(texto("lblEmpresa"), {u("Empresa"), u("Empresa"), u("Company")});
    t.add(texto("lblAlmoxarifado"), {u("Almoxarifado"), u("Almacén"), u("Warehouse")});
    t.add(texto("lblLinhaProduto"),
          {u("Linha de Produto"), u("Línea de Producto"), u("Product Line")});
    t.add(texto("lblCamaraLegenda"), {u("Câmara"), u("Cámara"), u("Cold Room")});
    t.add(texto("lblContratoLegenda"), {u("Contrato"), u("Contrato"), u("Contract")});
    t.add(texto("lblConservacao"),
          {u("Tipo Conservação"), u("Tipo Conservación"), u("Preservation Type")});
    t.add(texto("lblProduto"), {u("Código Produto"), u("Código Producto"), u("Product Code")});
    t.add(legendaCaixa(ckbMixProduto),
          {u("    Mix de Produto"), u("    Mix de Producto"), u("    Product Mix")});
    t.add(texto("lblSIF"), {u("SIF"), u("SIF"), u("SIF")});
    t.add(texto("lblTipoProduto"), {u("Tipo Produto"), u("Tipo Producto"), u("Product Type")});
    t.add(botao(chkTendal), {u("Tendal"), u("Tendal"), u("Carcass")});
    t.add(botao(chkDesossa), {u("Desossa"), u("Deshuese"), u("Deboned")});
    t.add(botao(chkMiudos), {u("Miúdos"), u("Menudencias"), u("Offal")});
    t.add(botao(chkSubProduto), {u("Sub-Produto"), u("Subproducto"), u("By-Product")});
    t.add(legendaCaixa(ckbDataBase),
          {u("           Data Base"), u("           Fecha Base"), u("           Base Date")});
    t.add(legendaCaixa(Chk_Periodo),
          {u("    Data Produção"), u("    Fecha Producción"), u("    Production Date")});
    t.add(texto("lblPeriodoA"), {u("a"), u("a"), u("to")});
    t.add(texto("lblDiasEstoque"), {u("Dias Estoque"), u("Días Stock"), u("Days in Stock")});
    t.add(texto("lblDiasA"), {u("à"), u("a"), u("to")});
    t.add(texto("lblEspecie"),
          {u("Espécie Movimento"), u("Especie Movimiento"), u("Movement Type")});
    t.add(legendaCaixa(chk_dataEmbalagem),
          {u(" Data Embalagem"), u(" Fecha Embalaje"), u(" Packaging Date")});
    t.add(texto("lblEmbalagemA"), {u("a"), u("a"), u("to")});
    t.add(texto("lblLoteAbate"), {u("Lote Abate"), u("Lote Faena"), u("Slaughter Lot")});
    t.add(botao(chkListarSomenteCaixasDisponivel),
          {u("Listar Somente Caixas em Câmaras Disponíveis para Venda"),
           u("Listar Solamente Cajas en Cámaras Disponibles para Venta"),
           u("List Only Boxes in Cold Rooms Available for Sale")});
    t.add(texto("lblProducaoBloqueada"),
          {u("Produção Bloqueada"), u("Producción Bloqueada"), u("Blocked Production")});
    t.add(item(grpbxProducaoBloqueada, 0), {u("Listar"), u("Listar"), u("List")});
    t.add(item(grpbxProducaoBloqueada, 1), {u("Não Listar"), u("No Listar"), u("Do Not List")});
    t.add(item(grpbxProducaoBloqueada, 2),
          {u("Lista somente bloqueadas"), u("Listar solamente bloqueadas"),
           u("List blocked only")});
    t.add(texto("LblQuebra"), {u("Quebra"), u("Quiebre"), u("Breakdown")});
    static const char *const quebrasEs[] = {
        "por Línea de Producto", "por Contrato", "por Fecha de Producción",
        "por Fecha de Embalaje y Fecha de Producción", "por Producto y Fecha de Producción",
        "por Cámara", "por Código de Trazabilidad", "por Producto, Fecha de Producción y Validez",
        "por Producto, Fecha de Producción y SIF", "por Familia y Grupo", "por Tipo Conversión",
        "por Clasificación Faena", "por Nomenclatura y Línea de Producto", "por Lote Separación",
        "por Cámara y Dirección", "por Almacén"};
    static const char *const quebrasEn[] = {
        "by Product Line", "by Contract", "by Production Date",
        "by Packaging Date and Production Date", "by Product and Production Date",
        "by Cold Room", "by Traceability Code", "by Product, Production Date and Expiry",
        "by Product, Production Date and SIF", "by Family and Group", "by Conversion Type",
        "by Slaughter Classification", "by Nomenclature and Product Line", "by Picking Lot",
        "by Cold Room and Address", "by Warehouse"};
    for (int i = 0; i < static_cast<int>(kQuebras.size()); ++i)
        t.add([this, i](const QString &s) { cmbQuebra->setItemText(i, s); },
              {u(kQuebras[i].texto), u(quebrasEs[i]), u(quebrasEn[i])});
    t.add(texto("Label12"), {u("Endereço"), u("Dirección"), u("Address")});
    t.add(texto("lblCamaraRua"), {u("Rua"), u("Calle"), u("Street")});
    t.add(texto("lblCamaraColuna"), {u("Coluna"), u("Columna"), u("Column")});
    t.add(texto("lblCamaraNivel"), {u("Nível"), u("Nivel"), u("Level")});
    t.add(texto("lblCamaraApto"), {u("Apto"), u("Apto"), u("Apt.")});
    t.add(texto("LblOpcao"), {u("Opção"), u("Opción"), u("Option")});
    t.add(item(rgTipoRelatorio, 0), {u("Analítico"), u("Analítico"), u("Detailed")});
    t.add(item(rgTipoRelatorio, 1), {u("Sintético"), u("Sintético"), u("Summary")});
    t.add(item(rgOrdenacao, 0), {u("Ordem Código"), u("Orden Código"), u("Code Order")});
    t.add(item(rgOrdenacao, 1),
          {u("Ordem Alfabética"), u("Orden Alfabético"), u("Alphabetical Order")});
    t.add(botao(chkAgruparEnderecadas),
          {u("Agrupar Etiquetas Endereçadas"), u("Agrupar Etiquetas con Dirección"),
           u("Group Addressed Labels")});
}

void TF_REstoqueGeral::connectHandlers()
{
    auto clique = [this](QAbstractButton *b, void (TF_REstoqueGeral::*h)()) {
        connect(b, &QAbstractButton::clicked, this, app::guarded([this, h] { (this->*h)(); }));
    };
    clique(btn_empresa, &TF_REstoqueGeral::btn_empresaClick);
    clique(b_almoxarifado, &TF_REstoqueGeral::b_almoxarifadoClick);
    clique(b_Linha, &TF_REstoqueGeral::b_LinhaClick);
    clique(b_Camara, &TF_REstoqueGeral::b_CamaraClick);
    clique(b_Contrato, &TF_REstoqueGeral::b_ContratoClick);
    clique(btnConservacao, &TF_REstoqueGeral::btnConservacaoClick);
    clique(SpeedButton1, &TF_REstoqueGeral::SpeedButton1Click);
    clique(btnMixProduto, &TF_REstoqueGeral::btnMixProdutoClick);
    clique(SpB_Endereco, &TF_REstoqueGeral::SpB_EnderecoClick);
    clique(btnLoteAbate, &TF_REstoqueGeral::btnLoteAbateClick);
    clique(btnEspecieMovimento, &TF_REstoqueGeral::btnEspecieMovimentoClick);
    clique(ckbMixProduto, &TF_REstoqueGeral::ckbMixProdutoClick);
    clique(chkTendal, &TF_REstoqueGeral::chkTendalClick);
    clique(chkDesossa, &TF_REstoqueGeral::chkDesossaClick);
    clique(chkMiudos, &TF_REstoqueGeral::chkMiudosClick);
    clique(chkSubProduto, &TF_REstoqueGeral::chkSubProdutoClick);
    clique(ckbDataBase, &TF_REstoqueGeral::ckbDataBaseClick);
    clique(Chk_Periodo, &TF_REstoqueGeral::Chk_PeriodoClick);
    clique(chk_dataEmbalagem, &TF_REstoqueGeral::chk_dataEmbalagemClick);
    connect(cmbQuebra, &QComboBox::currentIndexChanged, this,
            app::guarded([this] { cmbQuebraChange(); }));
    connect(cmbQuebra, &QComboBox::activated, this, app::guarded([this] { cmbQuebraCloseUp(); }));
    rgTipoRelatorio->onClick = [this] { app::runGuarded([this] { rgTipoRelatorioClick(); }); };
    grpbxProducaoBloqueada->onClick = rgTipoRelatorio->onClick;

    for (QWidget *w : std::initializer_list<QWidget *>{
             edt_empresa, Edt_Almoxarifado, edLinha, edCamara, edContrato, edtConservacao,
             EdtProduto, edtMixProduto, Edt_Endereco, EdtDiasEstoqueIni, EdtDiasEstoqueFim,
             edtEspecieMovimento, memoLoteAbate})
        w->installEventFilter(this);
}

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
        void (TF_REstoqueGeral::*saida)() = nullptr;
        if (w == edt_empresa) saida = &TF_REstoqueGeral::edt_empresaExit;
        else if (w == Edt_Almoxarifado) saida = &TF_REstoqueGeral::Edt_AlmoxarifadoExit;
        else if (w == edLinha) saida = &TF_REstoqueGeral::edLinhaExit;
        else if (w == edCamara) saida = &TF_REstoqueGeral::edCamaraExit;
        else if (w == edContrato) saida = &TF_REstoqueGeral::edContratoExit;
        else if (w == edtConservacao) saida = &TF_REstoqueGeral::edtConservacaoExit;
        else if (w == EdtProduto) saida = &TF_REstoqueGeral::EdtProdutoExit;
        else if (w == edtMixProduto) saida = &TF_REstoqueGeral::edtMixProdutoExit;
        else if (w == Edt_Endereco) saida = &TF_REstoqueGeral::Edt_EnderecoExit;
        else if (w == EdtDiasEstoqueIni) saida = &TF_REstoqueGeral::EdtDiasEstoqueIniExit;
        else if (w == EdtDiasEstoqueFim) saida = &TF_REstoqueGeral::EdtDiasEstoqueFimExit;
        else if (w == edtEspecieMovimento) saida = &TF_REstoqueGeral::edtEspecieMovimentoExit;
        else if (w == memoLoteAbate) saida = &TF_REstoqueGeral::memoLoteAbateExit;
        if (saida)
            app::runGuarded([this, saida] { (this->*saida)(); });
        return false;
    }

    if (event->type() == QEvent::FocusIn) {
        if (w == edtEspecieMovimento)
            app::runGuarded([this] { edtEspecieMovimentoEnter(); });
        else if (w == memoLoteAbate)
            app::runGuarded([this] { memoLoteAbateEnter(); });
        return false;
    }

    if (event->type() != QEvent::KeyPress)
        return false;
    auto *key = static_cast<QKeyEvent *>(event);

    if (key->key() == Qt::Key_F3 && key->modifiers() == Qt::NoModifier) {
        app::runGuarded([this, w] { pesquisaCampo(w); });
        return true;
    }

    // These two lists take one value a line from their lookups: Enter
    // moves on instead of breaking the line.
    if ((w == edtEspecieMovimento || w == memoLoteAbate) && reportframe::isEnterChar(key)) {
        focusNextChild();
        return true;
    }

    const QString texto = key->text();
    if (texto.size() != 1 || key->modifiers() & (Qt::ControlModifier | Qt::AltModifier))
        return false;
    const QChar c = texto.front();
    if (c == QChar(8) || c.unicode() < 32)
        return false;
    if (w == edLinha)
        return !ehDigito(c);
    if (w == edCamara || w == edContrato || w == edtConservacao || w == Edt_Endereco ||
        w == EdtDiasEstoqueIni || w == EdtDiasEstoqueFim)
        return !(ehDigito(c) || c == QLatin1Char('-'));
    return false;
}

void TF_REstoqueGeral::showEvent(QShowEvent *event)
{
    if (m_shown) {
        TF_Print_Form5::showEvent(event);
        return;
    }
    m_shown = true;
    // FormShow's first step comes before the inherited show handling.
    app::runGuarded([this] { ExibeCamaraEndereco(cmbQuebra->currentIndex() == 14); });
    TF_Print_Form5::showEvent(event);
    app::runGuarded([this] { FormShow(); });
}

void TF_REstoqueGeral::FormShow()
{
    CarregaAlmoxarifadoPadrao(edt_empresa->text());
    rgTipoRelatorioClick();
    ConfiguraLoteAbate(data::EmpresaAtual());
}

// ---- panel values --------------------------------------------------------

int TF_REstoqueGeral::tipoRelatorio() const { return rgTipoRelatorio->itemIndex(); }
int TF_REstoqueGeral::producaoBloqueada() const { return grpbxProducaoBloqueada->itemIndex(); }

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
    f.txtMixProduto = s(txtMixProduto->text());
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
    f.cmbQuebra = cmbQuebra->currentIndex();
    f.rgTipoRelatorio = tipoRelatorio();
    f.rgOrdenacao = rgOrdenacao->itemIndex();
    f.chkAgruparEnderecadas = chkAgruparEnderecadas->isChecked();
    f.Edt_Endereco = s(Edt_Endereco->text());
    f.V_Id_EnderecoAlmoxarifado = s(V_Id_EnderecoAlmoxarifado);
    // Visible as far as the panel goes (the form itself may be hidden).
    f.Pnl_EstruturaEndereco = Pnl_CamaraEndereco->isVisibleTo(this) &&
                              Pnl_EstruturaEndereco->isVisibleTo(this);
    f.Edt_CamaraRua = s(Edt_CamaraRua->text());
    f.Edt_CamaraColuna = s(Edt_CamaraColuna->text());
    f.Edt_CamaraNivel = s(Edt_CamaraNivel->text());
    f.Edt_CamaraApto = s(Edt_CamaraApto->text());
    f.v_sequencialLinha = v_sequencialLinha;
    f.vUtilizaFiltroLote = vUtilizaFiltroLote;
    f.vUtilizaFiltroSIF = vUtilizaFiltroSIF;
    f.vUtilizaFiltroEspecieMovimento = vUtilizaFiltroEspecieMovimento;
    f.vUtilizaFiltroMixProduto = vUtilizaFiltroMixProduto;
    f.vUtilizaFiltroDataBase = vUtilizaFiltroDataBase;
    f.cabecalhoSIF = s(cabecalhoSIF);
    f.cabecalhoEspecieMovimento = s(cabecalhoEspecieMovimento);
    f.cabecalhoMixProduto = s(cabecalhoMixProduto);
    return f;
}

LegendasPainel TF_REstoqueGeral::legendasDoPainel() const
{
    LegendasPainel l;
    l.Label4 = s(Label4->text());
    l.lbl_AlmoxarifadoDescricao = s(lbl_AlmoxarifadoDescricao->text());
    l.lblLinha = s(lblLinha->text());
    l.lblCamara = s(lblCamara->text());
    l.lblContrato = s(lblContrato->text());
    l.txtConservacao = s(txtConservacao->text());
    l.Label8 = s(Label8->text());
    l.txtMixProduto = s(txtMixProduto->text());
    l.Lbl_Endereco = s(Lbl_Endereco->text());
    return l;
}

// ---- exit handlers -------------------------------------------------------

void TF_REstoqueGeral::avisa(const char *texto) const
{
    ui::messageDlg(u(texto), ui::MsgKind::Warning, {ui::MsgButton::OK});
}

void TF_REstoqueGeral::edt_empresaExit()
{
    if (edt_empresa->text().isEmpty())
        edt_empresa->setText("0");
    const std::string codigo = s(edt_empresa->text());
    Label4->setText(QString::fromStdString(descricaoEmpresa(codigo)));
    ConfiguraLoteAbate(codigo != "0" ? format::strToFloat(codigo) : data::EmpresaAtual());
    CarregaAlmoxarifadoPadrao(edt_empresa->text());
}

void TF_REstoqueGeral::Edt_AlmoxarifadoExit()
{
    if (Edt_Almoxarifado->text().isEmpty())
        Edt_Almoxarifado->setText("0");
    PesquisaAlmoxarifado(format::strToInt(s(edt_empresa->text())), Edt_Almoxarifado->text(),
                         false);
}

void TF_REstoqueGeral::PesquisaAlmoxarifado(std::int64_t empresa, const QString &codigo,
                                            bool abrePesquisa)
{
    QString atual = codigo;
    if (atual.trimmed() == "0" && !abrePesquisa) {
        lbl_AlmoxarifadoDescricao->setText(u("<Todos>"));
        return;
    }
    if (abrePesquisa) {
        const Pesquisa p = pesquisaAlmoxarifado(empresa);
        auto &dialogo = *lookup::F_PesquisaGlobal5Report;
        dialogo.parametrosPesquisa.Sql = p.sql;
        dialogo.parametrosPesquisa.Parametros = p.valores;
        const auto escolhidos = dialogo.Open();
        atual = escolhidos && !escolhidos->empty() ? QString::fromStdString(escolhidos->front())
                                                   : QStringLiteral("0");
        Edt_Almoxarifado->setText(atual);
    }
    if (atual.trimmed() != "0") {
        if (auto a = buscaAlmoxarifado(empresa, s(atual))) {
            lbl_AlmoxarifadoDescricao->setText(QString::fromStdString(a->descricao));
            Edt_Almoxarifado->setText(QString::fromStdString(a->codigo));
        } else {
            ui::messageBox(u("Almoxarifado não localizado!"), u("..:: Atenção ::.."),
                           ui::MsgKind::Warning);
            Edt_Almoxarifado->setFocus(Qt::OtherFocusReason);
            lbl_AlmoxarifadoDescricao->clear();
        }
    } else {
        lbl_AlmoxarifadoDescricao->setText(u("<Todos>"));
        Edt_Almoxarifado->setText("0");
    }
}

void TF_REstoqueGeral::CarregaAlmoxarifadoPadrao(const QString &empresa)
{
    Edt_Almoxarifado->setText(QString::fromStdString(almoxarifadoPadrao(s(empresa))));
    PesquisaAlmoxarifado(format::strToInt(s(empresa)), Edt_Almoxarifado->text(), false);
}

void TF_REstoqueGeral::edLinhaExit()
{
    if (edLinha->text().isEmpty())
        edLinha->setText("0");
    lblLinha->setText(QString::fromStdString(descricaoLinha(s(edLinha->text()))));
}

void TF_REstoqueGeral::edCamaraExit()
{
    edCamara->setText(QString::fromStdString(codigoSaida(s(edCamara->text()), true)));
    lblCamara->setText(QString::fromStdString(descricaoCamara(s(edCamara->text()))));
    if (cmbQuebra->currentIndex() == 14)
        ExibeCamaraEndereco(true);
}

void TF_REstoqueGeral::edContratoExit()
{
    edContrato->setText(QString::fromStdString(codigoSaida(s(edContrato->text()), true)));
    lblContrato->setText(QString::fromStdString(descricaoContrato(s(edContrato->text()))));
}

void TF_REstoqueGeral::edtConservacaoExit()
{
    if (edtConservacao->text().isEmpty())
        edtConservacao->setText("0");
    txtConservacao->setText(QString::fromStdString(descricaoConservacao(s(edtConservacao->text()))));
}

void TF_REstoqueGeral::EdtProdutoExit()
{
    if (EdtProduto->text().isEmpty())
        EdtProduto->setText("0");
    const std::string produto = s(EdtProduto->text());
    if (produto == "0") {
        Label8->setText(u("<Todos>"));
        return;
    }
    if (auto d = descricaoProduto(produto, s(edLinha->text()), s(edtConservacao->text()))) {
        Label8->setText(QString::fromStdString(*d));
        return;
    }
    avisa("Produto não encontrado para esta linha ou não cadastrado no sistema!");
    EdtProduto->setText("0");
    EdtProduto->setFocus(Qt::OtherFocusReason);
}

void TF_REstoqueGeral::edtMixProdutoExit()
{
    if (!ckbMixProduto->isChecked())
        return;
    if (edtMixProduto->text().isEmpty()) {
        txtMixProduto->clear();
        return;
    }
    if (auto d = descricaoMix(s(edtMixProduto->text()))) {
        txtMixProduto->setText(QString::fromStdString(*d));
        return;
    }
    avisa("Mix de Produto não encontrado ou não cadastrado no sistema!");
    edtMixProduto->clear();
    txtMixProduto->clear();
}

void TF_REstoqueGeral::Edt_EnderecoExit()
{
    if (inteiroOuZero(s(Edt_Endereco->text())) == 0) {
        Edt_Endereco->setText("0");
        Lbl_Endereco->setText(u("<Todos>"));
        return;
    }
    if (auto e = buscaEndereco(s(edCamara->text()), s(Edt_Almoxarifado->text()),
                               s(Edt_Endereco->text()))) {
        V_Id_EnderecoAlmoxarifado = QString::fromStdString(e->id);
        Lbl_Endereco->setText(QString::fromStdString(e->descricao));
        return;
    }
    avisa("Endereço inválido ou não cadastrado.");
    V_Id_EnderecoAlmoxarifado = QStringLiteral("0");
    Lbl_Endereco->clear();
    Edt_Endereco->setFocus(Qt::OtherFocusReason);
}

void TF_REstoqueGeral::EdtDiasEstoqueIniExit()
{
    if (EdtDiasEstoqueIni->text().isEmpty())
        EdtDiasEstoqueIni->setText("0");
}

void TF_REstoqueGeral::EdtDiasEstoqueFimExit()
{
    if (EdtDiasEstoqueFim->text().isEmpty())
        EdtDiasEstoqueFim->setText("0");
}

void TF_REstoqueGeral::edtEspecieMovimentoEnter() { setKeyPreview(false); }
void TF_REstoqueGeral::edtEspecieMovimentoExit() { setKeyPreview(true); }
void TF_REstoqueGeral::memoLoteAbateEnter() { setKeyPreview(false); }
void TF_REstoqueGeral::memoLoteAbateExit() { setKeyPreview(true); }

// ---- click handlers ------------------------------------------------------

void TF_REstoqueGeral::ckbMixProdutoClick()
{
    const bool marcado = ckbMixProduto->isChecked();
    edtMixProduto->setReadOnly(!marcado);
    edtMixProduto->setStyleSheet(marcado ? QString()
                                         : QStringLiteral("QLineEdit { background: palette(button); }"));
    edtMixProduto->clear();
    txtMixProduto->clear();
    btnMixProduto->setEnabled(marcado);
    txtMixProduto->setVisible(marcado);
}

void TF_REstoqueGeral::classeClick(int clicada)
{
    std::array<bool, 4> classes = {chkTendal->isChecked(), chkDesossa->isChecked(),
                                    chkMiudos->isChecked(), chkSubProduto->isChecked()};
    QCheckBox *caixas[] = {chkTendal, chkDesossa, chkMiudos, chkSubProduto};
    const int marcada = garanteClasse(classes, clicada);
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
    if (!ckbDataBase->isChecked())
        edtDataBase->clearData();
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

void TF_REstoqueGeral::cmbQuebraChange() { ExibeCamaraEndereco(cmbQuebra->currentIndex() == 14); }
void TF_REstoqueGeral::cmbQuebraCloseUp() { ExibeCamaraEndereco(cmbQuebra->currentIndex() == 14); }

void TF_REstoqueGeral::ajustaAgrupamento()
{
    const bool habilitado =
        agrupamentoHabilitado(tipoRelatorio(), Pnl_CamaraEndereco->isVisibleTo(this));
    chkAgruparEnderecadas->setEnabled(habilitado);
    if (!habilitado)
        chkAgruparEnderecadas->setChecked(false);
}

void TF_REstoqueGeral::rgTipoRelatorioClick() { ajustaAgrupamento(); }

bool TF_REstoqueGeral::CamaraPossuiEndereco(double camara) const
{
    return stock::CamaraPossuiEndereco(camara);
}

void TF_REstoqueGeral::ConfiguraLoteAbate(double empresa)
{
    pnlLote->setVisible(imprimeLoteAbate(empresa));
    setFixedHeight(alturaFormulario(pnlLote->isVisibleTo(this)));
}

void TF_REstoqueGeral::ExibeCamaraEndereco(bool exibe)
{
    Pnl_CamaraEndereco->setVisible(exibe);
    if (exibe) {
        Pnl_CamaraEndereco->setFixedHeight(26);
        if (CamaraPossuiEndereco(double(inteiroOuZero(s(edCamara->text()))))) {
            Pnl_EstruturaEndereco->show();
            Pnl_Endereco->hide();
            Edt_Endereco->setText("0");
            Lbl_Endereco->setText(u("<Todos>"));
        } else {
            if (edCamara->text() != V_CodigoCamara) {
                Edt_Endereco->setText("0");
                Lbl_Endereco->setText(u("<Todos>"));
            }
            Pnl_Endereco->show();
            Pnl_EstruturaEndereco->hide();
            Edt_CamaraRua->clear();
            Edt_CamaraColuna->clear();
            Edt_CamaraNivel->clear();
            Edt_CamaraApto->clear();
        }
        V_CodigoCamara = edCamara->text();
    } else {
        Edt_Endereco->setText("0");
        Edt_EnderecoExit();
    }
    ajustaAgrupamento();
}

void TF_REstoqueGeral::ConfiguraProducaoBloqueada(report::Element &checkBox,
                                                  report::Element &label) const
{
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
        v_sequencialLinha = f.v_sequencialLinha;
        vUtilizaFiltroLote = f.vUtilizaFiltroLote;
        vUtilizaFiltroSIF = f.vUtilizaFiltroSIF;
        vUtilizaFiltroEspecieMovimento = f.vUtilizaFiltroEspecieMovimento;
        vUtilizaFiltroMixProduto = f.vUtilizaFiltroMixProduto;
        vUtilizaFiltroDataBase = f.vUtilizaFiltroDataBase;
        cabecalhoSIF = QString::fromStdString(f.cabecalhoSIF);
        cabecalhoEspecieMovimento = QString::fromStdString(f.cabecalhoEspecieMovimento);
        cabecalhoMixProduto = QString::fromStdString(f.cabecalhoMixProduto);
        EdtDiasEstoqueFim->setText(QString::fromStdString(f.EdtDiasEstoqueFim));
        Edt_Almoxarifado->setText(QString::fromStdString(f.Edt_Almoxarifado));
    };
    return e;
}

void TF_REstoqueGeral::ValidaPeriodos() { stock::ValidaPeriodos(filtroDoPainel(), focoNoPainel(this)); }

void TF_REstoqueGeral::ValidaDiasEstoque()
{
    stock::ValidaDiasEstoque(filtroDoPainel(), focoNoPainel(this));
}

// ---- lookups -------------------------------------------------------------

void TF_REstoqueGeral::pesquisaSimples(QLineEdit *campo, const Pesquisa &p, int operador,
                                       const std::string &ordem,
                                       void (TF_REstoqueGeral::*saida)())
{
    const db::Value escolhido = lookup::F_PesquisaGlobal5->Open(
        p.sql, 1, 2, operador, lookup::pgStyle::pgWordSearch, ordem, p.valores);
    if (escolhido.isNull())
        return;
    campo->setText(QString::fromStdString(escolhido.toText()));
    (this->*saida)();
}

void TF_REstoqueGeral::pesquisaMultipla(QPlainTextEdit *memo, const Pesquisa &p)
{
    auto dialogo = std::make_unique<lookup::TF_PesquisaMultiplaSelecao5>();
    const auto escolhidos = dialogo->Open(p.sql, 1, 2, 3,
                                          lookup::pgStyleMultiplaSelecao::pgWordSearchMultiplaSelecao,
                                          "", p.valores);
    if (!escolhidos)
        return;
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
    const Pesquisa p = pesquisaEndereco(s(Edt_Almoxarifado->text()), s(edCamara->text()));
    auto &dialogo = *lookup::F_PesquisaGlobal5Report;
    dialogo.parametrosPesquisa.Sql = p.sql;
    dialogo.parametrosPesquisa.Parametros = p.valores;
    const auto escolhidos = dialogo.Open();
    if (!escolhidos || escolhidos->empty())
        return;
    Edt_Endereco->setText(QString::fromStdString(escolhidos->front()));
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

void TF_REstoqueGeral::pesquisaCampo(QWidget *campo)
{
    struct Par {
        QWidget *campo;
        QToolButton *botao;
        void (TF_REstoqueGeral::*clique)();
    };
    const Par pares[] = {
        {edt_empresa, btn_empresa, &TF_REstoqueGeral::btn_empresaClick},
        {Edt_Almoxarifado, b_almoxarifado, &TF_REstoqueGeral::b_almoxarifadoClick},
        {edLinha, b_Linha, &TF_REstoqueGeral::b_LinhaClick},
        {edCamara, b_Camara, &TF_REstoqueGeral::b_CamaraClick},
        {edContrato, b_Contrato, &TF_REstoqueGeral::b_ContratoClick},
        {edtConservacao, btnConservacao, &TF_REstoqueGeral::btnConservacaoClick},
        {EdtProduto, SpeedButton1, &TF_REstoqueGeral::SpeedButton1Click},
        {edtMixProduto, btnMixProduto, &TF_REstoqueGeral::btnMixProdutoClick},
        {Edt_Endereco, SpB_Endereco, &TF_REstoqueGeral::SpB_EnderecoClick},
        {memoLoteAbate, btnLoteAbate, &TF_REstoqueGeral::btnLoteAbateClick},
        {edtEspecieMovimento, btnEspecieMovimento, &TF_REstoqueGeral::btnEspecieMovimentoClick},
    };
    for (const Par &par : pares) {
        if (par.campo != campo)
            continue;
        // A disabled button does nothing, also when reached by F3.
        if (par.botao->isEnabled())
            (this->*par.clique)();
        return;
    }
}

} // namespace orven::stock
