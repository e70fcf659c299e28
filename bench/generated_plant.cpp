// See generated_plant.h.
#include "generated_plant.h"

#include "devdb/generator.h"

#include <cstdio>
#include <filesystem>
#include <optional>

namespace orven::bench {

// Keeps an existing file that was given or whose stored generator version is current; otherwise
// creates the database at path and prints the time and size.
void ensureGeneratedPlant(const std::string &path, long long boxes, double today, PlantFile file)
{
    // Existence is tested first, so a version is read only from a file that is there.
    if (std::filesystem::exists(path) &&
        (file == PlantFile::Given || devdb::generatorVersionOf(path) == devdb::kGeneratorVersion))
        return;
    std::printf("generating %lld boxes into %s ...\n", boxes, path.c_str());
    devdb::GeneratorOptions options;
    options.boxes = boxes;
    options.today = today;
    const auto figures = devdb::createDevelopmentDatabase(path, options, std::nullopt);
    std::printf("generated in %.1f s, %.1f MiB\n", figures.seconds, figures.fileBytes / 1048576.0);
}

} // namespace orven::bench
