// orven-devdb: creates the development database, the ERP's Oracle objects
// on the embedded engine with a generated plant, and prints its figures.
//
//   orven-devdb create FILE [--boxes N] [--seed S] [--today YYYY-MM-DD] [--no-role] [--force]
//   orven-devdb demo FILE [--today YYYY-MM-DD] [--no-role] [--force]
//
// An existing FILE is kept unless --force; with it, FILE is replaced only
// once the new database is complete.
//
// The application role's password comes from the setting
// "database/role_password" (environment ORVEN_DATABASE_ROLE_PASSWORD or the
// settings file); only its salted hash is stored.
#include "devdb/day_number.h"
#include "devdb/generator.h"
#include "platform/db/role_password.h"
#include "platform/settings/settings.h"

#include <charconv>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <optional>
#include <string>

namespace {

int usage()
{
    std::cerr << "usage: orven-devdb create FILE [--boxes N] [--seed S] [--today YYYY-MM-DD] "
                 "[--no-role] [--force]\n"
                 "       orven-devdb demo FILE [--today YYYY-MM-DD] [--no-role] [--force]\n";
    return 2;
}

template <typename T>
bool parseNumber(const std::string &text, T &out)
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

// The generator writes about this many bytes per box (all tables and
// indexes together, measured on generated plants), and needs room for the
// new file while the old one still exists.
constexpr double kBytesPerBox = 1100;
constexpr std::int64_t kMaxBoxes = 50'000'000;

// Refuses a plant the limit or the disk cannot take, with the reason.
bool fitsOnDisk(const std::string &file, std::int64_t boxes)
{
    if (boxes > kMaxBoxes) {
        std::cerr << "orven-devdb: --boxes " << boxes << " is beyond the limit of " << kMaxBoxes
                  << " boxes\n";
        return false;
    }
    std::filesystem::path dir = std::filesystem::path(file).parent_path();
    if (dir.empty())
        dir = ".";
    std::error_code ec;
    const auto space = std::filesystem::space(dir, ec);
    if (ec)
        return true; // the build itself reports a folder that cannot be written
    const double needed = 2e6 + double(boxes) * kBytesPerBox;
    if (needed > double(space.available)) {
        std::cerr << "orven-devdb: " << boxes << " boxes need about "
                  << static_cast<long long>(needed / (1024 * 1024)) << " MiB, and " << dir.string()
                  << " has " << static_cast<long long>(space.available / (1024 * 1024))
                  << " MiB free\n";
        return false;
    }
    return true;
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
    bool force = false;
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
        } else if (arg == "--force") {
            force = true;
        } else {
            return usage();
        }
    }

    std::error_code ec;
    if (std::filesystem::is_directory(file, ec)) {
        std::cerr << "orven-devdb: " << file << " is a folder\n";
        return 2;
    }
    if (std::filesystem::exists(std::filesystem::symlink_status(file, ec)) && !force) {
        std::cerr << "orven-devdb: " << file
                  << " already exists (pass --force to replace it with a new database)\n";
        return 2;
    }
    if (!fitsOnDisk(file, options.boxes))
        return 2;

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
        // The host quotes the password; what a quoted password cannot hold
        // would give a database no host can open.
        if (const std::string problem = orven::db::rolePasswordProblem(*rolePassword);
            !problem.empty()) {
            std::cerr << "orven-devdb: " << problem << " (setting database/role_password)\n";
            return 1;
        }
    }

    try {
        const auto figures =
            command == "demo"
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
