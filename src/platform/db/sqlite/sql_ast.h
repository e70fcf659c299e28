// The syntax tree of one Oracle statement, as far as the dialect adapter
// needs to understand it: queries with their FROM lists and conditions,
// and expressions down to single operands. Rewrites work on this tree and
// sql_printer turns it back into SQLite text.
#pragma once

#include <memory>
#include <string>
#include <vector>

namespace orven::db::sqlite {

struct Query;
struct Expr;
using ExprPtr = std::unique_ptr<Expr>;

struct Name {
    std::string text; // as written (without quotes when quoted)
    bool quoted = false;
};
using NameChain = std::vector<Name>; // A.B.C

enum class ExprKind {
    String, // text = value
    Number, // text = literal as written
    Null,
    Param,      // text = "?N"
    Column,     // chain; outerJoin when followed by (+)
    Star,       // chain = qualifier (may be empty)
    Call,       // text = function name to print (set by the translator); chain = name as
                // written; args; over; keyword
    Unary,      // text = "-", "+", "NOT"
    Binary,     // text = operator ("AND", "OR", "=", "||", "+", ...)
    Between,    // args: value, low, high
    In,         // args: value, items...; or query
    Like,       // args: value, pattern [, escape]
    IsNull,     // args: value
    Exists,     // query
    Case,       // args: [operand,] when, then, ... [, else]; hasOperand, hasElse
    Subquery,   // query (a scalar subquery)
    Paren,      // args: one expression, or a list such as (a, b)
    Quantified, // x op ANY/ALL (list or query): text = op; negated = ALL; args: x, items...
    Raw         // text printed as is (generated SQLite text)
};

struct OrderItem {
    ExprPtr expr;
    std::string direction; // "", "ASC", "DESC"
    std::string nulls;     // "", "NULLS FIRST", "NULLS LAST"
};

struct WindowSpec {
    std::vector<ExprPtr> partitionBy;
    std::vector<OrderItem> orderBy;
    std::string frame; // ROWS/RANGE ... as written
};

struct Expr {
    ExprKind kind = ExprKind::Null;
    std::string text;
    NameChain chain;
    std::vector<ExprPtr> args;
    std::unique_ptr<Query> query;
    std::unique_ptr<WindowSpec> over;
    bool outerJoin = false;  // Column(+)
    bool negated = false;    // NOT BETWEEN / NOT IN / NOT LIKE / IS NOT NULL
    bool distinct = false;   // COUNT(DISTINCT x)
    bool hasOperand = false; // CASE x WHEN ...
    bool hasElse = false;
    int valueType = 0; // the translator's type of a rewritten scalar subquery
    // A call written with keywords instead of commas, upper case as read:
    // CAST's type ("NUMBER"), EXTRACT's field ("YEAR"), TRIM's side and
    // FROM ("LEADING FROM", "FROM", "BOTH"), "LITERAL" for DATE '2024-01-31'.
    std::string keyword;

    static ExprPtr make(ExprKind kind, std::string text = {})
    {
        auto e = std::make_unique<Expr>();
        e->kind = kind;
        e->text = std::move(text);
        return e;
    }
};

// A call of a function the translator emits: makeCall("ora_to_number", {x}).
inline ExprPtr makeCall(std::string name, std::vector<ExprPtr> args = {})
{
    auto call = Expr::make(ExprKind::Call, std::move(name));
    call->args = std::move(args);
    return call;
}

inline bool isComparison(const std::string &op)
{
    return op == "=" || op == "<>" || op == "<" || op == ">" || op == "<=" || op == ">=";
}

struct SelectItem {
    ExprPtr expr;
    Name alias; // empty text when none
    // Where the item stands in the statement's text: an unaliased expression
    // is named after its text, as Oracle names it.
    size_t textBegin = 0;
    size_t textEnd = 0;
};

struct FromItem {
    NameChain table; // a table or view; empty for a subquery
    std::unique_ptr<Query> subquery;
    ExprPtr function; // a table-valued function: Call
    Name alias;
    std::string join; // "" (first or comma), else "JOIN", "LEFT JOIN", ...
    ExprPtr on;
    std::vector<Name> usingColumns;
};

struct Select {
    bool distinct = false;
    std::vector<SelectItem> items;
    std::vector<FromItem> from;
    ExprPtr where;
    std::vector<ExprPtr> groupBy;
    ExprPtr having;
    std::unique_ptr<Query> nested; // a parenthesised branch of a compound query
};

struct CommonTable {
    Name name;
    std::vector<Name> columns;
    std::unique_ptr<Query> query;
    bool materialized = false; // SQLite's AS MATERIALIZED; set by rewrites only
};

struct Query {
    std::vector<CommonTable> with;
    std::vector<Select> selects; // compound branches
    std::vector<std::string>
        operators; // between branches: "UNION", "UNION ALL", "EXCEPT", "INTERSECT"
    std::vector<OrderItem> orderBy;
    std::string limit; // from ROWNUM conditions
};

// DELETE / INSERT / UPDATE
struct DmlStatement {
    std::string verb; // "DELETE", "INSERT", "UPDATE"
    NameChain table;
    Name alias;
    std::vector<Name> columns;                         // INSERT column list
    std::vector<ExprPtr> values;                       // INSERT VALUES
    std::unique_ptr<Query> query;                      // INSERT ... SELECT
    std::vector<std::pair<Name, ExprPtr>> assignments; // UPDATE SET
    ExprPtr where;
};

} // namespace orven::db::sqlite
