// Reads the Oracle statements of the system's texts into the tree of
// sql_ast.h. It knows Oracle's grammar only as far as those texts use it;
// anything else is refused with Oracle's own error texts.
#pragma once

#include "platform/db/sqlite/sql_ast.h"
#include "platform/db/sqlite/sql_lexer.h"

#include <memory>
#include <vector>

namespace orven::db::sqlite {

class SqlParser {
public:
    explicit SqlParser(std::vector<Token> tokens);

    std::unique_ptr<Query> parseQuery(); // SELECT ... / WITH ... (compound, ORDER BY)
    DmlStatement parseDml();             // DELETE / INSERT / UPDATE
    ExprPtr parseExpression();

    const Token &peek(size_t ahead = 0) const;
    bool atEnd() const { return peek().kind == TokenKind::End; }
    void expectEnd(); // ignores trailing ";"

private:
    const Token &next();
    bool acceptWord(std::string_view upperWord);
    bool acceptSymbol(std::string_view symbol);
    void expectWord(std::string_view upperWord, const char *oracleError);
    void expectSymbol(std::string_view symbol, const char *oracleError);
    bool startsQuery(size_t ahead = 0) const;

    Select parseSelect();
    void parseFromList(Select &select);
    FromItem parseFromItem();
    void parseOrderBy(std::vector<OrderItem> &into);
    NameChain parseNameChain();
    Name parseName();
    bool parseOptionalAlias(Name &alias, bool allowAs);

    ExprPtr parseOr();
    ExprPtr parseAnd();
    ExprPtr parseNot();
    ExprPtr parseComparison();
    ExprPtr parseAdditive();
    ExprPtr parseMultiplicative();
    ExprPtr parseUnary();
    ExprPtr parsePrimary();
    ExprPtr parseCase();
    ExprPtr parseCall(NameChain name);
    std::unique_ptr<WindowSpec> parseWindow();

    // Nesting depth of the expression being read, with the terms of
    // operator chains counted as levels (they nest in the tree).
    class Nesting {
    public:
        Nesting(SqlParser &parser, size_t levels = 1);
        ~Nesting() { m_parser.m_depth -= m_levels; }
        void add(size_t levels = 1);

    private:
        SqlParser &m_parser;
        size_t m_levels;
    };

    std::vector<Token> m_tokens;
    std::vector<size_t> m_afterParens; // per token: the first token after its run of "("
    size_t m_pos = 0;
    size_t m_depth = 0;
};

// The deepest nesting of expressions, subqueries and operator chains taken:
// far above any real statement, and what the embedded engine (1,000
// expression levels) can hold. The stack may end the parse sooner
// (stack_guard.h).
inline constexpr size_t maxNestingDepth = 1000;
[[noreturn]] void tooDeeplyNested();

// True for words that end an expression and so cannot be an alias.
bool isReservedWord(const Token &token);

} // namespace orven::db::sqlite
