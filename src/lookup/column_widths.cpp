// The lookups' column widths (see column_widths.h).
#include "lookup/column_widths.h"

#include <algorithm>
#include <numeric>

namespace orven::lookup {

std::vector<int> columnWidths(const std::vector<int> &content, int available)
{
    std::vector<int> widths = content;
    if (widths.empty())
        return widths;
    const auto description =
        static_cast<size_t>(std::max_element(content.begin(), content.end()) - content.begin());
    const int total = std::accumulate(content.begin(), content.end(), 0);
    if (total <= available) {
        widths[description] += available - total; // the description takes the rest
        return widths;
    }
    int others = 0;
    for (size_t c = 0; c < widths.size(); ++c)
        if (c != description) {
            widths[c] = std::min(widths[c], std::max(available / 4, 1));
            others += widths[c];
        }
    widths[description] =
        std::min(content[description], std::max(available - others, kMinimumDescriptionWidth));
    return widths;
}

} // namespace orven::lookup
