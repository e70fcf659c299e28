// orven-devdb: creates the development database, the ERP's Oracle objects
// on the embedded engine with a generated plant, and prints its figures.
//
//   orven-devdb create FILE [--boxes N] [--seed S] [--today YYYY-MM-DD] [--no-role]
//   orven-devdb demo FILE [--today YYYY-MM-DD] [--no-role]
//
// The application role's password comes from the setting
// "database/role_password" (environment ORVEN_DATABASE_ROLE_PASSWORD or the
// settings file); only its salted hash is stored.
#include "devdb/day_number.h"
#include "devdb/generator.h"
#include "platform/settings/settings.h"

#include <charconv>
#include <cstdio>
#include <iostream>
#include <optional>
#include <string>

namespace {

int usage()
{
    std::cerr << "usage: orven-devdb create FILE [--boxes N] [--seed S] [--today YYYY-MM-DD] "
                 "[--no-role]\n"
                 "       orven-devdb demo FILE [--today YYYY-MM-DD] [--no-role]\n";
    return 2;
}

template <typename T> bool parseNumber(const std::string &text, T &out)
{
    auto r = std::from_chars(text.data(), text.data() + text.size(), out);
    return r.ec == std::errc() && r.ptr == text.data() + text.size();
}

void printFigures(const orven::devdb::Figures &figures)
{
    std::printf("%-45s %12s\n", "table", "rows");
    for (const auto &[table, rows] : figures.rowsPerTable)
        std::printf("%-45s %12lld\n", table.c_str(), static_cast<long long>(rows));
    std::printf("seconds: %.2f\n", figures.seconds);
    std::printf("file size: %lld bytes (%.1f MiB)\n", static_cast<long long>(figures.fileBytes),
                double(figures.fileBytes) / (1024.0 * 1024.0));
}

} // namespace

int main(int argc, char **argv)
{
    if (argc < 3)
        return usage();
    const std::string command = argv[1];
    const std::string file = argv[2];
    if (command != "create" && command != "demo")
        return usage();

    orven::devdb::GeneratorOptions options;
    bool withRole = true;
    for (int i = 3; i < argc; ++i) {
        const std::string arg = argv[i];
        const bool hasValue = i + 1 < argc;
        if (arg == "--boxes" && hasValue && command == "create") {
            if (!parseNumber(argv[++i], options.boxes) || options.boxes < 0) {
                std::cerr << "orven-devdb: --boxes takes a whole number\n";
                return 2;
            }
        } else if (arg == "--seed" && hasValue && command == "create") {
            if (!parseNumber(argv[++i], options.seed)) {
                std::cerr << "orven-devdb: --seed takes a whole number\n";
                return 2;
            }
        } else if (arg == "--today" && hasValue) {
            const auto day = orven::devdb::parseIsoDay(argv[++i]);
            if (!day) {
                std::cerr << "orven-devdb: --today takes a date YYYY-MM-DD\n";
                return 2;
            }
            options.today = *day;
        } else if (arg == "--no-role") {
            withRole = false;
        } else {
            return usage();
        }
    }

    std::optional<std::string> rolePassword;
    if (withRole) {
        rolePassword = orven::settings::value("database/role_password");
        if (rolePassword->empty()) {
            std::cerr << "orven-devdb: the application role's password is not set. Set "
                      << orven::settings::environmentName("database/role_password")
                      << " or the key role_password of section [database] in "
                      << orven::settings::filePath()
                      << " (or pass --no-role for a database without the role).\n";
            return 1;
        }
    }

    try {
        const auto figures = command == "demo"
                                 ? orven::devdb::createDemoDatabase(file, rolePassword, options.today)
                                 : orven::devdb::createDevelopmentDatabase(file, options, rolePassword);
        std::printf("created %s\n", file.c_str());
        printFigures(figures);
    } catch (const std::exception &e) {
        std::cerr << "orven-devdb: " << e.what() << "\n";
        return 1;
    }
    return 0;
}
