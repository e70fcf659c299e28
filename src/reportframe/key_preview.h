// The forms' key preview and their Enter rule. A form with key preview sees
// the keys of its focused control before the control does; the library's
// forms use it to make Enter move on as Tab does, except in data grids
// (next column, wrapping) and multi-line boxes (a new line).
#pragma once

#include <QObject>

#include <functional>

class QKeyEvent;
class QWidget;

namespace orven::reportframe {

class KeyPreview : public QObject {
public:
    // handler returns true to swallow the key. The filter lives as long as
    // the form (its parent) and only looks at keys of the form's controls.
    KeyPreview(QWidget *form, std::function<bool(QKeyEvent *)> handler);

    void setEnabled(bool on) { m_enabled = on; }
    bool isEnabled() const { return m_enabled; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QWidget *m_form;
    std::function<bool(QKeyEvent *)> m_handler;
    bool m_enabled = true;
};

// True for Enter or Return typed as the character 13 (no Ctrl, Alt or Meta).
bool isEnterChar(const QKeyEvent *event);

// The Enter rule for the focused control: in a data grid the next column
// becomes current (the first after the last) and the key goes on to the
// grid; in a multi-line box nothing happens and the box gets the key;
// elsewhere moveNext runs and the key is swallowed. Returns true when the
// key is swallowed.
bool applyEnterRule(QWidget *focused, const std::function<void()> &moveNext);

} // namespace orven::reportframe
