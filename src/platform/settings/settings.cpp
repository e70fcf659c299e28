// The program's settings (see settings.h).
#include "platform/settings/settings.h"

#include "platform/os/os.h"
#include "platform/text/text.h"

#include <cctype>
#include <cstdlib>
#include <fstream>
#include <optional>

namespace orven::settings {

static std::string trim(std::string_view s) { return std::string(text::trimmed(s)); }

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
    return os::settingsFolder() + "/orven.ini";
}

std::string userFilePath(std::string_view userName)
{
    std::string file;
    for (char c : userName) {
        const auto u = static_cast<unsigned char>(c);
        file += std::isalnum(u) || c == '.' || c == '-' || c == '_' ? char(std::tolower(u)) : '_';
    }
    if (file.empty() || file.find_first_not_of('.') == std::string::npos)
        file = "_" + file; // never "", "." or ".."
    const std::string settings = filePath();
    const size_t slash = settings.rfind('/');
    const std::string folder = slash == std::string::npos ? "." : settings.substr(0, slash);
    return folder + "/users/" + file + ".ini";
}

// The INI file read line by line: "[group]" opens a group, "name=value"
// sets a key, a line starting with ';' or '#' is a comment. The value is
// everything after the first '=' as written, so a password with ';', ',',
// quotes or blanks inside reads back exactly.
static std::optional<std::string> fromFile(std::string_view key)
{
    const size_t slash = key.rfind('/');
    const std::string_view group =
        slash == std::string_view::npos ? "General" : key.substr(0, slash);
    const std::string_view name = slash == std::string_view::npos ? key : key.substr(slash + 1);
    std::ifstream in(filePath(), std::ios::binary);
    std::string current = "General";
    std::optional<std::string> found;
    for (std::string line; std::getline(in, line);) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        const std::string trimmed = trim(line);
        if (trimmed.empty() || trimmed[0] == ';' || trimmed[0] == '#')
            continue;
        if (trimmed.front() == '[' && trimmed.back() == ']') {
            current = trim(trimmed.substr(1, trimmed.size() - 2));
            continue;
        }
        const size_t eq = line.find('=');
        if (eq == std::string::npos || current != group || trim(line.substr(0, eq)) != name)
            continue;
        found = line.substr(eq + 1); // the last one wins, as an editor's later line would
    }
    return found;
}

std::string value(std::string_view key, std::string fallback)
{
    if (const char *v = std::getenv(environmentName(key).c_str()))
        return v;
    return fromFile(key).value_or(std::move(fallback));
}

} // namespace orven::settings
