// TF_Preview. The page field is the window's working control: it gets the
// focus when the window opens (its first entry generates the report), and
// while it has the focus the paging and scrolling keys drive the viewer.
#include "reportframe/tf_preview.h"

#include "data/datamodule_library.h"
#include "platform/app/application.h"
#include "platform/format/format_settings.h"
#include "platform/lang/language_dispatcher.h"
#include "platform/report/page_viewer.h"
#include "platform/report/report.h"
#include "platform/report/report_texts.h"
#include "reportframe/form_look.h"
#include "reportframe/glyphs.h"
#include "reportframe/numedit.h"
#include "reportframe/tool_bar_strip.h"

#include <QAction>
#include <QComboBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QSignalBlocker>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace orven::reportframe {

QPointer<TF_Preview> F_Preview;

namespace {

QFrame *loweredPanel(QWidget *parent, const QString &name)
{
    auto *panel = new QFrame(parent);
    panel->setObjectName(name);
    panel->setFrameShape(QFrame::Panel);
    panel->setFrameShadow(QFrame::Sunken);
    return panel;
}

QLabel *panelCaption(QWidget *parent, const QString &text)
{
    auto *label = new QLabel(text, parent);
    label->setAlignment(Qt::AlignCenter);
    return label;
}

QToolButton *pageButton(QWidget *parent, const QString &hint, Glyph glyph)
{
    auto *button = new QToolButton(parent);
    button->setToolTip(hint);
    button->setIcon(glyphIcon(glyph, 16));
    button->setIconSize(QSize(16, 16));
    button->setAutoRaise(true);
    button->setFixedSize(25, 25);
    button->setFocusPolicy(Qt::NoFocus);
    return button;
}

} // namespace

TF_Preview::TF_Preview(QWidget *parent) : QDialog(parent)
{
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint);
    applyFormFont(this);
    m_translator = new lang::Translator(
        data::DataModule_Library ? &data::DataModule_Library->siLangDispatcher_Main : nullptr, this,
        "TF_Preview");
    lang::Translator &t = *m_translator;
    t.add([this](const QString &s) { setWindowTitle(s); },
          QT_TRANSLATE_NOOP("TF_Preview", "Visualização"));

    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    buildToolBar();
    column->addWidget(ToolBar1);

    ppViewer1 = new report::PageViewer(this);
    ppViewer1->setObjectName(QStringLiteral("ppViewer1"));
    column->addWidget(ppViewer1, 1);

    Panel1 = new QFrame(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setFixedHeight(15);
    auto *status = new QHBoxLayout(Panel1);
    status->setContentsMargins(4, 0, 4, 0);
    L_Status = new QLabel(QStringLiteral("..."), Panel1);
    L_Status->setObjectName(QStringLiteral("L_Status"));
    QFont bold = L_Status->font();
    bold.setBold(true);
    L_Status->setFont(bold);
    status->addWidget(L_Status, 1);
    B_Cancelar = new QToolButton(Panel1);
    B_Cancelar->setObjectName(QStringLiteral("B_Cancelar"));
    B_Cancelar->setAutoRaise(true);
    B_Cancelar->setFixedHeight(15);
    B_Cancelar->setFocusPolicy(Qt::NoFocus);
    B_Cancelar->hide();
    status->addWidget(B_Cancelar);
    column->addWidget(Panel1);
    if (data::DataModule_Library)
        addReportTextTranslations(t);

    PopupMenu1 = new QMenu(this);
    Imprime1 = PopupMenu1->addAction(QString());
    Imprime1->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_P));
    PopupMenu1->addSeparator();
    Irparapgina1 = PopupMenu1->addAction(QString());
    Irparapgina1->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_G));
    Zoom1 = PopupMenu1->addAction(QString());
    Zoom1->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Z));
    PopupMenu1->addSeparator();
    Sair1 = PopupMenu1->addAction(QString());
    auto action = [](QAction *a) { return [a](const QString &s) { a->setText(s); }; };
    t.add(action(Imprime1), QT_TRANSLATE_NOOP("TF_Preview", "Imprime"));
    t.add(action(Irparapgina1), QT_TRANSLATE_NOOP("TF_Preview", "Ir para página ..."));
    t.add(action(Zoom1), QT_TRANSLATE_NOOP("TF_Preview", "Zoom"));
    t.add(action(Sair1), QT_TRANSLATE_NOOP("TF_Preview", "Sair"));
    Sair1->setShortcut(QKeySequence(Qt::Key_Escape));
    for (QAction *action : {Imprime1, Irparapgina1, Zoom1, Sair1}) {
        action->setShortcutContext(Qt::WindowShortcut);
        addAction(action); // the short-cuts work while the menu is closed
    }
    setContextMenuPolicy(Qt::CustomContextMenu);
    connect(this, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &pos) { PopupMenu1->popup(mapToGlobal(pos)); });

    connect(B_Sair, &QToolButton::clicked, this, app::guarded([this] { B_SairClick(); }));
    connect(B_Imprime, &QToolButton::clicked, this, app::guarded([this] { B_ImprimeClick(); }));
    connect(B_Exportar, &QToolButton::clicked, this, app::guarded([this] { B_ExportarClick(); }));
    const auto click = &QToolButton::clicked;
    connect(SpeedButton3, click, this, app::guarded([this] { SpeedButton3Click(); }));
    connect(SpeedButton4, click, this, app::guarded([this] { SpeedButton4Click(); }));
    connect(SpeedButton5, click, this, app::guarded([this] { SpeedButton5Click(); }));
    connect(SpeedButton6, click, this, app::guarded([this] { SpeedButton6Click(); }));
    connect(NumEdit1, &TNumEdit::entered, this, app::guarded([this] { NumEdit1Enter(); }));
    connect(NumEdit1, &TNumEdit::exited, this, app::guarded([this] { NumEdit1Exit(); }));
    NumEdit1->installEventFilter(this);
    // activated: a choice of the user; setting the item in code is silent.
    // Any change of the choice by the user (mouse, arrow keys, Home/End);
    // FormShow's own selection is made with the signal blocked.
    connect(AdrockComboBox1, &QComboBox::currentIndexChanged, this,
            app::guarded([this] { AdrockComboBox1Change(); }));
    connect(ppViewer1, &report::PageViewer::statusChanged, this,
            app::guarded([this] { ppViewer1StatusChange(); }));
    connect(ppViewer1, &report::PageViewer::pageChanged, this,
            app::guarded([this] { ppViewer1PageChange(); }));
    // While pages are made: a cancel button, and no printing of half a report.
    connect(ppViewer1, &report::PageViewer::generatingChanged, this, [this](bool generating) {
        B_Cancelar->setText(report::reportText(report::ReportText::Cancel));
        B_Cancelar->setVisible(generating);
        B_Imprime->setEnabled(!generating);
        Imprime1->setEnabled(!generating);
        B_Exportar->setEnabled(!generating);
    });
    connect(B_Cancelar, &QToolButton::clicked, this,
            app::guarded([this] { ppViewer1->cancelGeneration(); }));
    connect(Imprime1, &QAction::triggered, this, app::guarded([this] { Imprime1Click(); }));
    connect(Irparapgina1, &QAction::triggered, this, app::guarded([this] { Irparapgina1Click(); }));
    connect(Zoom1, &QAction::triggered, this, app::guarded([this] { Zoom1Click(); }));
    connect(Sair1, &QAction::triggered, this, app::guarded([this] { Sair1Click(); }));
}

TF_Preview::~TF_Preview()
{
    if (F_Preview == this)
        F_Preview = nullptr;
}

void TF_Preview::buildToolBar()
{
    ToolBar1 = new QFrame(this);
    ToolBar1->setObjectName(QStringLiteral("ToolBar1"));
    ToolBar1->setFixedHeight(55);
    auto *outer = new QVBoxLayout(ToolBar1);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    auto *row = new QHBoxLayout;
    row->setContentsMargins(2, 2, 2, 2);
    row->setSpacing(2);
    outer->addLayout(row, 1);
    auto *edge = new QFrame(ToolBar1); // the bottom edge line
    edge->setFrameShape(QFrame::HLine);
    edge->setFrameShadow(QFrame::Sunken);
    edge->setFixedHeight(2);
    outer->addWidget(edge);

    lang::Translator &t = *m_translator;
    auto caption = [](QAbstractButton *b) { return [b](const QString &s) { b->setText(s); }; };
    auto hint = [](QWidget *w) { return [w](const QString &s) { w->setToolTip(s); }; };
    auto label = [](QLabel *l) { return [l](const QString &s) { l->setText(s); }; };

    B_Sair = makeToolButton(ToolBar1, QString(), QString(), Glyph::Exit, QSize(65, 50), 24);
    t.add(caption(B_Sair), QT_TRANSLATE_NOOP("TF_Preview", "&Sair"));
    t.add(hint(B_Sair), QT_TRANSLATE_NOOP("TF_Preview", "Fechar a janela"));
    B_Sair->setObjectName(QStringLiteral("B_Sair"));
    B_Imprime = makeToolButton(ToolBar1, QString(), QString(), Glyph::Print, QSize(65, 50), 24);
    t.add(caption(B_Imprime), QT_TRANSLATE_NOOP("TF_Preview", "&Imprime"));
    t.add(hint(B_Imprime), QT_TRANSLATE_NOOP("TF_Preview", "Imprimir o relatório"));
    B_Imprime->setObjectName(QStringLiteral("B_Imprime"));
    B_Exportar = makeToolButton(ToolBar1, QString(), QString(), Glyph::Export, QSize(65, 50), 24);
    t.add(caption(B_Exportar), QT_TRANSLATE_NOOP("TF_Preview", "E&xportar"));
    t.add(hint(B_Exportar), QT_TRANSLATE_NOOP("TF_Preview", "Exportar o relatório"));
    B_Exportar->setObjectName(QStringLiteral("B_Exportar"));
    B_Exportar->hide();
    ToolButton7 = makeDivider(ToolBar1);
    row->addWidget(B_Sair);
    row->addWidget(B_Imprime);
    row->addWidget(B_Exportar);
    row->addWidget(ToolButton7);

    Panel2 = loweredPanel(ToolBar1, QStringLiteral("Panel2"));
    auto *paging = new QVBoxLayout(Panel2);
    paging->setContentsMargins(4, 1, 4, 2);
    paging->setSpacing(1);
    Label2 = panelCaption(Panel2, QString());
    t.add(label(Label2), QT_TRANSLATE_NOOP("TF_Preview", "Paginação"));
    paging->addWidget(Label2);
    auto *pageRow = new QHBoxLayout;
    pageRow->setSpacing(2);
    SpeedButton3 = pageButton(Panel2, QString(), Glyph::FirstPage);
    SpeedButton4 = pageButton(Panel2, QString(), Glyph::PriorPage);
    t.add(hint(SpeedButton3), QT_TRANSLATE_NOOP("TF_Preview", "Primeira página"));
    t.add(hint(SpeedButton4), QT_TRANSLATE_NOOP("TF_Preview", "Página anterior"));
    NumEdit1 = new TNumEdit(Panel2);
    NumEdit1->setObjectName(QStringLiteral("NumEdit1"));
    NumEdit1->setFixedSize(34, 24);
    QFont pageFont = NumEdit1->font();
    pageFont.setBold(true);
    pageFont.setPointSize(10);
    NumEdit1->setFont(pageFont);
    t.add(hint(NumEdit1), QT_TRANSLATE_NOOP("TF_Preview", "Ir para a página ..."));
    NumEdit1->setAlignment(Qt::AlignHCenter);
    NumEdit1->setDecimals(0);
    NumEdit1->setShowSeparator(true);
    NumEdit1->setValue(1);
    SpeedButton5 = pageButton(Panel2, QString(), Glyph::NextPage);
    SpeedButton6 = pageButton(Panel2, QString(), Glyph::LastPage);
    t.add(hint(SpeedButton5), QT_TRANSLATE_NOOP("TF_Preview", "Próxima página"));
    t.add(hint(SpeedButton6), QT_TRANSLATE_NOOP("TF_Preview", "Última página"));
    SpeedButton3->setObjectName(QStringLiteral("SpeedButton3"));
    SpeedButton4->setObjectName(QStringLiteral("SpeedButton4"));
    SpeedButton5->setObjectName(QStringLiteral("SpeedButton5"));
    SpeedButton6->setObjectName(QStringLiteral("SpeedButton6"));
    for (QWidget *w : {static_cast<QWidget *>(SpeedButton3), static_cast<QWidget *>(SpeedButton4),
                       static_cast<QWidget *>(NumEdit1), static_cast<QWidget *>(SpeedButton5),
                       static_cast<QWidget *>(SpeedButton6)})
        pageRow->addWidget(w);
    paging->addLayout(pageRow);
    row->addWidget(Panel2);

    Panel3 = loweredPanel(ToolBar1, QStringLiteral("Panel3"));
    auto *zoom = new QVBoxLayout(Panel3);
    zoom->setContentsMargins(4, 1, 4, 2);
    zoom->setSpacing(1);
    Label3 = panelCaption(Panel3, QString());
    t.add(label(Label3), QT_TRANSLATE_NOOP("TF_Preview", "Zoom"));
    zoom->addWidget(Label3);
    AdrockComboBox1 = new QComboBox(Panel3);
    AdrockComboBox1->setObjectName(QStringLiteral("AdrockComboBox1"));
    t.add(hint(AdrockComboBox1), QT_TRANSLATE_NOOP("TF_Preview", "Zoom"));
    // The first three are told apart by their place (page width, whole
    // page, normal size), the rest by their number.
    AdrockComboBox1->addItems({QString(), QString(), QString(), QStringLiteral("10%"),
                               QStringLiteral("25%"), QStringLiteral("50%"), QStringLiteral("75%"),
                               QStringLiteral("100%"), QStringLiteral("150%")});
    auto zoomItem = [this](int i) {
        return [this, i](const QString &s) { AdrockComboBox1->setItemText(i, s); };
    };
    t.add(zoomItem(0), QT_TRANSLATE_NOOP("TF_Preview", "Largura da Página"));
    t.add(zoomItem(1), QT_TRANSLATE_NOOP("TF_Preview", "Página Inteira"));
    t.add(zoomItem(2), QT_TRANSLATE_NOOP("TF_Preview", "Tamanho Normal"));
    AdrockComboBox1->setMinimumWidth(130);
    zoom->addWidget(AdrockComboBox1);
    zoom->addStretch(1);
    row->addWidget(Panel3);
    row->addStretch(1);
}

void TF_Preview::Execute(report::Report &Report)
{
    ppViewer1->setReport(&Report);
    setWindowState(windowState() | Qt::WindowMaximized);
    exec();
}

void TF_Preview::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // A maximised modal window can be told it is shown twice on its way to
    // the screen; the report is generated once per showing.
    if (!event->spontaneous() && !m_showing) {
        m_showing = true;
        app::runGuarded([this] { FormShow(); });
    }
}

void TF_Preview::hideEvent(QHideEvent *event)
{
    QDialog::hideEvent(event);
    if (!event->spontaneous()) {
        m_showing = false;
        ppViewer1->cancelGeneration();
    }
}

void TF_Preview::FormShow()
{
    Executed = false;
    {
        const QSignalBlocker quiet(AdrockComboBox1); // the viewer starts at page width
        AdrockComboBox1->setCurrentIndex(0);
    }
    // The page field is the window's first control: its entry, the first
    // since the window was shown, generates the report now.
    NumEdit1->setFocus(Qt::OtherFocusReason);
    NumEdit1Enter();
}

void TF_Preview::SpeedButton3Click() { ppViewer1->firstPage(); }
void TF_Preview::SpeedButton4Click() { ppViewer1->priorPage(); }
void TF_Preview::SpeedButton5Click() { ppViewer1->nextPage(); }
void TF_Preview::SpeedButton6Click() { ppViewer1->lastPage(); }

void TF_Preview::NumEdit1Enter()
{
    if (Executed)
        return;
    // Set first: a generation that fails is reported once, not again on
    // every later entry of the field.
    Executed = true;
    // Generated from the window's own event loop rather than from inside its
    // showing, so that closing the window while pages are made (which
    // cancels the run) ends it.
    QTimer::singleShot(0, this, app::guarded([this] {
                           if (isVisible())
                               ppViewer1->generate();
                       }));
}

void TF_Preview::NumEdit1Exit()
{
    const std::string text = format::floatToStr(NumEdit1->Value());
    ppViewer1->gotoPage(static_cast<int>(format::strToInt(text)));
    // A page beyond the last is the viewer's to settle; show where it went.
    NumEdit1->setValue(ppViewer1->currentPage());
}

bool TF_Preview::NumEdit1KeyDown(QKeyEvent *event)
{
    report::PageViewer &v = *ppViewer1;
    const int bottom = v.verticalRange() - v.clientHeight();
    const bool ctrlOnly = (event->modifiers() & ~Qt::KeypadModifier) == Qt::ControlModifier;
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter: NumEdit1Exit(); return true;
    case Qt::Key_PageUp:
        if (v.verticalPosition() > 0) {
            v.setVerticalPosition(v.verticalPosition() - 10 * v.verticalIncrement());
        } else if (v.currentPage() > 1) { // top of a page: the bottom of the one before
            v.priorPage();
            v.setVerticalPosition(v.verticalRange() - v.clientHeight());
        }
        return false;
    case Qt::Key_PageDown:
        if (v.verticalPosition() < bottom) {
            v.setVerticalPosition(v.verticalPosition() + 10 * v.verticalIncrement());
        } else if (v.currentPage() < v.pageCount()) { // bottom: the next page's top
            v.nextPage();
            v.setVerticalPosition(0);
        }
        return false;
    case Qt::Key_Home:
        if (ctrlOnly)
            v.firstPage();
        else
            v.setVerticalPosition(0);
        return false;
    case Qt::Key_End:
        if (ctrlOnly)
            v.lastPage();
        else
            v.setVerticalPosition(bottom);
        return false;
    case Qt::Key_Up:
        v.setVerticalPosition(v.verticalPosition() - v.verticalIncrement());
        return false;
    case Qt::Key_Down:
        v.setVerticalPosition(v.verticalPosition() + v.verticalIncrement());
        return false;
    case Qt::Key_Left:
        v.setHorizontalPosition(v.horizontalPosition() - v.horizontalIncrement());
        return false;
    case Qt::Key_Right:
        v.setHorizontalPosition(v.horizontalPosition() + v.horizontalIncrement());
        return false;
    default: return false;
    }
}

bool TF_Preview::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == NumEdit1 && event->type() == QEvent::KeyPress) {
        bool used = false;
        app::runGuarded([&] { used = NumEdit1KeyDown(static_cast<QKeyEvent *>(event)); });
        return used;
    }
    return QDialog::eventFilter(watched, event);
}

void TF_Preview::AdrockComboBox1Change()
{
    const QString choice = AdrockComboBox1->currentText();
    const int index = AdrockComboBox1->currentIndex();
    if (index == 0) {
        ppViewer1->setZoomSetting(report::ZoomSetting::PageWidth);
    } else if (index == 1) {
        ppViewer1->setZoomSetting(report::ZoomSetting::WholePage);
    } else if (index == 2) {
        ppViewer1->setZoomPercentage(100);
    } else if (choice.endsWith(QLatin1Char('%'))) {
        ppViewer1->setZoomPercentage(choice.chopped(1).toInt());
    }
    NumEdit1->setFocus(Qt::OtherFocusReason);
}

void TF_Preview::ppViewer1StatusChange() { L_Status->setText(ppViewer1->statusText()); }
void TF_Preview::ppViewer1PageChange() { NumEdit1->setValue(ppViewer1->currentPage()); }

void TF_Preview::B_ImprimeClick() { ppViewer1->print(); }

void TF_Preview::setExportar(std::function<void()> exportar)
{
    m_exportar = std::move(exportar);
    B_Exportar->setVisible(static_cast<bool>(m_exportar));
}

void TF_Preview::B_ExportarClick()
{
    if (m_exportar && !ppViewer1->isGenerating())
        m_exportar();
    NumEdit1->setFocus(Qt::OtherFocusReason); // the paging keys work again
}
void TF_Preview::B_SairClick() { close(); }
void TF_Preview::Imprime1Click() { B_Imprime->click(); }
// Ctrl+G while the page field already has the focus selects its number
// too, so the page typed next replaces it.
void TF_Preview::Irparapgina1Click()
{
    NumEdit1->setFocus(Qt::ShortcutFocusReason);
    NumEdit1->selectAll();
}
void TF_Preview::Zoom1Click() { AdrockComboBox1->setFocus(Qt::ShortcutFocusReason); }
void TF_Preview::Sair1Click() { B_Sair->click(); }

void addReportTextTranslations(lang::Translator &t)
{
    using report::ReportText;
    auto text = [&t](ReportText which, const char *value) {
        t.add([which](const QString &s) { report::setReportText(which, s); }, "ReportTexts", value);
    };
    text(ReportText::PageOfCount, QT_TRANSLATE_NOOP("ReportTexts", "Página %1 de %2"));
    text(ReportText::Generating, QT_TRANSLATE_NOOP("ReportTexts", "Gerando..."));
    text(ReportText::GeneratingPage, QT_TRANSLATE_NOOP("ReportTexts", "Gerando... %1 páginas"));
    text(ReportText::Printing,
         QT_TRANSLATE_NOOP("ReportTexts", "Imprimindo a página %1 (%2 linhas)"));
    text(ReportText::WritingPdf,
         QT_TRANSLATE_NOOP("ReportTexts", "Gravando a página %1 (%2 linhas)"));
    text(ReportText::Cancel, QT_TRANSLATE_NOOP("ReportTexts", "Cancelar"));
    text(ReportText::Incomplete,
         QT_TRANSLATE_NOOP("ReportTexts", "Página %1 de %2 (relatório incompleto: cancelado)"));
    text(ReportText::Waiting,
         QT_TRANSLATE_NOOP("ReportTexts", "Aguardando o banco de dados... %1"));
}

} // namespace orven::reportframe
