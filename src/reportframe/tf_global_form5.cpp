// TF_Global_Form5.
#include "reportframe/tf_global_form5.h"

#include "reportframe/form_look.h"

#include <QFrame>

namespace orven::reportframe {

TF_Global_Form5::TF_Global_Form5(QWidget *parent) : QDialog(parent)
{
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    setWindowTitle(QStringLiteral("<Inserir um Título>"));
    applyFormFont(this);

    m_strip = buildToolBarStrip(this);
    Panel_ToolBar = m_strip.Panel_ToolBar;
    Panel_TopToolBar = m_strip.Panel_TopToolBar;
    ToolBar1 = m_strip.ToolBar1;
    Panel_Separator_1 = m_strip.Panel_Separator_1;
    Bevel_Panel = m_strip.Bevel_Panel;
    m_client = placeUnderStrip(this, m_strip);
}

void TF_Global_Form5::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (m_placed)
        return;
    m_placed = true;
    if (!m_sizeable)
        setFixedSize(size());
    centreOnScreen(this);
}

} // namespace orven::reportframe
