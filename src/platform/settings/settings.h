// The program's settings: connection credentials, the application role's
// password and the like, which must never be built into the code. A value
// comes from the environment variable "ORVEN_" + the key upper-cased with
// '/' turned into '_' (key "database/role_password" is read from
// ORVEN_DATABASE_ROLE_PASSWORD), else from the INI file.
#pragma once

#include <string>
#include <string_view>

namespace orven::settings {

// The value of key ("group/name"), or fallback when no source has it.
std::string value(std::string_view key, std::string fallback = {});

// The INI file read: $ORVEN_SETTINGS, else $XDG_CONFIG_HOME/orven/orven.ini,
// else ~/.config/orven/orven.ini (it need not exist).
std::string filePath();

// The file of one user's own preferences (the print dialog's last printer,
// a screen's saved filters): "users/<name>.ini" in the folder of
// filePath(), the name lower-cased with anything but letters, digits, '.',
// '-' and '_' turned into '_'. They are no secrets; the program writes them.
std::string userFilePath(std::string_view userName);

// The environment variable that overrides key.
std::string environmentName(std::string_view key);

} // namespace orven::settings
