// The database routines (functions, procedures, package members) that the
// embedded engine offers under their Oracle names. The dialect adapter turns
// a call such as ORVEN.PKG_ORVEN.GET_EMPRESA or pkg_erro.mensagem_erro(x)
// into a call of the SQLite function registered for it.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace orven::db::sqlite {

class RoutineCatalog {
public:
    // qualifiedName as Oracle spells it with its schema, e.g.
    // "ORVEN.PKG_ORVEN.GET_EMPRESA"; sqliteName is the function registered
    // on the connection for it.
    void add(std::string_view qualifiedName, std::string_view sqliteName);

    // Resolves a dotted chain as written in a text ("PKG_ORVEN.GET_EMPRESA",
    // "orven.so_numero"): an exact match of the qualified name, or of the
    // qualified name without its schema. Case-insensitive.
    std::optional<std::string> resolve(std::string_view chain) const;

    // SQLite function name for a qualified name: dots become "__".
    static std::string mangle(std::string_view qualifiedName);

private:
    std::map<std::string, std::string> m_byName; // upper-case chain -> sqlite name
};

} // namespace orven::db::sqlite
