// The benchmarks share one generated plant between runs: it is made the
// first time a benchmark asks for it, and again when an older generator
// made it, and read as it is afterwards.
#pragma once

#include <string>

namespace orven::bench {

// Creates a development database of `boxes` boxes at path, as of `today`
// (a day number), unless this generator's plant is there already; says
// what it made.
void ensureGeneratedPlant(const std::string &path, long long boxes, double today);

} // namespace orven::bench
