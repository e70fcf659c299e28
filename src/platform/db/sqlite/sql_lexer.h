// Splits an Oracle statement text into tokens for the dialect adapter.
// Comments and white space are dropped (SQLite needs neither the block
// markers of the templates nor Oracle hints); "?N" parameters are single
// tokens so that they come out of any rewrite unchanged.
#pragma once

#include "platform/text/text.h"

#include <string>
#include <string_view>
#include <vector>

namespace orven::db::sqlite {

enum class TokenKind {
    Identifier,       // unquoted name or keyword, text as written
    QuotedIdentifier, // "Name": text without the quotes
    String,           // 'text': the value, quotes removed and '' undoubled
    Number,
    Parameter, // ?N as written
    Symbol,    // operators and punctuation: ( ) , . ; + - * / || = <> != ^= < > <= >=
    End
};

struct Token {
    TokenKind kind = TokenKind::End;
    std::string text;
    size_t offset = 0; // where the token starts in the statement text

    bool isWord(std::string_view upperWord) const; // unquoted identifier, any case
    bool isSymbol(std::string_view symbol) const
    {
        return kind == TokenKind::Symbol && text == symbol;
    }
};

// Throws DatabaseError ("ORA-01756: quoted string not properly terminated",
// "ORA-00911: invalid character") for what Oracle would refuse as well.
std::vector<Token> tokenize(std::string_view text);

} // namespace orven::db::sqlite
