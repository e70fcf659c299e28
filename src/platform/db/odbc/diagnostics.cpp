// Reading ODBC diagnostic records (see diagnostics.h).
#include "platform/db/odbc/diagnostics.h"

#include "platform/text/text.h"

#include <cctype>

namespace orven::db::odbc {

namespace {

// "[unixODBC][Oracle][ODBC][Ora]ORA-00942: ..." -> "ORA-00942: ...".
std::string withoutVendorPrefix(const std::string &message)
{
    size_t start = 0;
    while (start < message.size() && message[start] == '[') {
        const size_t close = message.find(']', start);
        if (close == std::string::npos)
            break;
        start = close + 1;
    }
    return std::string(text::trimmedEnd(std::string_view(message).substr(start), "\n\r "));
}

// Where the first "ORA-nnnnn" of text starts, and its number.
size_t findOracleCode(const std::string &text, int &code)
{
    for (size_t at = text.find("ORA-"); at != std::string::npos; at = text.find("ORA-", at + 4)) {
        code = 0;
        size_t digits = 0;
        while (at + 4 + digits < text.size() && digits < 5 &&
               std::isdigit(static_cast<unsigned char>(text[at + 4 + digits])))
            code = code * 10 + (text[at + 4 + digits++] - '0');
        if (digits == 5)
            return at;
    }
    code = 0;
    return std::string::npos;
}

// Oracle's codes for a session that is gone, for drivers that do not give
// them a class 08 state: end-of-file on the channel (03113), not connected
// (03114, 01012), session killed (00028), idle time exceeded (02396),
// instance terminated (01092), lost contact (03135) and the network's.
bool isLostConnectionCode(int code)
{
    switch (code) {
    case 28:
    case 1012:
    case 1092:
    case 2396:
    case 3113:
    case 3114:
    case 3135:
    case 12152:
    case 12537:
    case 12547:
    case 12570:
    case 12571: return true;
    default: return false;
    }
}

// PostgreSQL's states for a session the server ended: an administrator's
// shutdown or termination (pg_terminate_backend), a crash, a server
// that will not take connections now.
bool isLostSessionState(const std::string &state)
{
    return state == "57P01" || state == "57P02" || state == "57P03";
}

} // namespace

Failure describeFailure(const std::vector<Diagnostic> &records)
{
    Failure f;
    if (records.empty()) {
        f.text = "the ODBC call failed without a diagnostic";
        return f;
    }
    f.state = records.front().state;
    for (const Diagnostic &d : records)
        if (d.state.rfind("08", 0) == 0 || isLostSessionState(d.state)) {
            f.connectionLost = true;
            f.lostState = d.state;
            break;
        }
    // The server's own text where there is one, exactly as it is.
    for (const Diagnostic &d : records) {
        const std::string text = withoutVendorPrefix(d.message);
        int code = 0;
        const size_t at = findOracleCode(text, code);
        if (at != std::string::npos) {
            f.text = text.substr(at);
            f.code = code;
            f.connectionLost = f.connectionLost || isLostConnectionCode(code);
            return f;
        }
    }
    for (const Diagnostic &d : records) {
        if (!f.text.empty())
            f.text += "\n";
        f.text += withoutVendorPrefix(d.message) + " (SQLSTATE " + d.state + ")";
    }
    f.code = records.front().native;
    return f;
}

} // namespace orven::db::odbc
