// The program's settings (see settings.h).
#include "platform/settings/settings.h"

#include <QDir>
#include <QSettings>

#include <cctype>
#include <cstdlib>

namespace orven::settings {

static std::string environment(const char *name)
{
    const char *v = std::getenv(name);
    return v ? std::string(v) : std::string();
}

std::string environmentName(std::string_view key)
{
    std::string name = "ORVEN_";
    for (char c : key)
        name += c == '/' ? '_' : char(std::toupper(static_cast<unsigned char>(c)));
    return name;
}

std::string filePath()
{
    if (std::string path = environment("ORVEN_SETTINGS"); !path.empty())
        return path;
    if (std::string config = environment("XDG_CONFIG_HOME"); !config.empty())
        return config + "/orven/orven.ini";
    return QDir::homePath().toStdString() + "/.config/orven/orven.ini";
}

std::string value(std::string_view key, std::string fallback)
{
    if (const char *v = std::getenv(environmentName(key).c_str()))
        return v;
    QSettings ini(QString::fromStdString(filePath()), QSettings::IniFormat);
    const QVariant stored = ini.value(QString::fromUtf8(key.data(), qsizetype(key.size())));
    return stored.isValid() ? stored.toString().toStdString() : fallback;
}

} // namespace orven::settings
