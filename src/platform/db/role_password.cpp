// Quoting an application role's password (see role_password.h).
#include "platform/db/role_password.h"

#include "platform/text/text.h"

#include <stdexcept>

namespace orven::db {

std::string rolePasswordProblem(std::string_view password)
{
    for (char c : password) {
        if (c == '"')
            return "the role password cannot contain a double quote (\")";
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f)
            return "the role password cannot contain a control character (tab, line break)";
    }
    return {};
}

std::string setRoleStatement(std::string_view setRoleText, std::string_view password)
{
    if (const std::string problem = rolePasswordProblem(password); !problem.empty())
        throw std::invalid_argument(problem);
    return std::string(text::trimmedEnd(setRoleText, "\n ;")) + " \"" + std::string(password) +
           "\"";
}

} // namespace orven::db
