// The pictures of the tool bar and page buttons, painted in code on a
// 16-unit grid so they stay sharp at every button size.
#pragma once

#include <QIcon>

namespace orven::reportframe {

enum class Glyph {
    Exit,
    Preview,
    Print,
    Export,
    Send,
    Search,
    Details,
    Chart,
    FirstPage,
    PriorPage,
    NextPage,
    LastPage
};

QIcon glyphIcon(Glyph glyph, int size = 16);

} // namespace orven::reportframe
