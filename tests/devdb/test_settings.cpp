// The program's settings: the environment overrides the INI file, and the
// file is found through ORVEN_SETTINGS, XDG_CONFIG_HOME or the home folder.
#include "platform/settings/settings.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <unistd.h>

using namespace orven;

namespace {

// Sets an environment variable for the life of the object.
class ScopedEnv {
public:
    ScopedEnv(const char *name, const std::string &value) : m_name(name)
    {
        if (const char *old = std::getenv(name))
            m_old = old;
        ::setenv(name, value.c_str(), 1);
    }
    ~ScopedEnv()
    {
        if (m_old)
            ::setenv(m_name, m_old->c_str(), 1);
        else
            ::unsetenv(m_name);
    }

private:
    const char *m_name;
    std::optional<std::string> m_old;
};

} // namespace

TEST(Settings, EnvironmentOverridesTheFileWhichOverridesTheFallback)
{
    const auto dir = std::filesystem::temp_directory_path() / ("orven-settings-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    const auto ini = dir / "test.ini";
    std::ofstream(ini) << "[database]\nrole_password=from-file\nuser=ERP\n";
    ScopedEnv file("ORVEN_SETTINGS", ini.string());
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
    ScopedEnv noFile("ORVEN_SETTINGS", "");
    ScopedEnv xdg("XDG_CONFIG_HOME", "/tmp/xdg-test");
    EXPECT_EQ(settings::filePath(), "/tmp/xdg-test/orven/orven.ini");
    ScopedEnv noXdg("XDG_CONFIG_HOME", "");
    EXPECT_EQ(settings::filePath().substr(settings::filePath().size() - 24), "/.config/orven/orven.ini");
}
