// Dropping Qt's notices on a tool's standard error (see qt_notices.h).
#include "common/qt_notices.h"

#include <QLatin1StringView>
#include <QString>
#include <QtGlobal>

#include <cstdio>

namespace orven::tools {

namespace {

QtMessageHandler previous = nullptr;

// Qt's notices: its logging categories ("qt.qpa.*", ...) and the paths
// class's remarks on the environment.
bool isQtNotice(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (type == QtDebugMsg || type == QtInfoMsg)
        return true;
    if (type != QtWarningMsg)
        return false;
    const QLatin1StringView category(context.category ? context.category : "");
    return category.startsWith(QLatin1StringView("qt.")) ||
           message.startsWith(QLatin1StringView("QStandardPaths: "));
}

void handler(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (isQtNotice(type, context, message))
        return;
    if (previous)
        previous(type, context, message);
    else
        std::fprintf(stderr, "%s\n", qPrintable(qFormatLogMessage(type, context, message)));
}

} // namespace

void dropQtNotices() { previous = qInstallMessageHandler(handler); }

} // namespace orven::tools
