// Oracle's built-in functions for the embedded engine (DECODE, NVL,
// TO_NUMBER, TO_CHAR, TRUNC, LPAD, SUBSTR, UPPER of accented letters, ...),
// registered on each connection under the names the dialect adapter emits.
#pragma once

namespace orven::db::sqlite {

struct Session;
void registerOracleFunctions(Session &session);

} // namespace orven::db::sqlite
