// Statement texts of the system's own code as resource files, so every SQL
// text is reviewed as SQL and none is spelled inside C++. A folder of texts
// is a resource folder (":/data/sql", ":/stock/sql", ...) holding one
// <name>.sql file per statement.
#pragma once

#include <string>
#include <vector>

namespace orven::data {

// The text of the statement <name>.sql in the resource folder, as written;
// throws std::out_of_range for an unknown name.
std::string sqlResource(const char *folder, const char *name);

// The names of the statements of a resource folder (without ".sql"), in
// alphabetical order: the folder is the list.
std::vector<std::string> sqlResourceNames(const char *folder);

// The text of one of the data layer's own statements (src/data/sql), without
// its trailing line breaks.
std::string sqlText(const char *name);

// The same text as lines, for Query::setSqlLines.
std::vector<std::string> sqlLines(const char *name);

} // namespace orven::data
