// The rewrite of a GROUP BY into two steps; see partial_groups.h.
#include "platform/db/sqlite/partial_groups.h"

#include "platform/db/sqlite/ast_clone.h"
#include "platform/db/sqlite/ast_reading.h"
#include "platform/db/sqlite/sql_printer.h"
#include "platform/text/text.h"

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <map>
#include <set>

namespace orven::db::sqlite {

namespace {

// What the outer level reads of its subquery, gathered before anything
// changes; ok turns false at the first thing the two steps cannot keep.
class Reading {
public:
    Reading(const Name &alias, const std::vector<Name> &columns) : m_alias(nameKey(alias))
    {
        for (const Name &c : columns)
            m_columns.emplace(nameKey(c), c);
    }

    bool ok = true;
    std::vector<Name> values;                // the subquery's columns read, in order
    std::vector<const Expr *> aggregates;    // distinct by text
    std::vector<std::string> aggregateTexts; // printed, to tell them apart
    std::set<std::string> resultAliases;     // names ORDER BY may use

    // An expression of the select list, GROUP BY or ORDER BY.
    void outside(const Expr &e, bool orderBy)
    {
        if (!ok)
            return;
        switch (e.kind) {
        case ExprKind::Column: column(e, orderBy); return;
        case ExprKind::Star:
        case ExprKind::Raw: ok = false; return;
        case ExprKind::Subquery:
        case ExprKind::Exists:
        case ExprKind::In:
        case ExprKind::Quantified:
            if (e.query && mentionsSubquery(*e.query))
                ok = false;
            break;
        case ExprKind::Call:
            if (e.over) {
                ok = false;
                return;
            }
            if (callsAggregateOrWindow(e)) {
                aggregate(e);
                return;
            }
            break;
        default: break;
        }
        for (const ExprPtr &a : e.args)
            outside(*a, orderBy);
    }

private:
    void column(const Expr &e, bool orderBy)
    {
        const NameChain &chain = e.chain;
        if (chain.size() == 2 && nameKey(chain[0]) == m_alias && m_columns.count(nameKey(chain[1])))
            read(chain[1]);
        else if (chain.size() == 1 && m_columns.count(nameKey(chain[0])))
            read(m_columns.at(nameKey(chain[0])));
        else if (!(orderBy && chain.size() == 1 && resultAliases.count(nameKey(chain[0]))))
            ok = false;
    }

    void read(const Name &column)
    {
        const std::string key = nameKey(column);
        if (std::none_of(values.begin(), values.end(),
                         [&](const Name &n) { return nameKey(n) == key; }))
            values.push_back(column);
    }

    void aggregate(const Expr &call)
    {
        const std::string name = text::upperAscii(call.text);
        if (call.distinct || call.args.size() != 1 || (name != "COUNT" && name != "ORA_SUM")) {
            ok = false;
            return;
        }
        const Expr &arg = *call.args[0];
        if (arg.kind == ExprKind::Star && (name != "COUNT" || !arg.chain.empty())) {
            ok = false;
            return;
        }
        // The argument is evaluated under the subquery, row by row: no
        // aggregate, window or subquery of this level may stand in it.
        forEachNode(arg, [&](const Expr &n) {
            if ((n.kind == ExprKind::Call && (n.over || callsAggregateOrWindow(n))) || n.query ||
                n.kind == ExprKind::Raw)
                ok = false;
        });
        const std::string text = printExpr(call);
        if (std::find(aggregateTexts.begin(), aggregateTexts.end(), text) == aggregateTexts.end()) {
            aggregateTexts.push_back(text);
            aggregates.push_back(&call);
        }
    }

    // A subquery of this level that may read the FROM subquery's columns.
    bool mentionsSubquery(const Query &q) const
    {
        bool mentions = false;
        forEachExpr(q, [&](const Expr &n) {
            if (n.kind == ExprKind::Column && !n.chain.empty() &&
                (nameKey(n.chain[0]) == m_alias ||
                 (n.chain.size() == 1 && m_columns.count(nameKey(n.chain[0])))))
                mentions = true;
            if (n.kind == ExprKind::Star && !n.chain.empty() && nameKey(n.chain[0]) == m_alias)
                mentions = true;
        });
        return mentions;
    }

    std::string m_alias;
    std::map<std::string, Name> m_columns;
};

// The highest "?N" in the expressions of q.
int highestParam(const Query &q)
{
    int highest = 0;
    forEachExpr(q, [&](const Expr &n) {
        if (n.kind == ExprKind::Param && n.text.size() > 1 && n.text[0] == '?')
            highest = std::max(highest, std::atoi(n.text.c_str() + 1));
    });
    return highest;
}

// Puts the partial aggregate of each of the level's aggregates in its place.
void replaceAggregates(ExprPtr &e, const Name &alias, const std::vector<std::string> &texts)
{
    if (e->kind == ExprKind::Call && !e->over && callsAggregateOrWindow(*e)) {
        const auto at = std::find(texts.begin(), texts.end(), printExpr(*e));
        const std::string partial = "ORA_PARTIAL_" + std::to_string(at - texts.begin() + 1);
        const bool count = text::upperAscii(e->text) == "COUNT";
        std::vector<ExprPtr> args;
        args.push_back(columnOf(alias, plainName(partial)));
        e = makeCall(count ? "SUM" : "ora_sum", std::move(args));
        return;
    }
    if (e->query)
        return;
    for (ExprPtr &a : e->args)
        replaceAggregates(a, alias, texts);
}

// The level q grouped in two steps, or null when it has not the shape.
std::unique_ptr<Query> levelInPartialGroups(const Query &original)
{
    if (!original.with.empty() || original.selects.size() != 1)
        return nullptr;
    const Select &s = original.selects.front();
    if (s.distinct || s.nested || s.having || s.groupBy.empty() || s.from.size() != 1)
        return nullptr;
    const FromItem &source = s.from.front();
    if (!source.subquery || source.function || source.alias.text.empty() || source.on ||
        !source.usingColumns.empty())
        return nullptr;
    const std::optional<std::vector<Name>> columns = columnNames(*source.subquery);
    if (!columns)
        return nullptr;

    Reading reading(source.alias, *columns);
    for (const SelectItem &item : s.items)
        if (!item.alias.text.empty())
            reading.resultAliases.insert(nameKey(item.alias));
    for (const SelectItem &item : s.items)
        reading.outside(*item.expr, false);
    for (const ExprPtr &g : s.groupBy)
        reading.outside(*g, false);
    for (const OrderItem &o : original.orderBy)
        reading.outside(*o.expr, true);
    if (!reading.ok || reading.aggregates.empty() || reading.values.empty() ||
        reading.values.size() + reading.aggregates.size() > size_t(partialGroupsValues))
        return nullptr;
    for (const Name &c : *columns)
        if (text::upperAscii(c.text).rfind("ORA_PARTIAL_", 0) == 0)
            return nullptr;

    // The query under the GROUP BY: the values read, then each aggregate's argument.
    auto under = std::make_unique<Query>();
    Select rows;
    for (const Name &v : reading.values)
        rows.items.push_back(SelectItem{columnOf(source.alias, v), {}, 0, 0});
    // One column per distinct argument: COUNT(x) and SUM(x) of one x read it once.
    std::string kinds;
    std::vector<std::string> arguments;
    for (const Expr *call : reading.aggregates) {
        const Expr &arg = *call->args[0];
        const bool count = text::upperAscii(call->text) == "COUNT";
        if (!kinds.empty())
            kinds += ',';
        if (arg.kind == ExprKind::Star) {
            kinds += partialCountRows;
            continue;
        }
        const std::string text = printExpr(arg);
        auto at = std::find(arguments.begin(), arguments.end(), text);
        if (at == arguments.end()) {
            at = arguments.insert(arguments.end(), text);
            rows.items.push_back(SelectItem{cloneExpr(arg), {}, 0, 0});
        }
        kinds += count ? partialCount : partialSum;
        kinds += std::to_string(at - arguments.begin());
    }
    FromItem from;
    from.subquery = cloneQuery(*source.subquery);
    from.alias = source.alias;
    rows.from.push_back(std::move(from));
    rows.where = cloneOptional(s.where);
    under->selects.push_back(std::move(rows));
    const int params = highestParam(*under);
    if (params > partialGroupsParams)
        return nullptr;

    auto function = makeCall(partialGroupsFunction);
    function->args.push_back(Expr::make(ExprKind::String, printQuery(*under)));
    function->args.push_back(Expr::make(ExprKind::Number, std::to_string(reading.values.size())));
    function->args.push_back(Expr::make(ExprKind::String, kinds));
    auto packed = makeCall(partialParamsFunction);
    for (int n = 1; n <= params; ++n)
        packed->args.push_back(Expr::make(ExprKind::Param, "?" + std::to_string(n)));
    function->args.push_back(std::move(packed));

    // Its partial groups under the subquery's alias and column names.
    auto groups = std::make_unique<Query>();
    Select partials;
    for (size_t i = 0; i < reading.values.size() + reading.aggregates.size(); ++i) {
        auto value = Expr::make(ExprKind::Column);
        value->chain = {plainName("c" + std::to_string(i))};
        const Name name =
            i < reading.values.size()
                ? reading.values[i]
                : plainName("ORA_PARTIAL_" + std::to_string(i - reading.values.size() + 1));
        partials.items.push_back(SelectItem{std::move(value), name, 0, 0});
    }
    FromItem call;
    call.function = std::move(function);
    partials.from.push_back(std::move(call));
    groups->selects.push_back(std::move(partials));

    std::unique_ptr<Query> out = cloneQuery(original);
    Select &grouped = out->selects.front();
    grouped.where.reset();
    grouped.from.front().subquery = std::move(groups);
    for (SelectItem &item : grouped.items) {
        // SQLite names an unaliased result column after its text: the
        // column keeps the name it had.
        bool aggregates = false;
        forEachNode(*item.expr, [&](const Expr &n) {
            aggregates = aggregates || (n.kind == ExprKind::Call && callsAggregateOrWindow(n));
        });
        if (item.alias.text.empty() && aggregates)
            item.alias = Name{printExpr(*item.expr), true};
        replaceAggregates(item.expr, source.alias, reading.aggregateTexts);
    }
    for (OrderItem &o : out->orderBy)
        replaceAggregates(o.expr, source.alias, reading.aggregateTexts);
    return out;
}

// Whether a FROM anywhere in q names one of these tables.
bool readsTableOf(const Query &q, const std::vector<CommonTable> &tables)
{
    const auto named = [&](const FromItem &f) {
        return f.table.size() == 1 &&
               std::any_of(tables.begin(), tables.end(), [&](const CommonTable &t) {
                   return nameKey(t.name) == nameKey(f.table.front());
               });
    };
    // The FROMs of a query and of the queries it is built of (WITH,
    // branches, FROM subqueries); forEachExpr below reaches the rest.
    const std::function<bool(const Query &)> reads = [&](const Query &level) {
        for (const CommonTable &t : level.with)
            if (reads(*t.query))
                return true;
        for (const Select &s : level.selects) {
            if (s.nested && reads(*s.nested))
                return true;
            for (const FromItem &f : s.from)
                if (named(f) || (f.subquery && reads(*f.subquery)))
                    return true;
        }
        return false;
    };
    bool found = reads(q);
    forEachExpr(q, [&](const Expr &n) { found = found || (n.query && reads(*n.query)); });
    return found;
}

// Groups in two steps every level of q that has the shape, from the top
// down through FROM subqueries (a level grouped so keeps its own
// subqueries in one step); whether one was. Under a WITH only the common
// tables that read none of its names: the query under the groups runs as a
// statement of its own, where the WITH's names would be unknown.
bool groupLevels(Query &q)
{
    if (!q.with.empty()) {
        bool any = false;
        for (CommonTable &t : q.with)
            if (!readsTableOf(*t.query, q.with))
                any = groupLevels(*t.query) || any;
        return any;
    }
    if (std::unique_ptr<Query> grouped = levelInPartialGroups(q)) {
        q = std::move(*grouped);
        return true;
    }
    bool any = false;
    for (Select &s : q.selects) {
        if (s.nested)
            any = groupLevels(*s.nested) || any;
        for (FromItem &f : s.from)
            if (f.subquery)
                any = groupLevels(*f.subquery) || any;
    }
    return any;
}

} // namespace

std::optional<std::string> inPartialGroups(const Query &q)
{
    std::unique_ptr<Query> copy = cloneQuery(q);
    if (!groupLevels(*copy))
        return std::nullopt;
    return printQuery(*copy);
}

} // namespace orven::db::sqlite
