// Runs a built tool the way a shell user would and collects what it said:
// exit status, standard output and standard error. Each test gets its own
// scratch folder and a settings file of its own, so nothing of the
// caller's environment or home reaches the tool.
#pragma once

#include <filesystem>
#include <string>

namespace orven::tooltest {

struct RunResult {
    int status = -1; // exit status; 128 + n when killed by signal n
    std::string out;
    std::string err;
};

class Scratch {
public:
    Scratch();
    ~Scratch();
    Scratch(const Scratch &) = delete;
    Scratch &operator=(const Scratch &) = delete;

    const std::filesystem::path &dir() const { return m_dir; }
    std::string path(const std::string &name) const { return (m_dir / name).string(); }

    // Runs command (a shell command line) inside the scratch folder with a
    // clean environment: ORVEN_SETTINGS points at settings.ini here and the
    // role password is rolePassword (empty: none).
    RunResult run(const std::string &command, const std::string &rolePassword = {}) const;

    // A development database of a few thousand boxes, made once per scratch.
    std::string smallDatabase(const std::string &name = "small.db",
                              const std::string &rolePassword = {}) const;

private:
    std::filesystem::path m_dir;
};

std::string readFile(const std::string &path);
std::string quote(const std::string &text); // for a shell command line

} // namespace orven::tooltest
