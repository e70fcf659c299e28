// Typed failures of the database layer. A DatabaseError carries the
// server's text unchanged ("ORA-01722: invalid number"), because the error
// dialog hands exactly that text to the database for translation.
#pragma once

#include <stdexcept>
#include <string>

namespace orven::db {

class DatabaseError : public std::runtime_error {
public:
    explicit DatabaseError(const std::string &message, int code = 0)
        : std::runtime_error(message), m_code(code)
    {}
    int code() const { return m_code; }

private:
    int m_code;
};

// A value that cannot be read as the type asked for.
class ConversionError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

} // namespace orven::db
