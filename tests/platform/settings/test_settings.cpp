// The program's settings: the environment overrides the INI file, and the
// file is found through ORVEN_SETTINGS, XDG_CONFIG_HOME or the home folder.
#include "platform/settings/settings.h"
#include "test_system.h"

#include <gtest/gtest.h>

#include <QByteArray>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <unistd.h> // getpid

using namespace orven;

namespace {

// Sets (or, without a value, removes) an environment variable for the
// life of the object, so no test depends on the caller's environment.
class ScopedEnv {
public:
    ScopedEnv(const char *name, const std::optional<std::string> &value) : m_name(name)
    {
        if (const char *old = std::getenv(name))
            m_old = old;
        if (value)
            qputenv(name, QByteArray::fromStdString(*value));
        else
            qunsetenv(name);
    }
    ~ScopedEnv()
    {
        if (m_old)
            qputenv(m_name, QByteArray::fromStdString(*m_old));
        else
            qunsetenv(m_name);
    }

private:
    const char *m_name;
    std::optional<std::string> m_old;
};

} // namespace

TEST(Settings, EnvironmentOverridesTheFileWhichOverridesTheFallback)
{
    const auto dir =
        std::filesystem::temp_directory_path() / ("orven-settings-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    const auto ini = dir / "test.ini";
    std::ofstream(ini) << "[database]\nrole_password=from-file\nuser=ERP\n";
    ScopedEnv file("ORVEN_SETTINGS", ini.string());
    ScopedEnv noPassword("ORVEN_DATABASE_ROLE_PASSWORD", std::nullopt);
    ScopedEnv noUser("ORVEN_DATABASE_USER", std::nullopt);
    EXPECT_EQ(settings::filePath(), ini.string());

    EXPECT_EQ(settings::value("database/role_password"), "from-file");
    EXPECT_EQ(settings::value("database/missing", "fallback"), "fallback");
    {
        ScopedEnv env("ORVEN_DATABASE_ROLE_PASSWORD", "from-env");
        EXPECT_EQ(settings::value("database/role_password"), "from-env");
        EXPECT_EQ(settings::value("database/user"), "ERP");
    }
    EXPECT_EQ(settings::environmentName("database/role_password"), "ORVEN_DATABASE_ROLE_PASSWORD");
    std::filesystem::remove_all(dir);
}

TEST(Settings, FileIsFoundUnderXdgConfigHomeWithoutOrvenSettings)
{
    if (!orven::testsupport::settingsUnderXdgConfigHome())
        GTEST_SKIP() << "settings live under APPDATA on this system";
    ScopedEnv noFile("ORVEN_SETTINGS", "");
    ScopedEnv xdg("XDG_CONFIG_HOME", "/nonexistent/xdg-test");
    EXPECT_EQ(settings::filePath(), "/nonexistent/xdg-test/orven/orven.ini");
    ScopedEnv noXdg("XDG_CONFIG_HOME", "");
    EXPECT_EQ(settings::filePath().substr(settings::filePath().size() - 24),
              "/.config/orven/orven.ini");
}

TEST(Settings, FileIsFoundUnderAppDataWithoutOrvenSettingsOnWindows)
{
    if (orven::testsupport::settingsUnderXdgConfigHome())
        GTEST_SKIP() << "settings live under XDG_CONFIG_HOME on this system";
    ScopedEnv noFile("ORVEN_SETTINGS", "");
    ScopedEnv appData("APPDATA", "C:\\Users\\Controller\\AppData\\Roaming");
    EXPECT_EQ(settings::filePath(), "C:/Users/Controller/AppData/Roaming/orven/orven.ini");
    EXPECT_EQ(settings::userFilePath("ana"),
              "C:/Users/Controller/AppData/Roaming/orven/users/ana.ini");
}

// Any printable password, written as scripts/demo.sh writes the file,
// reads back exactly.
TEST(Settings, AValueReadsBackExactlyAsWritten)
{
    const auto dir = std::filesystem::temp_directory_path() /
                     ("orven-settings-values-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    const auto ini = dir / "orven.ini";
    ScopedEnv file("ORVEN_SETTINGS", ini.string());
    ScopedEnv noPassword("ORVEN_DATABASE_ROLE_PASSWORD", std::nullopt);
    std::string everyPrintable;
    for (char c = ' '; c <= '~'; ++c)
        everyPrintable += c;
    const std::string passwords[] = {
        "ab;cd",    "a,b,c", "with space", " lead",     "trail ",      "x=y",       "\"quoted\"",
        "'single'", "#hash", ";semicolon", "[section]", "back\\slash", "%PERCENT%", everyPrintable};
    for (const std::string &password : passwords) {
        std::ofstream(ini, std::ios::trunc)
            << "; settings\n[other]\nrole_password=no\n"
            << "[database]\r\nrole_password=" << password << "\nuser=ERP\n";
        EXPECT_EQ(settings::value("database/role_password"), password);
        EXPECT_EQ(settings::value("database/user"), "ERP");
    }
    std::filesystem::remove_all(dir);
}
