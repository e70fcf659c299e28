// ora_partial_groups, the first step of a GROUP BY in two steps (see
// partial_groups.h): a table-valued function that runs a query and adds its
// rows up by their leading values.
//
//   ora_partial_groups(query, keys, kinds, ora_partial_params(?1, ?2, ...))
//
// query's first `keys` columns are the values a group is told by; the
// others are the arguments of the partial aggregates that `kinds` lists
// (partial_groups.h). ora_partial_params packs the values to bind to
// the query's ?1, ?2, ... into one: SQLite checks again each argument of a
// table-valued function past the sixteenth, and an argument that is null
// matches nothing. One row comes out per distinct combination of the leading values
// (two values are the same when they have the same type and bytes, which
// tells apart at least what the statement's GROUP BY tells apart), then one
// column per partial aggregate. Past groupsPerBatch groups the rows so far
// are handed on and a new batch begins: a group may then come out twice,
// which the statement's own GROUP BY puts together. When a full batch held
// fewer than two rows per group, the rest of the rows are handed on one by
// one (a GROUP BY of nearly every row gains nothing from the hash table).
#ifdef ORVEN_SQLITE_EXTENSION
#include <sqlite3ext.h>
SQLITE_EXTENSION_INIT3
#else
#include <sqlite3.h>
#endif

#include "platform/db/sqlite/oracle_builtins.h"
#include "platform/db/sqlite/partial_groups.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace orven::db::sqlite {

namespace {

// The hidden columns after the values: the query, the key count, the kinds
// and the query's parameters.
constexpr int firstHidden = partialGroupsValues;
constexpr int hiddenColumns = 4;

std::string schema()
{
    std::string sql = "CREATE TABLE x(";
    for (int i = 0; i < partialGroupsValues; ++i)
        sql += "c" + std::to_string(i) + ", ";
    return sql + "query HIDDEN, keys HIDDEN, kinds HIDDEN, params HIDDEN)";
}

struct Table {
    sqlite3_vtab base{};
    sqlite3 *db = nullptr;
    size_t groupsPerBatch = 0;
};

struct Partial {
    sqlite3_int64 count = 0;
    DecimalSum sum;
};

struct Group {
    std::string key; // the leading values, each a type byte and its bytes
    std::vector<Partial> partials;
};

void appendValue(std::string &key, sqlite3_value *v)
{
    const int type = sqlite3_value_type(v);
    char head[1 + sizeof(sqlite3_int64)];
    head[0] = char(type);
    switch (type) {
    case SQLITE_INTEGER: {
        const sqlite3_int64 i = sqlite3_value_int64(v);
        std::memcpy(head + 1, &i, sizeof i);
        key.append(head, sizeof head);
        break;
    }
    case SQLITE_FLOAT: {
        const double d = sqlite3_value_double(v);
        std::memcpy(head + 1, &d, sizeof d);
        key.append(head, sizeof head);
        break;
    }
    case SQLITE_TEXT:
    case SQLITE_BLOB: {
        const void *bytes = type == SQLITE_TEXT ? static_cast<const void *>(sqlite3_value_text(v))
                                                : sqlite3_value_blob(v);
        const int n = sqlite3_value_bytes(v);
        std::memcpy(head + 1, &n, sizeof n);
        key.append(head, 1 + sizeof n);
        key.append(static_cast<const char *>(bytes), size_t(n));
        break;
    }
    default: key += head[0]; // null
    }
}

// One value of a packed list (appendValue's bytes).
struct Packed {
    int type = SQLITE_NULL;
    sqlite3_int64 integer = 0;
    double real = 0;
    const char *bytes = nullptr;
    int size = 0;
};

// Reads the value at pos into v; the position after it.
size_t readPacked(const std::string &packed, size_t pos, Packed &v)
{
    v.type = packed[pos++];
    if (v.type == SQLITE_INTEGER) {
        std::memcpy(&v.integer, packed.data() + pos, sizeof v.integer);
        return pos + sizeof v.integer;
    }
    if (v.type == SQLITE_FLOAT) {
        std::memcpy(&v.real, packed.data() + pos, sizeof v.real);
        return pos + sizeof v.real;
    }
    if (v.type == SQLITE_TEXT || v.type == SQLITE_BLOB) {
        std::memcpy(&v.size, packed.data() + pos, sizeof v.size);
        v.bytes = packed.data() + pos + sizeof v.size;
        return pos + sizeof v.size + size_t(v.size);
    }
    return pos;
}

// The value at position `at` of a key, as a result.
void resultKeyValue(sqlite3_context *ctx, const std::string &key, int at)
{
    Packed v;
    size_t pos = 0;
    for (int i = 0; i <= at; ++i)
        pos = readPacked(key, pos, v);
    switch (v.type) {
    case SQLITE_INTEGER: sqlite3_result_int64(ctx, v.integer); return;
    case SQLITE_FLOAT: sqlite3_result_double(ctx, v.real); return;
    case SQLITE_TEXT: sqlite3_result_text(ctx, v.bytes, v.size, SQLITE_TRANSIENT); return;
    case SQLITE_BLOB: sqlite3_result_blob(ctx, v.bytes, v.size, SQLITE_TRANSIENT); return;
    default: sqlite3_result_null(ctx); return;
    }
}

// Binds the packed values to ?1, ?2, ... of stmt.
void bindPacked(sqlite3_stmt *stmt, const std::string &packed)
{
    Packed v;
    const int params = sqlite3_bind_parameter_count(stmt);
    for (int n = 1, pos = 0; size_t(pos) < packed.size() && n <= params; ++n) {
        pos = int(readPacked(packed, size_t(pos), v));
        switch (v.type) {
        case SQLITE_INTEGER: sqlite3_bind_int64(stmt, n, v.integer); break;
        case SQLITE_FLOAT: sqlite3_bind_double(stmt, n, v.real); break;
        case SQLITE_TEXT: sqlite3_bind_text(stmt, n, v.bytes, v.size, SQLITE_TRANSIENT); break;
        case SQLITE_BLOB: sqlite3_bind_blob(stmt, n, v.bytes, v.size, SQLITE_TRANSIENT); break;
        default: sqlite3_bind_null(stmt, n);
        }
    }
}

// ora_partial_params(v1, v2, ...): the values packed into one blob.
void partialParams(sqlite3_context *ctx, int argc, sqlite3_value **argv)
{
    std::string packed;
    for (int i = 0; i < argc; ++i)
        appendValue(packed, argv[i]);
    sqlite3_result_blob(ctx, packed.data(), int(packed.size()), SQLITE_TRANSIENT);
}

// One partial aggregate: its kind and the query's column it reads.
struct Aggregate {
    char kind = partialCountRows;
    int column = -1;
};

// "C0,S0,N" -> its aggregates, with columns counted from the first after
// the keys; false when the text is not of that form.
bool parseKinds(const char *text, int keys, std::vector<Aggregate> &out, int &columns)
{
    out.clear();
    columns = keys;
    for (const char *p = text; p && *p;) {
        Aggregate a;
        a.kind = *p++;
        if (a.kind != partialCountRows) {
            if (a.kind != partialCount && a.kind != partialSum)
                return false;
            char *end = nullptr;
            a.column = keys + int(std::strtol(p, &end, 10));
            if (end == p || a.column < keys)
                return false;
            p = end;
            columns = std::max(columns, a.column + 1);
        }
        out.push_back(a);
        if (*p == ',')
            ++p;
        else if (*p)
            return false;
    }
    return !out.empty();
}

struct Cursor {
    sqlite3_vtab_cursor base{};
    sqlite3_stmt *query = nullptr;
    int keys = 0;
    std::vector<Aggregate> aggregates;
    bool queryDone = true;
    // Past a batch that held little more rows than groups, each row is
    // handed on as it is (direct: the query's current row is the one out).
    bool rowByRow = false;
    bool direct = false;
    // The batch: groups[0, used) are this batch's; the ones after it are
    // kept for their memory.
    std::vector<Group> groups;
    size_t used = 0;
    std::unordered_map<std::string_view, size_t> byKey;
    size_t at = 0;
    sqlite3_int64 rowid = 0;
    sqlite3_value *arguments[hiddenColumns] = {};

    ~Cursor()
    {
        sqlite3_finalize(query);
        for (sqlite3_value *v : arguments)
            sqlite3_value_free(v);
    }

    // A group of this batch for key, new or found.
    Group &groupFor(const std::string &key)
    {
        if (!rowByRow) {
            const auto found = byKey.find(key);
            if (found != byKey.end())
                return groups[found->second];
        }
        if (used == groups.size())
            groups.emplace_back();
        Group &g = groups[used];
        g.key = key;
        g.partials.assign(aggregates.size(), Partial{});
        if (!rowByRow)
            byKey.emplace(g.key, used);
        ++used;
        return g;
    }
};

Table &tableOf(Cursor *c) { return *reinterpret_cast<Table *>(c->base.pVtab); }

int fail(Cursor *c, int rc, const char *message)
{
    sqlite3_vtab &vtab = tableOf(c).base;
    sqlite3_free(vtab.zErrMsg);
    vtab.zErrMsg = sqlite3_mprintf("%s", message);
    return rc;
}

// Reads the query's rows into a new batch of groups, until the batch is
// full or the rows end.
int fillBatch(Cursor *c)
{
    c->used = 0;
    c->byKey.clear();
    c->at = 0;
    const size_t limit = tableOf(c).groupsPerBatch;
    c->groups.reserve(limit); // never moved: byKey views their keys
    size_t rows = 0;
    size_t last = 0; // the group of the previous row; none while it is used
    std::string key;
    while (!c->queryDone && c->used < limit) {
        const int rc = sqlite3_step(c->query);
        if (rc == SQLITE_DONE) {
            c->queryDone = true;
            break;
        }
        if (rc != SQLITE_ROW)
            return fail(c, rc, sqlite3_errmsg(tableOf(c).db));
        ++rows;
        key.clear();
        for (int i = 0; i < c->keys; ++i)
            appendValue(key, sqlite3_column_value(c->query, i));
        // Rows come mostly in runs of one group (the query reads an index):
        // the previous row's group is tried before the hash table.
        if (last == c->used || c->groups[last].key != key)
            last = size_t(&c->groupFor(key) - c->groups.data());
        Group &group = c->groups[last];
        for (size_t i = 0; i < c->aggregates.size(); ++i) {
            const Aggregate &a = c->aggregates[i];
            Partial &p = group.partials[i];
            if (a.kind == partialCountRows) {
                ++p.count;
                continue;
            }
            sqlite3_value *v = sqlite3_column_value(c->query, a.column);
            if (a.kind == partialCount) {
                if (sqlite3_value_type(v) != SQLITE_NULL)
                    ++p.count;
            } else if (!addToSum(p.sum, v, 1))
                return fail(c, SQLITE_ERROR, "ORA-01722: invalid number");
        }
    }
    if (c->used == limit && rows < 2 * limit)
        c->rowByRow = true;
    return SQLITE_OK;
}

int xConnect(sqlite3 *db, void *aux, int, const char *const *, sqlite3_vtab **out, char **)
{
    const int rc = sqlite3_declare_vtab(db, schema().c_str());
    if (rc != SQLITE_OK)
        return rc;
    auto *t = new Table;
    t->db = db;
    t->groupsPerBatch = size_t(*static_cast<int *>(aux));
    *out = &t->base;
    return SQLITE_OK;
}

int xDisconnect(sqlite3_vtab *vtab)
{
    delete reinterpret_cast<Table *>(vtab);
    return SQLITE_OK;
}

// The query, the key count and the kinds must be given; each argument
// given is passed to xFilter in its place.
int xBestIndex(sqlite3_vtab *, sqlite3_index_info *info)
{
    int given[hiddenColumns] = {};
    int highest = -1;
    for (int i = 0; i < info->nConstraint; ++i) {
        const auto &c = info->aConstraint[i];
        const int slot = c.iColumn - firstHidden;
        if (slot < 0)
            continue;
        if (!c.usable || c.op != SQLITE_INDEX_CONSTRAINT_EQ)
            return SQLITE_CONSTRAINT;
        given[slot] = i + 1;
        highest = std::max(highest, slot);
    }
    if (highest < 2)
        return SQLITE_CONSTRAINT;
    for (int slot = 0; slot <= highest; ++slot) {
        if (!given[slot])
            return SQLITE_CONSTRAINT;
        info->aConstraintUsage[given[slot] - 1].argvIndex = slot + 1;
        info->aConstraintUsage[given[slot] - 1].omit = 1;
    }
    info->idxNum = highest + 1;
    info->estimatedCost = 1e6;
    info->estimatedRows = 10000;
    return SQLITE_OK;
}

int xOpen(sqlite3_vtab *, sqlite3_vtab_cursor **out)
{
    auto *c = new Cursor;
    *out = &c->base;
    return SQLITE_OK;
}

int xClose(sqlite3_vtab_cursor *cursor)
{
    delete reinterpret_cast<Cursor *>(cursor);
    return SQLITE_OK;
}

int xFilter(sqlite3_vtab_cursor *cursor, int, const char *, int argc, sqlite3_value **argv)
{
    auto *c = reinterpret_cast<Cursor *>(cursor);
    sqlite3_finalize(c->query);
    c->query = nullptr;
    c->queryDone = true;
    c->direct = false;
    c->used = 0;
    c->at = 0;
    c->rowid = 0;
    for (int i = 0; i < hiddenColumns; ++i) {
        sqlite3_value_free(c->arguments[i]);
        c->arguments[i] = i < argc ? sqlite3_value_dup(argv[i]) : nullptr;
    }
    const char *text = reinterpret_cast<const char *>(sqlite3_value_text(argv[0]));
    const char *kinds = reinterpret_cast<const char *>(sqlite3_value_text(argv[2]));
    c->keys = sqlite3_value_int(argv[1]);
    c->rowByRow = false;
    int columns = 0;
    if (c->keys < 1 || !parseKinds(kinds, c->keys, c->aggregates, columns))
        return fail(c, SQLITE_ERROR, "ora_partial_groups: keys and kinds not understood");
    sqlite3 *db = tableOf(c).db;
    if (!text || sqlite3_prepare_v2(db, text, -1, &c->query, nullptr) != SQLITE_OK)
        return fail(c, SQLITE_ERROR, text ? sqlite3_errmsg(db) : "ora_partial_groups: no query");
    if (columns != sqlite3_column_count(c->query))
        return fail(c, SQLITE_ERROR,
                    "ora_partial_groups: the query's columns are not the keys and arguments");
    if (argc > 3 && sqlite3_value_type(argv[3]) == SQLITE_BLOB)
        bindPacked(c->query, std::string(static_cast<const char *>(sqlite3_value_blob(argv[3])),
                                         size_t(sqlite3_value_bytes(argv[3]))));
    c->queryDone = false;
    return fillBatch(c);
}

int xNext(sqlite3_vtab_cursor *cursor)
{
    auto *c = reinterpret_cast<Cursor *>(cursor);
    ++c->rowid;
    if (!c->direct && ++c->at < c->used)
        return SQLITE_OK;
    c->direct = false;
    c->at = c->used;
    if (c->queryDone)
        return SQLITE_OK;
    if (!c->rowByRow)
        return fillBatch(c);
    const int rc = sqlite3_step(c->query);
    if (rc == SQLITE_ROW)
        c->direct = true;
    else if (rc == SQLITE_DONE)
        c->queryDone = true;
    else
        return fail(c, rc, sqlite3_errmsg(tableOf(c).db));
    return SQLITE_OK;
}

int xEof(sqlite3_vtab_cursor *cursor)
{
    auto *c = reinterpret_cast<Cursor *>(cursor);
    return !c->direct && c->at >= c->used;
}

// A partial aggregate of the query's current row alone.
void resultOfRow(sqlite3_context *ctx, Cursor *c, const Aggregate &a)
{
    if (a.kind == partialCountRows) {
        sqlite3_result_int64(ctx, 1);
        return;
    }
    sqlite3_value *v = sqlite3_column_value(c->query, a.column);
    if (a.kind == partialCount) {
        sqlite3_result_int64(ctx, sqlite3_value_type(v) == SQLITE_NULL ? 0 : 1);
        return;
    }
    DecimalSum sum;
    if (addToSum(sum, v, 1))
        resultSum(ctx, sum);
    else
        sqlite3_result_error(ctx, "ORA-01722: invalid number", -1);
}

int xColumn(sqlite3_vtab_cursor *cursor, sqlite3_context *ctx, int column)
{
    auto *c = reinterpret_cast<Cursor *>(cursor);
    const size_t aggregate = size_t(column - c->keys);
    if (column >= firstHidden) {
        if (column < firstHidden + hiddenColumns && c->arguments[column - firstHidden])
            sqlite3_result_value(ctx, c->arguments[column - firstHidden]);
        else
            sqlite3_result_null(ctx);
    } else if (c->direct) {
        if (column < c->keys)
            sqlite3_result_value(ctx, sqlite3_column_value(c->query, column));
        else if (aggregate < c->aggregates.size())
            resultOfRow(ctx, c, c->aggregates[aggregate]);
        else
            sqlite3_result_null(ctx);
    } else {
        const Group &group = c->groups[c->at];
        if (column < c->keys)
            resultKeyValue(ctx, group.key, column);
        else if (aggregate < c->aggregates.size()) {
            if (c->aggregates[aggregate].kind == partialSum)
                resultSum(ctx, group.partials[aggregate].sum);
            else
                sqlite3_result_int64(ctx, group.partials[aggregate].count);
        } else
            sqlite3_result_null(ctx);
    }
    return SQLITE_OK;
}

int xRowid(sqlite3_vtab_cursor *cursor, sqlite3_int64 *rowid)
{
    *rowid = reinterpret_cast<Cursor *>(cursor)->rowid;
    return SQLITE_OK;
}

sqlite3_module makeModule()
{
    sqlite3_module m{};
    m.iVersion = 0;
    m.xCreate = nullptr; // eponymous only: a table-valued function
    m.xConnect = xConnect;
    m.xBestIndex = xBestIndex;
    m.xDisconnect = xDisconnect;
    m.xDestroy = xDisconnect;
    m.xOpen = xOpen;
    m.xClose = xClose;
    m.xFilter = xFilter;
    m.xNext = xNext;
    m.xEof = xEof;
    m.xColumn = xColumn;
    m.xRowid = xRowid;
    return m;
}

} // namespace

int addPartialGroups(sqlite3 *db, int groupsPerBatch)
{
    static const sqlite3_module module = makeModule();
    const int rc = sqlite3_create_function_v2(db, partialParamsFunction, -1,
                                              SQLITE_UTF8 | SQLITE_DETERMINISTIC | SQLITE_INNOCUOUS,
                                              nullptr, partialParams, nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK)
        return rc;
    return sqlite3_create_module_v2(db, partialGroupsFunction, &module, new int(groupsPerBatch),
                                    [](void *p) { delete static_cast<int *>(p); });
}

} // namespace orven::db::sqlite
