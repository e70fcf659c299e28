// Recursive-descent reader of Oracle statements; see sql_parser.h.
// Operator precedence follows Oracle: "||" binds like "+" and "-".
#include "platform/db/sqlite/sql_parser.h"

#include "platform/db/errors.h"
#include "platform/db/sqlite/stack_guard.h"

#include <array>

namespace orven::db::sqlite {

namespace {

// Reads tokens into the syntax tree with one method per grammar rule. Expressions descend from
// parseExpression through OR, AND, NOT, comparison, additive, multiplicative and unary levels to
// parsePrimary, which goes back to parseExpression or parseQuery for whatever stands in
// parentheses. The methods share the cursor m_pos, which next() advances: the accept methods
// consume a token on a match, the expect methods throw an Oracle error when there is none. Nesting
// guards count the depth in m_depth so that neither this descent nor a later walk of the tree runs
// too deep.
constexpr const char *missingExpression = "ORA-00936: missing expression";
constexpr const char *missingParen = "ORA-00907: missing right parenthesis";
constexpr const char *notEnded = "ORA-00933: SQL command not properly ended";
constexpr const char *fromNotFound = "ORA-00923: FROM keyword not found where expected";

// These words cannot be an alias without AS, nor begin a column or call in an expression.
// parseName does not consult the list, so after AS or a dot they are still accepted as names. DATE
// and EXISTS are absent because parsePrimary tells their special forms by the token that follows.
constexpr std::array reservedWords = {
    "SELECT",   "FROM",    "WHERE", "GROUP",     "HAVING", "ORDER", "UNION",   "MINUS", "INTERSECT",
    "EXCEPT",   "CONNECT", "START", "FOR",       "INTO",   "ON",    "JOIN",    "LEFT",  "RIGHT",
    "INNER",    "FULL",    "CROSS", "NATURAL",   "USING",  "WHEN",  "THEN",    "ELSE",  "END",
    "AND",      "OR",      "NOT",   "IN",        "IS",     "LIKE",  "BETWEEN", "AS",    "ASC",
    "DESC",     "NULLS",   "OVER",  "PARTITION", "BY",     "SET",   "VALUES",  "WITH",  "ESCAPE",
    "DISTINCT", "UNIQUE",  "ALL",   "CASE",      "NULL",   "PRIOR"};

} // namespace

// Quoted identifiers are never reserved; unquoted ones match in any case.
bool isReservedWord(const Token &token)
{
    if (token.kind != TokenKind::Identifier)
        return false;
    for (const char *word : reservedWords)
        if (token.isWord(word))
            return true;
    return false;
}

// Excessive depth is reported as a DatabaseError, so such a statement fails like one with a syntax
// error instead of exhausting the stack.
void tooDeeplyNested()
{
    throw DatabaseError("ORA-03001: unimplemented feature: expressions nested more than " +
                        std::to_string(maxNestingDepth) + " levels deep");
}

// m_levels starts at zero because add() does the counting for both m_depth and this guard. A guard
// made with zero levels costs no depth until an operator loop calls add().
SqlParser::Nesting::Nesting(SqlParser &parser, size_t levels) : m_parser(parser), m_levels(0)
{
    add(levels);
}

// Two limits apply: the number of levels, and the stack really in use. Operator loops call this
// for each operator although they do not recurse, because "a OR b OR c" becomes OR(OR(a, b), c),
// and functions that walk the tree recurse down that left side.
void SqlParser::Nesting::add(size_t levels)
{
    m_parser.m_depth += levels;
    m_levels += levels;
    if (m_parser.m_depth > maxNestingDepth)
        tooDeeplyNested();
    checkStackDepth();
}

SqlParser::SqlParser(std::vector<Token> tokens) : m_tokens(std::move(tokens))
{
    // From here on the list is never empty and ends with End; peek() and next() rely on that.
    if (m_tokens.empty() || m_tokens.back().kind != TokenKind::End)
        m_tokens.push_back(Token{});
    // m_afterParens[i] is the index of the first token at or after i that is not "(". Filled from
    // the back, it takes one pass: for "( ( SELECT" the entries are 2, 2, 2. startsQuery can then
    // answer without scanning the same run of parentheses again at each level.
    m_afterParens.resize(m_tokens.size());
    for (size_t i = m_tokens.size(); i-- > 0;)
        m_afterParens[i] =
            m_tokens[i].isSymbol("(") && i + 1 < m_tokens.size() ? m_afterParens[i + 1] : i;
}

// Looking beyond the list yields the End token, so callers may peek several tokens ahead without
// checking the length.
const Token &SqlParser::peek(size_t ahead) const
{
    size_t index = m_pos + ahead;
    return index < m_tokens.size() ? m_tokens[index] : m_tokens.back();
}

// The cursor stops on the End token and does not pass it. The returned reference points into
// m_tokens, which is not changed after construction, so it stays valid while parsing goes on.
const Token &SqlParser::next()
{
    const Token &token = peek();
    if (m_pos < m_tokens.size() - 1)
        ++m_pos;
    return token;
}

// Leaves the cursor alone when the word does not match, which lets callers try one alternative
// after another.
bool SqlParser::acceptWord(std::string_view upperWord)
{
    if (!peek().isWord(upperWord))
        return false;
    next();
    return true;
}

bool SqlParser::acceptSymbol(std::string_view symbol)
{
    if (!peek().isSymbol(symbol))
        return false;
    next();
    return true;
}

// The caller supplies the message because Oracle reports a different error depending on which
// keyword is missing.
void SqlParser::expectWord(std::string_view upperWord, const char *oracleError)
{
    if (!acceptWord(upperWord))
        throw DatabaseError(oracleError);
}

void SqlParser::expectSymbol(std::string_view symbol, const char *oracleError)
{
    if (!acceptSymbol(symbol))
        throw DatabaseError(oracleError);
}

// Accepts any number of closing semicolons; a leftover token such as a stray ")" means the
// statement was not fully understood and is refused.
void SqlParser::expectEnd()
{
    while (acceptSymbol(";")) {
    }
    if (!atEnd())
        throw DatabaseError(notEnded);
}

// Skips a whole run of opening parentheses, so "((SELECT" counts as the start of a query just as
// "SELECT" does. Nothing is consumed.
bool SqlParser::startsQuery(size_t ahead) const
{
    const size_t index = m_pos + ahead;
    if (index >= m_tokens.size())
        return false;
    const Token &first = m_tokens[m_afterParens[index]];
    return first.isWord("SELECT") || first.isWord("WITH");
}

// Takes reserved words too; where one must not be read as a name, the caller checks isReservedWord
// first.
Name SqlParser::parseName()
{
    const Token &token = peek();
    if (token.kind == TokenKind::Identifier)
        return Name{next().text, false};
    if (token.kind == TokenKind::QuotedIdentifier)
        return Name{next().text, true};
    throw DatabaseError("ORA-00903: invalid table name");
}

NameChain SqlParser::parseNameChain()
{
    NameChain chain{parseName()};
    // The dot is consumed only together with a name behind it, so a dot followed by anything else
    // is left for the caller.
    while (peek().isSymbol(".") &&
           (peek(1).kind == TokenKind::Identifier || peek(1).kind == TokenKind::QuotedIdentifier)) {
        next();
        chain.push_back(parseName());
    }
    return chain;
}

bool SqlParser::parseOptionalAlias(Name &alias, bool allowAs)
{
    // After AS a name is mandatory and may be a reserved word. Without AS, a reserved word means
    // there is no alias: in "FROM t WHERE" the WHERE must not become the name of t.
    if (allowAs && acceptWord("AS")) {
        alias = parseName();
        return true;
    }
    const Token &token = peek();
    if (token.kind == TokenKind::QuotedIdentifier ||
        (token.kind == TokenKind::Identifier && !isReservedWord(token))) {
        alias = parseName();
        return true;
    }
    return false;
}

std::unique_ptr<Query> SqlParser::parseQuery()
{
    // Subqueries in FROM and parenthesised branches come here without passing parseExpression, so
    // the depth has to be counted here as well.
    Nesting nesting(*this);
    auto query = std::make_unique<Query>();
    if (acceptWord("WITH")) {
        do {
            CommonTable table;
            table.name = parseName();
            if (acceptSymbol("(")) {
                do
                    table.columns.push_back(parseName());
                while (acceptSymbol(","));
                expectSymbol(")", missingParen);
            }
            expectWord("AS", missingExpression);
            expectSymbol("(", missingExpression);
            table.query = parseQuery();
            expectSymbol(")", missingParen);
            query->with.push_back(std::move(table));
        } while (acceptSymbol(","));
    }
    query->selects.push_back(parseSelect());
    // operators[i] stands between selects[i] and selects[i + 1], so there is one operator fewer
    // than branches. The branches form a flat list in written order, and MINUS is stored under
    // SQLite's name EXCEPT.
    for (;;) {
        if (acceptWord("UNION"))
            query->operators.push_back(acceptWord("ALL") ? "UNION ALL" : "UNION");
        else if (acceptWord("MINUS") || acceptWord("EXCEPT"))
            query->operators.push_back("EXCEPT");
        else if (acceptWord("INTERSECT"))
            query->operators.push_back("INTERSECT");
        else
            break;
        query->selects.push_back(parseSelect());
    }
    // Read after the last branch, so the ORDER BY belongs to the whole compound query and not to
    // its final SELECT.
    if (peek().isWord("ORDER")) {
        next();
        expectWord("BY", missingExpression);
        parseOrderBy(query->orderBy);
    }
    if (acceptWord(
            "FOR")) { // FOR UPDATE [OF ...] [NOWAIT | WAIT n]: SQLite locks the whole file anyway
        // The clause is checked and then dropped: neither the OF names nor the wait time reach the
        // tree.
        expectWord("UPDATE", notEnded);
        if (acceptWord("OF")) {
            do
                parseNameChain();
            while (acceptSymbol(","));
        }
        if (!acceptWord("NOWAIT") && acceptWord("WAIT"))
            next();
    }
    return query;
}

Select SqlParser::parseSelect()
{
    Select select;
    // A parenthesised branch fills just nested and leaves items and from empty, so code that walks
    // the branches has to test nested first, as extractRownum does.
    if (peek().isSymbol("(")) {
        next();
        select.nested = parseQuery();
        expectSymbol(")", missingParen);
        return select;
    }
    if (!acceptWord("SELECT"))
        throw DatabaseError(peek().kind == TokenKind::End ? missingExpression
                                                          : "ORA-00928: missing SELECT keyword");
    // ALL is the default and is consumed without a trace in the tree.
    if (acceptWord("DISTINCT") || acceptWord("UNIQUE"))
        select.distinct = true;
    else
        acceptWord("ALL");
    do {
        SelectItem item;
        const size_t first = m_pos;
        if (peek().isSymbol("*")) {
            next();
            item.expr = Expr::make(ExprKind::Star);
        } else {
            item.expr = parseExpression();
        }
        // Taken before the alias is parsed, so that the range covers the expression alone.
        const size_t end = m_pos;
        const ExprKind kind = item.expr->kind;
        // The order of the tests matters: parseOptionalAlias consumes an alias if there is one,
        // and the range is recorded only when it finds none. Columns and parameters go without a
        // range.
        if (kind != ExprKind::Star && !parseOptionalAlias(item.alias, true) &&
            kind != ExprKind::Column && kind != ExprKind::Param) {
            item.textBegin = m_tokens[first].offset;
            // The range ends where the next token starts, so it can include white space. In
            // "SELECT a + 1 FROM t" it runs from 7 to 13, which is "a + 1" and one blank.
            item.textEnd = m_tokens[end].offset;
        }
        select.items.push_back(std::move(item));
    } while (acceptSymbol(","));

    if (!acceptWord("FROM"))
        throw DatabaseError(fromNotFound);
    parseFromList(select);
    if (acceptWord("WHERE"))
        select.where = parseExpression();
    if (peek().isWord("CONNECT") || peek().isWord("START"))
        throw DatabaseError("ORA-00900: invalid SQL statement");
    // The loop accepts GROUP BY and HAVING in either order.
    for (;;) {
        if (peek().isWord("GROUP") && peek(1).isWord("BY")) {
            next();
            next();
            do
                select.groupBy.push_back(parseExpression());
            while (acceptSymbol(","));
        } else if (acceptWord("HAVING")) {
            select.having = parseExpression();
        } else {
            break;
        }
    }
    return select;
}

// Builds a flat list in written order. An item after a comma keeps an empty join, like the first
// one; a joined item carries its own join word and its condition.
void SqlParser::parseFromList(Select &select)
{
    select.from.push_back(parseFromItem());
    for (;;) {
        std::string join;
        if (acceptSymbol(",")) {
            select.from.push_back(parseFromItem());
            continue;
        }
        // expectWord returns nothing, so the comma operator supplies the true that the condition
        // needs. In this branch JOIN has already been consumed, for plain JOIN as well as INNER
        // JOIN.
        if (acceptWord("JOIN") || (acceptWord("INNER") && (expectWord("JOIN", notEnded), true)))
            join = "JOIN";
        else if (acceptWord("LEFT"))
            join = "LEFT JOIN";
        else if (acceptWord("RIGHT"))
            join = "RIGHT JOIN";
        else if (acceptWord("FULL"))
            join = "FULL JOIN";
        else if (acceptWord("CROSS"))
            join = "CROSS JOIN";
        else if (acceptWord("NATURAL"))
            join = "NATURAL JOIN";
        else
            break;
        // The other kinds still have their JOIN ahead, possibly behind a filler word, as in LEFT
        // OUTER JOIN or NATURAL INNER JOIN. The filler does not change the stored join.
        if (join != "JOIN") {
            acceptWord("OUTER");
            acceptWord("INNER");
            expectWord("JOIN", notEnded);
        }
        FromItem item = parseFromItem();
        item.join = join;
        // Neither ON nor USING is demanded, since CROSS and NATURAL joins have no condition.
        if (acceptWord("ON")) {
            item.on = parseExpression();
        } else if (acceptWord("USING")) {
            expectSymbol("(", missingExpression);
            do
                item.usingColumns.push_back(parseName());
            while (acceptSymbol(","));
            expectSymbol(")", missingParen);
        }
        select.from.push_back(std::move(item));
    }
}

FromItem SqlParser::parseFromItem()
{
    FromItem item;
    if (peek().isSymbol("(")) {
        // A parenthesis in FROM must hold a query; a parenthesised join is refused. The test looks
        // behind the "(" before it is consumed, and further parentheses are left to parseSelect's
        // nested branch.
        if (!startsQuery(1))
            throw DatabaseError("ORA-00903: invalid table name");
        next();
        item.subquery = parseQuery();
        expectSymbol(")", missingParen);
    } else {
        item.table = parseNameChain();
    }
    parseOptionalAlias(item.alias, true);
    return item;
}

// Serves both a query's ORDER BY and the one inside OVER. Direction and nulls stay empty when not
// written, so a later step can tell a default from an explicit choice.
void SqlParser::parseOrderBy(std::vector<OrderItem> &into)
{
    do {
        OrderItem item;
        item.expr = parseExpression();
        if (acceptWord("ASC"))
            item.direction = "ASC";
        else if (acceptWord("DESC"))
            item.direction = "DESC";
        if (acceptWord("NULLS")) {
            if (acceptWord("FIRST"))
                item.nulls = "NULLS FIRST";
            else if (acceptWord("LAST"))
                item.nulls = "NULLS LAST";
            else
                throw DatabaseError(notEnded);
        }
        into.push_back(std::move(item));
    } while (acceptSymbol(","));
}

DmlStatement SqlParser::parseDml()
{
    DmlStatement dml;
    if (acceptWord("DELETE")) {
        dml.verb = "DELETE";
        // FROM is optional after DELETE, so "DELETE t" is accepted.
        acceptWord("FROM");
        dml.table = parseNameChain();
        parseOptionalAlias(dml.alias, false);
        if (acceptWord("WHERE"))
            dml.where = parseExpression();
    } else if (acceptWord("INSERT")) {
        dml.verb = "INSERT";
        expectWord("INTO", "ORA-00925: missing INTO keyword");
        dml.table = parseNameChain();
        if (!peek().isWord("VALUES") && !peek().isWord("SELECT") && !peek().isWord("WITH"))
            parseOptionalAlias(dml.alias, false);
        // A parenthesis after the table can open the column list or a query, as in "INSERT INTO t
        // (SELECT ...". Without the lookahead, SELECT would be read as a column name, because
        // parseName accepts reserved words.
        if (peek().isSymbol("(") && !startsQuery(1)) {
            next();
            do
                dml.columns.push_back(parseName());
            while (acceptSymbol(","));
            expectSymbol(")", missingParen);
        }
        if (acceptWord("VALUES")) {
            expectSymbol("(", missingExpression);
            do
                dml.values.push_back(parseExpression());
            while (acceptSymbol(","));
            expectSymbol(")", missingParen);
        } else if (startsQuery()) {
            dml.query = parseQuery();
        } else {
            throw DatabaseError("ORA-00926: missing VALUES keyword");
        }
    } else if (acceptWord("UPDATE")) {
        dml.verb = "UPDATE";
        dml.table = parseNameChain();
        if (!peek().isWord("SET"))
            parseOptionalAlias(dml.alias, false);
        expectWord("SET", "ORA-00971: missing SET keyword");
        do {
            // The target is read apart from the value; parseExpression on the whole of "a = 1"
            // would turn the assignment into a comparison.
            NameChain column = parseNameChain();
            expectSymbol("=", "ORA-00927: missing equal sign");
            // Only the last part of the name is kept: "t.a = 1" assigns to a.
            dml.assignments.emplace_back(column.back(), parseExpression());
        } while (acceptSymbol(","));
        if (acceptWord("WHERE"))
            dml.where = parseExpression();
    } else {
        throw DatabaseError("ORA-00900: invalid SQL statement");
    }
    return dml;
}

ExprPtr SqlParser::parseExpression()
{
    // Parentheses, call arguments and CASE parts all come back through here, so each such level is
    // counted once.
    Nesting nesting(*this);
    return parseOr();
}

// The loosest level. Its operands come from parseAnd, so "a OR b AND c" becomes OR(a, AND(b, c)).
ExprPtr SqlParser::parseOr()
{
    Nesting chain(*this, 0);
    ExprPtr left = parseAnd();
    while (acceptWord("OR")) {
        chain.add();
        auto node = Expr::make(ExprKind::Binary, "OR");
        node->args.push_back(std::move(left));
        node->args.push_back(parseAnd());
        left = std::move(node);
    }
    return left;
}

// Works like parseOr one level tighter. The AND inside a BETWEEN does not reach this loop, because
// parseComparison has already consumed it.
ExprPtr SqlParser::parseAnd()
{
    Nesting chain(*this, 0);
    ExprPtr left = parseNot();
    while (acceptWord("AND")) {
        chain.add();
        auto node = Expr::make(ExprKind::Binary, "AND");
        node->args.push_back(std::move(left));
        node->args.push_back(parseNot());
        left = std::move(node);
    }
    return left;
}

// Sits above the comparisons, so "NOT a = b" negates the whole comparison. Repeated NOTs recurse
// and are therefore counted.
ExprPtr SqlParser::parseNot()
{
    if (acceptWord("NOT")) {
        Nesting nesting(*this);
        auto node = Expr::make(ExprKind::Unary, "NOT");
        node->args.push_back(parseNot());
        return node;
    }
    return parseComparison();
}

// Keeps wrapping the operand read so far as long as a comparison operator or predicate follows.
// Operands come from parseAdditive, which stops before AND and OR and leaves them to the levels
// above.
ExprPtr SqlParser::parseComparison()
{
    Nesting chain(*this, 0);
    ExprPtr left = parseAdditive();
    for (;;) {
        const Token &token = peek();
        if (token.kind == TokenKind::Symbol &&
            (token.text == "=" || token.text == "<>" || token.text == "!=" || token.text == "^=" ||
             token.text == "<" || token.text == ">" || token.text == "<=" || token.text == ">=")) {
            chain.add();
            std::string op = next().text;
            // All spellings of "not equal" become "<>", the one form isComparison knows.
            if (op == "!=" || op == "^=")
                op = "<>";
            // The parenthesis is part of the test, so ANY or SOME without one can still be an
            // ordinary name.
            if ((peek().isWord("ANY") || peek().isWord("SOME") || peek().isWord("ALL")) &&
                peek(1).isSymbol("(")) {
                auto node = Expr::make(ExprKind::Quantified, op);
                // SOME means the same as ANY; both leave negated false, and only ALL sets it.
                node->negated = next().isWord("ALL");
                node->args.push_back(std::move(left));
                next();
                if (startsQuery()) {
                    node->query = parseQuery();
                } else {
                    do
                        node->args.push_back(parseExpression());
                    while (acceptSymbol(","));
                }
                expectSymbol(")", missingParen);
                left = std::move(node);
                continue;
            }
            auto node = Expr::make(ExprKind::Binary, op);
            node->args.push_back(std::move(left));
            node->args.push_back(parseAdditive());
            left = std::move(node);
            continue;
        }
        if (token.isWord("IS")) {
            chain.add();
            next();
            auto node = Expr::make(ExprKind::IsNull);
            node->negated = acceptWord("NOT");
            expectWord("NULL", missingExpression);
            node->args.push_back(std::move(left));
            left = std::move(node);
            continue;
        }
        bool negated = false;
        // NOT is consumed only when IN, LIKE or BETWEEN follows; otherwise it stays in place and
        // the operand is returned as it is.
        if (token.isWord("NOT") &&
            (peek(1).isWord("IN") || peek(1).isWord("LIKE") || peek(1).isWord("BETWEEN"))) {
            next();
            negated = true;
        }
        if (peek().isWord("BETWEEN") || peek().isWord("IN") || peek().isWord("LIKE"))
            chain.add();
        if (acceptWord("BETWEEN")) {
            auto node = Expr::make(ExprKind::Between);
            node->negated = negated;
            node->args.push_back(std::move(left));
            // The bounds are read below the AND level so that the separating AND is not swallowed.
            // In "x BETWEEN 1 AND 5 AND y = 2" the bounds are 1 and 5, and the second AND goes
            // back to parseAnd.
            node->args.push_back(parseAdditive());
            expectWord("AND", missingExpression);
            node->args.push_back(parseAdditive());
            left = std::move(node);
        } else if (acceptWord("IN")) {
            auto node = Expr::make(ExprKind::In);
            node->negated = negated;
            // The tested value is args[0] in both forms; listed items follow it, while a subquery
            // goes into query and leaves args with that one entry.
            node->args.push_back(std::move(left));
            expectSymbol("(", missingExpression);
            if (startsQuery()) {
                node->query = parseQuery();
            } else {
                do
                    node->args.push_back(parseExpression());
                while (acceptSymbol(","));
            }
            expectSymbol(")", missingParen);
            left = std::move(node);
        } else if (acceptWord("LIKE")) {
            auto node = Expr::make(ExprKind::Like);
            node->negated = negated;
            node->args.push_back(std::move(left));
            node->args.push_back(parseAdditive());
            // A third argument is present just when ESCAPE was written.
            if (acceptWord("ESCAPE"))
                node->args.push_back(parseAdditive());
            left = std::move(node);
        } else {
            return left;
        }
    }
}

ExprPtr SqlParser::parseAdditive()
{
    Nesting chain(*this, 0);
    // Each new operator takes the result so far as its left operand: "a - b - c" becomes (a - b) -
    // c, as subtraction requires.
    ExprPtr left = parseMultiplicative();
    while (peek().isSymbol("+") || peek().isSymbol("-") || peek().isSymbol("||")) {
        chain.add();
        auto node = Expr::make(ExprKind::Binary, next().text);
        node->args.push_back(std::move(left));
        node->args.push_back(parseMultiplicative());
        left = std::move(node);
    }
    return left;
}

// Operands come from parseUnary, so a sign binds tighter than the operator: "-a * b" is (-a) * b.
ExprPtr SqlParser::parseMultiplicative()
{
    Nesting chain(*this, 0);
    ExprPtr left = parseUnary();
    while (peek().isSymbol("*") || peek().isSymbol("/")) {
        chain.add();
        auto node = Expr::make(ExprKind::Binary, next().text);
        node->args.push_back(std::move(left));
        node->args.push_back(parseUnary());
        left = std::move(node);
    }
    return left;
}

ExprPtr SqlParser::parseUnary()
{
    // A signed number stays a Unary node over a Number and is not folded into one literal;
    // rownumLimit looks for exactly this shape.
    if (peek().isSymbol("-") || peek().isSymbol("+")) {
        Nesting nesting(*this);
        auto node = Expr::make(ExprKind::Unary, next().text);
        node->args.push_back(parseUnary());
        return node;
    }
    if (peek().isWord("PRIOR"))
        throw DatabaseError("ORA-00900: invalid SQL statement");
    return parsePrimary();
}

ExprPtr SqlParser::parsePrimary()
{
    const Token &token = peek();
    switch (token.kind) {
    case TokenKind::Number: return Expr::make(ExprKind::Number, next().text);
    case TokenKind::String: return Expr::make(ExprKind::String, next().text);
    case TokenKind::Parameter: return Expr::make(ExprKind::Param, next().text);
    case TokenKind::Symbol:
        if (token.text == "(") {
            next();
            if (startsQuery()) {
                auto node = Expr::make(ExprKind::Subquery);
                node->query = parseQuery();
                expectSymbol(")", missingParen);
                return node;
            }
            // The parentheses are kept as a node of their own, which preserves the written
            // grouping and also holds lists such as (a, b).
            auto node = Expr::make(ExprKind::Paren);
            do
                node->args.push_back(parseExpression());
            while (acceptSymbol(","));
            expectSymbol(")", missingParen);
            return node;
        }
        throw DatabaseError(missingExpression);
    case TokenKind::Identifier:
        // NULL and CASE are on the reserved list, so they have to be handled before the
        // isReservedWord test below refuses them.
        if (token.isWord("NULL")) {
            next();
            return Expr::make(ExprKind::Null);
        }
        if (token.isWord("CASE")) {
            next();
            return parseCase();
        }
        // Without a parenthesis behind it, EXISTS is read as an ordinary name.
        if (token.isWord("EXISTS") && peek(1).isSymbol("(")) {
            next();
            next();
            auto node = Expr::make(ExprKind::Exists);
            node->query = parseQuery();
            expectSymbol(")", missingParen);
            return node;
        }
        // DATE followed by anything but a string falls through and is read as a name. The literal
        // becomes a Call whose keyword tells it from a written DATE(...) call.
        if (token.isWord("DATE") &&
            peek(1).kind == TokenKind::String) { // ANSI literal DATE 'YYYY-MM-DD'
            auto node = Expr::make(ExprKind::Call);
            node->chain = NameChain{parseName()};
            node->keyword = "LITERAL";
            node->args.push_back(Expr::make(ExprKind::String, next().text));
            return node;
        }
        // A reserved word here means that an operand is missing, as in "a = AND b".
        if (isReservedWord(token))
            throw DatabaseError(missingExpression);
        [[fallthrough]];
    case TokenKind::QuotedIdentifier: {
        NameChain chain{parseName()};
        while (peek().isSymbol(".")) {
            next();
            if (peek().isSymbol("*")) {
                next();
                auto star = Expr::make(ExprKind::Star);
                star->chain = std::move(chain);
                return star;
            }
            chain.push_back(parseName());
        }
        // "(+)" needs all three tokens: "t.id(+)" is an outer-joined column, whereas "f(+1)" has a
        // number in third place and is a call.
        const bool outerMark =
            peek().isSymbol("(") && peek(1).isSymbol("+") && peek(2).isSymbol(")");
        if (peek().isSymbol("(") && !outerMark)
            return parseCall(std::move(chain));
        auto column = Expr::make(ExprKind::Column);
        column->chain = std::move(chain);
        if (outerMark) {
            next();
            next();
            next();
            column->outerJoin = true;
        }
        return column;
    }
    case TokenKind::End: break;
    }
    throw DatabaseError(missingExpression);
}

// Expects CASE to be consumed already. "CASE x WHEN 1 THEN 'a' ELSE 'b' END" gives the args x, 1,
// 'a', 'b'. The flags are needed because the count alone is ambiguous: an operand without ELSE and
// an ELSE without operand both give three args for one WHEN.
ExprPtr SqlParser::parseCase()
{
    auto node = Expr::make(ExprKind::Case);
    if (!peek().isWord("WHEN")) {
        node->hasOperand = true;
        node->args.push_back(parseExpression());
    }
    while (acceptWord("WHEN")) {
        node->args.push_back(parseExpression());
        expectWord("THEN", missingExpression);
        node->args.push_back(parseExpression());
    }
    if (acceptWord("ELSE")) {
        node->hasElse = true;
        node->args.push_back(parseExpression());
    }
    expectWord("END", "ORA-00905: missing keyword");
    return node;
}

ExprPtr SqlParser::parseCall(NameChain name)
{
    auto node = Expr::make(ExprKind::Call);
    node->chain = std::move(name);
    // Left empty for a dotted name, so a package member called TRIM, EXTRACT or CAST is parsed as
    // an ordinary call.
    const std::string upper =
        node->chain.size() == 1 ? text::upperAscii(node->chain[0].text) : std::string();
    expectSymbol("(", missingExpression);

    // Calls written with keywords keep them in node->keyword; the
    // translator's call rewriting gives them their plain form.
    if (upper == "TRIM") { // TRIM([LEADING | TRAILING | BOTH] [set] FROM x): args set, x
        for (const char *side : {"LEADING", "TRAILING", "BOTH"}) {
            if (acceptWord(side)) {
                node->keyword = side;
                break;
            }
        }
        // TRIM(x) yields one argument and no keyword. TRIM(LEADING '0' FROM x) yields '0' and x
        // with the keyword "LEADING FROM"; with no set before FROM, x is the single argument.
        if (!peek().isWord("FROM"))
            node->args.push_back(parseExpression());
        if (acceptWord("FROM")) {
            node->keyword += node->keyword.empty() ? "FROM" : " FROM";
            node->args.push_back(parseExpression());
        }
        expectSymbol(")", missingParen);
        return node;
    }
    if (upper == "EXTRACT") { // EXTRACT(YEAR FROM d)
        // The field is consumed before it is checked; that is harmless because any other token
        // ends the parse with an error.
        const Token &field = next();
        node->keyword = text::upperAscii(field.text);
        const std::string &name = node->keyword;
        if (field.kind != TokenKind::Identifier ||
            (name != "YEAR" && name != "MONTH" && name != "DAY" && name != "HOUR" &&
             name != "MINUTE" && name != "SECOND"))
            throw DatabaseError("ORA-00907: missing right parenthesis");
        expectWord("FROM", missingParen);
        node->args.push_back(parseExpression());
        expectSymbol(")", missingParen);
        return node;
    }
    if (upper == "CAST") { // CAST(x AS type[(precision)])
        node->args.push_back(parseExpression());
        expectWord("AS", missingExpression);
        node->keyword = text::upperAscii(parseName().text);
        // Precision and scale are skipped: CAST(x AS NUMBER(10,2)) keeps just NUMBER. The atEnd()
        // test stops the loop on an unclosed parenthesis, which the expectSymbol below then
        // reports.
        if (acceptSymbol("(")) {
            while (!atEnd() && !acceptSymbol(")"))
                next();
        }
        expectSymbol(")", missingParen);
        return node;
    }
    if (acceptSymbol(")"))
        return node;
    if (acceptWord("DISTINCT") || acceptWord("UNIQUE"))
        node->distinct = true;
    else
        acceptWord("ALL");
    // The star of COUNT(*) needs this case, because parseExpression would refuse a lone "*" as a
    // missing expression.
    if (peek().isSymbol("*") && peek(1).isSymbol(")")) {
        next();
        node->args.push_back(Expr::make(ExprKind::Star));
    } else {
        do
            node->args.push_back(parseExpression());
        while (acceptSymbol(","));
    }
    expectSymbol(")", missingParen);
    if (acceptWord("OVER"))
        node->over = parseWindow();
    return node;
}

std::unique_ptr<WindowSpec> SqlParser::parseWindow()
{
    auto window = std::make_unique<WindowSpec>();
    expectSymbol("(", missingExpression);
    if (acceptWord("PARTITION")) {
        expectWord("BY", missingExpression);
        do
            window->partitionBy.push_back(parseExpression());
        while (acceptSymbol(","));
    }
    if (acceptWord("ORDER")) {
        expectWord("BY", missingExpression);
        parseOrderBy(window->orderBy);
    }
    // The frame is not parsed but copied token by token with single blanks between, up to the
    // parenthesis that closes OVER. depth counts inner parentheses so that one of theirs does not
    // end the frame early.
    int depth = 0;
    while (!atEnd() && !(depth == 0 && peek().isSymbol(")"))) {
        if (peek().isSymbol("("))
            ++depth;
        else if (peek().isSymbol(")"))
            --depth;
        if (!window->frame.empty())
            window->frame += ' ';
        window->frame += next().text;
    }
    expectSymbol(")", missingParen);
    return window;
}

} // namespace orven::db::sqlite
