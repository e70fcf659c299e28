// The EST03 report form's layout: the panels top to bottom, each filter
// row placed as the screen has always placed it (caption ending near x 118,
// code field at 125, search button at 198, description at 222), the focus
// order, and the captions (texts of the form's context, in the language of
// the screen).
#include "stock/tf_restoquegeral.h"

#include "platform/app/application.h"
#include "platform/lang/language_dispatcher.h"
#include "reportframe/glyphs.h"
#include "stock/painel_widgets.h"
#include "stock/queries/quebras.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <vector>

namespace orven::stock {

namespace {

// Placement of a filter row: caption ending near x 118, code field at 125
// (71 wide), search button at 198 (21 x 21), description at 222 (322 wide).
constexpr int kLegendaFim = 118;
// With the constants below, a row reads across as caption to 118, field 125 to 196, button 198 to
// 219 and description 222 to 544. Moving one of them means checking its neighbours, since nothing
// here stops widgets from overlapping.
constexpr int kCampoX = 125;
constexpr int kCampoLargura = 71;
constexpr int kBotaoX = 198;
constexpr int kDescricaoX = 222;
constexpr int kDescricaoLargura = 322;
constexpr int kAltura = 21;
// One kAltura plus a pixel of air between rows. Row i starts at kTopo + i * kPasso, so row 3 lies
// at 6 + 3 * 22 = 72.
constexpr int kPasso = 22;
constexpr int kTopo = 6;
constexpr int kMemoAltura = 58;

const QColor kNavy(0, 0, 128);

QString u(const char *s) { return QString::fromUtf8(s); }

// A height of 0 leaves the frame without a fixed height, so the layout decides it; the callers
// that pass 0 also add the frame with a stretch of 1. The object name is needed for lookups by
// name.
QFrame *painel(QWidget *parent, const char *nome, int altura)
{
    auto *p = new QFrame(parent);
    p->setObjectName(QString::fromLatin1(nome));
    if (altura > 0)
        p->setFixedHeight(altura);
    return p;
}

// A row's caption; its text comes with the form's translations.
QLabel *legenda(QWidget *parent, int y, int altura = kAltura)
{
    // The label is returned without text or name. The caller has to give it an object name,
    // because montaTraducoes finds most captions by that name to fill in their text.
    auto *l = new QLabel(parent);
    l->setGeometry(2, y, kLegendaFim - 2, altura);
    // A caption taller than one row stands beside a memo, so it is aligned to the top with a 3
    // pixel margin and sits level with the memo's first line instead of its middle.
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

// The button gets neither a handler nor a tool tip here. It pairs with the edit of the same row
// through the shared y, and it is square, 21 by 21, so it matches kAltura.
QToolButton *botaoPesquisa(QWidget *parent, const char *nome, int y)
{
    auto *b = new QToolButton(parent);
    b->setObjectName(QString::fromLatin1(nome));
    b->setGeometry(kBotaoX, y, 21, 21);
    b->setAutoRaise(true);
    // Without a focus policy, a click leaves the keyboard focus where it was. The field being
    // edited therefore gets no focus-out from the click alone, and Tab passes from field to field
    // without stopping at the buttons.
    b->setFocusPolicy(Qt::NoFocus);
    b->setIcon(reportframe::glyphIcon(reportframe::Glyph::Search, 16));
    b->setIconSize(QSize(16, 16));
    b->setToolButtonStyle(Qt::ToolButtonIconOnly);
    return b;
}

// The description labels: fixed width, bold navy "MS Sans Serif" 8 pt.
QLabel *descricao(QWidget *parent, const char *nome, const QString &texto, int y)
{
    auto *l = new QLabel(parent);
    mostraDescricao(l, texto);
    l->setObjectName(QString::fromLatin1(nome));
    l->setGeometry(kDescricaoX, y, kDescricaoLargura, kAltura);
    QFont f(QStringLiteral("MS Sans Serif"));
    f.setStyleHint(QFont::SansSerif);
    f.setPointSize(8);
    f.setBold(true);
    l->setFont(f);
    // The palette is copied, changed in one role and set back, so the label keeps the other
    // colours it has from its parent.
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
    // Each entry stays on its own line however narrow the memo is. With the horizontal bar off as
    // well, a long entry runs out of view but is still part of the text.
    m->setLineWrapMode(QPlainTextEdit::NoWrap);
    // Tab has to move on to the next field here. By default a QPlainTextEdit takes it as a
    // character, which would put tabs into the entered codes and trap the focus order in the memo.
    m->setTabChangesFocus(true);
    return m;
}

QCheckBox *caixa(QWidget *parent, const char *nome, bool marcada)
{
    auto *c = new QCheckBox(parent);
    c->setObjectName(QString::fromLatin1(nome));
    c->setChecked(marcada);
    return c;
}

// A check box that captions its row: its text ends where the captions end.
void alinhaLegenda(QCheckBox *c, int y)
{
    // The width comes from the current text, so this has to run again after each change of
    // caption. A box 100 wide starts at 118 + 4 - 100 = 22 and ends at 122, just before the field
    // at 125. Above a width of 120 the start is held at 2 and the box grows to the right past 122
    // instead.
    c->adjustSize();
    const int largura = c->sizeHint().width();
    c->setGeometry(std::max(2, kLegendaFim + 4 - largura), y, largura, kAltura);
}

} // namespace

// The order of the calls matters. montaPainel creates the widgets with their starting values and
// connects nothing, so setting those values runs none of this form's handlers. The two tool
// buttons come next, since montaTraducoes captures their pointers for captions and hints, and
// ligaEventos comes last, when all the widgets exist.
TF_REstoqueGeral::TF_REstoqueGeral(QWidget *parent) : TF_Print_Form5(parent)
{
    setObjectName(QStringLiteral("F_REstoqueGeral"));
    setCaption("TF_REstoqueGeral",
               QT_TRANSLATE_NOOP("TF_REstoqueGeral", "EST03 - Estoque Físico de Produto Acabado"));
    montaPainel();
    // Both texts are left empty because montaTraducoes supplies the caption and the hint in the
    // screen's language.
    B_Filtros = addToolButton(QString(), QString(), reportframe::Glyph::Details);
    B_Filtros->setObjectName(QStringLiteral("B_Filtros"));
    menuFiltros = new QMenu(B_Filtros);
    B_Filtros->setMenu(menuFiltros);
    // A single press opens the menu, so the button needs no click handler of its own.
    B_Filtros->setPopupMode(QToolButton::InstantPopup);
    // The entries are built each time the menu is about to open, not once here, so a filter saved
    // while the form is open can appear the next time.
    connect(menuFiltros, &QMenu::aboutToShow, this, app::guarded([this] { montaMenuFiltros(); }));
    B_Restaura = addToolButton(QString(), QString(), reportframe::Glyph::Search);
    B_Restaura->setObjectName(QStringLiteral("B_Restaura"));
    B_Restaura->hide();
    connect(B_Restaura, &QToolButton::clicked, this, app::guarded([this] { B_RestauraClick(); }));
    montaTraducoes();
    ligaEventos();
    // Pnl_Endereco and Pnl_EstruturaEndereco are laid out with the same 626 as a plain number, so
    // a new form width has to be carried over to them.
    setFixedWidth(626);
    setFixedHeight(kAlturaFormulario);
}

// The panel's widgets are all created with a parent, and Qt deletes children with their parent, so
// the raw pointer members need no cleanup.
TF_REstoqueGeral::~TF_REstoqueGeral() = default;

// Panels are stacked by a vertical layout, while the widgets inside most of them are placed by
// fixed coordinates relative to their own panel. In pnlFiltro, y walks down the rows: linha(i)
// gives the first nine, and after the first memo each block adds its own height. A new row
// therefore shifts those after it and needs a place in the focus list and a caption in
// montaTraducoes.
void TF_REstoqueGeral::montaPainel()
{
    auto *coluna = new QVBoxLayout(clientArea());
    coluna->setContentsMargins(0, 0, 0, 0);
    coluna->setSpacing(0);

    // pnlFiltro: one row per filter, in tab order.
    pnlFiltro = painel(clientArea(), "pnlFiltro", 416);
    // The height of 416 just holds the rows: the last one starts at y = 394 and ends at 415.
    // Another 22 pixel row would be cut off unless the panel and kAlturaFormulario grow with it.
    coluna->addWidget(pnlFiltro);
    QWidget *p = pnlFiltro;
    auto linha = [](int i) { return kTopo + i * kPasso; };
    auto campo = [](int y) { return QRect(kCampoX, y, kCampoLargura, kAltura); };

    int y = linha(0);
    // This caption has no member, so its object name is the sole link to the text set in
    // montaTraducoes. If the two names differ, the label stays blank without any error.
    legenda(p, y)->setObjectName("lblEmpresa");
    edt_empresa = edit(p, "edt_empresa", "0", campo(y));
    btn_empresa = botaoPesquisa(p, "btn_empresa", y);
    Label4 = descricao(p, "Label4", u("<Todas>"), y);

    y = linha(1);
    legenda(p, y)->setObjectName("lblAlmoxarifado");
    Edt_Almoxarifado = edit(p, "Edt_Almoxarifado", "0", campo(y));
    b_almoxarifado = botaoPesquisa(p, "b_almoxarifado", y);
    lbl_AlmoxarifadoDescricao = descricao(p, "lbl_AlmoxarifadoDescricao", {}, y);

    y = linha(2);
    legenda(p, y)->setObjectName("lblLinhaProduto");
    edLinha = edit(p, "edLinha", "0", campo(y));
    // Ten characters can spell 9999999999, which does not fit in a 32-bit int, so code reading
    // this field needs a wider type.
    edLinha->setMaxLength(10);
    b_Linha = botaoPesquisa(p, "b_Linha", y);
    lblLinha = descricao(p, "lblLinha", u("<Todas>"), y);

    y = linha(3);
    legenda(p, y)->setObjectName("lblCamaraLegenda");
    edCamara = edit(p, "edCamara", "0", campo(y));
    b_Camara = botaoPesquisa(p, "b_Camara", y);
    lblCamara = descricao(p, "lblCamara", u("<Todas>"), y);

    y = linha(4);
    legenda(p, y)->setObjectName("lblContratoLegenda");
    edContrato = edit(p, "edContrato", "0", campo(y));
    b_Contrato = botaoPesquisa(p, "b_Contrato", y);
    lblContrato = descricao(p, "lblContrato", u("<Todos>"), y);

    y = linha(5);
    legenda(p, y)->setObjectName("lblConservacao");
    edtConservacao = edit(p, "edtConservacao", "0", campo(y));
    btnConservacao = botaoPesquisa(p, "btnConservacao", y);
    txtConservacao = descricao(p, "txtConservacao", u("<Todos>"), y);

    y = linha(6);
    legenda(p, y)->setObjectName("lblProduto");
    EdtProduto = edit(p, "EdtProduto", "0", campo(y));
    SpeedButton1 = botaoPesquisa(p, "SpeedButton1", y);
    Label8 = descricao(p, "Label8", u("<Todos>"), y);

    y = linha(7);
    ckbMixProduto = caixa(p, "ckbMixProduto", false);
    // The box has no text yet, so its x and width are provisional. Its y is what counts:
    // montaTraducoes reads it back when it aligns the box again with the real caption.
    alinhaLegenda(ckbMixProduto, y);
    edtMixProduto = edit(p, "edtMixProduto", {}, campo(y));
    // The read-only field, the disabled button and the hidden description together match the
    // unchecked ckbMixProduto. A read-only edit is still enabled and can take the focus, which is
    // why its background is painted like a button to look locked.
    edtMixProduto->setReadOnly(true);
    edtMixProduto->setStyleSheet(QStringLiteral("QLineEdit { background: palette(button); }"));
    btnMixProduto = botaoPesquisa(p, "btnMixProduto", y);
    btnMixProduto->setEnabled(false);
    txtMixProduto = descricao(p, "txtMixProduto", {}, y);
    txtMixProduto->hide();

    y = linha(8);
    legenda(p, y, kMemoAltura)->setObjectName("lblSIF");
    MemoSIF = memo(p, "MemoSIF", QRect(kCampoX, y, kCampoLargura, kMemoAltura));

    // Steps over the memo plus a 4 pixel gap: the SIF row starts at 182, so this one lands on 182
    // + 58 + 4 = 244.
    y += kMemoAltura + 4;
    legenda(p, y)->setObjectName("lblTipoProduto");
    chkTendal = caixa(p, "chkTendal", true);
    chkDesossa = caixa(p, "chkDesossa", true);
    chkMiudos = caixa(p, "chkMiudos", true);
    chkSubProduto = caixa(p, "chkSubProduto", true);
    // The four boxes share one row with 5 pixels between them: 125 to 215, 220 to 315, 320 to 425
    // and 430 to 540. The last ends just inside the right edge of the descriptions at 544.
    chkTendal->setGeometry(kCampoX, y, 90, kAltura);
    chkDesossa->setGeometry(kCampoX + 95, y, 95, kAltura);
    chkMiudos->setGeometry(kCampoX + 195, y, 105, kAltura);
    chkSubProduto->setGeometry(kCampoX + 305, y, 110, kAltura);

    y += kPasso;
    ckbDataBase = caixa(p, "ckbDataBase", false);
    alinhaLegenda(ckbDataBase, y);
    edtDataBase = new DataEdit(p);
    edtDataBase->setObjectName("edtDataBase");
    edtDataBase->setGeometry(kCampoX, y, 160, kAltura);
    // Disabled to match its unchecked box. The other date fields below start the same way, so
    // whatever checks a box also has to enable its fields.
    edtDataBase->setEnabled(false);

    y += kPasso;
    Chk_Periodo = caixa(p, "Chk_Periodo", false);
    alinhaLegenda(Chk_Periodo, y);
    DT_Inicial = new DataEdit(p);
    DT_Inicial->setObjectName("DT_Inicial");
    // The two dates and the label between them join without gaps: 125 to 215, 215 to 235 and 235
    // to 325. The stock days and packing date rows repeat these numbers, which keeps the three
    // ranges in line.
    DT_Inicial->setGeometry(kCampoX, y, 90, kAltura);
    auto *a1 = new QLabel(p);
    a1->setObjectName("lblPeriodoA");
    a1->setGeometry(kCampoX + 90, y, 20, kAltura);
    a1->setAlignment(Qt::AlignCenter);
    DT_Final = new DataEdit(p);
    DT_Final->setObjectName("DT_Final");
    DT_Final->setGeometry(kCampoX + 110, y, 90, kAltura);
    DT_Inicial->setEnabled(false);
    DT_Final->setEnabled(false);

    y += kPasso;
    legenda(p, y)->setObjectName("lblDiasEstoque");
    // The range starts at 0 to 9999, both ends filled in, so the fields hold a complete interval
    // before the user types anything.
    EdtDiasEstoqueIni = edit(p, "EdtDiasEstoqueIni", "0", QRect(kCampoX, y, 90, kAltura));
    auto *a2 = new QLabel(p);
    a2->setObjectName("lblDiasA");
    a2->setGeometry(kCampoX + 90, y, 20, kAltura);
    a2->setAlignment(Qt::AlignCenter);
    EdtDiasEstoqueFim = edit(p, "EdtDiasEstoqueFim", "9999", QRect(kCampoX + 110, y, 90, kAltura));

    y += kPasso;
    legenda(p, y, kMemoAltura)->setObjectName("lblEspecie");
    edtEspecieMovimento =
        memo(p, "edtEspecieMovimento", QRect(kCampoX, y, kCampoLargura, kMemoAltura));
    btnEspecieMovimento = botaoPesquisa(p, "btnEspecieMovimento", y);

    y += kMemoAltura + 4;
    chk_dataEmbalagem = caixa(p, "chk_dataEmbalagem", false);
    alinhaLegenda(chk_dataEmbalagem, y);
    DT_EmbalagemInicio = new DataEdit(p);
    DT_EmbalagemInicio->setObjectName("DT_EmbalagemInicio");
    DT_EmbalagemInicio->setGeometry(kCampoX, y, 90, kAltura);
    auto *a3 = new QLabel(p);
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
    // A hidden widget takes no room in a box layout, so the panels below move up while this one is
    // hidden. The memo inside spans 2 to 60, so kAlturaPnlLote must not go below 60.
    coluna->addWidget(pnlLote);
    lblLoteAbate = legenda(pnlLote, 2, kMemoAltura);
    lblLoteAbate->setObjectName("lblLoteAbate");
    memoLoteAbate = memo(pnlLote, "memoLoteAbate", QRect(kCampoX, 2, kCampoLargura, kMemoAltura));
    btnLoteAbate = botaoPesquisa(pnlLote, "btnLoteAbate", 2);

    pnlChekCamara = painel(clientArea(), "pnlChekCamara", 25);
    coluna->addWidget(pnlChekCamara);
    chkListarSomenteCaixasDisponivel =
        caixa(pnlChekCamara, "chkListarSomenteCaixasDisponivel", false);
    chkListarSomenteCaixasDisponivel->setGeometry(kCampoX, 2, 480, kAltura);

    pnlListarCaixasProducaoBloqueada = painel(clientArea(), "pnlListarCaixasProducaoBloqueada", 20);
    coluna->addWidget(pnlListarCaixasProducaoBloqueada);
    lblProducaoBloqueada = legenda(pnlListarCaixasProducaoBloqueada, 0, 20);
    lblProducaoBloqueada->setObjectName("lblProducaoBloqueada");
    // The texts are empty but their number fixes the number of buttons, which must match the
    // indexes that montaTraducoes fills. The order carries meaning, since the item index is the
    // value the report reads: 0 lists blocked production, 1 leaves it out and 2 lists nothing
    // else.
    grpbxProducaoBloqueada = new RadioGroup({QString(), QString(), QString()}, 3, false,
                                            pnlListarCaixasProducaoBloqueada);
    grpbxProducaoBloqueada->setObjectName("grpbxProducaoBloqueada");
    grpbxProducaoBloqueada->nameItems();
    grpbxProducaoBloqueada->setGeometry(kCampoX, 0, 440, 20);
    grpbxProducaoBloqueada->setItemIndex(0);

    // pnlquebra: breakdown, chamber-address panel and report options.
    pnlquebra = painel(clientArea(), "pnlquebra", 0);
    // The stretch of 1 gives this panel the height the fixed ones above leave over, including what
    // is freed when one of them is hidden.
    coluna->addWidget(pnlquebra, 1);
    auto *quebra = new QVBoxLayout(pnlquebra);
    quebra->setContentsMargins(0, 0, 0, 0);
    quebra->setSpacing(0);

    Pnl_Quebra = painel(pnlquebra, "Pnl_Quebra", 30);
    quebra->addWidget(Pnl_Quebra);
    LblQuebra = legenda(Pnl_Quebra, 4);
    LblQuebra->setObjectName("LblQuebra");
    cmbQuebra = new QComboBox(Pnl_Quebra);
    cmbQuebra->setObjectName("cmbQuebra");
    cmbQuebra->setEditable(false);
    // The combo index equals the position in kQuebras, and montaTraducoes relies on that when it
    // replaces each text. The items have to exist by then, because setting the text of a missing
    // index does nothing.
    for (const Quebra &q : kQuebras)
        cmbQuebra->addItem(u(q.texto));
    cmbQuebra->setCurrentIndex(0);
    // The width is 222 + 322 - 125 = 419, so the list ends at 544, level with the descriptions
    // above. grbRelAnalitico uses the same sum.
    cmbQuebra->setGeometry(kCampoX, 4, kDescricaoX + kDescricaoLargura - kCampoX, 22);

    Pnl_CamaraEndereco = painel(pnlquebra, "Pnl_CamaraEndereco", 26);
    quebra->addWidget(Pnl_CamaraEndereco);
    // Hiding the outer panel hides both address variants at once and lets the options below move
    // up.
    Pnl_CamaraEndereco->hide();
    Pnl_Endereco = painel(Pnl_CamaraEndereco, "Pnl_Endereco", 26);
    Pnl_Endereco->setGeometry(0, 0, 626, 26);
    Label12 = legenda(Pnl_Endereco, 2);
    Label12->setObjectName("Label12");
    Edt_Endereco = edit(Pnl_Endereco, "Edt_Endereco", "0", campo(2));
    SpB_Endereco = botaoPesquisa(Pnl_Endereco, "SpB_Endereco", 2);
    Lbl_Endereco = descricao(Pnl_Endereco, "Lbl_Endereco", u("<Todos>"), 2);
    Pnl_EstruturaEndereco = painel(Pnl_CamaraEndereco, "Pnl_EstruturaEndereco", 26);
    // This panel lies exactly over Pnl_Endereco, so one of the two must be hidden while the other
    // is in use. The single address field is the one that starts out available.
    Pnl_EstruturaEndereco->setGeometry(0, 0, 626, 26);
    Pnl_EstruturaEndereco->hide();
    // The pointer to a pointer lets the loop below store each new edit in the form's own member.
    struct Parte {
        QLineEdit **edit;
        const char *nome;
        int legendaX, legendaLargura;
    };
    const Parte partes[] = {
        {&Edt_CamaraRua, "Edt_CamaraRua", 2, kLegendaFim - 2},
        {&Edt_CamaraColuna, "Edt_CamaraColuna", 204, 52},
        {&Edt_CamaraNivel, "Edt_CamaraNivel", 339, 40},
        {&Edt_CamaraApto, "Edt_CamaraApto", 462, 34},
    };
    for (const Parte &parte : partes) {
        auto *l = new QLabel(Pnl_EstruturaEndereco);
        // Skipping the four characters of "Edt_" turns "Edt_CamaraRua" into "lblCamaraRua", the
        // name montaTraducoes looks for. A name in the table without a prefix of that length would
        // give a label that gets no text.
        l->setObjectName(QStringLiteral("lbl") + QString::fromLatin1(parte.nome + 4));
        l->setGeometry(parte.legendaX, 2, parte.legendaLargura, kAltura);
        l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        // The edit follows its caption by 5 pixels. The first one gets 2 more so that it lands on
        // kCampoX: 2 + 116 + 5 + 2 = 125. The others come to 261, 384 and 501, and with a width of
        // 77 each ends just before the next caption, as 261 + 77 = 338 does before 339.
        const int x = parte.legendaX + parte.legendaLargura + 5 + (parte.legendaX == 2 ? 2 : 0);
        *parte.edit = edit(Pnl_EstruturaEndereco, parte.nome, {}, QRect(x, 2, 77, kAltura));
    }

    Pnl_Opcao = painel(pnlquebra, "Pnl_Opcao", 0);
    quebra->addWidget(Pnl_Opcao, 1);
    LblOpcao = legenda(Pnl_Opcao, 8);
    LblOpcao->setObjectName("LblOpcao");
    grbRelAnalitico = new QGroupBox(Pnl_Opcao);
    grbRelAnalitico->setObjectName("grbRelAnalitico");
    grbRelAnalitico->setGeometry(kCampoX, 2, kDescricaoX + kDescricaoLargura - kCampoX, 58);
    auto *opcoes = new QHBoxLayout(grbRelAnalitico);
    opcoes->setContentsMargins(6, 4, 6, 4);
    rgTipoRelatorio = new RadioGroup({QString(), QString()}, 1, true, grbRelAnalitico);
    rgTipoRelatorio->setObjectName("rgTipoRelatorio");
    rgTipoRelatorio->nameItems();
    // Index 1 is the summary report and index 0 the detailed one, so the form opens on the
    // summary.
    rgTipoRelatorio->setItemIndex(1);
    rgOrdenacao = new RadioGroup({QString(), QString()}, 1, true, grbRelAnalitico);
    rgOrdenacao->setObjectName("rgOrdenacao");
    rgOrdenacao->nameItems();
    rgOrdenacao->setItemIndex(0);
    opcoes->addWidget(rgTipoRelatorio);
    opcoes->addWidget(rgOrdenacao);
    chkAgruparEnderecadas = caixa(Pnl_Opcao, "chkAgruparEnderecadas", false);
    chkAgruparEnderecadas->setGeometry(kCampoX, 64, 320, kAltura);

    // Focus order: the panels top to bottom, the rows in their order. Only
    // edits, memos, check boxes, radio buttons and the list take the focus.
    const std::vector<QWidget *> ordem = {edt_empresa,
                                          Edt_Almoxarifado,
                                          edLinha,
                                          edCamara,
                                          edContrato,
                                          edtConservacao,
                                          EdtProduto,
                                          ckbMixProduto,
                                          edtMixProduto,
                                          MemoSIF,
                                          chkTendal,
                                          chkDesossa,
                                          chkMiudos,
                                          chkSubProduto,
                                          ckbDataBase,
                                          edtDataBase,
                                          Chk_Periodo,
                                          DT_Inicial,
                                          DT_Final,
                                          EdtDiasEstoqueIni,
                                          EdtDiasEstoqueFim,
                                          edtEspecieMovimento,
                                          chk_dataEmbalagem,
                                          DT_EmbalagemInicio,
                                          DT_EmbalagemFim,
                                          memoLoteAbate,
                                          chkListarSomenteCaixasDisponivel,
                                          grpbxProducaoBloqueada->item(0),
                                          cmbQuebra,
                                          Edt_Endereco,
                                          Edt_CamaraRua,
                                          Edt_CamaraColuna,
                                          Edt_CamaraNivel,
                                          Edt_CamaraApto,
                                          rgTipoRelatorio->item(0),
                                          rgOrdenacao->item(0),
                                          chkAgruparEnderecadas};
    // setTabOrder puts the second widget right after the first, so the pairs have to be linked
    // from front to back to form one chain. Hidden and disabled fields are listed too: Qt passes
    // over them while they cannot take the focus, and they keep their place for when they can.
    QWidget *anterior = nullptr;
    for (QWidget *w : ordem) {
        if (anterior)
            setTabOrder(anterior, w);
        anterior = w;
    }
}

// Pairs each source text with a small function that puts the translated text into its widget. The
// functions hold pointers or names of widgets, so the panel and both tool buttons must exist
// before this runs.
void TF_REstoqueGeral::montaTraducoes()
{
    // The dispatcher is taken from the base form's translator, so the base constructor must have
    // set that up first. The context name has to match the one in the QT_TRANSLATE_NOOP marks
    // below.
    siLang_F_REstoqueGeral =
        new lang::Translator(siLang_F_Print_Form5->dispatcher(), this, "TF_REstoqueGeral");
    lang::Translator &t = *siLang_F_REstoqueGeral;
    // The label is looked up when a text arrives, and a name that is not found is skipped
    // silently. The function keeps the bare char pointer, so the name must be a string literal or
    // otherwise outlive it.
    auto texto = [this](const char *nome) {
        return [this, nome](const QString &s) {
            if (auto *l = findChild<QLabel *>(QString::fromLatin1(nome)))
                l->setText(s);
        };
    };
    auto botao = [](QAbstractButton *b) { return [b](const QString &s) { b->setText(s); }; };
    // The blanks in front of a check box caption put its box in line with
    // the others; each language has its own count.
    auto legendaCaixa = [](QCheckBox *c) {
        // The caption's width changes with the language, so the box is aligned again after each
        // text, keeping the row it already has.
        return [c](const QString &s) {
            c->setText(s);
            alinhaLegenda(c, c->y());
        };
    };
    auto item = [](RadioGroup *g, int i) {
        return [g, i](const QString &s) { g->setItemText(i, s); };
    };

    // QT_TRANSLATE_NOOP returns the literal unchanged and marks it for the extraction tool, so the
    // text must stay a plain literal at the call.
    t.add(texto("lblEmpresa"), QT_TRANSLATE_NOOP("TF_REstoqueGeral", "Empresa"));
    t.add(texto("lblAlmoxarifado"), QT_TRANSLATE_NOOP("TF_REstoqueGeral", "Almoxarifado"));
    t.add(texto("lblLinhaProduto"), QT_TRANSLATE_NOOP("TF_REstoqueGeral", "Linha de Produto"));
    t.add(texto("lblCamaraLegenda"), QT_TRANSLATE_NOOP("TF_REstoqueGeral", "Câmara"));
    t.add(texto("lblContratoLegenda"), QT_TRANSLATE_NOOP("TF_REstoqueGeral", "Contrato"));
    t.add(texto("lblConservacao"), QT_TRANSLATE_NOOP("TF_REstoqueGeral", "Tipo Conservação"));
    t.add(texto("lblProduto"), QT_TRANSLATE_NOOP("TF_REstoqueGeral", "Código Produto"));
    t.add(legendaCaixa(ckbMixProduto), QT_TRANSLATE_NOOP("TF_REstoqueGeral", "    Mix de Produto"));
    t.add(texto("lblSIF"), QT_TRANSLATE_NOOP("TF_REstoqueGeral", "SIF"));
    t.add(texto("lblTipoProduto"), QT_TRANSLATE_NOOP("TF_REstoqueGeral", "Tipo Produto"));
    t.add(botao(chkTendal), QT_TRANSLATE_NOOP("TF_REstoqueGeral", "Tendal"));
    t.add(botao(chkDesossa), QT_TRANSLATE_NOOP("TF_REstoqueGeral", "Desossa"));
    t.add(botao(chkMiudos), QT_TRANSLATE_NOOP("TF_REstoqueGeral", "Miúdos"));
    t.add(botao(chkSubProduto), QT_TRANSLATE_NOOP("TF_REstoqueGeral", "Sub-Produto"));
    t.add(legendaCaixa(ckbDataBase), QT_TRANSLATE_NOOP("TF_REstoqueGeral", "           Data Base"));
    t.add(legendaCaixa(Chk_Periodo), QT_TRANSLATE_NOOP("TF_REstoqueGeral", "    Data Produção"));
    t.add(texto("lblPeriodoA"), QT_TRANSLATE_NOOP("TF_REstoqueGeral", "a"));
    t.add(texto("lblDiasEstoque"), QT_TRANSLATE_NOOP("TF_REstoqueGeral", "Dias Estoque"));
    t.add(texto("lblDiasA"), QT_TRANSLATE_NOOP("TF_REstoqueGeral", "à"));
    t.add(texto("lblEspecie"), QT_TRANSLATE_NOOP("TF_REstoqueGeral", "Espécie Movimento"));
    t.add(legendaCaixa(chk_dataEmbalagem),
          QT_TRANSLATE_NOOP("TF_REstoqueGeral", " Data Embalagem"));
    t.add(texto("lblEmbalagemA"), QT_TRANSLATE_NOOP("TF_REstoqueGeral", "a"));
    t.add(texto("lblLoteAbate"), QT_TRANSLATE_NOOP("TF_REstoqueGeral", "Lote Abate"));
    // This box starts at the field column and its text runs to the right, so it takes the plain
    // setter and keeps its fixed geometry. A translation wider than the 480 pixels set in
    // montaPainel would be cut.
    t.add(botao(chkListarSomenteCaixasDisponivel),
          QT_TRANSLATE_NOOP("TF_REstoqueGeral",
                            "Listar Somente Caixas em Câmaras Disponíveis para Venda"));
    t.add(texto("lblProducaoBloqueada"),
          QT_TRANSLATE_NOOP("TF_REstoqueGeral", "Produção Bloqueada"));
    t.add(item(grpbxProducaoBloqueada, 0), QT_TRANSLATE_NOOP("TF_REstoqueGeral", "Listar"));
    t.add(item(grpbxProducaoBloqueada, 1), QT_TRANSLATE_NOOP("TF_REstoqueGeral", "Não Listar"));
    t.add(item(grpbxProducaoBloqueada, 2),
          QT_TRANSLATE_NOOP("TF_REstoqueGeral", "Lista somente bloqueadas"));
    t.add(texto("LblQuebra"), QT_TRANSLATE_NOOP("TF_REstoqueGeral", "Quebra"));
    // These texts belong to the context "Quebras", not to the form's own. The index is captured by
    // value, so each function keeps its own row of the list, and replacing an item's text leaves
    // the current selection as it is.
    for (int i = 0; i < static_cast<int>(kQuebras.size()); ++i)
        t.add([this, i](const QString &s) { cmbQuebra->setItemText(i, s); }, "Quebras",
              kQuebras[i].texto);
    t.add(texto("Label12"), QT_TRANSLATE_NOOP("TF_REstoqueGeral", "Endereço"));
    t.add(texto("lblCamaraRua"), QT_TRANSLATE_NOOP("TF_REstoqueGeral", "Rua"));
    t.add(texto("lblCamaraColuna"), QT_TRANSLATE_NOOP("TF_REstoqueGeral", "Coluna"));
    t.add(texto("lblCamaraNivel"), QT_TRANSLATE_NOOP("TF_REstoqueGeral", "Nível"));
    t.add(texto("lblCamaraApto"), QT_TRANSLATE_NOOP("TF_REstoqueGeral", "Apto"));
    t.add(texto("LblOpcao"), QT_TRANSLATE_NOOP("TF_REstoqueGeral", "Opção"));
    t.add(item(rgTipoRelatorio, 0), QT_TRANSLATE_NOOP("TF_REstoqueGeral", "Analítico"));
    t.add(item(rgTipoRelatorio, 1), QT_TRANSLATE_NOOP("TF_REstoqueGeral", "Sintético"));
    t.add(item(rgOrdenacao, 0), QT_TRANSLATE_NOOP("TF_REstoqueGeral", "Ordem Código"));
    t.add(item(rgOrdenacao, 1), QT_TRANSLATE_NOOP("TF_REstoqueGeral", "Ordem Alfabética"));
    // The ampersand makes the next letter the button's shortcut, Alt+F here and Alt+R for the next
    // one. A translation needs its own ampersand, on a letter that is still free on the form.
    t.add(botao(B_Filtros), QT_TRANSLATE_NOOP("TF_REstoqueGeral", "&Filtros"));
    t.add(botao(B_Restaura), QT_TRANSLATE_NOOP("TF_REstoqueGeral", "&Restaura"));
    auto dica = [](QAbstractButton *b) { return [b](const QString &s) { b->setToolTip(s); }; };
    t.add(dica(B_Filtros), QT_TRANSLATE_NOOP("TF_REstoqueGeral", "Salvar e recuperar filtros"));
    t.add(dica(B_Restaura),
          QT_TRANSLATE_NOOP("TF_REstoqueGeral", "Restaurar os filtros da última vez"));
    t.add(botao(chkAgruparEnderecadas),
          QT_TRANSLATE_NOOP("TF_REstoqueGeral", "Agrupar Etiquetas Endereçadas"));
}

} // namespace orven::stock
