// The standard message box on QMessageBox.
#include "platform/ui/message_box.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QPushButton>

namespace orven::ui {

namespace {

MessageBoxTexts &texts()
{
    static MessageBoxTexts t = defaultMessageBoxTexts();
    return t;
}

MessageResponder &responder()
{
    static MessageResponder r;
    return r;
}

QMessageBox::Icon iconOf(MsgKind kind)
{
    switch (kind) {
    case MsgKind::Warning: return QMessageBox::Warning;
    case MsgKind::Error: return QMessageBox::Critical;
    case MsgKind::Information: return QMessageBox::Information;
    case MsgKind::Confirmation: return QMessageBox::Question;
    }
    return QMessageBox::NoIcon;
}

QMessageBox::ButtonRole roleOf(MsgButton b)
{
    switch (b) {
    case MsgButton::Yes:
    case MsgButton::YesToAll:
    case MsgButton::OK:
    case MsgButton::All: return QMessageBox::AcceptRole;
    case MsgButton::No:
    case MsgButton::NoToAll: return QMessageBox::NoRole;
    case MsgButton::Cancel:
    case MsgButton::Abort: return QMessageBox::RejectRole;
    case MsgButton::Help: return QMessageBox::HelpRole;
    default: return QMessageBox::ActionRole;
    }
}

} // namespace

MessageBoxTexts defaultMessageBoxTexts()
{
    MessageBoxTexts t;
    t.captions = {{MsgKind::Warning, "Warning"},
                  {MsgKind::Error, "Error"},
                  {MsgKind::Information, "Information"},
                  {MsgKind::Confirmation, "Confirm"}};
    t.buttons = {{MsgButton::Yes, "&Yes"},
                 {MsgButton::No, "&No"},
                 {MsgButton::OK, "OK"},
                 {MsgButton::Cancel, "Cancel"},
                 {MsgButton::Abort, "&Abort"},
                 {MsgButton::Retry, "&Retry"},
                 {MsgButton::Ignore, "&Ignore"},
                 {MsgButton::All, "&All"},
                 {MsgButton::NoToAll, "N&o to All"},
                 {MsgButton::YesToAll, "Yes to &All"},
                 {MsgButton::Help, "&Help"}};
    return t;
}

void setMessageBoxTexts(MessageBoxTexts t) { texts() = std::move(t); }
const MessageBoxTexts &messageBoxTexts() { return texts(); }
void setMessageResponder(MessageResponder r) { responder() = std::move(r); }

namespace {

MsgButton show(MessageRequest request, QWidget *parent);

} // namespace

MsgButton messageDlg(const QString &text, MsgKind kind, const std::vector<MsgButton> &buttons,
                     QWidget *parent)
{
    return show({texts().captions[kind], text, kind, buttons, {}}, parent);
}

void messageBox(const QString &text, const QString &caption, MsgKind kind, QWidget *parent)
{
    show({caption, text, kind, {MsgButton::OK}, {}}, parent);
}

MsgButton messageBox(const QString &text, const QString &caption, MsgKind kind,
                     const std::vector<MsgButton> &buttons, QWidget *parent)
{
    return show({caption, text, kind, buttons, {}}, parent);
}

namespace {

MsgButton show(MessageRequest request, QWidget *parent)
{
    const std::vector<MsgButton> buttons = request.buttons;
    const QString text = request.text;
    const MsgKind kind = request.kind;
    for (MsgButton b : buttons)
        request.buttonTexts.push_back(texts().buttons[b]);
    if (responder())
        return responder()(request);

    QMessageBox box(iconOf(kind), request.caption, text, QMessageBox::NoButton,
                    parent ? parent : QApplication::activeWindow());
    std::vector<std::pair<QAbstractButton *, MsgButton>> made;
    for (size_t i = 0; i < buttons.size(); ++i)
        made.emplace_back(box.addButton(request.buttonTexts[i], roleOf(buttons[i])), buttons[i]);
    if (!made.empty())
        box.setDefaultButton(qobject_cast<QPushButton *>(made.front().first));
    box.exec();
    for (const auto &[button, id] : made)
        if (box.clickedButton() == button)
            return id;
    // Closed without a button: the answer of Escape.
    for (MsgButton b : buttons)
        if (b == MsgButton::Cancel || b == MsgButton::No)
            return b;
    return buttons.empty() ? MsgButton::OK : buttons.back();
}

} // namespace

} // namespace orven::ui
