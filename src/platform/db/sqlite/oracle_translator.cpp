// The Oracle dialect adapter: parses one statement of the system's Oracle
// texts, rewrites what SQLite reads differently and prints SQLite text.
//
// Rewrites, per query level: schema-qualified names become the quoted
// table names of the embedded database ("ORVEN_VEN.LINHA", with the bare
// name as alias); "(+)" joins become LEFT JOINs (outer_joins.h); DUAL goes;
// routines resolve through the RoutineCatalog; Oracle functions become the
// ora_* functions of oracle_functions.h or plain SQLite where it agrees
// (NVL -> coalesce, DECODE -> CASE with IS so that null matches null);
// "||" becomes ora_concat (a null part counts as empty text); the literal ''
// becomes NULL; ORDER BY sorts nulls as Oracle does (last going up);
// SYSDATE and USER become ora_sysdate() and ora_user(), read once per
// statement (hoisting.h).
//
// Result column names follow Oracle: an unaliased expression gets its text,
// upper-cased and without blanks, as alias ("TO_NUMBER(CODIGO_PRODUTO)").
//
// Types and date columns: typing.h. The statement kinds (queries, DML,
// blocks, DDL, SET ROLE) are told apart in statement_kinds.cpp.
#include "platform/db/sqlite/query_translator.h"

#include "platform/db/errors.h"
#include "platform/db/parameters.h"
#include "platform/db/sqlite/ast_clone.h"
#include "platform/db/sqlite/builtin_registry.h"
#include "platform/db/sqlite/builtins_numbers.h"
#include "platform/db/sqlite/hoisting.h"
#include "platform/db/sqlite/level_checks.h"
#include "platform/db/sqlite/outer_joins.h"
#include "platform/db/sqlite/sql_lexer.h"
#include "platform/db/sqlite/sql_printer.h"
#include "platform/db/sqlite/stack_guard.h"

#include <algorithm>
#include <functional>
#include <map>
#include <set>
#include <cmath>
#include <cstdlib>

namespace orven::db::sqlite {

void invalidStatement()
{
    throw DatabaseError("ORA-00900: invalid SQL statement");
}

std::string joinChain(const NameChain &chain)
{
    std::string out;
    for (size_t i = 0; i < chain.size(); ++i) {
        if (i)
            out += '.';
        out += chain[i].text;
    }
    return out;
}

namespace {

constexpr const char *sessionDateFormat = "DD/MM/YYYY";

bool isComparison(const std::string &op)
{
    return op == "=" || op == "<>" || op == "<" || op == ">" || op == "<=" || op == ">=";
}

// An aggregate call written as the whole item (COUNT(*), SUM(x), ...), rewritten.
bool isAggregateCall(const Expr &e)
{
    return e.kind == ExprKind::Call && !e.over
        && (e.text == "COUNT" || e.text == "ora_sum" || e.text == "AVG" || e.text == "MIN" || e.text == "MAX");
}

ExprPtr makeCall(std::string name, std::vector<ExprPtr> args = {})
{
    auto call = Expr::make(ExprKind::Call, std::move(name));
    call->args = std::move(args);
    return call;
}

ExprPtr numericLiteral(ExprPtr number)
{
    auto cast = makeCall("CAST");
    cast->chain = NameChain{Name{"NUMERIC", false}};
    cast->args.push_back(std::move(number));
    return cast;
}

// A text literal as a number literal; ORA-01722 when it is none.
void toNumberLiteral(Expr &literal)
{
    int64_t integer = 0;
    double real = 0;
    bool isInteger = false;
    if (parseNumber(literal.text, integer, real, isInteger) != Parsed::Ok)
        throw DatabaseError(invalidNumberText);
    literal.kind = ExprKind::Number;
    literal.text = isInteger ? std::to_string(integer) : numberText(real);
    if (literal.text.front() == '.' || literal.text.rfind("-.", 0) == 0)
        literal.text.insert(literal.text.find('.'), "0");
}

bool isNumberLiteral(const Expr &e)
{
    return e.kind == ExprKind::Number
        || (e.kind == ExprKind::Unary && e.text == "-" && e.args[0]->kind == ExprKind::Number);
}

// SQLite takes at most 127 arguments in a call. f(a1, ..., an) of a function
// that folds its arguments (concatenation, COALESCE, LEAST, GREATEST) becomes
// f(a1, ..., a99, f(a100, ...)).
void nestArguments(Expr &call)
{
    checkStackDepth();
    constexpr size_t most = 100;
    if (call.args.size() <= most)
        return;
    auto rest = Expr::make(ExprKind::Call, call.text);
    for (size_t i = most - 1; i < call.args.size(); ++i)
        rest->args.push_back(std::move(call.args[i]));
    call.args.resize(most - 1);
    nestArguments(*rest);
    call.args.push_back(std::move(rest));
}

size_t nodeCount(const Expr &e)
{
    checkStackDepth();
    size_t count = 1;
    for (const ExprPtr &arg : e.args)
        if (arg)
            count += nodeCount(*arg);
    return count;
}

bool isNumberText(std::string_view text)
{
    if (text.empty())
        return false;
    char *end = nullptr;
    std::string copy(text);
    std::strtod(copy.c_str(), &end);
    return end && *end == '\0';
}

// Oracle's quoted names are exact: "id" is not the column ID. SQLite finds
// a name in any case, so a quoted name that the FROM items of this level
// hold only in another case is refused as Oracle refuses it.
void checkQuotedName(const Expr &column, const Scope &scope)
{
    const Name &last = column.chain.back();
    if (!last.quoted)
        return;
    const std::string qualifier
        = column.chain.size() >= 2 ? nameKey(column.chain[column.chain.size() - 2]) : "";
    bool exact = false;
    bool otherCase = false;
    for (const Source &source : scope) {
        if (!qualifier.empty() && source.alias != qualifier)
            continue;
        for (const ColumnShape &shape : source.shape.columns) {
            exact = exact || shape.name == last.text;
            otherCase = otherCase || sameName(shape.name, last.text);
        }
    }
    if (exact || !otherCase)
        return;
    std::string quoted;
    for (const Name &part : column.chain)
        quoted += (quoted.empty() ? "\"" : ".\"") + nameKey(part) + "\"";
    throw DatabaseError("ORA-00904: " + quoted + ": invalid identifier");
}

// A one-row source standing in for DUAL next to other tables.
std::unique_ptr<Query> dualQuery()
{
    auto query = std::make_unique<Query>();
    Select select;
    select.items.push_back(SelectItem{Expr::make(ExprKind::String, "X"), Name{"DUMMY", false}, {}});
    query->selects.push_back(std::move(select));
    return query;
}

// Oracle sorts nulls as the largest values: last going up, first going down.
// SQLite sorts them first going up.
void oracleNullOrder(OrderItem &item)
{
    if (item.nulls.empty())
        item.nulls = item.direction == "DESC" ? "NULLS FIRST" : "NULLS LAST";
}


} // namespace

// ----- queries -----------------------------------------------------------

QueryShape Translator::query(Query &q, bool namesVisible)
{
    checkStackDepth();
    for (CommonTable &table : q.with)
        query(*table.query);
    extractRownum(q);
    nestLongCompound(q);
    QueryShape result;
    Scope firstScope;
    std::vector<QueryShape> branches;
    for (size_t i = 0; i < q.selects.size(); ++i) {
        Scope scope;
        QueryShape shape = select(q.selects[i], scope, namesVisible);
        if (q.selects.size() > 1)
            branches.push_back(shape);
        if (i == 0) {
            result = std::move(shape);
            firstScope = std::move(scope);
            continue;
        }
        for (size_t c = 0; c < result.columns.size() && c < shape.columns.size(); ++c) {
            result.columns[c].date = result.columns[c].date || shape.columns[c].date;
            if (result.columns[c].type == ValueType::Unknown)
                result.columns[c].type = shape.columns[c].type;
        }
    }
    if (!branches.empty())
        checkCompound(branches);
    checkOrderPositions(q.orderBy, result);
    // ORDER BY of a single query may name its tables; of a compound, only result columns.
    const Scope &orderScope = q.selects.size() == 1 ? firstScope : Scope();
    const bool foldOutside = m_foldDecodes;
    m_foldDecodes = false;   // a literal there reads as a position
    for (OrderItem &item : q.orderBy) {
        rewrite(item.expr, orderScope);
        hoistSessionValues(item.expr);
        oracleNullOrder(item);
    }
    m_foldDecodes = foldOutside;
    return result;
}

// ----- ROWNUM ------------------------------------------------------------
//
// Oracle numbers the rows that pass the other conditions of WHERE, before
// DISTINCT, ORDER BY or a set operator. The ROWNUM conditions of a query
// level become a LIMIT on the rows of FROM and WHERE: a LIMIT of the query
// when nothing comes after, else of a subquery that holds the level, with
// DISTINCT and ORDER BY outside it. ROWNUM in the select list is the row's
// number in that same order (row_number() over the unsorted rows).

namespace {

bool isRownum(const Expr &e)
{
    return e.kind == ExprKind::Column && e.chain.size() == 1 && !e.chain[0].quoted
        && sameName(e.chain[0].text, "ROWNUM");
}

// ROWNUM anywhere in an expression of this level (subqueries have their own).
bool mentionsRownum(const Expr &e)
{
    checkStackDepth();
    if (isRownum(e))
        return true;
    for (const ExprPtr &arg : e.args)
        if (arg && mentionsRownum(*arg))
            return true;
    return false;
}

bool hasAggregate(const Expr &e)
{
    checkStackDepth();
    if (e.kind == ExprKind::Call && !e.over && e.chain.size() == 1) {
        const std::string name = toUpper(e.chain[0].text);
        if (name == "COUNT" || name == "SUM" || name == "AVG" || name == "MIN" || name == "MAX")
            return true;
    }
    for (const ExprPtr &arg : e.args)
        if (arg && hasAggregate(*arg))
            return true;
    return false;
}

[[noreturn]] void rownumNotOffered(const char *where)
{
    throw DatabaseError(std::string("ORA-03001: unimplemented feature: ROWNUM ") + where);
}

// The LIMIT of one "ROWNUM op bound" condition; "-1" keeps every row.
std::string rownumLimit(Expr &term)
{
    if (term.kind != ExprKind::Binary || term.args.size() != 2)
        rownumNotOffered("in a condition other than a comparison with a value");
    std::string op = term.text;
    Expr *rownum = term.args[0].get();
    Expr *bound = term.args[1].get();
    if (isRownum(*bound)) {   // n >= ROWNUM
        std::swap(rownum, bound);
        op = op == ">=" ? "<=" : op == ">" ? "<" : op == "<=" ? ">=" : op == "<" ? ">" : op;
    }
    const bool negative
        = bound->kind == ExprKind::Unary && bound->text == "-" && bound->args[0]->kind == ExprKind::Number;
    const bool literal = bound->kind == ExprKind::Number || negative;
    if (!isRownum(*rownum) || !(literal || bound->kind == ExprKind::Param))
        rownumNotOffered("compared with anything but a number or a parameter");
    if (literal) {   // the LIMIT worked out here
        const Expr &number = negative ? *bound->args[0] : *bound;
        const double n = (negative ? -1 : 1) * std::strtod(number.text.c_str(), nullptr);
        long long rows = -1;
        if (op == "<=")
            rows = (long long)std::floor(n);
        else if (op == "<")
            rows = (long long)std::ceil(n) - 1;
        else if (op == "=")
            rows = n == 1 ? 1 : 0;
        else if (op == ">")
            rows = n < 1 ? -1 : 0;
        else if (op == ">=")
            rows = n <= 1 ? -1 : 0;
        else   // <>: the rows before the n-th, or every row when no row can be the n-th
            rows = n >= 1 && n == std::floor(n) ? (long long)n - 1 : -1;
        return std::to_string(rows < -1 ? 0 : (op == "<=" || op == "<") && rows < 0 ? 0 : rows);
    }
    const std::string n = printExpr(*bound);
    if (op == "<=")
        return "max(0, ora_floor(" + n + "))";
    if (op == "<")
        return "max(0, ora_ceil(" + n + ") - 1)";
    if (op == "=")
        return "CASE WHEN " + n + " = 1 THEN 1 ELSE 0 END";
    if (op == ">")
        return "CASE WHEN " + n + " < 1 THEN -1 ELSE 0 END";
    if (op == ">=")
        return "CASE WHEN " + n + " <= 1 THEN -1 ELSE 0 END";
    return "CASE WHEN " + n + " >= 1 AND " + n + " = ora_floor(" + n + ") THEN " + n
        + " - 1 WHEN " + n + " IS NULL THEN 0 ELSE -1 END";
}

// The LIMIT of a subquery that numbers rows. "OFFSET 0" keeps SQLite from
// merging it into the level around it, which would take the first rows of
// that level's ORDER BY instead.
std::string limitedRows(const std::string &limit) { return limit + " OFFSET 0"; }

// Takes the ROWNUM conditions out of WHERE; their LIMIT, empty when none.
std::string takeRownumLimit(Select &s)
{
    if (!s.where || !mentionsRownum(*s.where))
        return {};
    std::string limit;
    std::vector<ExprPtr> kept;
    for (ExprPtr &term : splitConjuncts(std::move(s.where))) {
        if (!mentionsRownum(*term)) {
            kept.push_back(std::move(term));
            continue;
        }
        const std::string one = rownumLimit(*term);
        limit = limit.empty() ? one
                              : "CASE WHEN (" + limit + ") < 0 THEN (" + one + ") WHEN (" + one + ") < 0 THEN ("
                + limit + ") ELSE min((" + limit + "), (" + one + ")) END";
    }
    s.where = joinConjuncts(std::move(kept));
    return limit;
}

bool hasSubquery(const Expr &e)
{
    checkStackDepth();
    if (e.query)
        return true;
    for (const ExprPtr &arg : e.args)
        if (arg && hasSubquery(*arg))
            return true;
    if (e.over) {
        for (const ExprPtr &p : e.over->partitionBy)
            if (hasSubquery(*p))
                return true;
        for (const OrderItem &item : e.over->orderBy)
            if (hasSubquery(*item.expr))
                return true;
    }
    return false;
}

std::string columnKey(const Expr &column)
{
    std::string key;
    for (const Name &name : column.chain)
        key += (key.empty() ? "" : ".") + (name.quoted ? '"' + name.text + '"' : toUpper(name.text));
    return key;
}

// Moves each column of e (of this level: e holds no subquery) into the
// select list of rows, under a name of its own, and reads it from there.
void takeColumns(ExprPtr &e, Select &rows, std::map<std::string, std::string> &names)
{
    checkStackDepth();
    if (e->kind == ExprKind::Column) {
        const auto [it, added]
            = names.emplace(columnKey(*e), "ORA_C" + std::to_string(names.size() + 1));
        auto column = Expr::make(ExprKind::Column);
        column->chain = NameChain{Name{it->second, true}};
        if (added)
            rows.items.push_back(SelectItem{std::move(e), Name{it->second, true}});
        e = std::move(column);
        return;
    }
    for (ExprPtr &arg : e->args)
        if (arg)
            takeColumns(arg, rows, names);
    if (e->over) {
        for (ExprPtr &p : e->over->partitionBy)
            takeColumns(p, rows, names);
        for (OrderItem &item : e->over->orderBy)
            takeColumns(item.expr, rows, names);
    }
}

// A grouped level over several tables numbers the rows of its join: they
// come from "(SELECT columns FROM tables WHERE ... LIMIT n)", and the
// level groups those. orderBy: the query's ORDER BY when the level is the
// whole query (a select-list alias or a position there stays as it is).
void groupOverLimitedRows(Select &s, std::vector<OrderItem> *orderBy, const std::string &limit)
{
    std::vector<OrderItem> none;
    std::vector<OrderItem> &keys = orderBy ? *orderBy : none;
    bool subqueries = s.having && hasSubquery(*s.having);
    for (const SelectItem &item : s.items)
        subqueries = subqueries || item.expr->kind == ExprKind::Star || hasSubquery(*item.expr);
    for (const ExprPtr &g : s.groupBy)
        subqueries = subqueries || hasSubquery(*g);
    for (const OrderItem &item : keys)
        subqueries = subqueries || hasSubquery(*item.expr);
    if (subqueries)
        rownumNotOffered("beside GROUP BY or aggregate functions over several tables with subqueries");

    auto inner = std::make_unique<Query>();
    inner->limit = limitedRows(limit);
    Select rows;
    rows.from = std::move(s.from);
    rows.where = std::move(s.where);
    std::map<std::string, std::string> names;
    for (SelectItem &item : s.items) {
        if (item.alias.text.empty() && item.expr->kind == ExprKind::Column)
            item.alias = item.expr->chain.back();   // named after its column, as before
        takeColumns(item.expr, rows, names);
    }
    for (ExprPtr &g : s.groupBy)
        takeColumns(g, rows, names);
    if (s.having)
        takeColumns(s.having, rows, names);
    for (OrderItem &item : keys) {
        const Expr &key = *item.expr;
        bool alias = false;
        for (const SelectItem &selected : s.items)
            alias = alias
                || (key.kind == ExprKind::Column && key.chain.size() == 1
                    && nameKey(key.chain[0]) == nameKey(selected.alias));
        if (!alias)
            takeColumns(item.expr, rows, names);
    }
    if (rows.items.empty())   // COUNT(*) alone
        rows.items.push_back(SelectItem{Expr::make(ExprKind::Number, "1"), Name{"ORA_C0", true}});
    inner->selects.push_back(std::move(rows));
    FromItem from;
    from.subquery = std::move(inner);
    from.alias = Name{"ORA_ROWS", true};
    s.from.push_back(std::move(from));
}

// An aggregate of aggregates over a grouped level is Oracle's aggregate
// over the level's groups: "SELECT MAX(COUNT(*)) FROM T GROUP BY X" becomes
// "SELECT MAX(ORA_N1) FROM (SELECT COUNT(*) ORA_N1 FROM T GROUP BY X)".
// Each aggregate inside an outer one, and each column beside them there,
// is a result of the inner level; every other item of the level must be an
// aggregate of aggregates or a constant, as on Oracle. (One in HAVING is
// refused by the grouping checks.)
void groupsAsRows(Select &s)
{
    Select inner;
    auto innerValue = [&](ExprPtr &e) {
        const std::string name = "ORA_N" + std::to_string(inner.items.size() + 1);
        inner.items.push_back(SelectItem{std::move(e), Name{name, true}});
        e = Expr::make(ExprKind::Column);
        e->chain = NameChain{Name{name, true}};
    };
    std::function<void(ExprPtr &, bool)> walk = [&](ExprPtr &e, bool insideOuter) {
        if (isAggregate(*e)) {
            if (insideOuter) {
                if (nestsAggregates(*e))
                    throw DatabaseError("ORA-00935: group function is nested too deeply");
                innerValue(e);
                return;
            }
            if (!nestsAggregates(*e))
                throw DatabaseError("ORA-00937: not a single-group group function");
            for (ExprPtr &arg : e->args)
                if (arg && arg->kind != ExprKind::Star)
                    walk(arg, true);
            return;
        }
        if (insideOuter && e->kind == ExprKind::Column) {
            innerValue(e);
            return;
        }
        for (ExprPtr &arg : e->args)
            if (arg)
                walk(arg, insideOuter);
    };
    for (SelectItem &item : s.items)
        walk(item.expr, false);
    inner.from = std::move(s.from);
    inner.where = std::move(s.where);
    inner.groupBy = std::move(s.groupBy);
    inner.having = std::move(s.having);
    checkGrouping(inner);
    auto groups = std::make_unique<Query>();
    groups->selects.push_back(std::move(inner));
    FromItem from;
    from.subquery = std::move(groups);
    from.alias = Name{"ORA_GROUPS", true};
    s.from.clear();
    s.from.push_back(std::move(from));
    s.groupBy.clear();
    s.where = nullptr;
    s.having = nullptr;
}

} // namespace

void Translator::extractRownum(Query &q)
{
    for (Select &s : q.selects) {
        if (s.nested)
            continue;
        if (s.having && mentionsRownum(*s.having))
            rownumNotOffered("in HAVING");
        for (const ExprPtr &g : s.groupBy)
            if (mentionsRownum(*g))
                rownumNotOffered("in GROUP BY");
        const std::string limit = takeRownumLimit(s);
        bool grouped = !s.groupBy.empty() || s.having;
        bool numbered = false;
        for (const SelectItem &item : s.items) {
            grouped = grouped || hasAggregate(*item.expr);
            numbered = numbered || mentionsRownum(*item.expr);
        }
        if (grouped && numbered)
            rownumNotOffered("in the select list beside GROUP BY or aggregate functions");
        if (limit.empty())
            continue;
        const bool single = q.selects.size() == 1;
        if (single && q.orderBy.empty() && !s.distinct && !grouped) {
            q.limit = limit;
            continue;
        }
        if (s.from.size() == 1) {
            // One table: its rows come from "(SELECT * FROM table WHERE ... LIMIT n) alias",
            // and the rest of the level reads them under the same name.
            FromItem &table = s.from[0];
            Name alias = table.alias;
            if (alias.text.empty() && !table.table.empty())
                alias = table.table.back();
            auto inner = std::make_unique<Query>();
            inner->limit = limitedRows(limit);
            Select rows;
            rows.items.push_back(SelectItem{Expr::make(ExprKind::Star), {}});
            rows.from.push_back(std::move(table));
            rows.from[0].alias = alias;
            rows.where = std::move(s.where);
            inner->selects.push_back(std::move(rows));
            FromItem limited;
            limited.subquery = std::move(inner);
            limited.alias = alias;
            s.from[0] = std::move(limited);
            continue;
        }
        if (grouped) {
            groupOverLimitedRows(s, single ? &q.orderBy : nullptr, limit);
            continue;
        }
        // The level becomes "SELECT [DISTINCT] * FROM (level LIMIT n)".
        auto inner = std::make_unique<Query>();
        inner->limit = limitedRows(limit);
        Select outer;
        outer.distinct = s.distinct;
        s.distinct = false;
        if (single) {
            // ORDER BY outside names the subquery's columns: by name or position.
            for (OrderItem &item : q.orderBy) {
                Expr &key = *item.expr;
                if (key.kind == ExprKind::Number)
                    continue;
                if (key.kind == ExprKind::Column) {
                    key.chain.erase(key.chain.begin(), key.chain.end() - 1);
                    continue;
                }
                const std::string text = printExpr(key);
                size_t position = 0;
                for (size_t i = 0; i < s.items.size() && !position; ++i)
                    if (printExpr(*s.items[i].expr) == text)
                        position = i + 1;
                if (!position)
                    rownumNotOffered("with ORDER BY on an expression outside the select list");
                item.expr = Expr::make(ExprKind::Number, std::to_string(position));
            }
        }
        inner->selects.push_back(std::move(s));
        outer.items.push_back(SelectItem{Expr::make(ExprKind::Star), {}});
        FromItem from;
        from.subquery = std::move(inner);
        outer.from.push_back(std::move(from));
        s = std::move(outer);
    }
}

void Translator::tableName(NameChain &table, Name &alias, bool giveAlias)
{
    if (table.size() < 2)
        return;
    if (giveAlias && alias.text.empty())
        alias = table.back();
    table = NameChain{Name{joinChain(table), true}};
}

QueryShape Translator::select(Select &s, Scope &scope, bool namesVisible)
{
    if (s.nested)
        return query(*s.nested, namesVisible);

    auto isDual = [](const FromItem &item) {
        return item.table.size() == 1 && !item.table[0].quoted && sameName(item.table[0].text, "DUAL");
    };
    if (s.from.size() == 1 && isDual(s.from[0]) && s.from[0].alias.text.empty())
        s.from.clear();   // SELECT ... FROM DUAL: SQLite needs no FROM
    for (FromItem &item : s.from) {
        Source source;
        if (item.subquery) {
            source.isTable = false;
            source.shape = query(*item.subquery);
        } else if (isDual(item)) {
            if (item.alias.text.empty())
                item.alias = Name{"DUAL", false};
            item.table.clear();
            item.subquery = dualQuery();
            source.isTable = false;
            source.shape.columns.push_back(ColumnShape{"DUMMY", ValueType::Text, false});
        } else {
            tableName(item.table, item.alias, true);
            source.table = item.table.back().text;
            if (m_columnsOf) {
                for (const SchemaColumn &column : m_columnsOf(source.table))
                    source.shape.columns.push_back(
                        ColumnShape{column.name, declaredValueType(column.declaredType), false});
                source.typed = !source.shape.columns.empty();
            }
        }
        if (!item.alias.text.empty())
            source.alias = nameKey(item.alias);
        else if (!item.table.empty())
            source.alias = nameKey(item.table.back());
        scope.push_back(std::move(source));
    }

    rewriteOuterJoins(s, [&](std::string_view column) { return ownerOf(column, scope); });

    // Known DECODEs fold in the conditions only: in a select list or GROUP
    // BY a literal would change a column's type or read as a position.
    const bool foldOutside = m_foldDecodes;
    m_foldDecodes = false;
    for (SelectItem &item : s.items)
        rewrite(item.expr, scope);
    m_foldDecodes = true;
    for (FromItem &item : s.from)
        if (item.on)
            rewrite(item.on, scope);
    if (s.where)
        rewrite(s.where, scope);
    m_foldDecodes = false;
    for (ExprPtr &g : s.groupBy) {
        rewrite(g, scope);
        // Oracle groups by a number as by any constant; SQLite would read
        // it as the position of a result column.
        if (isNumberLiteral(*g))
            g = numericLiteral(std::move(g));
    }
    if (s.having)
        rewrite(s.having, scope);
    m_foldDecodes = foldOutside;

    refuseAliasesInWhere(s, scope);
    for (SelectItem &item : s.items)
        decimalArithmetic(item.expr, scope, false);
    for (FromItem &item : s.from)
        if (item.on)
            decimalArithmetic(item.on, scope, false);
    if (s.where)
        decimalArithmetic(s.where, scope, false);
    for (ExprPtr &g : s.groupBy)
        decimalArithmetic(g, scope, false);
    if (s.having)
        decimalArithmetic(s.having, scope, false);
    if (!s.groupBy.empty()) {
        bool nested = false;
        for (const SelectItem &item : s.items)
            nested = nested || nestsAggregates(*item.expr);
        if (nested)
            groupsAsRows(s);
    }
    checkGrouping(s);
    if (s.where)
        checkNoAggregate(*s.where);
    for (const FromItem &item : s.from)
        if (item.on)
            checkNoAggregate(*item.on);

    if (!s.from.empty()) {
        for (SelectItem &item : s.items)
            hoistSessionValues(item.expr);
        for (FromItem &item : s.from)
            if (item.on)
                hoistSessionValues(item.on);
        if (s.where)
            hoistSessionValues(s.where);
        if (s.having)
            hoistSessionValues(s.having);
    }

    QueryShape shape;
    for (SelectItem &item : s.items) {
        const Expr &e = *item.expr;
        if (e.kind == ExprKind::Star) {
            const std::string qualifier = e.chain.empty() ? std::string() : nameKey(e.chain.back());
            for (const Source &source : scope) {
                if (!qualifier.empty() && source.alias != qualifier)
                    continue;
                if (source.isTable || !source.shape.complete) {
                    shape.complete = false;
                    return shape;
                }
                for (const ColumnShape &column : source.shape.columns)
                    shape.columns.push_back(column);
            }
            continue;
        }
        if (!item.alias.quoted)
            item.alias.text = toUpper(item.alias.text);   // Oracle's column names are upper case
        // An unquoted column written in lower case is named in upper case too.
        if (item.alias.text.empty() && e.kind == ExprKind::Column && !e.chain.empty()
            && !e.chain.back().quoted && toUpper(e.chain.back().text) != e.chain.back().text)
            item.alias = Name{toUpper(e.chain.back().text), false};
        if (namesVisible && item.alias.text.empty() && item.textEnd > item.textBegin)
            item.alias = Name{heading(item), true};
        ColumnShape column;
        if (!item.alias.text.empty())
            column.name = nameKey(item.alias);
        else if (e.kind == ExprKind::Column)
            column.name = nameKey(e.chain.back());
        else if (namesVisible)
            column.name = heading(item);
        column.type = typeOf(e, scope);
        if (e.kind == ExprKind::Column) {
            const ColumnShape *inner = resolveColumn(e, scope);
            column.date = inner && inner->date;
        } else {
            column.date = column.type == ValueType::Date;
        }
        shape.columns.push_back(std::move(column));
    }
    return shape;
}

int Translator::ownerOf(std::string_view upperColumn, const Scope &scope)
{
    int owner = -1;
    for (size_t i = 0; i < scope.size(); ++i) {
        const Source &source = scope[i];
        bool has = false;
        if (source.isTable) {
            if (!source.typed)
                return -1;
            for (const ColumnShape &column : source.shape.columns)
                has = has || column.name == upperColumn;
        } else {
            for (const ColumnShape &column : source.shape.columns)
                has = has || column.name == upperColumn;
        }
        if (has)
            owner = owner == -1 ? int(i) : -2;
    }
    return owner;
}

// Oracle names an unaliased expression after its text: upper case, without
// blanks or comments, quoted texts as written.
std::string Translator::heading(const SelectItem &item) const
{
    constexpr size_t longest = 4000;
    std::string out;
    for (const Token &token : tokenize(m_text.substr(item.textBegin, item.textEnd - item.textBegin))) {
        if (out.size() >= longest)
            break;
        switch (token.kind) {
        case TokenKind::String:
            out += '\'' + token.text + '\'';
            break;
        case TokenKind::QuotedIdentifier:
            out += token.text;
            break;
        default:
            out += toUpper(token.text);
        }
    }
    return out;
}

// ----- expressions -------------------------------------------------------

void Translator::rewrite(ExprPtr &e, const Scope &scope)
{
    checkStackDepth();
    switch (e->kind) {
    case ExprKind::String:
        if (e->text.empty())
            e = Expr::make(ExprKind::Null);   // Oracle: '' is NULL
        return;
    case ExprKind::Column:
        checkQuotedName(*e, scope);
        rewriteColumn(e);
        return;
    case ExprKind::Star:
        if (e->chain.size() >= 2)
            e->chain.erase(e->chain.begin(), e->chain.end() - 1);
        return;
    case ExprKind::Call:
        rewriteCall(e, scope);
        return;
    case ExprKind::Quantified:
        quantified(e, scope);
        return;
    case ExprKind::In:
        checkInList(*e);
        break;
    case ExprKind::Binary:
        if (e->text == "||") {
            rewriteConcat(e, scope);
            return;
        }
        if (e->text == "/") {   // Oracle divides exactly; SQLite truncates integer / integer
            rewrite(e->args[0], scope);
            rewrite(e->args[1], scope);
            numberOperand(e->args[0], scope);
            numberOperand(e->args[1], scope);
            auto real = Expr::make(ExprKind::Binary, "*");
            real->args.push_back(std::move(e->args[0]));
            real->args.push_back(Expr::make(ExprKind::Number, "1.0"));
            e->args[0] = std::move(real);
            // Oracle refuses to divide by zero (ORA-01476); SQLite gives null.
            const Expr &divisor = *e->args[1];
            if (divisor.kind != ExprKind::Number || std::strtod(divisor.text.c_str(), nullptr) == 0) {
                std::vector<ExprPtr> args;
                args.push_back(std::move(e->args[1]));
                e->args[1] = makeCall("ora_divisor", std::move(args));
            }
            e->valueType = int(ValueType::Number);
            return;
        }
        if (isComparison(e->text) && e->args[0]->kind == ExprKind::String
            && e->args[1]->kind == ExprKind::String) {
            // Two literals compare blank-padded on Oracle: 'a' = 'a '. The
            // empty text is null (below), so '' = '' is unknown.
            for (ExprPtr &side : e->args) {
                if (side->text.empty())
                    continue;
                const size_t end = side->text.find_last_not_of(' ');
                side->text.erase(end == std::string::npos ? 0 : end + 1);
                if (side->text.empty())
                    side->text = " ";
            }
        }
        break;
    default:
        break;
    }
    for (ExprPtr &arg : e->args)
        if (arg)
            rewrite(arg, scope);
    if (e->kind == ExprKind::Case)
        checkCaseResults(*e, scope);
    if (e->kind == ExprKind::Binary && isComparison(e->text))
        compareAsOracle(*e, scope);
    else if (e->kind == ExprKind::Between || (e->kind == ExprKind::In && !e->query))
        textBesideParams(*e, scope);
    else if (e->kind == ExprKind::Binary && (e->text == "+" || e->text == "-" || e->text == "*")) {
        for (ExprPtr &operand : e->args)
            numberOperand(operand, scope);
        e->valueType = int(typeOf(*e, scope));
    }
    else if (e->kind == ExprKind::Unary && e->text != "NOT")
        numberOperand(e->args[0], scope);
    if (e->query) {
        const QueryShape shape = query(*e->query, false);
        if (e->kind == ExprKind::Subquery && !shape.columns.empty())
            e->valueType = int(shape.columns[0].type);
        if (e->kind == ExprKind::Subquery)
            singleRow(*e);
    }
}

// ----- Oracle's implicit conversions --------------------------------------
//
// Oracle compares a text with a number as numbers and refuses text that is
// not a number (ORA-01722); SQLite compares a TEXT column with a number as
// texts ('010' = 10 is false). A number literal beside anything not known to
// be a number becomes CAST(n AS NUMERIC), whose numeric affinity makes SQLite
// read the other side as a number too (an index on a number column still
// serves). A text literal beside a number is converted here.


// A parameter compared with a text is noted in textComparedParams; whether
// this translation has it bound to a number says how the text compares.
bool Translator::textBesideNumberParam(const Expr &param)
{
    if (param.kind != ExprKind::Param || param.text.size() < 2 || param.text[0] != '?')
        return false;
    const int number = std::atoi(param.text.c_str() + 1);
    if (std::find(m_textComparedParams.begin(), m_textComparedParams.end(), number)
        == m_textComparedParams.end())
        m_textComparedParams.push_back(number);
    return std::find(m_numericParams.begin(), m_numericParams.end(), number)
           != m_numericParams.end();
}

void Translator::compareAsOracle(Expr &comparison, const Scope &scope)
{
    ExprPtr &left = comparison.args[0];
    ExprPtr &right = comparison.args[1];
    for (int side = 0; side < 2; ++side) {   // a text beside a parameter: see textComparedParams
        ExprPtr &param = side == 0 ? left : right;
        ExprPtr &text = side == 0 ? right : left;
        if (param->kind != ExprKind::Param || param->text.size() < 2 || param->text[0] != '?'
            || typeOf(*text, scope) != ValueType::Text)
            continue;
        if (textBesideNumberParam(*param)) {
            std::vector<ExprPtr> args;
            args.push_back(std::move(text));
            text = makeCall("ora_to_number", std::move(args));
        }
        return;
    }
    for (int side = 0; side < 2; ++side) {
        ExprPtr &number = side == 0 ? left : right;
        ExprPtr &other = side == 0 ? right : left;
        if (!isNumberLiteral(*number))
            continue;
        if (other->kind == ExprKind::String) {
            toNumberLiteral(*other);
            return;
        }
        if (other->kind != ExprKind::Param && !isNumberLiteral(*other)
            && typeOf(*other, scope) != ValueType::Number && typeOf(*other, scope) != ValueType::Date)
            number = numericLiteral(std::move(number));
        return;
    }
    for (int side = 0; side < 2; ++side) {   // a text literal beside a number expression
        ExprPtr &text = side == 0 ? left : right;
        ExprPtr &other = side == 0 ? right : left;
        if (text->kind == ExprKind::String && typeOf(*other, scope) == ValueType::Number)
            toNumberLiteral(*text);
    }
}

// BETWEEN and an IN list are comparisons of their value with each bound or
// item: a text value beside a parameter bound to a number compares as a
// number, as it does beside "=".
void Translator::textBesideParams(Expr &rangeOrList, const Scope &scope)
{
    if (rangeOrList.args.empty() || typeOf(*rangeOrList.args[0], scope) != ValueType::Text)
        return;
    bool numeric = false;
    for (size_t i = 1; i < rangeOrList.args.size(); ++i)
        numeric = textBesideNumberParam(*rangeOrList.args[i]) || numeric;
    if (numeric) {
        std::vector<ExprPtr> args;
        args.push_back(std::move(rangeOrList.args[0]));
        rangeOrList.args[0] = makeCall("ora_to_number", std::move(args));
    }
}

// The results of a CASE must be of one type on Oracle (ORA-00932): a number
// beside a text is refused. (Dates are left out: a column counts as a date
// by its name only.)
void Translator::checkCaseResults(const Expr &c, const Scope &scope)
{
    const size_t pairsEnd = c.args.size() - (c.hasElse ? 1 : 0);
    if (c.hasOperand) {   // CASE x WHEN v: x and each v of one type too
        const ValueType subject = typeOf(*c.args[0], scope);
        for (size_t i = 1; i < pairsEnd; i += 2) {
            const ValueType value = typeOf(*c.args[i], scope);
            if (subject == ValueType::Text && value == ValueType::Number)
                throw DatabaseError("ORA-00932: inconsistent datatypes: expected CHAR got NUMBER");
            if (subject == ValueType::Number && value == ValueType::Text)
                throw DatabaseError("ORA-00932: inconsistent datatypes: expected NUMBER got CHAR");
        }
    }
    std::vector<const Expr *> results;
    for (size_t i = (c.hasOperand ? 1 : 0) + 1; i < pairsEnd; i += 2)
        results.push_back(c.args[i].get());
    if (c.hasElse)
        results.push_back(c.args.back().get());
    ValueType first = ValueType::Unknown;
    for (const Expr *result : results) {
        const ValueType t = typeOf(*result, scope);
        if (t != ValueType::Number && t != ValueType::Text)
            continue;
        if (first == ValueType::Unknown)
            first = t;
        else if (t != first)
            throw DatabaseError(first == ValueType::Number
                                    ? "ORA-00932: inconsistent datatypes: expected NUMBER got CHAR"
                                    : "ORA-00932: inconsistent datatypes: expected CHAR got NUMBER");
    }
}

// An operand of arithmetic: a text literal becomes a number (or ORA-01722),
// a text expression goes through TO_NUMBER. So does a column whose type is
// not known here (a computed column of a view): SQLite would count a text
// that is not a number as 0; TO_NUMBER passes numbers and nulls through.
void Translator::numberOperand(ExprPtr &operand, const Scope &scope)
{
    if (operand->kind == ExprKind::String) {
        toNumberLiteral(*operand);
        return;
    }
    const ValueType type = typeOf(*operand, scope);
    if (type == ValueType::Text
        || (type == ValueType::Unknown && operand->kind == ExprKind::Column)) {
        std::vector<ExprPtr> args;
        args.push_back(std::move(operand));
        operand = makeCall("ora_to_number", std::move(args));
    }
}

// Oracle's NUMBER is decimal: 0.1 + 0.2 = 0.3. The value of each sum,
// difference or product (where it leaves arithmetic: compared, returned,
// passed on) goes through ora_number, which rounds the double to the 15
// significant digits it stands for; inner steps keep the double's precision.
// A quotient is left as it is: Oracle's own 1/3 has 40 digits, of which the
// double is the nearer copy.
// A date moved by a number of days (d + 1/24) is put back on the whole
// second (ora_date); days between dates are left as SQLite computes them.
void Translator::decimalArithmetic(ExprPtr &e, const Scope &scope, bool insideArithmetic)
{
    checkStackDepth();
    const bool arithmetic = e->kind == ExprKind::Binary
        && (e->text == "+" || e->text == "-" || e->text == "*" || e->text == "/");
    const bool dates = arithmetic
        && (typeOf(*e->args[0], scope) == ValueType::Date || typeOf(*e->args[1], scope) == ValueType::Date);
    for (ExprPtr &arg : e->args)
        if (arg)
            decimalArithmetic(arg, scope, arithmetic && !dates);
    if (e->over) {
        for (ExprPtr &p : e->over->partitionBy)
            decimalArithmetic(p, scope, false);
        for (OrderItem &item : e->over->orderBy)
            decimalArithmetic(item.expr, scope, false);
    }
    if (dates && !insideArithmetic && typeOf(*e, scope) == ValueType::Date) {
        std::vector<ExprPtr> args;
        args.push_back(std::move(e));
        e = makeCall("ora_date", std::move(args));
        return;
    }
    if (arithmetic && !dates && !insideArithmetic && e->text != "/") {
        std::vector<ExprPtr> args;
        args.push_back(std::move(e));
        e = makeCall("ora_number", std::move(args));
    }
}

// x op ANY (values) is true when x op v holds for some v; x op ALL
// (values) when it holds for each (none is false or null):
//   EXISTS (SELECT 1 FROM (values) WHERE x op ORA_VALUE)
//   NOT EXISTS (SELECT 1 FROM (values) WHERE (x op ORA_VALUE) IS NOT 1)
void Translator::quantified(ExprPtr &e, const Scope &scope)
{
    std::unique_ptr<Query> values = std::move(e->query);
    if (!values) {   // a list: one SELECT per value, UNION ALL
        values = std::make_unique<Query>();
        for (size_t i = 1; i < e->args.size(); ++i) {
            Select row;
            row.items.push_back(SelectItem{std::move(e->args[i]), Name{"ORA_VALUE", true}});
            if (!values->selects.empty())
                values->operators.push_back("UNION ALL");
            values->selects.push_back(std::move(row));
        }
    } else if (!values->selects.empty() && !values->selects[0].nested && !values->selects[0].items.empty()) {
        values->selects[0].items[0].alias = Name{"ORA_VALUE", true};
    }
    auto column = Expr::make(ExprKind::Column);
    column->chain = NameChain{Name{"ORA_VALUE", true}};
    ExprPtr test = Expr::make(ExprKind::Binary, e->text);
    test->args.push_back(std::move(e->args[0]));
    test->args.push_back(std::move(column));
    const bool all = e->negated;
    rewrite(test->args[0], scope);
    if (all) {
        auto notTrue = Expr::make(ExprKind::Binary, "IS NOT");
        auto paren = Expr::make(ExprKind::Paren);
        paren->args.push_back(std::move(test));
        notTrue->args.push_back(std::move(paren));
        notTrue->args.push_back(Expr::make(ExprKind::Number, "1"));
        test = std::move(notTrue);
    }
    Select probe;
    probe.items.push_back(SelectItem{Expr::make(ExprKind::Number, "1"), {}});
    FromItem from;
    from.subquery = std::move(values);
    probe.from.push_back(std::move(from));
    probe.where = std::move(test);
    auto exists = Expr::make(ExprKind::Exists);
    exists->query = std::make_unique<Query>();
    exists->query->selects.push_back(std::move(probe));
    // The values' level is translated by the EXISTS below (x was already).
    query(*exists->query->selects[0].from[0].subquery, true);
    ExprPtr result = std::move(exists);
    if (all) {
        auto negation = Expr::make(ExprKind::Unary, "NOT");
        negation->args.push_back(std::move(result));
        result = std::move(negation);
    }
    e = std::move(result);
}

// SQLite takes at most 500 branches in a compound query; Oracle more. Long
// compounds read their first branches from a nested compound, which keeps
// the order in which the set operators apply (left to right).
void Translator::nestLongCompound(Query &q)
{
    constexpr size_t most = 400;
    while (q.selects.size() > most) {
        auto first = std::make_unique<Query>();
        for (size_t i = 0; i < most; ++i) {
            first->selects.push_back(std::move(q.selects[i]));
            if (i + 1 < most)
                first->operators.push_back(q.operators[i]);
        }
        Select nested;
        nested.nested = std::move(first);
        std::vector<Select> rest;
        rest.push_back(std::move(nested));
        for (size_t i = most; i < q.selects.size(); ++i)
            rest.push_back(std::move(q.selects[i]));
        q.selects = std::move(rest);
        q.operators.erase(q.operators.begin(), q.operators.begin() + long(most - 1));
    }
}

// Oracle knows no select-list alias in WHERE: an unqualified name that is
// an alias of this level and a column of none of its tables is refused.
void Translator::refuseAliasesInWhere(const Select &s, const Scope &scope)
{
    if (!s.where || !m_columnsOf)
        return;
    for (const Source &source : scope)   // columns not all known: no verdict
        if ((!source.isTable && !source.shape.complete) || (source.isTable && !source.typed))
            return;
    std::set<std::string> aliases;
    for (const SelectItem &item : s.items)
        if (!item.alias.text.empty())
            aliases.insert(nameKey(item.alias));
    if (aliases.empty())
        return;
    std::vector<const Expr *> pending{s.where.get()};
    while (!pending.empty()) {
        const Expr &e = *pending.back();
        pending.pop_back();
        if (e.kind == ExprKind::Column && e.chain.size() == 1 && aliases.count(nameKey(e.chain[0]))
            && ownerOf(nameKey(e.chain[0]), scope) == -1)
            throw DatabaseError("ORA-00904: \"" + nameKey(e.chain[0]) + "\": invalid identifier");
        for (const ExprPtr &arg : e.args)
            if (arg)
                pending.push_back(arg.get());
    }
}

// A scalar subquery that may find several rows reads them through
// ora_single_value, which raises ORA-01427 at the second (SQLite would take
// the first): "(SELECT ora_single_value(c) FROM (subquery))". A subquery that
// is one row by its form (an aggregate without GROUP BY, no FROM, LIMIT 1)
// stays as it is.
void Translator::singleRow(Expr &subquery)
{
    Query &q = *subquery.query;
    if (q.selects.empty() || q.selects[0].nested || q.selects[0].items.empty())
        return;
    const Select &first = q.selects[0];
    if (q.selects.size() == 1) {
        bool aggregate = first.groupBy.empty();
        for (const SelectItem &item : first.items)
            aggregate = aggregate && isAggregateCall(*item.expr);
        if (aggregate || first.from.empty() || q.limit == "1" || q.limit == "0")
            return;
    }
    SelectItem &item = q.selects[0].items[0];
    if (item.expr->kind == ExprKind::Star)
        return;
    if (item.alias.text.empty())
        item.alias = Name{"ORA_VALUE", true};
    auto column = Expr::make(ExprKind::Column);
    column->chain = NameChain{item.alias};
    std::vector<ExprPtr> args;
    args.push_back(std::move(column));
    Select outer;
    outer.items.push_back(SelectItem{makeCall("ora_single_value", std::move(args)), {}});
    FromItem from;
    from.subquery = std::move(subquery.query);
    outer.from.push_back(std::move(from));
    subquery.query = std::make_unique<Query>();
    subquery.query->selects.push_back(std::move(outer));
}

void Translator::rewriteColumn(ExprPtr &e)
{
    if (e->outerJoin)   // "(+)" outside a WHERE condition
        throw DatabaseError("ORA-30563: outer join operator (+) is not allowed here");
    NameChain &chain = e->chain;
    if (chain.size() == 1) {
        if (chain[0].quoted)
            return;
        const std::string upper = toUpper(chain[0].text);
        if (upper == "SYSDATE" || upper == "SYSTIMESTAMP" || upper == "CURRENT_DATE"
            || upper == "CURRENT_TIMESTAMP")
            e = makeCall("ora_sysdate");
        else if (upper == "USER")
            e = makeCall("ora_user");
        else if (upper == "ROWNUM") {   // in the select list (see extractRownum)
            e = makeCall("row_number");
            e->over = std::make_unique<WindowSpec>();
        } else if (upper == "LEVEL")
            throw DatabaseError("ORA-00904: \"" + upper + "\": invalid identifier");
        return;
    }
    if (auto routine = m_catalog.resolve(joinChain(chain))) {
        e = makeCall(*routine);
        return;
    }
    if (chain.size() > 2)   // SCHEMA.TABLE.COLUMN: the table carries its bare name as alias
        chain.erase(chain.begin(), chain.end() - 2);
}


// DECODE(x, s1, r1, ..., default) as CASE. Its arguments are rewritten
// first, so x is rewritten once however often it is compared. When every
// search value is a literal (never null), "CASE x WHEN s1 ..." names x once;
// otherwise each test is "x IS s", so that null matches null as in DECODE.
ExprPtr Translator::decodeToCase(Expr &decode, const Scope &scope, bool typeIgnored)
{
    std::vector<ExprPtr> &args = decode.args;
    if (args.size() < 3)
        throw DatabaseError("ORA-00938: not enough arguments for function");
    if (args.size() > 255)
        throw DatabaseError("ORA-00939: too many arguments for function");
    auto node = Expr::make(ExprKind::Case);
    const size_t pairs = (args.size() - 1) / 2;
    const bool hasDefault = (args.size() - 1) % 2 == 1;

    // The result takes the type of the first result (Oracle converts the
    // others); a null first result makes it text. typeIgnored: the caller
    // reads the value as a number whatever its type (SUM, AVG, COUNT), so
    // number results need no trip through text there.
    const Expr &first = *args[2];
    const bool textResult = first.kind == ExprKind::String && !first.text.empty();
    const bool nullResult
        = first.kind == ExprKind::Null || (first.kind == ExprKind::String && first.text.empty());
    const bool numberResult = first.kind == ExprKind::Number;
    auto isNull = [](const Expr &result) {
        return result.kind == ExprKind::Null || (result.kind == ExprKind::String && result.text.empty());
    };
    auto coerce = [&](ExprPtr &result) {
        if (textResult && result->kind == ExprKind::Number)
            result->kind = ExprKind::String;
        else if (nullResult && !typeIgnored && !isNull(*result)) {
            const ValueType type = typeOf(*result, scope);
            if (result->kind == ExprKind::Number) {
                result->kind = ExprKind::String;
            } else if (type != ValueType::Text) {
                std::vector<ExprPtr> value;
                value.push_back(std::move(result));
                if (type == ValueType::Date)
                    value.push_back(Expr::make(ExprKind::String, sessionDateFormat));
                result = makeCall("ora_to_char", std::move(value));
            }
        }
        else if (numberResult && result->kind == ExprKind::String && isNumberText(result->text))
            result->kind = ExprKind::Number;
        else if (numberResult && !(result->kind == ExprKind::String && result->text.empty())
                 && result->kind != ExprKind::Null && typeOf(*result, scope) == ValueType::Text) {
            // Every result takes the first one's type: a text that is no
            // number fails (ORA-01722) when its branch is taken.
            std::vector<ExprPtr> text;
            text.push_back(std::move(result));
            result = makeCall("ora_to_number", std::move(text));
        }
    };
    auto isLiteral = [](const Expr &search) {
        return search.kind == ExprKind::Number || (search.kind == ExprKind::String && !search.text.empty());
    };
    bool literalSearches = true;
    for (size_t i = 0; i < pairs; ++i)
        literalSearches = literalSearches && isLiteral(*args[1 + 2 * i]);
    bool known = false;
    Value knownValue;
    if (literalSearches && args[0]->kind == ExprKind::Param)
        noteDecodedParam(decode, known, knownValue);
    known = known && m_foldDecodes;
    // This DECODE's own search values, for the branch a known value picks.
    DecodedParam own;
    if (known) {
        own.numbers = args[1]->kind == ExprKind::Number;
        for (size_t i = 0; i < pairs; ++i)
            own.literals.push_back(args[1 + 2 * i]->text);
    }
    for (ExprPtr &arg : args)
        rewrite(arg, scope);
    // Oracle compares in the type of the first search value.
    const ValueType subjectType = typeOf(*args[0], scope);
    if (args[1]->kind == ExprKind::Number && args[0]->kind != ExprKind::Param
        && subjectType != ValueType::Number && subjectType != ValueType::Date) {
        for (size_t i = 0; i < pairs; ++i) {
            ExprPtr &search = args[1 + 2 * i];
            if (search->kind == ExprKind::String)
                toNumberLiteral(*search);
            if (search->kind == ExprKind::Number)
                search = numericLiteral(std::move(search));
        }
    } else if (args[1]->kind == ExprKind::String && subjectType == ValueType::Number) {
        std::vector<ExprPtr> subject;
        subject.push_back(std::move(args[0]));
        args[0] = makeCall("ora_to_char", std::move(subject));
    } else if (subjectType == ValueType::Text && textBesideNumberParam(*args[1])) {
        std::vector<ExprPtr> subject;
        subject.push_back(std::move(args[0]));
        args[0] = makeCall("ora_to_number", std::move(subject));
    }

    if (literalSearches) {
        node->hasOperand = true;
        node->args.push_back(std::move(args[0]));
    } else {
        m_clonedNodes += nodeCount(*args[0]) * pairs;
        if (m_clonedNodes > maxClonedNodes)
            throw DatabaseError("ORA-03001: unimplemented feature: DECODE nested too deeply in its"
                                " first argument");
    }
    for (size_t i = 0; i < pairs; ++i) {
        ExprPtr &search = args[1 + 2 * i];
        ExprPtr &result = args[2 + 2 * i];
        ExprPtr condition;
        if (literalSearches) {
            condition = std::move(search);
        } else if (search->kind == ExprKind::Null) {
            condition = Expr::make(ExprKind::IsNull);
            condition->args.push_back(cloneExpr(*args[0]));
        } else {
            condition = Expr::make(ExprKind::Binary, "IS");
            condition->args.push_back(cloneExpr(*args[0]));
            condition->args.push_back(std::move(search));
        }
        coerce(result);
        node->args.push_back(std::move(condition));
        node->args.push_back(std::move(result));
    }
    if (hasDefault) {
        coerce(args.back());
        node->hasElse = true;
        node->args.push_back(std::move(args.back()));
    }
    if (known) {
        // The value is bound already: in a condition, the DECODE is the
        // result it picks, when that is a literal of the DECODE's own type
        // (a number where the first result is a number, a text where it is
        // a text), which compares exactly as the CASE's result would; or null.
        const int match = decodeMatch(own, knownValue);
        ExprPtr none = Expr::make(ExprKind::Null);
        ExprPtr &picked = match >= 0 ? node->args[2 + 2 * size_t(match)]
                          : node->hasElse ? node->args.back() : none;
        const ValueType resultType = typeOf(*node->args[2], scope);
        if (match != -2
            && (picked->kind == ExprKind::Null
                || (picked->kind == ExprKind::Number && resultType == ValueType::Number)
                || (picked->kind == ExprKind::String && !picked->text.empty()
                    && resultType == ValueType::Text)))
            return std::move(picked);
    }
    return node;
}

// A DECODE of a parameter against literals only: noted in decodedParams;
// known tells whether this translation has its value.
void Translator::noteDecodedParam(const Expr &decode, bool &known, Value &value)
{
    const Expr &param = *decode.args[0];
    if (param.text.size() < 2 || param.text[0] != '?')
        return;
    const int number = std::atoi(param.text.c_str() + 1);
    const size_t pairs = (decode.args.size() - 1) / 2;
    const bool numbers = decode.args[1]->kind == ExprKind::Number;
    bool sameKind = true;
    for (size_t i = 0; i < pairs; ++i)
        sameKind = sameKind && (decode.args[1 + 2 * i]->kind == ExprKind::Number) == numbers;
    auto [it, fresh] = m_decodedParams.try_emplace(number);
    DecodedParam &noted = it->second;
    if (fresh) {
        noted.number = number;
        noted.numbers = numbers;
    }
    if (!sameKind || noted.numbers != numbers)
        m_mixedDecodedParams.insert(number);
    for (size_t i = 0; i < pairs; ++i) {
        const std::string &literal = decode.args[1 + 2 * i]->text;
        if (std::find(noted.literals.begin(), noted.literals.end(), literal) == noted.literals.end())
            noted.literals.push_back(literal);
    }
    const auto value_ = m_knownParams.find(number);
    known = sameKind && value_ != m_knownParams.end();
    if (known)
        value = value_->second;
}

std::vector<DecodedParam> Translator::decodedParams() const
{
    std::vector<DecodedParam> out;
    for (const auto &[number, param] : m_decodedParams)
        if (!m_mixedDecodedParams.count(number))
            out.push_back(param);
    return out;
}

int decodeMatch(const DecodedParam &p, const Value &v)
{
    if (v.isNull() || (v.type() == db::ValueType::Text && v.toText().empty()))   // '' is null
        return -1;
    const bool number = v.type() == db::ValueType::Integer || v.type() == db::ValueType::Number;
    if (p.numbers != number || (!number && v.type() != db::ValueType::Text))
        return -2;
    for (size_t i = 0; i < p.literals.size(); ++i) {
        if (number ? std::strtod(p.literals[i].c_str(), nullptr) == v.toNumber()
                   : p.literals[i] == v.toText())
            return int(i);
    }
    return -1;
}

void Translator::rewriteCall(ExprPtr &e, const Scope &scope)
{
    NameChain &chain = e->chain;
    if (chain.empty()) {   // already an emitted function
        for (ExprPtr &arg : e->args)
            rewrite(arg, scope);
        return;
    }
    auto argCount = [&](size_t low, size_t high) {
        if (e->args.size() < low)
            throw DatabaseError("ORA-00938: not enough arguments for function");
        if (e->args.size() > high)
            throw DatabaseError("ORA-00939: too many arguments for function");
    };

    if (chain.size() >= 2 || chain[0].quoted) {
        auto routine = m_catalog.resolve(joinChain(chain));
        if (!routine) {
            std::string quoted;
            for (const Name &part : chain)
                quoted += (quoted.empty() ? "\"" : ".\"") + nameKey(part) + "\"";
            throw DatabaseError("ORA-00904: " + quoted + ": invalid identifier");
        }
        e->text = *routine;
        chain.clear();
        for (ExprPtr &arg : e->args)
            rewrite(arg, scope);
        return;
    }

    const std::string upper = toUpper(chain[0].text);
    if (upper == "DECODE") {
        e = decodeToCase(*e, scope);
        return;
    }
    if (upper == "LNNVL") {   // true when its condition is false or unknown
        argCount(1, 1);
        const Expr &condition = *e->args[0];
        const bool simple = condition.kind == ExprKind::Like || condition.kind == ExprKind::IsNull
            || condition.kind == ExprKind::In || condition.kind == ExprKind::Quantified
            || (condition.kind == ExprKind::Binary && isComparison(condition.text));
        if (!simple)
            throw DatabaseError("ORA-03001: unimplemented feature: LNNVL of anything but one comparison");
        auto node = Expr::make(ExprKind::Case);
        node->args.push_back(std::move(e->args[0]));
        node->args.push_back(Expr::make(ExprKind::Number, "0"));
        node->hasElse = true;
        node->args.push_back(Expr::make(ExprKind::Number, "1"));
        e = std::move(node);
        rewrite(e, scope);
        return;
    }
    if (upper == "NVL2") {
        argCount(3, 3);
        auto node = Expr::make(ExprKind::Case);
        auto test = Expr::make(ExprKind::IsNull);
        test->negated = true;
        test->args.push_back(std::move(e->args[0]));
        node->args.push_back(std::move(test));
        node->args.push_back(std::move(e->args[1]));
        node->hasElse = true;
        node->args.push_back(std::move(e->args[2]));
        e = std::move(node);
        rewrite(e, scope);
        return;
    }

    // SUM, AVG and COUNT read a DECODE of theirs as a number whatever its type.
    const bool typeFree = !e->over && (upper == "SUM" || upper == "AVG" || upper == "COUNT");
    for (ExprPtr &arg : e->args) {
        if (arg->kind == ExprKind::Star)
            continue;
        if (typeFree && arg->kind == ExprKind::Call && arg->chain.size() == 1 && !arg->chain[0].quoted
            && sameName(arg->chain[0].text, "DECODE")) {
            arg = decodeToCase(*arg, scope, true);
            continue;
        }
        rewrite(arg, scope);
    }
    if (e->over) {
        for (ExprPtr &p : e->over->partitionBy)
            rewrite(p, scope);
        for (OrderItem &item : e->over->orderBy) {
            rewrite(item.expr, scope);
            oracleNullOrder(item);
        }
    }

    if (const Builtin *builtin = findBuiltin(upper)) {
        argCount(size_t(builtin->minArgs), size_t(builtin->maxArgs));
        e->text = std::string(builtin->sqliteName);
        chain.clear();
        if (upper == "TO_CHAR" && e->args.size() == 1 && typeOf(*e->args[0], scope) == ValueType::Date)
            e->args.push_back(Expr::make(ExprKind::String, sessionDateFormat));
        if (upper == "COALESCE")
            nestArguments(*e);
        return;
    }
    if (upper == "LEAST" || upper == "GREATEST") {
        argCount(1, 255);
        if (e->args.size() == 1) {
            e = std::move(e->args[0]);
            return;
        }
        e->text = upper == "LEAST" ? "min" : "max";   // SQLite's scalar min/max: null when any is null
        chain.clear();
        nestArguments(*e);
        return;
    }
    if (upper == "CAST") {
        argCount(1, 1);
        std::string type = e->text;
        if (type == "NUMBER" || type == "DECIMAL" || type == "FLOAT")
            type = "NUMERIC";
        else if (type == "INTEGER" || type == "INT" || type == "SMALLINT")
            type = "INTEGER";
        else if (type == "DATE" || type == "TIMESTAMP")
            type = "REAL";
        else
            type = "TEXT";
        e->text = "CAST";
        chain = NameChain{Name{type, false}};
        return;
    }
    if (upper == "COUNT" || upper == "SUM" || upper == "MIN" || upper == "MAX" || upper == "AVG") {
        e->text = upper == "SUM" ? "ora_sum" : upper;   // ora_sum: exact decimal sums
        chain.clear();
        return;
    }
    if (auto routine = m_catalog.resolve(upper)) {
        e->text = *routine;
        chain.clear();
        return;
    }
    e->text = chain[0].text;   // another SQLite function (window functions, extensions)
    chain.clear();
}

void Translator::rewriteConcat(ExprPtr &e, const Scope &scope)
{
    std::vector<ExprPtr> parts;
    // a || b || c parses as ((a || b) || c): flatten the left spine.
    std::vector<ExprPtr> rightParts;
    ExprPtr current = std::move(e);
    while (current->kind == ExprKind::Binary && current->text == "||") {
        rightParts.push_back(std::move(current->args[1]));
        current = std::move(current->args[0]);
    }
    parts.push_back(std::move(current));
    for (auto it = rightParts.rbegin(); it != rightParts.rend(); ++it)
        parts.push_back(std::move(*it));
    for (ExprPtr &part : parts) {
        rewrite(part, scope);
        if (typeOf(*part, scope) == ValueType::Date) {
            std::vector<ExprPtr> args;
            args.push_back(std::move(part));
            args.push_back(Expr::make(ExprKind::String, sessionDateFormat));
            part = makeCall("ora_to_char", std::move(args));
        }
    }
    e = makeCall("ora_concat", std::move(parts));
    nestArguments(*e);
}

// Wraps each largest constant subexpression that reads the clock or the
// session user in "(SELECT ...)" (see the file comment).

// ----- other statements --------------------------------------------------

void Translator::dml(DmlStatement &statement)
{
    Name alias = statement.alias;
    tableName(statement.table, alias, false);
    const Scope scope;
    for (ExprPtr &value : statement.values) {
        rewrite(value, scope);
        hoistSessionValues(value);
    }
    if (statement.query)
        query(*statement.query);
    for (auto &assignment : statement.assignments) {
        rewrite(assignment.second, scope);
        hoistSessionValues(assignment.second);
    }
    if (statement.where) {
        rewrite(statement.where, scope);
        hoistSessionValues(statement.where);
    }
}

std::string Translator::procedureCall(ExprPtr call)
{
    if (call->kind != ExprKind::Column && call->kind != ExprKind::Call)
        invalidStatement();
    const std::string name = joinChain(call->chain);
    auto routine = m_catalog.resolve(name);
    if (!routine)
        throw DatabaseError("ORA-06550: line 1, column 7:\nPLS-00201: identifier '" + toUpper(name)
                            + "' must be declared");
    auto node = makeCall(*routine, std::move(call->args));
    const Scope scope;
    for (ExprPtr &arg : node->args)
        rewrite(arg, scope);
    return "SELECT " + printExpr(*node);
}
TranslationChoice translationChoice(const Translation &asTexts, const std::vector<Value> &params)
{
    TranslationChoice choice;
    for (int n : asTexts.textComparedParams)
        if (n >= 1 && size_t(n) <= params.size()
            && (params[n - 1].type() == db::ValueType::Integer
                || params[n - 1].type() == db::ValueType::Number)) {
            choice.numericParams.push_back(n);
            choice.key += '\0' + std::to_string(n);
        }
    for (const DecodedParam &p : asTexts.decodedParams) {
        if (p.number < 1 || size_t(p.number) > params.size())
            continue;
        const int match = decodeMatch(p, params[p.number - 1]);
        if (match == -2)
            continue;
        choice.knownParams.emplace(p.number, params[p.number - 1]);
        choice.key += '\1' + std::to_string(p.number) + '=' + std::to_string(match);
    }
    return choice;
}

} // namespace orven::db::sqlite
