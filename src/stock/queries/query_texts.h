// The statement texts of the EST03 queries, compiled into the library as
// resources (src/stock/sql/<QueryName>.sql). Each text is held as the
// query holds it at design time: every optional block switched on.
#pragma once

#include <QString>

#include <string>
#include <vector>

namespace orven::stock {

// The text of the named query; throws std::out_of_range for an unknown name.
QString queryText(const char *name);
std::string queryTextUtf8(const char *name);

// Every query text of the report, by name.
const std::vector<std::string> &queryNames();

} // namespace orven::stock
