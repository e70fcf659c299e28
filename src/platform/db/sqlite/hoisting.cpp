// Hoisting of session values; see hoisting.h.
#include "platform/db/sqlite/hoisting.h"

#include "platform/db/sqlite/builtin_registry.h"
#include "platform/db/sqlite/level_checks.h"
#include "platform/db/sqlite/stack_guard.h"

namespace orven::db::sqlite {

// Classifies an expression bottom-up as constant or not and as session-reading or not, then wraps
// the constant session-reading parts. A node that is itself constant is left unwrapped for its
// parent to judge, which is how the largest such part is found. Having no parent, the root is
// judged by the entry function.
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

namespace {

struct Constness {
    bool constant = false;
    bool sessionValue = false; // reads SYSDATE or USER
};

Constness analyze(ExprPtr &e);

void wrapChildren(Expr &e, const std::vector<Constness> &children)
{
    // Needs one entry in children for each argument, in the same order; a null argument was
    // recorded as not session-reading, so it is never wrapped.
    for (size_t i = 0; i < e.args.size(); ++i)
        if (children[i].constant && children[i].sessionValue)
            e.args[i] = scalarSubquery(std::move(e.args[i]));
}

Constness analyze(ExprPtr &e)
{
    checkStackDepth();
    switch (e->kind) {
    case ExprKind::String:
    case ExprKind::Number:
    case ExprKind::Null:
    case ExprKind::Param: return {true, false};
    case ExprKind::Column:
    case ExprKind::Star:
    case ExprKind::Raw:
    case ExprKind::Subquery:
    case ExprKind::Exists: return {false, false};
    default: break;
    }
    std::vector<Constness> children;
    // A node that carries a query, such as IN with a subquery, is never constant, whatever its
    // arguments are.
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
        // Looks the call up by its emitted name, so calls must have been rewritten before this
        // pass.
        if (const Builtin *builtin = emittedBuiltin(e->text);
            builtin && builtin->purity == Purity::ReadsSession)
            return {true, true};
        // Aggregates and windows vary per row; ERP routines may have effects.
        if (e->over || isAggregate(*e) || e->text.find("__") != std::string::npos)
            self.constant = false;
        if (e->over) {
            for (ExprPtr &p : e->over->partitionBy) {
                Constness c = analyze(p);
                if (c.constant && c.sessionValue)
                    p = scalarSubquery(std::move(p));
            }
        }
    }
    // Wrapping happens only where constancy ends: in CREATED > SYSDATE - 1 the subtraction is
    // constant and stays whole, the comparison is not because of the column, so the comparison
    // wraps the entire subtraction.
    if (!self.constant)
        wrapChildren(*e, children);
    return self;
}

} // namespace

void hoistSessionValues(ExprPtr &e)
{
    Constness c = analyze(e);
    if (c.constant && c.sessionValue)
        e = scalarSubquery(std::move(e));
}

} // namespace orven::db::sqlite
