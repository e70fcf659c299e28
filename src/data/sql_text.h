// Statement texts of the system's own code as resource files
// (src/data/sql/<name>.sql), so every SQL text is reviewed as SQL and none
// is spelled inside C++.
#pragma once

#include <string>
#include <vector>

namespace orven::data {

// The text of the named statement, with its line breaks; throws
// std::out_of_range for an unknown name.
std::string sqlText(const char *name);

// The same text as lines, for Query::setSqlLines.
std::vector<std::string> sqlLines(const char *name);

} // namespace orven::data
