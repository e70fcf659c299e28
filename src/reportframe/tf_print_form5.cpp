// TF_Print_Form5. The descendant's report handlers never hang on the
// buttons directly: each click goes through ExecutaVisualiza or
// ExecutaImprime, which finish the focused field's exit checks and refuse
// a click that arrives while a run is still going (a run pumps messages
// while its preview window is open, so a second click can reach the form).
#include "reportframe/tf_print_form5.h"

#include "data/datamodule_library.h"
#include "platform/app/application.h"
#include "platform/lang/language_dispatcher.h"
#include "platform/ui/message_box.h"
#include "reportframe/form_look.h"
#include "reportframe/key_preview.h"
#include "reportframe/tf_preview.h"

#include <QApplication>
#include <QCoreApplication>
#include <QEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPointer>
#include <QPrintDialog>
#include <QToolButton>

#include <memory>

namespace orven::reportframe {

// The order of the steps matters: the strip comes first because the tool bar buttons and the
// client area are made from it, the buttons exist before buildTranslations stores pointers to
// them, and FormCreate comes last because it pumps messages and hooks up the report buttons.
TF_Print_Form5::TF_Print_Form5(QWidget *parent, lang::LanguageDispatcher *dispatcher)
    : QDialog(parent), m_dispatcher(dispatcher)
{
    // The dispatcher may still be null after this; the caption code then works with language 1 and
    // no language signal is connected.
    if (!m_dispatcher && data::DataModule_Library)
        m_dispatcher = &data::DataModule_Library->siLangDispatcher_Main;

    // CustomizeWindowHint drops the default title bar controls, so just the listed ones remain and
    // there is no minimise or maximise button.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    applyCaption(1);
    applyFormFont(this);

    m_strip = buildToolBarStrip(this);
    Panel_ToolBar = m_strip.Panel_ToolBar;
    Panel_TopToolBar = m_strip.Panel_TopToolBar;
    ToolBar1 = m_strip.ToolBar1;
    Bevel_Panel = m_strip.Bevel_Panel;
    m_client = placeUnderStrip(this, m_strip);

    B_Visualiza = m_strip.addButton(QStringLiteral("&Visualiza"),
                                    QStringLiteral("Exibir o relatório em vídeo"), Glyph::Preview);
    B_Imprime = m_strip.addButton(QStringLiteral("&Imprime"),
                                  QStringLiteral("Imprimir o relatório"), Glyph::Print);
    B_Exportar =
        m_strip.addButton(QStringLiteral("E&xportar"), QStringLiteral("Exportar"), Glyph::Export);
    B_Envia =
        m_strip.addButton(QStringLiteral("&Envia"), QStringLiteral("Enviar E-mail"), Glyph::Send);
    B_Sair =
        m_strip.addButton(QStringLiteral("&Sair"), QStringLiteral("Fechar a janela"), Glyph::Exit);
    ToolButton1 = m_strip.addDivider();
    // Both are hidden but still get object names and translations below, so a descendant only has
    // to show and connect them.
    B_Exportar->hide();
    B_Envia->hide();
    B_Visualiza->setObjectName(QStringLiteral("B_Visualiza"));
    B_Imprime->setObjectName(QStringLiteral("B_Imprime"));
    B_Exportar->setObjectName(QStringLiteral("B_Exportar"));
    B_Envia->setObjectName(QStringLiteral("B_Envia"));
    B_Sair->setObjectName(QStringLiteral("B_Sair"));
    connect(B_Sair, &QToolButton::clicked, this, app::guarded([this] { B_SairClick(); }));

    // The result starts as false, so a key whose handling ends early counts as not swallowed.
    m_keyPreview = new KeyPreview(this, [this](QKeyEvent *event) {
        bool swallowed = false;
        app::runGuarded([&] { swallowed = FormKeyPress(event); });
        return swallowed;
    });

    siLang_F_Print_Form5 = new lang::Translator(m_dispatcher, this, "TF_Print_Form5");
    buildTranslations();
    FormCreate();
}

TF_Print_Form5::~TF_Print_Form5() = default;

// The default handlers are set before the clicks are connected, so a click cannot meet an empty
// std::function. B_VisualizaClick and B_ImprimeClick are not virtual: a descendant that merely
// declares methods of the same names is not called from here and has to use bindVisualiza and
// bindImprime.
void TF_Print_Form5::FormCreate()
{
    app::Application::instance().processMessages();
    EventoVisualizaFilho = [this](QObject *) { B_VisualizaClick(); };
    EventoImprimeFilho = [this](QObject *) { B_ImprimeClick(); };
    connect(B_Visualiza, &QToolButton::clicked, this,
            app::guarded([this] { ExecutaVisualiza(B_Visualiza); }));
    connect(B_Imprime, &QToolButton::clicked, this,
            app::guarded([this] { ExecutaImprime(B_Imprime); }));
    BotaoClicado = false;
}

// The handler member is read at click time, so one bound after the connection was made in
// FormCreate still takes effect.
void TF_Print_Form5::ExecutaVisualiza(QObject *Sender)
{
    runChildHandler(EventoVisualizaFilho, Sender);
}

void TF_Print_Form5::ExecutaImprime(QObject *Sender)
{
    runChildHandler(EventoImprimeFilho, Sender);
}

// Runs one report handler at a time. For example, the first click sets BotaoClicado and opens a
// preview; a second click arriving meanwhile finds the flag set and aborts; when the first handler
// returns, Clear resets the flag and the next click is accepted.
void TF_Print_Form5::runChildHandler(const ClickHandler &handler, QObject *Sender)
{
    // The focused filter field's exit and validation handlers run first.
    if (QWidget *focused = focusWidget())
        focused->clearFocus();
    // This relies on silentAbort not returning. It stands before Clear is constructed, so a
    // refused click cannot reset the flag that belongs to the run in progress.
    if (BotaoClicado)
        app::silentAbort();
    BotaoClicado = true;
    // Cleared also when the run fails; the form may be gone by then.
    struct Clear {
        // QPointer turns null when the form is destroyed, which is how the destructor below knows
        // whether the flag still exists.
        QPointer<TF_Print_Form5> form;
        ~Clear()
        {
            if (form)
                form->BotaoClicado = false;
        }
    } clear{this};
    handler(Sender);
}

// Keys other than Enter return false and go on to the focused control. For Enter, applyEnterRule
// decides from the focused widget, and moving to the next field is handed to it as a callback.
bool TF_Print_Form5::FormKeyPress(QKeyEvent *event)
{
    if (!isEnterChar(event))
        return false;
    return applyEnterRule(QApplication::focusWidget(), [this] { focusNextChild(); });
}

void TF_Print_Form5::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Only the first show fixes the size and centres the window, so a later show leaves it where
    // the user moved it. The size is frozen here rather than in the constructor so that the
    // controls a descendant adds in its own constructor count.
    if (!m_placed) {
        m_placed = true;
        setFixedSize(size());
        centreOnScreen(this);
    }
    // Runs at every show event, not just the first. FormShow is not virtual, so this call reaches
    // the empty one of this class.
    app::runGuarded([this] { FormShow(); });
}

// addButton places the button in the strip, and insertWidget then moves it to just before B_Sair.
// Added buttons keep their call order: adding A and then B gives A, B, "&Sair". The caption and
// hint are not registered with the translator here.
QToolButton *TF_Print_Form5::addToolButton(const QString &caption, const QString &hint, Glyph glyph)
{
    QToolButton *button = m_strip.addButton(caption, hint, glyph);
    m_strip.buttons->insertWidget(m_strip.buttons->indexOf(B_Sair), button);
    return button;
}

void TF_Print_Form5::B_SairClick() { close(); }
void TF_Print_Form5::ToolButton6Click() { close(); }

// The dialog is a child of the form and is kept between calls. It works on m_printer, so settings
// accepted once are there at the next opening.
QPrintDialog *TF_Print_Form5::PrintDialog1()
{
    if (!m_printDialog) {
        m_printDialog = new QPrintDialog(&m_printer, this);
        m_printDialog->setOptions(m_printDialog->options() | QAbstractPrintDialog::PrintPageRange);
    }
    return m_printDialog;
}

void TF_Print_Form5::B_ConfiguraClick() { PrintDialog1()->exec(); }

void TF_Print_Form5::Preview(QObject *, report::Report &Report)
{
    // Released once its pending messages are handled, also on failure.
    struct Release {
        void operator()(TF_Preview *window) const { window->deleteLater(); }
    };
    // The window has no parent, so this pointer alone sees to its release.
    std::unique_ptr<TF_Preview, Release> window(new TF_Preview());
    // Set before Execute, which blocks until the window closes, so that code running meanwhile can
    // reach the window. Being a QPointer, it becomes null once the window is deleted.
    F_Preview = window.get();
    window->Execute(Report);
}

void TF_Print_Form5::setKeyPreview(bool on) { m_keyPreview->setEnabled(on); }
bool TF_Print_Form5::keyPreview() const { return m_keyPreview->isEnabled(); }

// Replaces any text given through setCaption. An empty list leaves neither source, and the title
// becomes empty.
void TF_Print_Form5::setCaptionTranslations(QStringList captions)
{
    m_captions = std::move(captions);
    m_captionText = nullptr;
    applyCaption(m_dispatcher ? m_dispatcher->activeLanguage() : 1);
}

// The list is cleared because applyCaption prefers it over the text. Both pointers are kept
// without copying, so they must outlive the form, as string literals do.
void TF_Print_Form5::setCaption(const char *context, const char *text)
{
    m_captions.clear();
    m_captionContext = context;
    m_captionText = text;
    applyCaption(m_dispatcher ? m_dispatcher->activeLanguage() : 1);
}

// Languages count from 1 and the list from 0: with three captions, language 2 shows m_captions[1],
// while language 4 leaves the title unchanged. Without a list the number is ignored and Qt's
// installed translators decide.
void TF_Print_Form5::applyCaption(int language)
{
    if (m_captions.isEmpty())
        setWindowTitle(QCoreApplication::translate(m_captionContext, m_captionText));
    else if (language >= 1 && language <= m_captions.size())
        setWindowTitle(m_captions[language - 1]);
}

void TF_Print_Form5::changeEvent(QEvent *event)
{
    QDialog::changeEvent(event);
    // Qt sends this event when a translator is installed or removed, which is when a caption taken
    // from translate() can change.
    if (event->type() == QEvent::LanguageChange)
        applyCaption(m_dispatcher ? m_dispatcher->activeLanguage() : 1);
}

void TF_Print_Form5::buildTranslations()
{
    if (m_dispatcher) {
        connect(m_dispatcher, &lang::LanguageDispatcher::languageChanged, this,
                [this](int language) { applyCaption(language); });
        // The signal reports only later changes, so the language already active is applied here.
        applyCaption(m_dispatcher->activeLanguage());
    }

    lang::Translator &t = *siLang_F_Print_Form5;
    // Each helper returns a setter for one button; the pointer is captured by value because the
    // setter outlives the helper's call.
    auto caption = [](QToolButton *b) { return [b](const QString &s) { b->setText(s); }; };
    auto hint = [](QToolButton *b) { return [b](const QString &s) { b->setToolTip(s); }; };
    // The macro only marks the text for extraction and yields it unchanged. Its context has to
    // match the name given to the translator in the constructor.
    t.add(caption(B_Visualiza), QT_TRANSLATE_NOOP("TF_Print_Form5", "&Visualiza"));
    t.add(caption(B_Imprime), QT_TRANSLATE_NOOP("TF_Print_Form5", "&Imprime"));
    t.add(caption(B_Exportar), QT_TRANSLATE_NOOP("TF_Print_Form5", "E&xportar"));
    t.add(caption(B_Envia), QT_TRANSLATE_NOOP("TF_Print_Form5", "&Envia"));
    t.add(caption(B_Sair), QT_TRANSLATE_NOOP("TF_Print_Form5", "&Sair"));
    t.add(hint(B_Visualiza), QT_TRANSLATE_NOOP("TF_Print_Form5", "Exibir o relatório em vídeo"));
    t.add(hint(B_Imprime), QT_TRANSLATE_NOOP("TF_Print_Form5", "Imprimir o relatório"));
    t.add(hint(B_Exportar), QT_TRANSLATE_NOOP("TF_Print_Form5", "Exportar"));
    t.add(hint(B_Envia), QT_TRANSLATE_NOOP("TF_Print_Form5", "Enviar E-mail"));
    t.add(hint(B_Sair), QT_TRANSLATE_NOOP("TF_Print_Form5", "Fechar a janela"));

    // The report engine's texts (viewer status, print progress).
    addReportTextTranslations(t);

    // The standard message boxes: Portuguese keeps the platform's texts.
    auto boxCaption = [](ui::MsgKind kind) {
        // The texts are read and written back as a whole set, so changing one entry keeps the
        // others. They are not held by this form, so a change also reaches message boxes opened
        // elsewhere.
        return [kind](const QString &s) {
            ui::MessageBoxTexts texts = ui::messageBoxTexts();
            texts.captions[kind] = s;
            ui::setMessageBoxTexts(std::move(texts));
        };
    };
    auto boxButton = [](ui::MsgButton button) {
        return [button](const QString &s) {
            ui::MessageBoxTexts texts = ui::messageBoxTexts();
            texts.buttons[button] = s;
            ui::setMessageBoxTexts(std::move(texts));
        };
    };
    using ui::MsgButton;
    using ui::MsgKind;
    t.add(boxCaption(MsgKind::Warning), QT_TRANSLATE_NOOP("TF_Print_Form5", "Warning"));
    t.add(boxCaption(MsgKind::Error), QT_TRANSLATE_NOOP("TF_Print_Form5", "Error"));
    t.add(boxCaption(MsgKind::Information), QT_TRANSLATE_NOOP("TF_Print_Form5", "Information"));
    t.add(boxCaption(MsgKind::Confirmation), QT_TRANSLATE_NOOP("TF_Print_Form5", "Confirm"));
    t.add(boxButton(MsgButton::Yes), QT_TRANSLATE_NOOP("TF_Print_Form5", "&Yes"));
    t.add(boxButton(MsgButton::No), QT_TRANSLATE_NOOP("TF_Print_Form5", "&No"));
    t.add(boxButton(MsgButton::OK), QT_TRANSLATE_NOOP("TF_Print_Form5", "OK"));
    t.add(boxButton(MsgButton::Cancel), QT_TRANSLATE_NOOP("TF_Print_Form5", "Cancel"));
    t.add(boxButton(MsgButton::Abort), QT_TRANSLATE_NOOP("TF_Print_Form5", "&Abort"));
    t.add(boxButton(MsgButton::Retry), QT_TRANSLATE_NOOP("TF_Print_Form5", "&Retry"));
    t.add(boxButton(MsgButton::Ignore), QT_TRANSLATE_NOOP("TF_Print_Form5", "&Ignore"));
    t.add(boxButton(MsgButton::All), QT_TRANSLATE_NOOP("TF_Print_Form5", "&All"));
    t.add(boxButton(MsgButton::NoToAll), QT_TRANSLATE_NOOP("TF_Print_Form5", "N&o to All"));
    t.add(boxButton(MsgButton::YesToAll), QT_TRANSLATE_NOOP("TF_Print_Form5", "Yes to &All"));
    t.add(boxButton(MsgButton::Help), QT_TRANSLATE_NOOP("TF_Print_Form5", "&Help"));
}

} // namespace orven::reportframe
