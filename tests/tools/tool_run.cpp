// Running the built tools from tests (see tool_run.h).
#include "tool_run.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include <sys/wait.h>
#include <unistd.h>

namespace orven::tooltest {

namespace fs = std::filesystem;

Scratch::Scratch()
{
    std::string pattern = (fs::temp_directory_path() / "orven-tool-test-XXXXXX").string();
    if (!::mkdtemp(pattern.data()))
        throw std::runtime_error("cannot create a scratch folder");
    m_dir = pattern;
}

Scratch::~Scratch()
{
    std::error_code ec;
    fs::remove_all(m_dir, ec);
}

std::string readFile(const std::string &path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

std::string quote(const std::string &text)
{
    std::string out = "'";
    for (char c : text)
        out += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return out + "'";
}

RunResult Scratch::run(const std::string &command, const std::string &rolePassword) const
{
    const std::string out = path(".stdout"), err = path(".stderr");
    std::string env = "env -u ORVEN_DATABASE_ROLE_PASSWORD -u ORVEN_DATABASE_USER"
                      " ORVEN_SETTINGS=" +
                      quote(path("settings.ini")) + " QT_QPA_PLATFORM=offscreen";
    if (!rolePassword.empty())
        env += " ORVEN_DATABASE_ROLE_PASSWORD=" + quote(rolePassword);
    const std::string line = "cd " + quote(m_dir.string()) + " && " + env + " sh -c " +
                             quote(command) + " >" + quote(out) + " 2>" + quote(err);
    const int raw = std::system(line.c_str());
    RunResult r;
    if (WIFEXITED(raw))
        r.status = WEXITSTATUS(raw);
    else if (WIFSIGNALED(raw))
        r.status = 128 + WTERMSIG(raw);
    r.out = readFile(out);
    r.err = readFile(err);
    return r;
}

std::string Scratch::smallDatabase(const std::string &name, const std::string &rolePassword) const
{
    const std::string file = path(name);
    if (!fs::exists(file)) {
        const RunResult r =
            run(std::string(ORVEN_DEVDB) + " create " + quote(file) +
                    " --boxes 2000 --today 2026-12-15" + (rolePassword.empty() ? " --no-role" : ""),
                rolePassword);
        EXPECT_EQ(r.status, 0) << r.err;
    }
    return file;
}

} // namespace orven::tooltest
