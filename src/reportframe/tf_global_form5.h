// TF_Global_Form5: the look every library form starts from, a white tool
// bar strip across the top and a client area below it. Layout only; the
// keyboard rules come with TF_Single_Form5.
#pragma once

#include "reportframe/tool_bar_strip.h"

#include <QDialog>

class QFrame;
class QVBoxLayout;

namespace orven::reportframe {

class TF_Global_Form5 : public QDialog {
public:
    explicit TF_Global_Form5(QWidget *parent = nullptr);

    QFrame *Panel_ToolBar = nullptr;
    QFrame *Panel_TopToolBar = nullptr;
    QWidget *ToolBar1 = nullptr;
    QFrame *Panel_Separator_1 = nullptr;
    QFrame *Bevel_Panel = nullptr;

    // Where a descendant lays out its own controls, under the strip.
    QWidget *clientArea() const { return m_client; }

protected:
    ToolBarStrip &toolBarStrip() { return m_strip; }
    // A fixed border keeps the size the form has when first shown.
    void setSizeable(bool sizeable) { m_sizeable = sizeable; }
    void showEvent(QShowEvent *event) override;

private:
    ToolBarStrip m_strip;
    QWidget *m_client = nullptr;
    bool m_sizeable = false;
    bool m_placed = false;
};

} // namespace orven::reportframe
