// The one way the program writes an output file (a report's PDF, a
// workbook, a tool's CSV), so that nothing half-written is ever taken for a
// result and no user's file is lost on the way: the data goes to a temporary file beside the target, every
// write and the close are checked, and only a complete file is renamed over
// the target in one step (never removed first), with the target's own
// permissions. The temporary file is created anew under a unique name, so
// two runs never share it and no link planted beside the target is
// followed. A target that is not a regular file (a terminal, a pipe,
// /dev/full) is written in place, still with every write checked; a
// read-only one is refused. "-" is standard output. Paths the output must never replace (the database it was
// read from) are refused before anything is written.
//
//     OutputFile out(path, {databasePath});
//     out.write(text);          // or let a library write to out.writePath()
//     out.commit();             // throws OutputError on any failure
//
// Without commit() the temporary file is removed and the target is untouched.
#pragma once

#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace orven::os {

struct OutputError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Throws OutputError when target names one of mustNotReplace (through any
// spelling or link), for writers that replace their file by themselves.
void refuseProtectedTarget(const std::string &target,
                           const std::vector<std::string> &mustNotReplace);

class OutputFile {
public:
    OutputFile(std::string target, const std::vector<std::string> &mustNotReplace = {});
    ~OutputFile();
    OutputFile(const OutputFile &) = delete;
    OutputFile &operator=(const OutputFile &) = delete;

    // Where to write: the temporary file, the device itself, or
    // "/dev/stdout" for "-". For libraries that write a file by name; such
    // a writer must not keep the file open past commit().
    const std::string &writePath() const { return m_writePath; }

    void write(std::string_view data); // buffered; throws OutputError
    void commit();                     // flush, sync, close, rename

private:
    void flushBuffer();
    void fail(const std::string &what, int error);

    std::string m_target;
    std::string m_writePath;
    std::string m_buffer;
    int m_fd = -1;
    bool m_inPlace = false; // device, pipe or standard output
    bool m_committed = false;
};

} // namespace orven::os
