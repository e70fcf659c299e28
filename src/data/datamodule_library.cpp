// The shared database module.
#include "data/datamodule_library.h"

#include "data/sql_text.h"
#include "platform/app/application.h"
#include "platform/db/errors.h"
#include "platform/db/query.h"
#include "platform/db/role_password.h"
#include "platform/format/format_settings.h"
#include "platform/settings/settings.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

#include <utility>

namespace orven::data {

// Prepares the library's database connection and the session state that follows each connect. The
// constructor fills Database1's parameters, installs the after-connect handler and then tries to
// load the localizer's texts. When Database1 connects, the handler runs the role, NLS and company
// statements in that order, taking the company from the connection's own parameters. SetEmpresa
// runs the company statement alone for a later change.
TDataModule_Library *DataModule_Library = nullptr;

TDataModule_Library::TDataModule_Library()
{
    Database1.params() = builtInParams();
    // The handler captures this; the class cannot be copied, so the pointer keeps referring to the
    // object that owns Database1.
    Database1.afterConnect = [this](db::Database &database) { Database1AfterConnect(database); };
    DataModuleCreate();
}

TDataModule_Library::~TDataModule_Library() = default;

// The three driver entries are added only when their setting has text, so an empty one leaves its
// key out of the list instead of passing a blank value.
db::ParameterList TDataModule_Library::builtInParams()
{
    db::ParameterList params({
        "SERVER NAME=" + settings::value("database/server_name"),
        "NET PROTOCOL=TNS",
        "OPEN MODE=READ/WRITE",
        "SCHEMA CACHE SIZE=8",
        "LANGDRIVER=BLLT1PT0",
        "SQLQRYMODE=SERVER",
        "SQLPASSTHRU MODE=SHARED AUTOCOMMIT",
        "SCHEMA CACHE TIME=-1",
        "MAX ROWS=-1",
        "BATCH COUNT=200",
        "ENABLE SCHEMA CACHE=FALSE",
        "SCHEMA CACHE DIR=",
        "ENABLE BCD=FALSE",
        "ENABLE INTEGERS=FALSE",
        "LIST SYNONYMS=NONE",
        "ROWSET SIZE=20",
        "BLOBS TO CACHE=6144",
        "BLOB SIZE=8192",
        "USER NAME=" + settings::value("database/user_name"),
        "PASSWORD=" + settings::value("database/password"),
        "DEFAULT COMPANY=1",
    });
    // A plant's module that connects by itself reaches the ERP's server
    // through the driver and data source its settings name.
    for (const auto &[key, setting] :
         {std::pair{"DRIVER NAME", "database/driver_name"},
          std::pair{"ODBC DSN", "database/odbc_dsn"},
          std::pair{"ODBC CONNECTION STRING", "database/odbc_connection_string"}})
        if (std::string value = settings::value(setting); !value.empty())
            params.set(key, value);
    return params;
}

QString TDataModule_Library::localizerFilePath()
{
    return QDir(QCoreApplication::applicationDirPath()).filePath("traducaodevexpress.ini");
}

// Without the file it returns before touching the localizer. An exception while loading skips both
// the language choice and the activation.
void TDataModule_Library::DataModuleCreate()
{
    const QString path = localizerFilePath();
    if (!QFileInfo::exists(path))
        return;
    try {
        cxLocalizer.loadFromFile(path);
        cxLocalizer.setLanguageIndex(1);
        cxLocalizer.setActive(true);
    } catch (...) {
        // The library's error dialog is not installed yet: the platform's
        // default report shows it, and the module is created all the same.
        app::Application::instance().handleException(std::current_exception());
    }
}

void TDataModule_Library::Database1AfterConnect(db::Database &database)
{
    db::Query q(database.databaseName());
    q.setSql(db::setRoleStatement(sqlText("set_role"), settings::value("database/role_password")));
    q.execute();
    q.setSql(sqlText("set_nls_parameters"));
    q.execute();
    q.setSql(sqlText("set_empresa"));
    // Text that strToFloat rejects with ConversionError selects company 1; other exceptions leave
    // the handler. The built-in "DEFAULT COMPANY=1" converts to 1.0.
    double empresa = 1;
    try {
        empresa = format::strToFloat(database.params().valueOr("DEFAULT COMPANY", ""));
    } catch (const db::ConversionError &) {
        empresa = 1;
    }
    q.setParam("empresa", db::Value::number(empresa));
    q.execute();
}

// DEFAULT COMPANY in the parameters stays as it was, so a reconnect applies that value again, not
// the code given here.
void TDataModule_Library::SetEmpresa(double codigo_empresa)
{
    db::Query q;
    q.setSql(sqlText("set_empresa"));
    q.setParam("empresa", db::Value::number(codigo_empresa));
    q.execute();
}

} // namespace orven::data
