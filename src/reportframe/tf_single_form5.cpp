// TF_Single_Form5.
#include "reportframe/tf_single_form5.h"

#include "platform/app/application.h"
#include "reportframe/key_preview.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QToolButton>

namespace orven::reportframe {

// Builds the exit button, a context menu with the same action and a key filter, then joins them
// up. Escape or the menu entry triggers Sair1, whose handler clicks B_Sair, which closes the form.
// Keys caught by m_keyPreview go to FormKeyPress, which passes over all but Enter.
TF_Single_Form5::TF_Single_Form5(QWidget *parent) : TF_Global_Form5(parent)
{
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                   Qt::WindowCloseButtonHint);
    setSizeable(true);
    QPalette pal = palette();
    pal.setColor(QPalette::WindowText, Qt::black);
    setPalette(pal);

    B_Sair = toolBarStrip().addButton(
        QCoreApplication::translate("TF_Single_Form5", "&Sair"),
        QCoreApplication::translate("TF_Single_Form5", "Fechar a tela"), Glyph::Exit);
    B_Sair->setObjectName(QStringLiteral("B_Sair"));
    connect(B_Sair, &QToolButton::clicked, this, app::guarded([this] { B_SairClick(); }));

    PopupMenu3 = new QMenu(this);
    Sair1 = PopupMenu3->addAction(QCoreApplication::translate("TF_Single_Form5", "&Sair"));
    Sair1->setShortcut(QKeySequence(Qt::Key_Escape));
    Sair1->setShortcutContext(Qt::WindowShortcut);
    addAction(Sair1); // the shortcut works while the menu is closed
    connect(Sair1, &QAction::triggered, this, app::guarded([this] { Sair1Click(); }));
    setContextMenuPolicy(Qt::CustomContextMenu);
    connect(this, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &pos) { PopupMenu3->popup(mapToGlobal(pos)); });

    m_keyPreview = new KeyPreview(this, [this](QKeyEvent *event) {
        // Set only when FormKeyPress returns, so a call cut short by an exception does not count
        // the key as swallowed.
        bool swallowed = false;
        app::runGuarded([&] { swallowed = FormKeyPress(event); });
        return swallowed;
    });
    // Comes last because it processes pending events, which may already reach this form's members.
    // Constructors of derived classes have not run their bodies yet.
    FormCreate();
}

void TF_Single_Form5::FormCreate()
{
    // Windows still being set up elsewhere settle before this one is built.
    app::Application::instance().processMessages();
}

bool TF_Single_Form5::FormKeyPress(QKeyEvent *event)
{
    if (!isEnterChar(event))
        return false;
    return applyEnterRule(QApplication::focusWidget(), [this] { focusNextChild(); });
}

void TF_Single_Form5::B_SairClick() { close(); }

// Goes through the button rather than close(), so disabling B_Sair also stops Escape and the menu
// entry.
void TF_Single_Form5::Sair1Click() { B_Sair->click(); }

void TF_Single_Form5::setKeyPreview(bool on) { m_keyPreview->setEnabled(on); }
bool TF_Single_Form5::keyPreview() const { return m_keyPreview->isEnabled(); }

} // namespace orven::reportframe
