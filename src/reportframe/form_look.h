// What every library form shares besides its tool bar: the font, a place
// in the middle of the screen, and a fixed size for forms with a single,
// fixed border.
#pragma once

class QWidget;

namespace orven::reportframe {

// "MS Sans Serif" 8 pt (or the platform's nearest sans serif).
void applyFormFont(QWidget *form);

void centreOnScreen(QWidget *form);
// Centred over another window, kept on that window's screen; on the
// screen when there is none.
void centreOver(QWidget *form, const QWidget *over);

} // namespace orven::reportframe
