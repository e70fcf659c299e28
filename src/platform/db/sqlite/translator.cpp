// The level walk of the Oracle dialect adapter: each query level's FROM
// items, then the expressions of its clauses (clause_walk.h), rewritten in
// place, then the level's checks (level_checks.h) and the hoisting of
// session values (hoisting.h).
//
// Per level: schema-qualified names become the quoted table names of the
// embedded database ("ORVEN_VEN.LINHA", with the bare name as alias);
// "(+)" joins become LEFT JOINs (outer_joins.h); ROWNUM becomes a LIMIT
// (rownum.h); DUAL goes; the literal '' becomes NULL; ORDER BY sorts nulls
// as Oracle does (last going up); SYSDATE and USER become ora_sysdate() and
// ora_user(). Calls are rewritten by call_rewrites.h, comparisons and
// arithmetic by implicit_conversions.h.
//
// Result column names follow Oracle: an unaliased expression gets its text,
// upper-cased and without blanks, as alias ("TO_NUMBER(CODIGO_PRODUTO)").
#include "platform/db/sqlite/translator.h"

#include "platform/db/errors.h"
#include "platform/db/parameters.h"
#include "platform/db/sqlite/clause_walk.h"
#include "platform/db/sqlite/hoisting.h"
#include "platform/db/sqlite/level_checks.h"
#include "platform/db/sqlite/outer_joins.h"
#include "platform/db/sqlite/rownum.h"
#include "platform/db/sqlite/sql_lexer.h"
#include "platform/db/sqlite/sql_printer.h"
#include "platform/db/sqlite/stack_guard.h"
#include "platform/db/sqlite/statement_kinds.h"

#include <functional>
#include <set>

namespace orven::db::sqlite {

void oracleNullOrder(OrderItem &item)
{
    if (item.nulls.empty())
        item.nulls = item.direction == "DESC" ? "NULLS FIRST" : "NULLS LAST";
}

namespace {

// Oracle's quoted names are exact: "id" is not the column ID. SQLite finds
// a name in any case, so a quoted name that the FROM items of this level
// hold only in another case is refused as Oracle refuses it.
void checkQuotedName(const Expr &column, const Scope &scope)
{
    const Name &last = column.chain.back();
    if (!last.quoted)
        return;
    const std::string qualifier =
        column.chain.size() >= 2 ? nameKey(column.chain[column.chain.size() - 2]) : "";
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
    invalidIdentifier(column.chain);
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

Translator::Translator(const RoutineCatalog &catalog, std::string_view text,
                       const ColumnsOf &columnsOf, const std::vector<int> &numericParams,
                       const std::map<int, Value> &knownParams)
    : m_catalog(catalog), m_text(text), m_columnsOf(columnsOf), m_textCompared(numericParams),
      m_calls(*this, catalog, knownParams, m_textCompared)
{}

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
    const bool foldOutside = m_calls.foldDecodes(false); // a literal there reads as a position
    for (OrderItem &item : q.orderBy) {
        rewrite(item.expr, orderScope);
        hoistSessionValues(item.expr);
        oracleNullOrder(item);
    }
    m_calls.foldDecodes(foldOutside);
    return result;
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
        return item.table.size() == 1 && !item.table[0].quoted &&
               sameName(item.table[0].text, "DUAL");
    };
    if (s.from.size() == 1 && isDual(s.from[0]) && s.from[0].alias.text.empty())
        s.from.clear(); // SELECT ... FROM DUAL: SQLite needs no FROM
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
    const bool foldOutside = m_calls.foldDecodes(false);
    forEachClause(s, nullptr, [&](ExprPtr &e, Clause clause) {
        m_calls.foldDecodes(clause == Clause::On || clause == Clause::Where);
        rewrite(e, scope);
        // Oracle groups by a number as by any constant; SQLite would read
        // it as the position of a result column.
        if (clause == Clause::GroupBy && isNumberLiteral(*e))
            e = numericLiteral(std::move(e));
    });
    m_calls.foldDecodes(foldOutside);

    refuseAliasesInWhere(s, scope);
    forEachClause(s, nullptr, [&](ExprPtr &e, Clause) { decimalArithmetic(e, scope); });
    if (!s.groupBy.empty()) {
        bool nested = false;
        for (const SelectItem &item : s.items)
            nested = nested || nestsAggregates(*item.expr);
        if (nested)
            groupsAsRows(s);
    }
    checkGrouping(s);
    forEachClause(s, nullptr, [&](ExprPtr &e, Clause clause) {
        if (clause == Clause::On || clause == Clause::Where)
            checkNoAggregate(*e);
    });
    if (!s.from.empty()) {
        forEachClause(s, nullptr, [&](ExprPtr &e, Clause clause) {
            if (clause != Clause::GroupBy)
                hoistSessionValues(e);
        });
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
            item.alias.text =
                text::upperAscii(item.alias.text); // Oracle's column names are upper case
        // An unquoted column written in lower case is named in upper case too.
        if (item.alias.text.empty() && e.kind == ExprKind::Column && !e.chain.empty() &&
            !e.chain.back().quoted && text::upperAscii(e.chain.back().text) != e.chain.back().text)
            item.alias = Name{text::upperAscii(e.chain.back().text), false};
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
    for (const Token &token :
         tokenize(m_text.substr(item.textBegin, item.textEnd - item.textBegin))) {
        if (out.size() >= longest)
            break;
        switch (token.kind) {
        case TokenKind::String: out += '\'' + token.text + '\''; break;
        case TokenKind::QuotedIdentifier: out += token.text; break;
        default: out += text::upperAscii(token.text);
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
            e = Expr::make(ExprKind::Null); // Oracle: '' is NULL
        return;
    case ExprKind::Column:
        checkQuotedName(*e, scope);
        rewriteColumn(e);
        return;
    case ExprKind::Star:
        if (e->chain.size() >= 2)
            e->chain.erase(e->chain.begin(), e->chain.end() - 1);
        return;
    case ExprKind::Call: m_calls.call(e, scope); return;
    case ExprKind::Quantified: quantified(e, scope); return;
    case ExprKind::In: checkInList(*e); break;
    case ExprKind::Binary:
        if (e->text == "||") {
            m_calls.concat(e, scope);
            return;
        }
        if (e->text == "/") {
            rewrite(e->args[0], scope);
            rewrite(e->args[1], scope);
            divideAsOracle(*e, scope);
            return;
        }
        if (isComparison(e->text) && e->args[0]->kind == ExprKind::String &&
            e->args[1]->kind == ExprKind::String)
            blankPaddedLiterals(*e);
        break;
    default: break;
    }
    for (ExprPtr &arg : e->args)
        if (arg)
            rewrite(arg, scope);
    if (e->kind == ExprKind::Case)
        checkCaseResults(*e, scope);
    if (e->kind == ExprKind::Binary && isComparison(e->text))
        compareAsOracle(*e, scope, m_textCompared);
    else if (e->kind == ExprKind::Between || (e->kind == ExprKind::In && !e->query))
        textBesideParams(*e, scope, m_textCompared);
    else if (e->kind == ExprKind::Binary && (e->text == "+" || e->text == "-" || e->text == "*")) {
        for (ExprPtr &operand : e->args)
            numberOperand(operand, scope);
        e->valueType = int(typeOf(*e, scope));
    } else if (e->kind == ExprKind::Unary && e->text != "NOT")
        numberOperand(e->args[0], scope);
    if (e->query) {
        const QueryShape shape = query(*e->query, false);
        if (e->kind == ExprKind::Subquery && !shape.columns.empty())
            e->valueType = int(shape.columns[0].type);
        if (e->kind == ExprKind::Subquery)
            singleRow(*e);
    }
}

// x op ANY (values) is true when x op v holds for some v; x op ALL
// (values) when it holds for each (none is false or null):
//   EXISTS (SELECT 1 FROM (values) WHERE x op ORA_VALUE)
//   NOT EXISTS (SELECT 1 FROM (values) WHERE (x op ORA_VALUE) IS NOT 1)
void Translator::quantified(ExprPtr &e, const Scope &scope)
{
    std::unique_ptr<Query> values = std::move(e->query);
    if (!values) { // a list: one SELECT per value, UNION ALL
        values = std::make_unique<Query>();
        for (size_t i = 1; i < e->args.size(); ++i) {
            Select row;
            row.items.push_back(SelectItem{std::move(e->args[i]), Name{"ORA_VALUE", true}});
            if (!values->selects.empty())
                values->operators.push_back("UNION ALL");
            values->selects.push_back(std::move(row));
        }
    } else if (!values->selects.empty() && !values->selects[0].nested &&
               !values->selects[0].items.empty()) {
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
    for (const Source &source : scope) // columns not all known: no verdict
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
        if (e.kind == ExprKind::Column && e.chain.size() == 1 &&
            aliases.count(nameKey(e.chain[0])) && ownerOf(nameKey(e.chain[0]), scope) == -1)
            invalidIdentifier(e.chain);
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
            aggregate = aggregate && isAggregate(*item.expr);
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
    if (e->outerJoin) // "(+)" outside a WHERE condition
        throw DatabaseError("ORA-30563: outer join operator (+) is not allowed here");
    NameChain &chain = e->chain;
    if (chain.size() == 1) {
        if (chain[0].quoted)
            return;
        const std::string upper = text::upperAscii(chain[0].text);
        if (upper == "SYSDATE" || upper == "SYSTIMESTAMP" || upper == "CURRENT_DATE" ||
            upper == "CURRENT_TIMESTAMP")
            e = makeCall("ora_sysdate");
        else if (upper == "USER")
            e = makeCall("ora_user");
        else if (upper == "ROWNUM") { // in the select list (see extractRownum)
            e = makeCall("row_number");
            e->over = std::make_unique<WindowSpec>();
        } else if (upper == "LEVEL")
            invalidIdentifier(chain);
        return;
    }
    if (auto routine = m_catalog.resolve(joinChain(chain))) {
        e = makeCall(*routine);
        return;
    }
    if (chain.size() > 2) // SCHEMA.TABLE.COLUMN: the table carries its bare name as alias
        chain.erase(chain.begin(), chain.end() - 2);
}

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
        throw DatabaseError("ORA-06550: line 1, column 7:\nPLS-00201: identifier '" +
                            text::upperAscii(name) + "' must be declared");
    auto node = makeCall(*routine, std::move(call->args));
    const Scope scope;
    for (ExprPtr &arg : node->args)
        rewrite(arg, scope);
    return "SELECT " + printExpr(*node);
}
} // namespace orven::db::sqlite
