// Font and placement of the library's forms.
#include "reportframe/form_look.h"

#include <QFont>
#include <QScreen>
#include <QWidget>

#include <algorithm>

namespace orven::reportframe {

void applyFormFont(QWidget *form)
{
    // Where the Windows face is missing, the metric twin of Arial keeps the
    // captions as narrow as the forms were laid out for.
    static const bool substituted = [] {
        QFont::insertSubstitutions(QStringLiteral("MS Sans Serif"),
                                   {QStringLiteral("Liberation Sans"), QStringLiteral("Arial"),
                                    QStringLiteral("Nimbus Sans")});
        return true;
    }();
    (void)substituted;
    QFont font(QStringLiteral("MS Sans Serif"));
    font.setStyleHint(QFont::SansSerif);
    font.setPointSize(8);
    form->setFont(font);
}

void centreOnScreen(QWidget *form)
{
    const QScreen *screen = form->screen();
    if (!screen)
        return;
    QRect frame = form->frameGeometry();
    frame.moveCenter(screen->availableGeometry().center());
    form->move(frame.topLeft());
}

void centreOver(QWidget *form, const QWidget *over)
{
    if (!over || over == form || !over->isVisible()) {
        centreOnScreen(form);
        return;
    }
    QRect frame = form->frameGeometry();
    frame.moveCenter(over->frameGeometry().center());
    if (const QScreen *screen = over->screen()) {
        const QRect area = screen->availableGeometry();
        frame.moveLeft(std::clamp(frame.left(), area.left(),
                                  std::max(area.left(), area.right() - frame.width() + 1)));
        frame.moveTop(std::clamp(frame.top(), area.top(),
                                 std::max(area.top(), area.bottom() - frame.height() + 1)));
    }
    form->move(frame.topLeft());
}

} // namespace orven::reportframe
