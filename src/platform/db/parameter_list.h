// A connection parameter list: "KEY=VALUE" lines. Keys compare without
// regard to case and the first line with a key is the one that counts.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace orven::db {

class ParameterList {
public:
    ParameterList() = default;
    explicit ParameterList(std::vector<std::string> lines) : m_lines(std::move(lines)) {}
    static ParameterList fromText(std::string_view text); // CR LF, LF or CR separated

    const std::vector<std::string> &lines() const { return m_lines; }
    std::string text() const; // lines ended by CR LF
    std::optional<std::string> value(std::string_view key) const;
    std::string valueOr(std::string_view key, std::string fallback) const;
    void set(std::string_view key, std::string_view value); // replaces the first line or appends
    void clear() { m_lines.clear(); }
    bool empty() const { return m_lines.empty(); }

private:
    std::vector<std::string> m_lines;
};

} // namespace orven::db
