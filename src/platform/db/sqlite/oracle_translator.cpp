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
// becomes NULL; ORDER BY sorts nulls as Oracle does (last going up); SYSDATE and USER become ora_sysdate() and ora_user(), and
// every constant subexpression around them is wrapped in a scalar subquery
// "(SELECT ...)", which SQLite evaluates once per statement: one clock
// reading per statement as on Oracle, and no function call per row.
//
// Result column names follow Oracle: an unaliased expression gets its text,
// upper-cased and without blanks, as alias ("TO_NUMBER(CODIGO_PRODUTO)").
//
// Date typing (Translation::dateColumns): a result column is a date when its
// expression is SYSDATE, TO_DATE, ADD_MONTHS, LAST_DAY, TRUNC/ROUND of a
// date, NVL/DECODE/CASE/MIN/MAX/GREATEST/LEAST whose first typed operand is
// a date, date +/- number, or a column of a FROM subquery that is one of
// these. A plain reference to a table column is left to the driver (SQLite
// knows its declared type, also through subqueries). Inside expressions a
// table column counts as a date when its name says so by the ERP's naming
// (DATA, DATA_*, DT_*, *_DATA), since the adapter does not read the schema.
// A "*" over a table ends the list: entries past it are unknown (false).
#include "platform/db/sqlite/oracle_translator.h"

#include "platform/db/parameters.h"

#include "platform/db/errors.h"
#include "platform/db/sqlite/outer_joins.h"
#include "platform/db/sqlite/sql_lexer.h"
#include "platform/db/sqlite/sql_parser.h"
#include "platform/db/sqlite/sql_printer.h"

#include <cctype>
#include <cstdlib>

namespace orven::db::sqlite {

namespace {

enum class ValueType { Unknown, Number, Text, Date };

struct ColumnShape {
    std::string name;   // upper case unless quoted
    ValueType type = ValueType::Unknown;
    bool date = false;  // what dateColumns reports
};

struct QueryShape {
    std::vector<ColumnShape> columns;
    bool complete = true;   // false after a "*" over a table
};

struct Source {
    std::string alias;      // upper case
    bool isTable = true;
    QueryShape shape;       // subqueries only
};
using Scope = std::vector<Source>;

constexpr const char *sessionDateFormat = "DD/MM/YYYY";

[[noreturn]] void invalidStatement()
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

std::string nameKey(const Name &name) { return name.quoted ? name.text : toUpper(name.text); }


bool looksLikeDateColumn(std::string_view upperName)
{
    auto startsWith = [&](std::string_view p) { return upperName.substr(0, p.size()) == p; };
    auto endsWith = [&](std::string_view s) {
        return upperName.size() >= s.size() && upperName.substr(upperName.size() - s.size()) == s;
    };
    return upperName == "DATA" || startsWith("DATA_") || startsWith("DT_") || endsWith("_DATA");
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

ExprPtr makeCall(std::string name, std::vector<ExprPtr> args = {})
{
    auto call = Expr::make(ExprKind::Call, std::move(name));
    call->args = std::move(args);
    return call;
}

std::unique_ptr<Query> cloneQuery(const Query &query);

ExprPtr cloneExpr(const Expr &e)
{
    auto copy = Expr::make(e.kind, e.text);
    copy->chain = e.chain;
    copy->outerJoin = e.outerJoin;
    copy->negated = e.negated;
    copy->distinct = e.distinct;
    copy->hasOperand = e.hasOperand;
    copy->hasElse = e.hasElse;
    for (const ExprPtr &arg : e.args)
        copy->args.push_back(arg ? cloneExpr(*arg) : nullptr);
    if (e.query)
        copy->query = cloneQuery(*e.query);
    if (e.over) {
        copy->over = std::make_unique<WindowSpec>();
        for (const ExprPtr &p : e.over->partitionBy)
            copy->over->partitionBy.push_back(cloneExpr(*p));
        for (const OrderItem &item : e.over->orderBy)
            copy->over->orderBy.push_back(OrderItem{cloneExpr(*item.expr), item.direction, item.nulls});
        copy->over->frame = e.over->frame;
    }
    return copy;
}

std::vector<OrderItem> cloneOrder(const std::vector<OrderItem> &items)
{
    std::vector<OrderItem> out;
    for (const OrderItem &item : items)
        out.push_back(OrderItem{cloneExpr(*item.expr), item.direction, item.nulls});
    return out;
}

ExprPtr cloneOptional(const ExprPtr &e) { return e ? cloneExpr(*e) : nullptr; }

std::unique_ptr<Query> cloneQuery(const Query &query)
{
    auto copy = std::make_unique<Query>();
    for (const CommonTable &table : query.with)
        copy->with.push_back(CommonTable{table.name, table.columns, cloneQuery(*table.query)});
    for (const Select &s : query.selects) {
        Select c;
        c.distinct = s.distinct;
        for (const SelectItem &item : s.items)
            c.items.push_back(SelectItem{cloneExpr(*item.expr), item.alias, item.heading});
        for (const FromItem &f : s.from) {
            FromItem fc;
            fc.table = f.table;
            fc.subquery = f.subquery ? cloneQuery(*f.subquery) : nullptr;
            fc.alias = f.alias;
            fc.join = f.join;
            fc.on = cloneOptional(f.on);
            fc.usingColumns = f.usingColumns;
            c.from.push_back(std::move(fc));
        }
        c.where = cloneOptional(s.where);
        for (const ExprPtr &g : s.groupBy)
            c.groupBy.push_back(cloneExpr(*g));
        c.having = cloneOptional(s.having);
        c.nested = s.nested ? cloneQuery(*s.nested) : nullptr;
        copy->selects.push_back(std::move(c));
    }
    copy->operators = query.operators;
    copy->orderBy = cloneOrder(query.orderBy);
    copy->limit = query.limit;
    return copy;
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

ExprPtr scalarSubquery(ExprPtr inner)
{
    auto query = std::make_unique<Query>();
    Select select;
    select.items.push_back(SelectItem{std::move(inner), {}, {}});
    query->selects.push_back(std::move(select));
    auto node = Expr::make(ExprKind::Subquery);
    node->query = std::move(query);
    return node;
}

bool isAggregateName(std::string_view name, size_t argCount)
{
    return sameName(name, "count") || sameName(name, "sum") || sameName(name, "avg")
        || sameName(name, "total") || sameName(name, "group_concat")
        || ((sameName(name, "min") || sameName(name, "max")) && argCount == 1);
}

// Oracle sorts nulls as the largest values: last going up, first going down.
// SQLite sorts them first going up.
void oracleNullOrder(OrderItem &item)
{
    if (item.nulls.empty())
        item.nulls = item.direction == "DESC" ? "NULLS FIRST" : "NULLS LAST";
}

class Translator {
public:
    explicit Translator(const RoutineCatalog &catalog) : m_catalog(catalog) {}

    QueryShape query(Query &q);
    void dml(DmlStatement &statement);
    std::string procedureCall(ExprPtr call);

private:
    QueryShape select(Select &s, Scope &scope);
    void extractRownum(Query &q);
    void rewrite(ExprPtr &e, const Scope &scope);
    void rewriteColumn(ExprPtr &e);
    void rewriteCall(ExprPtr &e, const Scope &scope);
    void rewriteConcat(ExprPtr &e, const Scope &scope);
    ExprPtr decodeToCase(Expr &decode);
    void hoistRoot(ExprPtr &e);
    void tableName(NameChain &table, Name &alias, bool giveAlias);

    ValueType typeOf(const Expr &e, const Scope &scope) const;
    const ColumnShape *resolveColumn(const Expr &column, const Scope &scope) const;

    const RoutineCatalog &m_catalog;
};

// ----- queries -----------------------------------------------------------

QueryShape Translator::query(Query &q)
{
    for (CommonTable &table : q.with)
        query(*table.query);
    extractRownum(q);
    QueryShape result;
    Scope firstScope;
    for (size_t i = 0; i < q.selects.size(); ++i) {
        Scope scope;
        QueryShape shape = select(q.selects[i], scope);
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
    // ORDER BY of a single query may name its tables; of a compound, only result columns.
    const Scope &orderScope = q.selects.size() == 1 ? firstScope : Scope();
    for (OrderItem &item : q.orderBy) {
        rewrite(item.expr, orderScope);
        hoistRoot(item.expr);
        oracleNullOrder(item);
    }
    return result;
}

// "WHERE ROWNUM = 1" / "ROWNUM <= n" / "ROWNUM < n" becomes LIMIT.
void Translator::extractRownum(Query &q)
{
    auto isRownum = [](const Expr &e) {
        return e.kind == ExprKind::Column && e.chain.size() == 1 && !e.chain[0].quoted
            && sameName(e.chain[0].text, "ROWNUM");
    };
    if (q.selects.size() != 1 || !q.selects[0].where)
        return;
    Select &s = q.selects[0];
    std::vector<ExprPtr> kept;
    for (ExprPtr &term : splitConjuncts(std::move(s.where))) {
        if (term->kind == ExprKind::Binary && term->args.size() == 2) {
            std::string op = term->text;
            Expr *rownum = term->args[0].get();
            Expr *bound = term->args[1].get();
            if (isRownum(*bound)) {   // n >= ROWNUM
                std::swap(rownum, bound);
                op = op == ">=" ? "<=" : op == ">" ? "<" : op;
            }
            const bool simpleBound = bound->kind == ExprKind::Number || bound->kind == ExprKind::Param;
            if (isRownum(*rownum) && simpleBound && (op == "=" || op == "<=" || op == "<")) {
                if (op == "=")
                    q.limit = bound->kind == ExprKind::Number && bound->text == "1"
                        ? "1"
                        : "CASE WHEN " + printExpr(*bound) + " = 1 THEN 1 ELSE 0 END";
                else if (op == "<=")
                    q.limit = printExpr(*bound);
                else
                    q.limit = "(" + printExpr(*bound) + ") - 1";
                continue;
            }
        }
        kept.push_back(std::move(term));
    }
    s.where = joinConjuncts(std::move(kept));
}

void Translator::tableName(NameChain &table, Name &alias, bool giveAlias)
{
    if (table.size() < 2)
        return;
    if (giveAlias && alias.text.empty())
        alias = table.back();
    table = NameChain{Name{joinChain(table), true}};
}

QueryShape Translator::select(Select &s, Scope &scope)
{
    if (s.nested)
        return query(*s.nested);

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
        }
        if (!item.alias.text.empty())
            source.alias = nameKey(item.alias);
        else if (!item.table.empty())
            source.alias = nameKey(item.table.back());
        scope.push_back(std::move(source));
    }

    rewriteOuterJoins(s);

    for (SelectItem &item : s.items)
        rewrite(item.expr, scope);
    for (FromItem &item : s.from)
        if (item.on)
            rewrite(item.on, scope);
    if (s.where)
        rewrite(s.where, scope);
    for (ExprPtr &g : s.groupBy)
        rewrite(g, scope);
    if (s.having)
        rewrite(s.having, scope);

    if (!s.from.empty()) {
        for (SelectItem &item : s.items)
            hoistRoot(item.expr);
        for (FromItem &item : s.from)
            if (item.on)
                hoistRoot(item.on);
        if (s.where)
            hoistRoot(s.where);
        if (s.having)
            hoistRoot(s.having);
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
        if (item.alias.text.empty() && e.kind != ExprKind::Column && e.kind != ExprKind::Param
            && !item.heading.empty())
            item.alias = Name{item.heading, true};
        ColumnShape column;
        if (!item.alias.text.empty())
            column.name = nameKey(item.alias);
        else if (e.kind == ExprKind::Column)
            column.name = nameKey(e.chain.back());
        else
            column.name = item.heading;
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

// ----- expressions -------------------------------------------------------

void Translator::rewrite(ExprPtr &e, const Scope &scope)
{
    switch (e->kind) {
    case ExprKind::String:
        if (e->text.empty())
            e = Expr::make(ExprKind::Null);   // Oracle: '' is NULL
        return;
    case ExprKind::Column:
        rewriteColumn(e);
        return;
    case ExprKind::Star:
        if (e->chain.size() >= 2)
            e->chain.erase(e->chain.begin(), e->chain.end() - 1);
        return;
    case ExprKind::Call:
        rewriteCall(e, scope);
        return;
    case ExprKind::Binary:
        if (e->text == "||") {
            rewriteConcat(e, scope);
            return;
        }
        if (e->text == "/") {   // Oracle divides exactly; SQLite truncates integer / integer
            rewrite(e->args[0], scope);
            rewrite(e->args[1], scope);
            auto real = Expr::make(ExprKind::Binary, "*");
            real->args.push_back(std::move(e->args[0]));
            real->args.push_back(Expr::make(ExprKind::Number, "1.0"));
            e->args[0] = std::move(real);
            return;
        }
        break;
    default:
        break;
    }
    for (ExprPtr &arg : e->args)
        if (arg)
            rewrite(arg, scope);
    if (e->query)
        query(*e->query);
}

void Translator::rewriteColumn(ExprPtr &e)
{
    e->outerJoin = false;   // "(+)" outside a WHERE conjunct has no meaning here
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
        else if (upper == "ROWNUM" || upper == "LEVEL")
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

ExprPtr Translator::decodeToCase(Expr &decode)
{
    std::vector<ExprPtr> &args = decode.args;
    if (args.size() < 3)
        throw DatabaseError("ORA-00938: not enough arguments for function");
    auto node = Expr::make(ExprKind::Case);
    const size_t pairs = (args.size() - 1) / 2;
    const bool hasDefault = (args.size() - 1) % 2 == 1;

    // The result takes the type of the first result (Oracle converts the others).
    const Expr &first = *args[2];
    const bool textResult = first.kind == ExprKind::String && !first.text.empty();
    const bool numberResult = first.kind == ExprKind::Number;
    auto coerce = [&](ExprPtr &result) {
        if (textResult && result->kind == ExprKind::Number)
            result->kind = ExprKind::String;
        else if (numberResult && result->kind == ExprKind::String && isNumberText(result->text))
            result->kind = ExprKind::Number;
    };

    for (size_t i = 0; i < pairs; ++i) {
        ExprPtr &search = args[1 + 2 * i];
        ExprPtr &result = args[2 + 2 * i];
        ExprPtr condition;
        const bool searchIsNull = search->kind == ExprKind::Null
            || (search->kind == ExprKind::String && search->text.empty());
        if (searchIsNull) {
            condition = Expr::make(ExprKind::IsNull);
            condition->args.push_back(cloneExpr(*args[0]));
        } else {
            condition = Expr::make(ExprKind::Binary, "IS");   // IS: null matches null, as DECODE does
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
    return node;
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
        e = decodeToCase(*e);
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

    for (ExprPtr &arg : e->args)
        if (arg->kind != ExprKind::Star)
            rewrite(arg, scope);
    if (e->over) {
        for (ExprPtr &p : e->over->partitionBy)
            rewrite(p, scope);
        for (OrderItem &item : e->over->orderBy) {
            rewrite(item.expr, scope);
            oracleNullOrder(item);
        }
    }

    struct Mapping {
        const char *oracle;
        const char *sqlite;
        size_t minArgs;
        size_t maxArgs;
    };
    static constexpr Mapping mappings[] = {
        {"NVL", "coalesce", 2, 2},           {"TO_NUMBER", "ora_to_number", 1, 3},
        {"TO_CHAR", "ora_to_char", 1, 3},    {"TO_DATE", "ora_to_date", 1, 3},
        {"TRUNC", "ora_trunc", 1, 2},        {"ROUND", "ora_round", 1, 2},
        {"LPAD", "ora_lpad", 2, 3},          {"RPAD", "ora_rpad", 2, 3},
        {"SUBSTR", "ora_substr", 2, 3},      {"TRIM", "ora_trim", 1, 2},
        {"LTRIM", "ora_ltrim", 1, 2},        {"RTRIM", "ora_rtrim", 1, 2},
        {"UPPER", "ora_upper", 1, 1},        {"LOWER", "ora_lower", 1, 1},
        {"INITCAP", "ora_initcap", 1, 1},    {"INSTR", "ora_instr", 2, 4},
        {"LENGTH", "ora_length", 1, 1},      {"MOD", "ora_mod", 2, 2},
        {"FLOOR", "ora_floor", 1, 1},        {"CEIL", "ora_ceil", 1, 1},
        {"ADD_MONTHS", "ora_add_months", 2, 2}, {"LAST_DAY", "ora_last_day", 1, 1},
        {"REPLACE", "ora_replace", 2, 3},    {"SIGN", "ora_sign", 1, 1},
        {"POWER", "ora_power", 2, 2},        {"CONCAT", "ora_concat", 2, 2},
        {"CHR", "char", 1, 1},               {"ASCII", "unicode", 1, 1},
        {"ABS", "abs", 1, 1},                {"COALESCE", "coalesce", 2, 255},
        {"NULLIF", "nullif", 2, 2},
    };
    for (const Mapping &m : mappings) {
        if (upper != m.oracle)
            continue;
        argCount(m.minArgs, m.maxArgs);
        e->text = m.sqlite;
        chain.clear();
        if (upper == "TO_CHAR" && e->args.size() == 1 && typeOf(*e->args[0], scope) == ValueType::Date)
            e->args.push_back(Expr::make(ExprKind::String, sessionDateFormat));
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
        e->text = upper;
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
}

// Wraps each largest constant subexpression that reads the clock or the
// session user in "(SELECT ...)" (see the file comment).
namespace hoisting {

struct Constness {
    bool constant = false;
    bool sessionValue = false;   // reads SYSDATE or USER
};

Constness analyze(ExprPtr &e);

void wrapChildren(Expr &e, const std::vector<Constness> &children)
{
    for (size_t i = 0; i < e.args.size(); ++i)
        if (children[i].constant && children[i].sessionValue)
            e.args[i] = scalarSubquery(std::move(e.args[i]));
}

Constness analyze(ExprPtr &e)
{
    switch (e->kind) {
    case ExprKind::String:
    case ExprKind::Number:
    case ExprKind::Null:
    case ExprKind::Param:
        return {true, false};
    case ExprKind::Column:
    case ExprKind::Star:
    case ExprKind::Raw:
    case ExprKind::Subquery:
    case ExprKind::Exists:
        return {false, false};
    default:
        break;
    }
    std::vector<Constness> children;
    bool allConstant = !e->query;
    bool session = false;
    for (ExprPtr &arg : e->args) {
        Constness c = arg ? analyze(arg) : Constness{true, false};
        allConstant = allConstant && c.constant;
        session = session || c.sessionValue;
        children.push_back(c);
    }
    Constness self{allConstant, session};
    if (e->kind == ExprKind::Call) {
        if (e->text == "ora_sysdate" || e->text == "ora_user")
            return {true, true};
        // Aggregates and windows vary per row; ERP routines may have effects.
        if (e->over || isAggregateName(e->text, e->args.size()) || e->text.find("__") != std::string::npos)
            self.constant = false;
        if (e->over) {
            for (ExprPtr &p : e->over->partitionBy) {
                Constness c = analyze(p);
                if (c.constant && c.sessionValue)
                    p = scalarSubquery(std::move(p));
            }
        }
    }
    if (!self.constant)
        wrapChildren(*e, children);
    return self;
}

} // namespace hoisting

void Translator::hoistRoot(ExprPtr &e)
{
    hoisting::Constness c = hoisting::analyze(e);
    if (c.constant && c.sessionValue)
        e = scalarSubquery(std::move(e));
}

// ----- types -------------------------------------------------------------

const ColumnShape *Translator::resolveColumn(const Expr &column, const Scope &scope) const
{
    const std::string name = nameKey(column.chain.back());
    const std::string qualifier = column.chain.size() >= 2 ? nameKey(column.chain[column.chain.size() - 2]) : "";
    for (const Source &source : scope) {
        if (!qualifier.empty() && source.alias != qualifier)
            continue;
        if (source.isTable)
            continue;
        for (const ColumnShape &shape : source.shape.columns)
            if (shape.name == name)
                return &shape;
    }
    return nullptr;
}

ValueType Translator::typeOf(const Expr &e, const Scope &scope) const
{
    auto firstKnown = [&](size_t from, size_t step, size_t end) {
        for (size_t i = from; i < end && i < e.args.size(); i += step)
            if (ValueType t = typeOf(*e.args[i], scope); t != ValueType::Unknown)
                return t;
        return ValueType::Unknown;
    };
    switch (e.kind) {
    case ExprKind::String:
        return ValueType::Text;
    case ExprKind::Number:
        return ValueType::Number;
    case ExprKind::Column: {
        if (const ColumnShape *inner = resolveColumn(e, scope))
            return inner->type;
        return looksLikeDateColumn(toUpper(e.chain.back().text)) ? ValueType::Date : ValueType::Unknown;
    }
    case ExprKind::Paren:
        return e.args.size() == 1 ? typeOf(*e.args[0], scope) : ValueType::Unknown;
    case ExprKind::Subquery: {
        const Query &q = *e.query;
        if (q.selects.empty() || q.selects[0].items.empty() || q.selects[0].nested)
            return ValueType::Unknown;
        return typeOf(*q.selects[0].items[0].expr, Scope());
    }
    case ExprKind::Case: {
        const size_t start = e.hasOperand ? 2 : 1;
        ValueType t = firstKnown(start, 2, e.args.size() - (e.hasElse ? 1 : 0));
        if (t == ValueType::Unknown && e.hasElse)
            t = typeOf(*e.args.back(), scope);
        return t;
    }
    case ExprKind::Unary:
        return e.text == "NOT" ? ValueType::Number : typeOf(*e.args[0], scope);
    case ExprKind::Binary: {
        if (e.text != "+" && e.text != "-")
            return ValueType::Number;   // arithmetic and truth values
        const ValueType left = typeOf(*e.args[0], scope);
        const ValueType right = typeOf(*e.args[1], scope);
        if (e.text == "+")
            return (left == ValueType::Date) != (right == ValueType::Date) ? ValueType::Date : ValueType::Number;
        if (left != ValueType::Date)
            return ValueType::Number;
        if (right == ValueType::Date)
            return ValueType::Number;   // days between two dates
        if (right == ValueType::Number || e.args[1]->kind == ExprKind::Param)
            return ValueType::Date;
        return ValueType::Unknown;
    }
    case ExprKind::Call: {
        const std::string &f = e.text;
        if (f == "ora_sysdate" || f == "ora_to_date" || f == "ora_add_months" || f == "ora_last_day")
            return ValueType::Date;
        if (f == "ora_trunc" || f == "ora_round") {
            if (e.args.size() >= 2 && e.args[1]->kind == ExprKind::String)
                return ValueType::Date;
            const ValueType t = typeOf(*e.args[0], scope);
            return e.args.size() == 1 && (t == ValueType::Date || t == ValueType::Unknown) ? t : ValueType::Number;
        }
        if (f == "coalesce" || f == "min" || f == "max" || f == "MIN" || f == "MAX" || f == "lag"
            || f == "lead" || f == "first_value" || f == "last_value")
            return firstKnown(0, 1, e.args.size());
        if (f == "nullif" || f == "CAST")
            return f == "CAST" ? (e.chain.back().text == "REAL" ? ValueType::Date : ValueType::Unknown)
                               : typeOf(*e.args[0], scope);
        if (f == "ora_to_number" || f == "COUNT" || f == "SUM" || f == "AVG" || f == "abs"
            || f == "ora_length" || f == "ora_instr" || f == "ora_mod" || f == "ora_floor"
            || f == "ora_ceil" || f == "ora_sign" || f == "ora_power" || f == "unicode"
            || f == "row_number" || f == "rank" || f == "dense_rank")
            return ValueType::Number;
        if (f.rfind("ora_", 0) == 0 || f == "char")
            return ValueType::Text;
        return ValueType::Unknown;
    }
    default:
        return ValueType::Unknown;
    }
}

// ----- other statements --------------------------------------------------

void Translator::dml(DmlStatement &statement)
{
    Name alias = statement.alias;
    tableName(statement.table, alias, false);
    const Scope scope;
    for (ExprPtr &value : statement.values) {
        rewrite(value, scope);
        hoistRoot(value);
    }
    if (statement.query)
        query(*statement.query);
    for (auto &assignment : statement.assignments) {
        rewrite(assignment.second, scope);
        hoistRoot(assignment.second);
    }
    if (statement.where) {
        rewrite(statement.where, scope);
        hoistRoot(statement.where);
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

// ----- statement kinds ---------------------------------------------------

bool matchesWordAt(std::string_view text, size_t &pos, std::string_view upperWord)
{
    while (pos < text.size() && std::isspace((unsigned char)text[pos]))
        ++pos;
    if (text.size() - pos < upperWord.size())
        return false;
    for (size_t i = 0; i < upperWord.size(); ++i)
        if (std::toupper((unsigned char)text[pos + i]) != upperWord[i])
            return false;
    const size_t end = pos + upperWord.size();
    if (end < text.size() && !std::isspace((unsigned char)text[end]))
        return false;
    pos = end;
    return true;
}

std::string nextWord(std::string_view text, size_t &pos)
{
    while (pos < text.size() && std::isspace((unsigned char)text[pos]))
        ++pos;
    const size_t start = pos;
    if (pos < text.size() && text[pos] == '"') {
        size_t end = text.find('"', pos + 1);
        if (end == std::string_view::npos)
            throw DatabaseError("ORA-01740: missing double quote in identifier");
        pos = end + 1;
        return std::string(text.substr(start, pos - start));
    }
    while (pos < text.size() && !std::isspace((unsigned char)text[pos]) && text[pos] != ';')
        ++pos;
    return std::string(text.substr(start, pos - start));
}

std::string unquoteOrUpper(const std::string &word)
{
    if (word.size() >= 2 && word.front() == '"')
        return word.substr(1, word.size() - 2);
    return toUpper(word);
}

// SET ROLE r IDENTIFIED BY p -> SELECT ora_set_role('R', 'p'). Read from the
// raw text, since a password need not be a valid token.
bool translateSetRole(std::string_view text, Translation &out)
{
    size_t pos = 0;
    if (!matchesWordAt(text, pos, "SET") || !matchesWordAt(text, pos, "ROLE"))
        return false;
    const std::string role = unquoteOrUpper(nextWord(text, pos));
    if (role.empty())
        throw DatabaseError("ORA-01919: role does not exist");
    std::string password = "NULL";
    if (matchesWordAt(text, pos, "IDENTIFIED")) {
        if (!matchesWordAt(text, pos, "BY"))
            invalidStatement();
        std::string word = nextWord(text, pos);
        if (word.size() >= 2 && word.front() == '"')
            word = word.substr(1, word.size() - 2);
        password = quoteString(word);
    }
    while (pos < text.size() && (std::isspace((unsigned char)text[pos]) || text[pos] == ';'))
        ++pos;
    if (pos != text.size())
        throw DatabaseError("ORA-00933: SQL command not properly ended");
    out.statements.push_back("SELECT ora_set_role(" + quoteString(role) + ", " + password + ")");
    return true;
}

std::vector<Token> slice(const std::vector<Token> &tokens, size_t begin, size_t end)
{
    std::vector<Token> piece(tokens.begin() + long(begin), tokens.begin() + long(end));
    piece.push_back(Token{TokenKind::End, {}, end < tokens.size() ? tokens[end].offset : 0});
    return piece;
}

std::string translateSimpleStatement(std::vector<Token> tokens, Translator &translator)
{
    const Token &first = tokens.front();
    SqlParser parser(std::move(tokens));
    if (first.isWord("DELETE") || first.isWord("INSERT") || first.isWord("UPDATE")) {
        DmlStatement statement = parser.parseDml();
        parser.expectEnd();
        translator.dml(statement);
        return printDml(statement);
    }
    if (first.isWord("SELECT") || first.isWord("WITH"))
        invalidStatement();   // a SELECT inside a block needs INTO: not offered
    ExprPtr call = parser.parseExpression();
    parser.expectEnd();
    return translator.procedureCall(std::move(call));
}

// BEGIN stmt; stmt; END; -> one statement each.
void translateBlock(const std::vector<Token> &tokens, Translator &translator, Translation &out)
{
    size_t end = tokens.size() - 1;   // the End token
    while (end > 0 && tokens[end - 1].isSymbol(";"))
        --end;
    if (end > 0 && tokens[end - 1].kind == TokenKind::Identifier && !tokens[end - 1].isWord("END")
        && end > 1 && tokens[end - 2].isWord("END"))
        --end;   // END block_name;
    if (end == 0 || !tokens[end - 1].isWord("END"))
        throw DatabaseError("ORA-06550: line 1, column 1:\nPLS-00103: Encountered the symbol \"end-of-file\"");
    --end;
    size_t start = 1;
    int depth = 0;
    for (size_t i = 1; i <= end; ++i) {
        const bool atEnd = i == end;
        if (!atEnd) {
            const Token &t = tokens[i];
            if (t.isSymbol("("))
                ++depth;
            else if (t.isSymbol(")"))
                --depth;
            if (t.isWord("BEGIN") || t.isWord("DECLARE") || t.isWord("IF") || t.isWord("LOOP"))
                invalidStatement();
            if (!(t.isSymbol(";") && depth == 0))
                continue;
        }
        const bool nullStatement = i == start + 1 && tokens[start].isWord("NULL");
        if (i > start && !nullStatement)
            out.statements.push_back(translateSimpleStatement(slice(tokens, start, i), translator));
        start = i + 1;
    }
    if (out.statements.empty())
        out.statements.push_back("SELECT NULL WHERE 0");   // BEGIN NULL; END;
}

// Schema DDL and transaction control pass through; a schema-qualified name
// after TABLE, VIEW, INDEX, ON, EXISTS, REFERENCES becomes the quoted table
// name, and the query of CREATE [OR REPLACE] VIEW is translated like any query.
bool translateDdl(const std::vector<Token> &tokens, Translator &translator, Translation &out)
{
    static constexpr const char *verbs[] = {"CREATE", "DROP", "ALTER", "COMMIT", "ROLLBACK", "SAVEPOINT",
                                            "RELEASE", "PRAGMA", "ANALYZE", "VACUUM", "REINDEX"};
    bool ddl = false;
    for (const char *verb : verbs)
        ddl = ddl || tokens.front().isWord(verb);
    if (!ddl)
        return false;

    size_t end = tokens.size() - 1;
    while (end > 0 && tokens[end - 1].isSymbol(";"))
        --end;
    std::string text;
    bool replaceView = false;
    std::string viewName;
    for (size_t i = 0; i < end; ++i) {
        const Token &t = tokens[i];
        if (t.isWord("OR") && i + 1 < end && tokens[i + 1].isWord("REPLACE") && i + 2 < end
            && tokens[i + 2].isWord("VIEW") && tokens.front().isWord("CREATE")) {
            replaceView = true;
            ++i;
            continue;
        }
        const bool isName = t.kind == TokenKind::Identifier || t.kind == TokenKind::QuotedIdentifier;
        const bool afterObjectWord = i > 0
            && (tokens[i - 1].isWord("TABLE") || tokens[i - 1].isWord("VIEW") || tokens[i - 1].isWord("INDEX")
                || tokens[i - 1].isWord("ON") || tokens[i - 1].isWord("EXISTS") || tokens[i - 1].isWord("REFERENCES"));
        if (!text.empty())
            text += ' ';
        if (isName && afterObjectWord) {
            NameChain chain{Name{t.text, t.kind == TokenKind::QuotedIdentifier}};
            while (i + 2 < end && tokens[i + 1].isSymbol(".")
                   && (tokens[i + 2].kind == TokenKind::Identifier || tokens[i + 2].kind == TokenKind::QuotedIdentifier)) {
                chain.push_back(Name{tokens[i + 2].text, tokens[i + 2].kind == TokenKind::QuotedIdentifier});
                i += 2;
            }
            const Name name = chain.size() == 1 ? chain[0] : Name{joinChain(chain), true};
            text += printName(name);
            if (tokens[i - (chain.size() - 1) * 2 - 1].isWord("VIEW"))
                viewName = printName(name);
            continue;
        }
        if (t.isWord("AS") && !viewName.empty() && i + 1 < end) {   // the view's query
            SqlParser parser(slice(tokens, i + 1, end));
            std::unique_ptr<Query> query = parser.parseQuery();
            parser.expectEnd();
            translator.query(*query);
            text += "AS " + printQuery(*query);
            break;
        }
        switch (t.kind) {
        case TokenKind::String: text += quoteString(t.text); break;
        case TokenKind::QuotedIdentifier: text += printName(Name{t.text, true}); break;
        default: text += t.text;
        }
    }
    if (replaceView)
        out.statements.push_back("DROP VIEW IF EXISTS " + viewName);
    out.statements.push_back(text);
    return true;
}

} // namespace

Translation translateOracle(std::string_view oracleText, const RoutineCatalog &catalog)
{
    Translation out;
    if (translateSetRole(oracleText, out))
        return out;

    std::vector<Token> tokens = tokenize(oracleText);
    const Token &first = tokens.front();
    Translator translator(catalog);

    if (translateDdl(tokens, translator, out))
        return out;
    if (first.isWord("BEGIN")) {
        translateBlock(tokens, translator, out);
        return out;
    }
    if (first.isWord("CALL")) {
        tokens.erase(tokens.begin());
        out.statements.push_back(translateSimpleStatement(std::move(tokens), translator));
        return out;
    }
    if (first.isWord("DELETE") || first.isWord("INSERT") || first.isWord("UPDATE")) {
        out.statements.push_back(translateSimpleStatement(std::move(tokens), translator));
        return out;
    }
    if (first.isWord("SELECT") || first.isWord("WITH") || first.isSymbol("(")) {
        SqlParser parser(std::move(tokens));
        std::unique_ptr<Query> query = parser.parseQuery();
        parser.expectEnd();
        QueryShape shape = translator.query(*query);
        out.statements.push_back(printQuery(*query));
        for (const ColumnShape &column : shape.columns)
            out.dateColumns.push_back(column.date);
        return out;
    }
    invalidStatement();
}

} // namespace orven::db::sqlite
