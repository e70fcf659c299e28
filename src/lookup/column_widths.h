// How a lookup's columns share the grid's width: each column as wide as
// its content (title included), the widest one (the description) taking
// what is left; when the contents do not fit, the other columns keep their
// widths up to a quarter of the grid each and the description gets the
// rest, never less than a readable minimum (the grid scrolls then). Plain
// numbers in, plain numbers out, so the rule is tested without a grid.
#pragma once

#include <vector>

namespace orven::lookup {

// content: each visible column's content width in pixels; available: the
// grid's inner width. Returns the width of each column.
std::vector<int> columnWidths(const std::vector<int> &content, int available);

inline constexpr int kMinimumDescriptionWidth = 120;

} // namespace orven::lookup
