// The password of an application role as Oracle takes it in
// SET ROLE ... IDENTIFIED BY: between double quotes, so blanks, ';', ':'
// and single quotes reach the server as written. Only what a quoted
// password cannot hold is refused: the double quote and control characters.
#pragma once

#include <string>
#include <string_view>

namespace orven::db {

// Why the server cannot take password, or empty when it can. Never
// repeats the password.
std::string rolePasswordProblem(std::string_view password);

// "SET ROLE <role> IDENTIFIED BY "<password>"", or std::invalid_argument
// with rolePasswordProblem's reason.
std::string setRoleStatement(std::string_view setRoleText, std::string_view password);

} // namespace orven::db
