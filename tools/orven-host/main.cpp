// orven-host: a stand-in for the ORVEN host program. It owns the Qt
// application and the database login, writes the session hand-over rows,
// loads the report library and calls its three entry points in order.
//
//   orven-host [--db FILE | --odbc CONNECTION-STRING] [--language 1|2|3]
//              [--company N] [--modeless] [--user NAME] [--library PATH]
//              [--screenshot PNG [--set NAME=VALUE]...] [--state-file FILE]
//
// --state-file writes, four times a second, what is on the screen: the
// active window, each window's title, and the named fields, labels and
// buttons of each (text, visibility, place on the screen), so a script
// that drives the program with the keyboard and the mouse can check what
// a person would read.
//
// --screenshot saves a picture of the report window once it is up and
// closes it, for a run without a person at the screen. Each --set first
// fills a field of the filter panel as a person would: it types VALUE into
// the edit NAME and leaves it, or picks item VALUE of the list NAME.
//
// Without --db or --odbc it uses the demo database (created on first use).
// --odbc connects to an ODBC data source (the ERP's Oracle server); the
// password comes from the setting "database/password" when the string has
// none, and the user from --user, the string or "database/user_name".
#include "common/application_role.h"
#include "common/qt_notices.h"
#include "devdb/routines.h"
#include "platform/db/connection.h"
#include "platform/db/database.h"
#include "platform/db/odbc/connection_string.h"
#include "platform/db/query.h"
#include "platform/os/os.h"
#include "platform/settings/settings.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QCommandLineParser>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QProcess>
#include <QSaveFile>
#include <QStandardPaths>
#include <QTemporaryFile>
#include <QTimer>
#include <QWidget>

#include <algorithm>
#include <cstdint>
#include <iostream>
#include <memory>

using namespace orven;

namespace {

using DBSyncFn = void (*)(std::int32_t, std::uintptr_t, std::int32_t);
using ExFn = void (*)(std::int32_t, std::uint8_t);
using LibExitFn = void (*)();

// Beside the programs' folder where that folder takes files (a build, a
// copy in the user's own folders); in the user's settings folder where it
// does not (an installed copy under Program Files).
QString defaultDatabasePath()
{
    const QString beside = QDir(QCoreApplication::applicationDirPath()).filePath("../demo.db");
    if (QFileInfo::exists(beside))
        return beside;
    QTemporaryFile probe(QFileInfo(beside).absolutePath() + "/.orven-probe-XXXXXX");
    if (probe.open())
        return beside;
    const QString folder = QString::fromStdString(os::settingsFolder());
    QDir().mkpath(folder);
    return folder + "/demo.db";
}

void createDemoDatabase(const QString &path)
{
    const QString tool = QDir(QCoreApplication::applicationDirPath()).filePath("orven-devdb");
    std::cerr << "orven-host: creating the demo database " << path.toStdString() << "\n";
    QStringList arguments{"create", path, "--boxes", "10000"};
    // Without a role password in the settings the demo has no role to set.
    if (settings::value("database/role_password").empty())
        arguments << "--no-role";
    const int rc = QProcess::execute(tool, arguments);
    if (rc != 0)
        throw std::runtime_error("could not create the demo database (orven-devdb exit code " +
                                 std::to_string(rc) + ")");
}

// The host writes its session parameters in its own connection before each DBSync.
void writeSessionRows(db::Connection &connection, const db::ParameterList &params)
{
    db::Database hostDatabase("ORVEN_HOST");
    hostDatabase.attach(connection.handle());
    db::Query q("ORVEN_HOST");
    q.setSql("delete orven.orven_session where name like '*BDE*%'");
    q.execute();
    q.setSql(
        "insert into orven.orven_session (name, c_value, n_value) values (:name, :valor, :ordem)");
    int order = 1;
    for (const std::string &line : params.lines()) {
        const size_t eq = line.find('=');
        if (eq == std::string::npos)
            continue;
        q.setParam("name", db::Value::text("*BDE*" + line.substr(0, eq)));
        q.setParam("valor", db::Value::text(line.substr(eq + 1)));
        q.setParam("ordem", db::Value::integer(order++));
        q.execute();
    }
}

bool screenshotFailed = false;

// A step of the start; its failure names the step before the reason, so
// a plant knows what to look at ("setting the company (...): ORA-...").
template <class Work>
auto step(const std::string &name, Work &&work)
{
    try {
        return work();
    } catch (const std::exception &e) {
        throw std::runtime_error(name + ": " + e.what());
    }
}

// Writes the picture whole or not at all (a temporary file renamed when
// complete); false, with the reason on stderr, when it cannot.
bool savePicture(const QPixmap &picture, const QString &path)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || !picture.save(&file, "PNG") || !file.commit()) {
        std::cerr << "orven-host: cannot save " << path.toStdString() << ": "
                  << file.errorString().toStdString() << "\n";
        return false;
    }
    std::cerr << "orven-host: saved " << path.toStdString() << "\n";
    return true;
}

// Fills the panel's fields named in the assignments, each through its
// own handlers (typing and leaving an edit runs its exit checks).
void fillPanel(QWidget *form, const QStringList &assignments)
{
    for (const QString &assignment : assignments) {
        const QString name = assignment.section('=', 0, 0);
        const QString value = assignment.section('=', 1);
        if (auto *edit = form->findChild<QLineEdit *>(name)) {
            edit->setFocus(Qt::TabFocusReason);
            edit->setText(value);
            edit->clearFocus();
        } else if (auto *list = form->findChild<QComboBox *>(name)) {
            list->setCurrentIndex(value.toInt());
        } else {
            std::cerr << "orven-host: no field " << name.toStdString() << " to set\n";
        }
        QCoreApplication::processEvents();
    }
}

// Saves the report window once it is shown (inside the library's modal
// loop) and closes it.
void screenshotLater(const QString &path, const QStringList &assignments)
{
    auto *timer = new QTimer(qApp);
    timer->setInterval(300);
    QObject::connect(timer, &QTimer::timeout, [timer, path, assignments, tries = 0]() mutable {
        for (QWidget *w : QApplication::topLevelWidgets()) {
            if (w->isVisible() && w->objectName() == "F_REstoqueGeral") {
                QCoreApplication::processEvents();
                fillPanel(w, assignments);
                screenshotFailed = !savePicture(w->grab(), path);
                w->close();
                timer->stop();
                return;
            }
        }
        if (++tries > 100) {
            std::cerr << "orven-host: no report window to save\n";
            screenshotFailed = true;
            timer->stop();
            QCoreApplication::exit(1);
        }
    });
    timer->start();
}

// One line per item: "active=TITLE", "window=TITLE" (the active one
// first), and for each named control shown in a window "NAME=TEXT",
// "NAME.checked=0|1" and "NAME.geometry=X,Y,W,H" (screen coordinates).
QString screenState()
{
    QStringList lines;
    const QWidget *active = QApplication::activeWindow();
    lines << "active=" + (active ? active->windowTitle() : QString());
    // The active window first: a name that two windows use is the one the
    // person is looking at.
    QList<QWidget *> windows = QApplication::topLevelWidgets();
    std::stable_partition(windows.begin(), windows.end(),
                          [active](const QWidget *w) { return w == active; });
    for (QWidget *w : windows) {
        if (!w->isVisible() || w->windowTitle().isEmpty())
            continue;
        lines << "window=" + w->windowTitle();
        for (QWidget *child : w->findChildren<QWidget *>()) {
            const QString name = child->objectName();
            // Each window's own visible controls (a dialog owned by the
            // window is a window of its own).
            if (name.isEmpty() || name.startsWith("qt_") || child->window() != w ||
                !child->isVisibleTo(w))
                continue;
            QString text;
            if (auto *edit = qobject_cast<QLineEdit *>(child))
                text = edit->text();
            else if (auto *label = qobject_cast<QLabel *>(child))
                text = label->text();
            else if (auto *list = qobject_cast<QComboBox *>(child))
                text = list->currentText();
            else if (auto *button = qobject_cast<QAbstractButton *>(child))
                text = button->text();
            else if (auto *view = qobject_cast<QAbstractItemView *>(child))
                text = QString::number(view->model() ? view->model()->rowCount() : 0) + " rows";
            else
                continue;
            // A list is clicked in its rows: the place given is its viewport's.
            QWidget *place = child;
            if (auto *view = qobject_cast<QAbstractItemView *>(child))
                place = view->viewport();
            lines << name + "=" + text.replace('\n', ' ');
            if (auto *button = qobject_cast<QAbstractButton *>(child);
                button && button->isCheckable())
                lines << name + ".checked=" + (button->isChecked() ? "1" : "0");
            const QPoint at = place->mapToGlobal(QPoint(0, 0));
            lines << QStringLiteral("%1.geometry=%2,%3,%4,%5")
                         .arg(name)
                         .arg(at.x())
                         .arg(at.y())
                         .arg(place->width())
                         .arg(place->height());
        }
    }
    return lines.join('\n') + '\n';
}

void writeStateEvery(const QString &path, int milliseconds)
{
    auto *timer = new QTimer(qApp);
    QObject::connect(timer, &QTimer::timeout, [path] {
        QSaveFile file(path);
        if (file.open(QIODevice::WriteOnly)) {
            file.write(screenState().toUtf8());
            file.commit();
        }
    });
    timer->start(milliseconds);
}

} // namespace

int main(int argc, char **argv)
{
    tools::dropQtNotices();
    QApplication app(argc, argv);
    QCoreApplication::setApplicationName("orven-host");

    QCommandLineParser parser;
    parser.setApplicationDescription("Host program of the EST03 report library");
    parser.addHelpOption();
    parser.addOption({"db", "Development database file.", "file"});
    parser.addOption({"odbc", "ODBC connection string of the ERP's database.", "string"});
    parser.addOption({"language", "1 Portuguese, 2 Spanish, 3 English.", "n", "1"});
    parser.addOption(
        {"company", "Default company code.", "n", QString::number(tools::kDefaultCompany)});
    parser.addOption({"user", "Database user name.", "name", "ORVEN"});
    parser.addOption({"modeless", "Open the report form modeless."});
    parser.addOption({"library", "Path of the report library.", "path"});
    parser.addOption({"screenshot", "Save the report window to a PNG and close it.", "png"});
    parser.addOption(
        {"set", "Before the screenshot, fill a panel field (NAME=VALUE).", "assignment"});
    parser.addOption(
        {"state-file", "Write what is on the screen to FILE, four times a second.", "file"});
    parser.process(app);

    try {
        const bool odbc = parser.isSet("odbc");
        if (odbc && parser.isSet("db"))
            throw std::runtime_error("--db and --odbc exclude each other");
        // A typo would open the screen in another language or company
        // without a word.
        const QString language = parser.value("language");
        if (language != "1" && language != "2" && language != "3")
            throw std::runtime_error("--language takes 1, 2 or 3, not \"" + language.toStdString() +
                                     "\"");
        bool companyIsNumber = false;
        const int companyCode = parser.value("company").toInt(&companyIsNumber);
        if (!companyIsNumber || companyCode < 0)
            throw std::runtime_error("--company takes a company code (a whole number), not \"" +
                                     parser.value("company").toStdString() + "\"");
        // The connection parameters the host hands over. The password stays
        // in the host: the session table is no place for a secret.
        db::ParameterList params({
            "LANGUAGE=" + parser.value("language").toStdString(),
            "DEFAULT COMPANY=" + parser.value("company").toStdString(),
        });
        if (odbc) {
            params.set("DRIVER NAME", "ODBC");
            params.set("ODBC CONNECTION STRING", parser.value("odbc").toStdString());
            if (parser.isSet("user"))
                params.set("USER NAME", parser.value("user").toStdString());
        } else {
            QString dbPath = parser.isSet("db") ? parser.value("db") : defaultDatabasePath();
            if (!QFileInfo::exists(dbPath)) {
                if (parser.isSet("db"))
                    throw std::runtime_error("database file not found: " + dbPath.toStdString());
                step("creating the demo database", [&] { createDemoDatabase(dbPath); });
            }
            dbPath = QFileInfo(dbPath).absoluteFilePath();
            devdb::installDevelopmentDatabase();
            params.set("SERVER NAME", dbPath.toStdString());
            params.set("USER NAME", parser.value("user").toStdString());
        }
        db::ParameterList sessionParams = params;
        if (odbc)
            sessionParams.set("ODBC CONNECTION STRING",
                              db::odbc::withoutPassword(parser.value("odbc").toStdString()));
        const double company = parser.value("company").toDouble();
        auto connection = step("connecting to the database",
                               [&] { return std::make_unique<db::Connection>(params); });
        step("setting the application role (SET ROLE ORVEN_USER)",
             [&] { tools::setApplicationRole(*connection); });
        step("setting the company (" + std::string(tools::kSetCompanyRoutine) + ")",
             [&] { tools::setCompany(*connection, company); });
        // A session made again after a lost one gets the same role and company.
        connection->setSessionSetup([company](db::Connection &again) {
            tools::setApplicationRole(again);
            tools::setCompany(again, company);
        });
        step("writing the session rows (ORVEN.ORVEN_SESSION)",
             [&] { writeSessionRows(*connection, sessionParams); });
        if (parser.isSet("state-file"))
            writeStateEvery(parser.value("state-file"), 250);
        if (parser.isSet("screenshot"))
            screenshotLater(parser.value("screenshot"), parser.values("set"));

        const QString libraryPath =
            parser.isSet("library")
                ? parser.value("library")
                : QDir(QCoreApplication::applicationDirPath())
                      .filePath(QString::fromStdString(os::sharedLibraryFileName("orven_est03")));
        std::unique_ptr<os::SharedLibrary> library;
        try {
            library = std::make_unique<os::SharedLibrary>(libraryPath.toStdString());
        } catch (const std::exception &e) {
            throw std::runtime_error("loading the report library: " + std::string(e.what()));
        }
        auto dbSync = reinterpret_cast<DBSyncFn>(library->symbol("DBSync"));
        auto exReport = reinterpret_cast<ExFn>(library->symbol("Ex_F_REstoqueGeral"));
        auto libExit = reinterpret_cast<LibExitFn>(library->symbol("LibExit"));
        if (!dbSync || !exReport || !libExit)
            throw std::runtime_error("loading the report library: it lacks an entry point");

        step("handing over the connection (DBSync)", [&] { dbSync(0, connection->handle(), 0); });
        const bool modeless = parser.isSet("modeless");
        step("opening the report (Ex_F_REstoqueGeral)", [&] { exReport(0, modeless ? 0 : 1); });
        if (modeless)
            app.exec(); // until the user closes the last window
        libExit();
        // The library stays loaded until the process ends, as in the ERP:
        // the application object, destroyed after this, still holds widgets
        // whose code is in it (Windows unloads a library at once).
        library.release();
        return screenshotFailed ? 1 : 0;
    } catch (const std::exception &e) {
        std::cerr << "orven-host: " << e.what() << "\n";
        return 1;
    }
}
