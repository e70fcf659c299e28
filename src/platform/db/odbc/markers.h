// ODBC knows parameters only as positional "?" markers, each taking its own
// value, while the layer numbers its named parameters ("?1", "?2", "?1"
// again where a name repeats). This turns one form into the other and says
// which of the query's values goes to each marker.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace orven::db::odbc {

struct PositionalText {
    std::string text;                // every "?N" outside quotes and comments as "?"
    std::vector<std::size_t> values; // per marker, in order: 0-based index of the value
};

// Quoted texts are copied as they are. Inside a comment a "?N" loses its
// "?", so no driver can take it for a marker of its own.
PositionalText positionalMarkers(std::string_view driverText);

} // namespace orven::db::odbc
