// The standard message box: a text, a kind (icon and caption) and a set of
// buttons, answered with the button pressed. Its captions and button texts
// are process-wide and follow the active language (the report form base
// sets them). Tests install a responder and answer without a screen.
#pragma once

#include <QString>

#include <functional>
#include <map>
#include <vector>

class QWidget;

namespace orven::ui {

enum class MsgKind { Warning, Error, Information, Confirmation };
enum class MsgButton { Yes, No, OK, Cancel, Abort, Retry, Ignore, All, NoToAll, YesToAll, Help };

struct MessageRequest {
    QString caption;
    QString text;
    MsgKind kind;
    std::vector<MsgButton> buttons;
    std::vector<QString> buttonTexts; // as shown, in the order of buttons
};

MsgButton messageDlg(const QString &text, MsgKind kind, const std::vector<MsgButton> &buttons,
                     QWidget *parent = nullptr);

// A box with one OK button and a caption of the screen's own instead of
// the kind's.
void messageBox(const QString &text, const QString &caption, MsgKind kind,
                QWidget *parent = nullptr);
// The same with the buttons given, answered with the button pressed.
MsgButton messageBox(const QString &text, const QString &caption, MsgKind kind,
                     const std::vector<MsgButton> &buttons, QWidget *parent = nullptr);

// Texts of the captions (by kind) and of the buttons.
struct MessageBoxTexts {
    std::map<MsgKind, QString> captions;
    std::map<MsgButton, QString> buttons;
};
MessageBoxTexts defaultMessageBoxTexts(); // the platform's own English texts
void setMessageBoxTexts(MessageBoxTexts texts);
const MessageBoxTexts &messageBoxTexts();

// A responder answers every message box instead of showing it; pass an
// empty function to show real dialogs again.
using MessageResponder = std::function<MsgButton(const MessageRequest &)>;
void setMessageResponder(MessageResponder responder);

} // namespace orven::ui
