// TF_Single_Form5: a TF_Global_Form5 with the exit button "&Sair" and the
// keyboard rules of the library's windows: Escape closes the form through
// the exit button, Enter moves on as Tab does except in data grids (next
// column) and multi-line boxes (new line).
#pragma once

#include "reportframe/tf_global_form5.h"

class QAction;
class QKeyEvent;
class QMenu;
class QToolButton;

namespace orven::reportframe {

class KeyPreview;

class TF_Single_Form5 : public TF_Global_Form5 {
public:
    explicit TF_Single_Form5(QWidget *parent = nullptr);

    QToolButton *B_Sair = nullptr;
    QMenu *PopupMenu3 = nullptr;
    QAction *Sair1 = nullptr;

    void B_SairClick();
    void Sair1Click();

    // The form sees the keys of its controls first (on by default).
    void setKeyPreview(bool on);
    bool keyPreview() const;

protected:
    void FormCreate();
    // Returns true when the key is swallowed.
    bool FormKeyPress(QKeyEvent *event);

private:
    KeyPreview *m_keyPreview = nullptr;
};

} // namespace orven::reportframe
