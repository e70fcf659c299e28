// TDataModule_Library: the one non-visual module of the library. It holds
// Database1, through which every query of the library reaches the ERP's
// database under the name "Data_Base"; the language dispatcher that every
// translated form follows; and the localizer of the library's grid texts.
#pragma once

#include "platform/db/database.h"
#include "platform/lang/language_dispatcher.h"
#include "platform/lang/localizer.h"

#include <QString>

namespace orven::data {

class TDataModule_Library {
public:
    TDataModule_Library(); // runs DataModuleCreate
    ~TDataModule_Library();
    TDataModule_Library(const TDataModule_Library &) = delete;
    TDataModule_Library &operator=(const TDataModule_Library &) = delete;

    lang::LanguageDispatcher siLangDispatcher_Main{{"Portuguese", "Spanish", "English"}};
    db::Database Database1{"Data_Base"};
    lang::Localizer cxLocalizer;

    // Makes codigo_empresa the current company of the connection.
    void SetEmpresa(double codigo_empresa);

    // The parameter list built into the module; configuration values come
    // from the settings ("database/server_name", "database/user_name",
    // "database/password"; and, when set, "database/driver_name",
    // "database/odbc_dsn", "database/odbc_connection_string").
    static db::ParameterList builtInParams();
    // "traducaodevexpress.ini" in the folder of the host's executable.
    static QString localizerFilePath();

private:
    void DataModuleCreate();
    void Database1AfterConnect(db::Database &database);
};

// The instance the library creates at load and frees in LibExit.
extern TDataModule_Library *DataModule_Library;

} // namespace orven::data
