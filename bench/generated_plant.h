// The benchmarks share one generated plant between runs: it is made the
// first time a benchmark asks for it, and again after the generator changes.
#pragma once

#include <string>

namespace orven::bench {

// Whose file a benchmark reads: one given on its command line (--db), or
// the plant the benchmarks share.
enum class PlantFile { Given, Shared };

// Creates a development database of `boxes` boxes at path, as of `today`
// (a day number), when there is none; a shared plant also when an older
// generator made it (a given file is never replaced). Says what it made.
void ensureGeneratedPlant(const std::string &path, long long boxes, double today, PlantFile file);

} // namespace orven::bench
