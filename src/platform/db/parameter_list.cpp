// Key=value parameter lists of the database component.
#include "platform/db/parameter_list.h"

#include "platform/db/parameters.h"

namespace orven::db {

ParameterList ParameterList::fromText(std::string_view text)
{
    std::vector<std::string> lines;
    std::string current;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '\r' || c == '\n') {
            if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
                ++i;
            lines.push_back(current);
            current.clear();
        } else {
            current.push_back(c);
        }
    }
    if (!current.empty())
        lines.push_back(current);
    return ParameterList(std::move(lines));
}

std::string ParameterList::text() const
{
    std::string out;
    for (const std::string &line : m_lines)
        out += line + "\r\n";
    return out;
}

std::optional<std::string> ParameterList::value(std::string_view key) const
{
    for (const std::string &line : m_lines) {
        const size_t eq = line.find('=');
        if (eq != std::string::npos && sameName(std::string_view(line).substr(0, eq), key))
            return line.substr(eq + 1);
    }
    return std::nullopt;
}

std::string ParameterList::valueOr(std::string_view key, std::string fallback) const
{
    auto v = value(key);
    return v ? *v : std::move(fallback);
}

void ParameterList::set(std::string_view key, std::string_view value)
{
    for (std::string &line : m_lines) {
        const size_t eq = line.find('=');
        if (eq != std::string::npos && sameName(std::string_view(line).substr(0, eq), key)) {
            line = std::string(key) + "=" + std::string(value);
            return;
        }
    }
    m_lines.push_back(std::string(key) + "=" + std::string(value));
}

} // namespace orven::db
