// Reading and writing ODBC connection strings (see connection_string.h).
// A string the user wrote is never rewritten, only added to: drivers differ
// in what quoting they understand.
#include "platform/db/odbc/connection_string.h"

#include "platform/db/errors.h"
#include "platform/db/parameters.h"
#include "platform/text/text.h"

namespace orven::db::odbc {

namespace {

bool needsBraces(std::string_view value)
{
    return value.find_first_of(";{}") != std::string_view::npos ||
           (!value.empty() && (value.front() == ' ' || value.back() == ' '));
}

bool isPasswordKey(std::string_view key)
{
    return sameName(key, "PWD") || sameName(key, "PASSWORD");
}

void append(std::string &text, std::string_view key, std::string_view value)
{
    if (!text.empty() && text.back() != ';')
        text += ';';
    text += formatAttribute(key, value);
}

} // namespace

std::vector<Attribute> parseConnectionString(std::string_view text)
{
    std::vector<Attribute> out;
    size_t i = 0;
    const size_t n = text.size();
    while (i < n) {
        const size_t begin = i;
        const size_t eq = text.find('=', i);
        const size_t semicolon = text.find(';', i);
        constexpr size_t npos = std::string_view::npos;
        if (eq == npos || (semicolon != npos && semicolon < eq)) {
            // A piece without '=' (or an empty one between two ';') carries nothing.
            if (semicolon == std::string_view::npos)
                break;
            i = semicolon + 1;
            continue;
        }
        Attribute a;
        a.key = std::string(text::trimmed(text.substr(i, eq - i)));
        i = eq + 1;
        while (i < n && text[i] == ' ')
            ++i;
        if (i < n && text[i] == '{') {
            ++i;
            bool closed = false;
            while (i < n) {
                if (text[i] == '}') {
                    if (i + 1 < n && text[i + 1] == '}') {
                        a.value.push_back('}');
                        i += 2;
                        continue;
                    }
                    ++i;
                    closed = true;
                    break;
                }
                a.value.push_back(text[i++]);
            }
            if (!closed)
                throw DatabaseError("ODBC connection string: a value in braces is not closed "
                                    "(attribute " +
                                    a.key + ")");
            const size_t next = text.find(';', i);
            i = next == std::string_view::npos ? n : next + 1;
        } else {
            const size_t end = text.find(';', i);
            a.value = std::string(text::trimmed(
                text.substr(i, end == std::string_view::npos ? std::string_view::npos : end - i)));
            i = end == std::string_view::npos ? n : end + 1;
        }
        a.begin = begin;
        a.end = i;
        if (!a.key.empty())
            out.push_back(std::move(a));
    }
    return out;
}

std::string formatAttribute(std::string_view key, std::string_view value)
{
    std::string out(key);
    out += '=';
    if (!needsBraces(value))
        return out.append(value);
    out += '{';
    for (char c : value) {
        out += c;
        if (c == '}')
            out += '}';
    }
    out += '}';
    return out;
}

std::optional<std::string> findAttribute(const std::vector<Attribute> &attributes,
                                         std::string_view key)
{
    for (const Attribute &a : attributes)
        if (sameName(a.key, key))
            return a.value;
    return std::nullopt;
}

std::string withoutPassword(std::string_view text)
{
    std::vector<Attribute> attributes;
    try {
        attributes = parseConnectionString(text);
    } catch (const DatabaseError &) {
        return {}; // unreadable: no part of it is safe to show
    }
    std::string out;
    size_t kept = 0;
    for (const Attribute &a : attributes) {
        if (!isPasswordKey(a.key))
            continue;
        out.append(text.substr(kept, a.begin - kept));
        kept = a.end;
    }
    out.append(text.substr(kept));
    while (!out.empty() && out.back() == ';')
        out.pop_back();
    return out;
}

std::string connectionStringFor(const ParameterList &params, const Credentials &fromSettings)
{
    std::string text = params.valueOr(kConnectionStringKey, "");
    if (text.empty()) {
        const std::string dsn = params.valueOr(kDsnKey, "");
        if (dsn.empty())
            throw DatabaseError("ODBC: no data source; set \"" + std::string(kDsnKey) + "\" or \"" +
                                std::string(kConnectionStringKey) +
                                "\" in the connection parameters");
        text = formatAttribute("DSN", dsn);
    }
    const std::vector<Attribute> attributes = parseConnectionString(text);
    if (!findAttribute(attributes, "UID")) {
        std::string user = params.valueOr("USER NAME", "");
        if (user.empty())
            user = fromSettings.user;
        if (!user.empty())
            append(text, "UID", user);
    }
    if (!findAttribute(attributes, "PWD") && !findAttribute(attributes, "PASSWORD")) {
        std::string password = params.valueOr("PASSWORD", "");
        if (password.empty())
            password = fromSettings.password;
        if (!password.empty())
            append(text, "PWD", password);
    }
    return text;
}

} // namespace orven::db::odbc
