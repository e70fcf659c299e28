// Totals over whole partitions without SQLite's windows; see window_totals.h.
#include "platform/db/sqlite/window_totals.h"

#include "platform/db/sqlite/ast_clone.h"
#include "platform/db/sqlite/ast_reading.h"
#include "platform/db/sqlite/outer_joins.h"
#include "platform/db/sqlite/sql_printer.h"
#include "platform/text/text.h"

#include <algorithm>
#include <set>
#include <string>
#include <vector>

namespace orven::db::sqlite {

namespace {

// Nothing under e that a level of its own could not evaluate row by row.
bool rowValue(const Expr &e)
{
    bool plain = true;
    forEachNode(e, [&](const Expr &n) {
        if (n.query || n.kind == ExprKind::Raw || n.kind == ExprKind::Star ||
            (n.kind == ExprKind::Call && (n.over || callsAggregateOrWindow(n))))
            plain = false;
    });
    return plain;
}

// COUNT or ora_sum over a whole partition, of a value of the row.
bool isPartitionTotal(const Expr &call)
{
    const WindowSpec &over = *call.over;
    if (!over.orderBy.empty() || !over.frame.empty() || call.distinct || call.args.size() != 1)
        return false;
    const std::string name = text::upperAscii(call.text);
    if (name != "COUNT" && name != "ORA_SUM")
        return false;
    if (!std::all_of(over.partitionBy.begin(), over.partitionBy.end(),
                     [](const ExprPtr &p) { return rowValue(*p); }))
        return false;
    const Expr &arg = *call.args[0];
    return (arg.kind == ExprKind::Star && name == "COUNT" && arg.chain.empty()) || rowValue(arg);
}

// The aggregate a window totals: the call without its OVER.
ExprPtr withoutWindow(const Expr &call)
{
    ExprPtr copy = cloneExpr(call);
    copy->over.reset();
    return copy;
}

// The windows of a level, by partition, each total once.
class Windows {
public:
    struct Partition {
        std::string key; // the PARTITION BY list, printed
        const WindowSpec *spec = nullptr;
        std::vector<const Expr *> totals;
        std::vector<std::string> totalTexts; // printed without OVER
    };

    bool ok = true;
    std::vector<Partition> partitions;

    // Gathers the windows under e; ok turns false at anything else the
    // level may not have: an aggregate, a subquery, another kind of window.
    void read(const Expr &e)
    {
        if (!ok)
            return;
        if (e.query || e.kind == ExprKind::Raw ||
            (e.kind == ExprKind::Star && e.chain.empty())) { // * would take the totals too
            ok = false;
            return;
        }
        if (e.kind == ExprKind::Call && e.over) {
            if (!isPartitionTotal(e)) {
                ok = false;
                return;
            }
            Partition &p = partitionOf(*e.over);
            const std::string text = printExpr(*withoutWindow(e));
            if (std::find(p.totalTexts.begin(), p.totalTexts.end(), text) == p.totalTexts.end()) {
                p.totalTexts.push_back(text);
                p.totals.push_back(&e);
            }
            return;
        }
        if (e.kind == ExprKind::Call && callsAggregateOrWindow(e)) {
            ok = false;
            return;
        }
        for (const ExprPtr &a : e.args)
            read(*a);
    }

    // The column of the total that replaces each window under e.
    void replace(ExprPtr &e) const
    {
        if (e->kind == ExprKind::Call && e->over) {
            const std::string key = partitionKey(*e->over);
            const auto p = std::find_if(partitions.begin(), partitions.end(),
                                        [&](const Partition &q) { return q.key == key; });
            const auto t = std::find(p->totalTexts.begin(), p->totalTexts.end(),
                                     printExpr(*withoutWindow(*e)));
            e = columnOf(tableName(size_t(p - partitions.begin())),
                         totalName(size_t(t - p->totalTexts.begin())));
            return;
        }
        for (ExprPtr &a : e->args)
            replace(a);
    }

    static Name tableName(size_t i) { return plainName("ORA_TOTALS_" + std::to_string(i + 1)); }
    static Name keyName(size_t i) { return plainName("ORA_KEY_" + std::to_string(i + 1)); }
    static Name totalName(size_t i) { return plainName("ORA_TOTAL_" + std::to_string(i + 1)); }

private:
    static std::string partitionKey(const WindowSpec &over)
    {
        std::string key;
        for (const ExprPtr &p : over.partitionBy)
            key += printExpr(*p) + '\x1f';
        return key;
    }

    Partition &partitionOf(const WindowSpec &over)
    {
        const std::string key = partitionKey(over);
        for (Partition &p : partitions)
            if (p.key == key)
                return p;
        partitions.push_back(Partition{key, &over, {}, {}});
        return partitions.back();
    }
};

// Whether the GROUP BY of s only repeats the groups of its FROM subquery:
// each grouping value of the subquery stands in the subquery's select list,
// and this GROUP BY reads that column back.
bool repeatsTheSubquerysGroups(const Select &s)
{
    const FromItem &source = s.from.front();
    const Query &sub = *source.subquery;
    if (!sub.with.empty() || sub.selects.size() != 1)
        return false;
    const Select &inner = sub.selects.front();
    if (inner.nested || inner.groupBy.empty())
        return false;
    std::set<std::string> readBack;
    for (const ExprPtr &g : s.groupBy) {
        if (g->kind != ExprKind::Column)
            continue;
        const NameChain &chain = g->chain;
        if (chain.size() == 1)
            readBack.insert(nameKey(chain[0]));
        else if (chain.size() == 2 && nameKey(chain[0]) == nameKey(source.alias))
            readBack.insert(nameKey(chain[1]));
    }
    for (const ExprPtr &g : inner.groupBy) {
        const std::string grouping = printExpr(*g);
        const bool kept =
            std::any_of(inner.items.begin(), inner.items.end(), [&](const SelectItem &item) {
                if (printExpr(*item.expr) != grouping)
                    return false;
                if (!item.alias.text.empty())
                    return readBack.count(nameKey(item.alias)) > 0;
                return item.expr->kind == ExprKind::Column &&
                       readBack.count(nameKey(item.expr->chain.back())) > 0;
            });
        if (!kept)
            return false;
    }
    return true;
}

} // namespace

bool totalsWithoutWindows(Query &q)
{
    if (!q.with.empty() || q.selects.size() != 1 || !q.limit.empty())
        return false;
    Select &s = q.selects.front();
    if (s.distinct || s.nested || s.where || s.having || s.from.size() != 1)
        return false;
    FromItem &source = s.from.front();
    if (!source.subquery || source.function || source.alias.text.empty() || source.on ||
        !source.usingColumns.empty())
        return false;
    const std::optional<std::vector<Name>> columns = columnNames(*source.subquery);
    if (!columns || std::any_of(columns->begin(), columns->end(), [](const Name &c) {
            return text::upperAscii(c.text).rfind("ORA_", 0) == 0;
        }))
        return false;

    Windows windows;
    for (const SelectItem &item : s.items)
        windows.read(*item.expr);
    for (const OrderItem &o : q.orderBy)
        windows.read(*o.expr);
    if (!windows.ok || windows.partitions.empty())
        return false;
    if (!s.groupBy.empty() && !repeatsTheSubquerysGroups(s))
        return false;

    // The subquery's rows once, then each partition's totals of them.
    const Name rows = plainName("ORA_ROWS");
    q.with.push_back(CommonTable{rows, {}, std::move(source.subquery), true});
    source.table = {rows};
    std::vector<FromItem> joins;
    for (size_t i = 0; i < windows.partitions.size(); ++i) {
        const Windows::Partition &p = windows.partitions[i];
        Select totals;
        std::vector<ExprPtr> sameKeys;
        for (size_t k = 0; k < p.spec->partitionBy.size(); ++k) {
            const Expr &value = *p.spec->partitionBy[k];
            totals.items.push_back(SelectItem{cloneExpr(value), Windows::keyName(k), 0, 0});
            totals.groupBy.push_back(cloneExpr(value));
            auto same = Expr::make(ExprKind::Binary, "IS");
            same->args.push_back(columnOf(Windows::tableName(i), Windows::keyName(k)));
            same->args.push_back(cloneExpr(value));
            sameKeys.push_back(std::move(same));
        }
        for (size_t t = 0; t < p.totals.size(); ++t)
            totals.items.push_back(
                SelectItem{withoutWindow(*p.totals[t]), Windows::totalName(t), 0, 0});
        FromItem from;
        from.table = {rows};
        from.alias = source.alias;
        totals.from.push_back(std::move(from));
        auto query = std::make_unique<Query>();
        query->selects.push_back(std::move(totals));
        q.with.push_back(CommonTable{Windows::tableName(i), {}, std::move(query)});

        // The rows stay the outer loop: they reach the ORDER BY in their order.
        FromItem join;
        join.table = {Windows::tableName(i)};
        join.on = joinConjuncts(std::move(sameKeys));
        join.join = join.on ? "LEFT JOIN" : "CROSS JOIN";
        joins.push_back(std::move(join));
    }
    for (FromItem &join : joins)
        s.from.push_back(std::move(join));
    s.groupBy.clear();

    for (SelectItem &item : s.items) {
        bool windowed = false;
        forEachNode(*item.expr, [&](const Expr &n) { windowed = windowed || n.over; });
        // SQLite names an unaliased result column after its text: the
        // column keeps the name it had.
        if (windowed && item.alias.text.empty())
            item.alias = Name{printExpr(*item.expr), true};
        windows.replace(item.expr);
    }
    for (OrderItem &o : q.orderBy)
        windows.replace(o.expr);
    return true;
}

} // namespace orven::db::sqlite
