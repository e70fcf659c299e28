// The ODBC driver's time limits (see timeouts.h).
#include "platform/db/odbc/timeouts.h"

#include "platform/db/errors.h"
#include "platform/settings/settings.h"

#include <charconv>

namespace orven::db::odbc {

namespace {

int seconds(std::string_view key, int fallback)
{
    const std::string text = settings::value(key);
    if (text.empty())
        return fallback;
    int v = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    if (ec != std::errc() || end != text.data() + text.size() || v < 0 || v > 86400)
        throw DatabaseError("The setting " + std::string(key) +
                            " takes a whole number of seconds from 0 to 86400, not '" + text + "'");
    return v;
}

std::string timeoutMessage(const char *what, const char *name, std::string_view key, int seconds)
{
    return std::string(what) + " within the " + name + " of " + std::to_string(seconds) +
           " s (setting " + std::string(key) + ")";
}

} // namespace

Timeouts timeoutsFromSettings()
{
    return {seconds(kLoginTimeoutKey, kDefaultLoginTimeout), seconds(kQueryTimeoutKey, 0)};
}

std::chrono::milliseconds layerLimit(int seconds) { return std::chrono::seconds(seconds) + kGrace; }

std::string loginTimeoutMessage(int seconds)
{
    return timeoutMessage("the server did not answer the login", "login timeout", kLoginTimeoutKey,
                          seconds);
}

std::string queryTimeoutMessage(int seconds)
{
    return timeoutMessage("the statement did not end", "query timeout", kQueryTimeoutKey, seconds);
}

} // namespace orven::db::odbc
