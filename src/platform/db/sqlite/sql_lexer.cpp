// Tokenizer of the Oracle dialect adapter; see sql_lexer.h.
#include "platform/db/sqlite/sql_lexer.h"

#include "platform/db/parameters.h"

#include "platform/db/errors.h"

namespace orven::db::sqlite {

namespace {

// Cuts a statement's text into tokens in one left-to-right pass. tokenize looks at the character
// at position i, lets the first matching branch consume a whole comment, literal, name, number or
// operator, and continues behind it. The order of the branches matters: comments are tested before
// operators, and q'...' before names. Each token carries the offset where it began, and an End
// token closes the list. Text that fits no branch, or a quote left open, ends the pass with a
// DatabaseError.
bool isIdentStart(unsigned char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_' || c >= 0x80;
}

// Digits, "$" and "#" may continue a name but not begin one, so "A$1" is one identifier while "$A"
// is refused.
bool isIdentPart(unsigned char c)
{
    return isIdentStart(c) || (c >= '0' && c <= '9') || c == '$' || c == '#';
}

bool isDigit(unsigned char c) { return c >= '0' && c <= '9'; }

} // namespace

bool Token::isWord(std::string_view upperWord) const
{
    // A quoted identifier does not match here, so "SELECT" in double quotes stays a name and is
    // not taken for the keyword.
    return kind == TokenKind::Identifier && text::equalsIgnoringCase(text, upperWord);
}

std::vector<Token> tokenize(std::string_view text)
{
    std::vector<Token> tokens;
    size_t i = 0;
    const size_t n = text.size();
    auto push = [&](TokenKind kind, std::string value, size_t start) {
        tokens.push_back(Token{kind, std::move(value), start});
    };
    while (i < n) {
        const unsigned char c = text[i];
        if (c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == '\v') {
            ++i;
        } else if (c == '-' && i + 1 < n && text[i + 1] == '-') {
            while (i < n && text[i] != '\n')
                ++i;
        } else if (c == '/' && i + 1 < n && text[i + 1] == '*') {
            size_t end = text.find("*/", i + 2);
            i = end == std::string_view::npos
                    ? n
                    : end + 2; // Oracle ends an open comment at the text's end
        } else if ((c == 'q' || c == 'Q') && i + 2 < n && text[i + 1] == '\'') {
            // q'[text]': the text runs to the closing delimiter and a quote.
            const size_t start = i;
            const char open = text[i + 2];
            const char close = open == '['   ? ']'
                               : open == '{' ? '}'
                               : open == '(' ? ')'
                               : open == '<' ? '>'
                                             : open;
            if (open == ' ' || open == '\t' || open == '\n' || open == '\r')
                throw DatabaseError("ORA-00911: invalid character");
            const size_t from = i + 3;
            size_t end = from;
            // A closing delimiter or a quote on its own belongs to the value; just the pair ends
            // it. q'[it's a]b]' gives it's a]b.
            while (end + 1 < n && !(text[end] == close && text[end + 1] == '\''))
                ++end;
            if (end + 1 >= n)
                throw DatabaseError("ORA-01756: quoted string not properly terminated");
            push(TokenKind::String, std::string(text.substr(from, end - from)), start);
            i = end + 2;
        } else if (c == '\'') {
            const size_t start = i++;
            std::string value;
            for (;;) {
                if (i >= n)
                    throw DatabaseError("ORA-01756: quoted string not properly terminated");
                if (text[i] == '\'') {
                    // Two quotes in a row stand for one inside the value: 'a''b' gives a'b. A
                    // single one ends the literal.
                    if (i + 1 < n && text[i + 1] == '\'') {
                        value += '\'';
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                value += text[i++];
            }
            push(TokenKind::String, std::move(value), start);
        } else if (c == '"') {
            const size_t start = i++;
            size_t end = text.find('"', i);
            if (end == std::string_view::npos)
                throw DatabaseError("ORA-01740: missing double quote in identifier");
            push(TokenKind::QuotedIdentifier, std::string(text.substr(i, end - i)), start);
            i = end + 1;
        } else if (isIdentStart(c)) {
            const size_t start = i;
            while (i < n && isIdentPart(text[i]))
                ++i;
            push(TokenKind::Identifier, std::string(text.substr(start, i - start)), start);
        } else if (isDigit(c) || (c == '.' && i + 1 < n && isDigit(text[i + 1]))) {
            const size_t start = i;
            while (i < n && isDigit(text[i]))
                ++i;
            // A dot that is followed by another dot is left out of the number; otherwise "1." and
            // "1.5" are both read whole.
            if (i < n && text[i] == '.' && !(i + 1 < n && text[i + 1] == '.')) {
                ++i;
                while (i < n && isDigit(text[i]))
                    ++i;
            }
            if (i < n && (text[i] == 'e' || text[i] == 'E')) {
                // Looks ahead with j and moves i only once a digit is found: "2E-3" is one number,
                // but "2E" is the number 2 followed by the name E.
                size_t j = i + 1;
                if (j < n && (text[j] == '+' || text[j] == '-'))
                    ++j;
                if (j < n && isDigit(text[j])) {
                    i = j;
                    while (i < n && isDigit(text[i]))
                        ++i;
                }
            }
            push(TokenKind::Number, std::string(text.substr(start, i - start)), start);
        } else if (c == '?') {
            const size_t start = i++;
            while (i < n && isDigit(text[i]))
                ++i;
            push(TokenKind::Parameter, std::string(text.substr(start, i - start)), start);
        } else {
            static constexpr std::string_view twoChar[] = {
                "||", "<>", "!=", "^=", "<=", ">=", "=>"};
            const size_t start = i;
            std::string symbol;
            // The pairs are tried before single characters, otherwise "<=" would come out as "<"
            // and "=". All candidates differ, so at most one matches.
            for (std::string_view candidate : twoChar)
                if (text.substr(i, 2) == candidate)
                    symbol = std::string(candidate);
            if (symbol.empty()) {
                // "!", "^" and "|" are missing here because they are valid just as part of a pair.
                if (std::string_view("()+-*/,.;=<>%:").find(char(c)) == std::string_view::npos)
                    throw DatabaseError("ORA-00911: invalid character");
                symbol = std::string(1, char(c));
            }
            i += symbol.size();
            push(TokenKind::Symbol, std::move(symbol), start);
        }
    }
    // The End token's offset is the text's length, so a source range that runs to the next token's
    // start also works for the last one.
    tokens.push_back(Token{TokenKind::End, {}, n});
    return tokens;
}

} // namespace orven::db::sqlite
