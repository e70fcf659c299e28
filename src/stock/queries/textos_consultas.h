// The statement texts of the EST03 queries, compiled into the library as
// resources (src/stock/sql/<QueryName>.sql). Each text is held as the
// query holds it at design time: every optional block switched on.
#pragma once

#include <string>
#include <vector>

namespace orven::stock {

// The text of the named query; throws std::out_of_range for an unknown name.
std::string textoConsulta(const char *name);

// Every query text of the report, by name: the files of the folder.
std::vector<std::string> nomesConsultas();

} // namespace orven::stock
