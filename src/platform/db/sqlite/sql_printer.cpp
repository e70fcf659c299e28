// SQLite text from the statement tree; see sql_printer.h.
#include "platform/db/sqlite/sql_printer.h"

#include "platform/db/sqlite/stack_guard.h"
#include "platform/text/text.h"

#include <sqlite3.h>

namespace orven::db::sqlite {

namespace {

// Ranks operators so that child() can decide on parentheses: a higher number binds tighter. No
// kind gets 5 itself; it is the threshold BETWEEN, IN, LIKE and IS NULL pass for their operands,
// so that anything from a comparison (4) downwards is wrapped. Kinds that delimit themselves, such
// as calls, columns and CASE, rank 10.
int precedence(const Expr &expr)
{
    switch (expr.kind) {
    case ExprKind::Binary:
        if (expr.text == "OR")
            return 1;
        if (expr.text == "AND")
            return 2;
        if (expr.text == "+" || expr.text == "-")
            return 6;
        if (expr.text == "*" || expr.text == "/")
            return 7;
        // SQLite binds || tighter than * and /, while Oracle puts it level with + and -. The ranks
        // follow SQLite, since that is the reader of the text.
        if (expr.text == "||")
            return 8;
        return 4; // comparisons
    case ExprKind::Unary: return expr.text == "NOT" ? 3 : 9;
    case ExprKind::Between:
    case ExprKind::In:
    case ExprKind::Like:
    case ExprKind::IsNull: return 4;
    default: return 10;
    }
}

// Appends SQL to one string while walking the tree depth first. The methods return nothing and add
// their text in call order, so the sequence of calls is the sequence of the output. Use a fresh
// Printer for each statement, because nothing clears the string.
class Printer {
public:
    std::string out;

    void name(const Name &n) { out += printName(n); }

    // An empty list would print "()", so callers test for emptiness first.
    void names(const std::vector<Name> &list) // (a, b, c)
    {
        out += '(';
        for (size_t i = 0; i < list.size(); ++i) {
            if (i)
                out += ", ";
            name(list[i]);
        }
        out += ')';
    }

    // Each part is quoted separately, so a dot inside a quoted name stays distinct from the dots
    // between parts.
    void chain(const NameChain &c)
    {
        for (size_t i = 0; i < c.size(); ++i) {
            if (i)
                out += '.';
            name(c[i]);
        }
    }

    // Restores the parentheses the tree shape implies. A looser child is wrapped: a + b (6) under
    // * (7) gives (a + b) * c. At equal rank only the right side is wrapped, because operators
    // group to the left: a - (b - c) keeps its parentheses, while (a - b) - c prints as a - b - c.
    void child(const Expr &e, int parentPrecedence, bool rightSide)
    {
        const int p = precedence(e);
        const bool parens = p < parentPrecedence || (p == parentPrecedence && rightSide && p < 10);
        if (parens)
            out += '(';
        expr(e);
        if (parens)
            out += ')';
    }

    // IN and quantified comparisons keep their left operand in items[0] and pass from = 1 to print
    // just the values after it.
    void list(const std::vector<ExprPtr> &items, size_t from = 0)
    {
        for (size_t i = from; i < items.size(); ++i) {
            if (i > from)
                out += ", ";
            expr(*items[i]);
        }
    }

    void orderBy(const std::vector<OrderItem> &items)
    {
        for (size_t i = 0; i < items.size(); ++i) {
            if (i)
                out += ", ";
            expr(*items[i].expr);
            if (!items[i].direction.empty())
                out += ' ' + items[i].direction;
            if (!items[i].nulls.empty())
                out += ' ' + items[i].nulls;
        }
    }

    void expr(const Expr &e)
    {
        // expr, query and select call one another for nested statements, so the stack is checked
        // on entry to expr and query. select has no check of its own, as it is reached only
        // through query.
        checkStackDepth();
        const int p = precedence(e);
        switch (e.kind) {
        case ExprKind::String: out += quoteString(e.text); break;
        // These texts go out verbatim, so whoever builds a Raw node must supply finished SQL,
        // including any quoting and parentheses it needs.
        case ExprKind::Number:
        case ExprKind::Param:
        case ExprKind::Raw: out += e.text; break;
        case ExprKind::Null: out += "NULL"; break;
        case ExprKind::Column: chain(e.chain); break;
        case ExprKind::Star:
            if (!e.chain.empty()) {
                chain(e.chain);
                out += '.';
            }
            out += '*';
            break;
        case ExprKind::Call:
            if (e.text.empty()) // as parsed, before the call rewriting
                chain(e.chain);
            else
                out += e.text;
            out += '(';
            // The type name travels as the last part of the chain and is written unquoted:
            // argument x with a chain ending in INTEGER gives CAST(x AS INTEGER). Both args and
            // chain must be non-empty here.
            if (e.text == "CAST") {
                expr(*e.args[0]);
                out += " AS " + e.chain.back().text;
            } else {
                if (!e.keyword.empty())
                    out += e.keyword + ' ';
                if (e.distinct)
                    out += "DISTINCT ";
                list(e.args);
            }
            out += ')';
            if (e.over) {
                out += " OVER (";
                // Tracks whether an earlier clause was written, so that a blank appears only
                // between clauses. With no PARTITION BY the result is OVER (ORDER BY x).
                bool space = false;
                if (!e.over->partitionBy.empty()) {
                    out += "PARTITION BY ";
                    list(e.over->partitionBy);
                    space = true;
                }
                if (!e.over->orderBy.empty()) {
                    out += space ? " ORDER BY " : "ORDER BY ";
                    orderBy(e.over->orderBy);
                    space = true;
                }
                if (!e.over->frame.empty())
                    out += (space ? " " : "") + e.over->frame;
                out += ')';
            }
            break;
        case ExprKind::Unary:
            out += e.text == "NOT" ? "NOT " : e.text;
            // Passing rightSide = true wraps an operand of equal rank. A minus applied to a minus
            // becomes -(-x); without the parentheses it would print --x, which starts an SQL
            // comment.
            child(*e.args[0], p, true);
            break;
        case ExprKind::Binary:
            child(*e.args[0], p, false);
            // The blanks matter for a signed right operand too: a - -b would otherwise turn into a
            // --b and lose the rest of the line to a comment.
            out += ' ' + e.text + ' ';
            child(*e.args[1], p, true);
            break;
        // Threshold 5 wraps comparisons and logical operators, so an AND inside a bound cannot be
        // mistaken for the one separating the bounds. Arithmetic stays bare, as in a + 1 BETWEEN 2
        // AND 3.
        case ExprKind::Between:
            child(*e.args[0], 5, false);
            out += e.negated ? " NOT BETWEEN " : " BETWEEN ";
            child(*e.args[1], 5, false);
            out += " AND ";
            child(*e.args[2], 5, false);
            break;
        case ExprKind::In:
            child(*e.args[0], 5, false);
            out += e.negated ? " NOT IN (" : " IN (";
            if (e.query)
                query(*e.query);
            else
                list(e.args, 1);
            out += ')';
            break;
        case ExprKind::Like:
            child(*e.args[0], 5, false);
            out += e.negated ? " NOT LIKE " : " LIKE ";
            child(*e.args[1], 5, false);
            // A third argument, when present, is the escape character.
            if (e.args.size() > 2) {
                out += " ESCAPE ";
                child(*e.args[2], 5, false);
            }
            break;
        case ExprKind::IsNull:
            child(*e.args[0], 5, false);
            out += e.negated ? " IS NOT NULL" : " IS NULL";
            break;
        case ExprKind::Exists:
            out += "EXISTS (";
            query(*e.query);
            out += ')';
            break;
        // args holds the optional operand, then WHEN/THEN pairs, then the optional ELSE value. For
        // CASE x WHEN 1 THEN 'a' WHEN 2 THEN 'b' ELSE 'c' there are six entries: i starts at 1,
        // pairsEnd is 5, and the loop takes the pairs at 1 and 3.
        case ExprKind::Case: {
            out += "CASE";
            size_t i = 0;
            if (e.hasOperand) {
                out += ' ';
                expr(*e.args[0]);
                i = 1;
            }
            const size_t pairsEnd = e.args.size() - (e.hasElse ? 1 : 0);
            for (; i < pairsEnd; i += 2) {
                out += " WHEN ";
                expr(*e.args[i]);
                out += " THEN ";
                expr(*e.args[i + 1]);
            }
            if (e.hasElse) {
                out += " ELSE ";
                expr(*e.args.back());
            }
            out += " END";
            break;
        }
        case ExprKind::Subquery:
            out += '(';
            query(*e.query);
            out += ')';
            break;
        // Printing a list lets the same node carry a single expression or a row such as (a, b).
        case ExprKind::Paren:
            out += '(';
            list(e.args);
            out += ')';
            break;
        case ExprKind::Quantified: // the translator turns it into EXISTS; printed for messages
            child(*e.args[0], 5, false);
            // Here negated selects ALL instead of ANY; it does not print a NOT.
            out += ' ' + e.text + (e.negated ? " ALL (" : " ANY (");
            if (e.query)
                query(*e.query);
            else
                list(e.args, 1);
            out += ')';
            break;
        }
    }

    void query(const Query &query)
    {
        checkStackDepth();
        if (!query.with.empty()) {
            out += "WITH ";
            for (size_t i = 0; i < query.with.size(); ++i) {
                const CommonTable &table = query.with[i];
                if (i)
                    out += ", ";
                name(table.name);
                if (!table.columns.empty())
                    names(table.columns);
                out += table.materialized ? " AS MATERIALIZED (" : " AS (";
                this->query(*table.query);
                out += ')';
            }
            out += ' ';
        }
        for (size_t i = 0; i < query.selects.size(); ++i) {
            // operators[i - 1] joins select i to the one before it, so there must be at least one
            // operator fewer than selects.
            if (i)
                out += ' ' + query.operators[i - 1] + ' ';
            select(query.selects[i]);
        }
        // ORDER BY and LIMIT belong to the whole compound, hence they follow the last select.
        if (!query.orderBy.empty()) {
            out += " ORDER BY ";
            orderBy(query.orderBy);
        }
        if (!query.limit.empty())
            out += " LIMIT " + query.limit;
    }

    void select(const Select &s)
    {
        // SQLite does not accept a parenthesised query as a member of a compound, so the group
        // becomes a subquery in FROM: A EXCEPT (B UNION C) prints as A EXCEPT SELECT * FROM (B
        // UNION C). The other fields of s are ignored in this case.
        if (s.nested) {
            out += "SELECT * FROM (";
            query(*s.nested);
            out += ')';
            return;
        }
        out += s.distinct ? "SELECT DISTINCT " : "SELECT ";
        for (size_t i = 0; i < s.items.size(); ++i) {
            if (i)
                out += ", ";
            expr(*s.items[i].expr);
            // The alias follows without AS, which relies on printName quoting any alias that is an
            // SQLite keyword.
            if (!s.items[i].alias.text.empty()) {
                out += ' ';
                name(s.items[i].alias);
            }
        }
        for (size_t i = 0; i < s.from.size(); ++i) {
            const FromItem &item = s.from[i];
            // The join text of the first item is never printed; on later items an empty join means
            // a comma.
            if (i == 0)
                out += " FROM ";
            else if (item.join.empty())
                out += ", ";
            else
                out += ' ' + item.join + ' ';
            if (item.subquery) {
                out += '(';
                query(*item.subquery);
                out += ')';
            } else if (item.function)
                expr(*item.function);
            else
                chain(item.table);
            if (!item.alias.text.empty()) {
                out += ' ';
                name(item.alias);
            }
            if (item.on) {
                out += " ON ";
                expr(*item.on);
            }
            if (!item.usingColumns.empty()) {
                out += " USING ";
                names(item.usingColumns);
            }
        }
        if (s.where) {
            out += " WHERE ";
            expr(*s.where);
        }
        if (!s.groupBy.empty()) {
            out += " GROUP BY ";
            list(s.groupBy);
        }
        if (s.having) {
            out += " HAVING ";
            expr(*s.having);
        }
    }
};

} // namespace

std::string quoteString(std::string_view value) { return text::quoted(value, '\''); }

// Leaves a name bare only if it was not quoted in the source, is not empty, is no SQLite keyword
// and has only letters, digits, underscores or non-ASCII bytes. A name like A#B is therefore
// quoted.
std::string printName(const Name &n)
{
    bool plain = !n.quoted && !n.text.empty() &&
                 sqlite3_keyword_check(n.text.data(), int(n.text.size())) == 0;
    if (plain) {
        // The unsigned type is needed for the 0x80 test: bytes of UTF-8 characters would be
        // negative in a signed char and fail it.
        for (unsigned char c : n.text)
            if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                  c == '_' || c >= 0x80))
                plain = false;
    }
    return plain ? n.text : text::quoted(n.text, '"');
}

std::string printExpr(const Expr &expr)
{
    Printer printer;
    printer.expr(expr);
    return printer.out;
}

std::string printQuery(const Query &query)
{
    Printer printer;
    printer.query(query);
    return printer.out;
}

// Any verb other than DELETE or INSERT is printed as an UPDATE, so the caller must have set verb
// correctly.
std::string printDml(const DmlStatement &dml)
{
    Printer printer;
    // A reference, so that text added here and text added by the printer's methods land in the
    // same string in order.
    std::string &out = printer.out;
    if (dml.verb == "DELETE") {
        out += "DELETE FROM ";
        printer.chain(dml.table);
        if (!dml.alias.text.empty()) {
            // Unlike in a select's FROM list, SQLite requires the word AS before the alias of a
            // DELETE or UPDATE target.
            out += " AS ";
            printer.name(dml.alias);
        }
    } else if (dml.verb == "INSERT") {
        out += "INSERT INTO ";
        printer.chain(dml.table);
        if (!dml.columns.empty()) {
            out += ' ';
            printer.names(dml.columns);
        }
        // A query takes precedence over values; with a query set, dml.values is not printed.
        if (dml.query) {
            out += ' ';
            printer.query(*dml.query);
        } else {
            out += " VALUES (";
            printer.list(dml.values);
            out += ')';
        }
    } else {
        out += "UPDATE ";
        printer.chain(dml.table);
        if (!dml.alias.text.empty()) {
            out += " AS ";
            printer.name(dml.alias);
        }
        out += " SET ";
        for (size_t i = 0; i < dml.assignments.size(); ++i) {
            if (i)
                out += ", ";
            printer.name(dml.assignments[i].first);
            out += " = ";
            printer.expr(*dml.assignments[i].second);
        }
    }
    if (dml.where) {
        out += " WHERE ";
        printer.expr(*dml.where);
    }
    return out;
}

} // namespace orven::db::sqlite
