// Name lookup of the database routines offered by the embedded engine;
// see routine_catalog.h.
#include "platform/db/sqlite/routine_catalog.h"

#include "platform/db/parameters.h"

namespace orven::db::sqlite {

void RoutineCatalog::add(std::string_view qualifiedName, std::string_view sqliteName)
{
    const std::string full = upperAscii(qualifiedName);
    m_byName[full] = std::string(sqliteName);
    // Texts may leave the schema out ("PKG_ORVEN.GET_EMPRESA"); a full name
    // registered for another routine keeps priority over such a short form.
    const size_t dot = full.find('.');
    if (dot != std::string::npos)
        m_byName.emplace(full.substr(dot + 1), std::string(sqliteName));
}

std::optional<std::string> RoutineCatalog::resolve(std::string_view chain) const
{
    auto it = m_byName.find(upperAscii(chain));
    if (it == m_byName.end())
        return std::nullopt;
    return it->second;
}

std::string RoutineCatalog::mangle(std::string_view qualifiedName)
{
    std::string out;
    out.reserve(qualifiedName.size() + 8);
    for (char c : upperAscii(qualifiedName)) {
        if (c == '.')
            out += "__";
        else
            out += c;
    }
    return out;
}

} // namespace orven::db::sqlite
