// Qt's own notices at start-up ("QStandardPaths: XDG_RUNTIME_DIR not set,
// defaulting to ...", a platform plug-in's remarks) are noise on a tool's
// standard error, where a scheduled run's caller looks for the tool's own
// messages. They are dropped; the program's own warnings and Qt's critical
// and fatal messages still go out.
#pragma once

namespace orven::tools {

// Call before the QApplication is made.
void dropQtNotices();

} // namespace orven::tools
