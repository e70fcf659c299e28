// The ERP's routines on one connection of the embedded engine (see
// routines.h). The state of a session (current company, pending accounting
// inconsistencies) is one object shared by the connection's functions: each
// function holds a reference, so it lives exactly as long as the connection.
#include "devdb/routines.h"

#include "platform/db/value.h"
#include "platform/text/text.h"

#include "devdb/day_number.h"
#include "devdb/role_secret.h"
#include "devdb/sqlite_util.h"

#include <sqlite3.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <map>
#include <memory>
#include <optional>
#include <vector>

namespace orven::devdb {

namespace {

struct PendingInconsistency {
    double empresa;
    double data;
    std::optional<double> chave;
    std::string especie, documento, descricao;
};

struct SessionState {
    RoutineContext context;
    std::optional<double> company;
    bool nlsSet = false;
    bool roleEnabled = false;
    bool roleRequired = false; // the file keeps a role: its objects wait for SET ROLE
    int routineDepth = 0;      // a routine runs with its owner's rights
    std::vector<PendingInconsistency> pending;
    // REFORMATA_COD_RASTREABILIDADE runs once per stock row: the masks are
    // read once and read again only when the file has changed.
    std::map<std::int64_t, std::optional<std::string>> masks;
    std::int64_t masksChanges = -1;
    unsigned masksDataVersion = 0;
};

using StatePtr = std::shared_ptr<SessionState>;
using RoutineFunction = void (*)(sqlite3_context *, int, sqlite3_value **);

// What each registered function carries: the session and the routine.
struct RoutineBinding {
    StatePtr state;
    RoutineFunction function;
};

SessionState &state(sqlite3_context *ctx)
{
    return *static_cast<RoutineBinding *>(sqlite3_user_data(ctx))->state;
}

double now(const SessionState &s) { return s.context.clock ? s.context.clock() : db::localNow(); }

std::optional<std::string> textArg(sqlite3_value *v)
{
    if (sqlite3_value_type(v) == SQLITE_NULL)
        return std::nullopt;
    const auto *p = reinterpret_cast<const char *>(sqlite3_value_text(v));
    return std::string(p, size_t(sqlite3_value_bytes(v)));
}

// A number argument as Oracle would convert it; nullopt for null. Text that
// is no number raises ORA-01722 through the context.
std::optional<double> numberArg(sqlite3_context *ctx, sqlite3_value *v, bool &failed)
{
    switch (sqlite3_value_type(v)) {
    case SQLITE_NULL: return std::nullopt;
    case SQLITE_INTEGER:
    case SQLITE_FLOAT: return sqlite3_value_double(v);
    default: {
        const std::string text = *textArg(v);
        char *end = nullptr;
        const double d = std::strtod(text.c_str(), &end);
        const bool blank = text.find_first_not_of(" ") == std::string::npos;
        if (blank)
            return std::nullopt; // Oracle reads '' as null
        while (end && *end == ' ')
            ++end;
        if (!end || *end != '\0') {
            sqlite3_result_error(ctx, "ORA-01722: invalid number", -1);
            failed = true;
            return std::nullopt;
        }
        return d;
    }
    }
}

void resultNumber(sqlite3_context *ctx, double d)
{
    if (d == std::floor(d) && std::fabs(d) < 9e15)
        sqlite3_result_int64(ctx, std::int64_t(d));
    else
        sqlite3_result_double(ctx, d);
}

void resultText(sqlite3_context *ctx, const std::string &text)
{
    if (text.empty())
        sqlite3_result_null(ctx); // Oracle has no empty texts
    else
        sqlite3_result_text(ctx, text.data(), int(text.size()), SQLITE_TRANSIENT);
}

// --- ORVEN.PKG_ORVEN, ORVEN.SET_NLS_PARAMETERS ------------------------------

void setEmpresa(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    bool failed = false;
    auto company = numberArg(ctx, argv[0], failed);
    if (failed)
        return;
    state(ctx).company = company;
    sqlite3_result_null(ctx);
}

void getEmpresa(sqlite3_context *ctx, int, sqlite3_value **)
{
    const SessionState &s = state(ctx);
    if (s.company)
        resultNumber(ctx, *s.company);
    else
        sqlite3_result_null(ctx);
}

void setNlsParameters(sqlite3_context *ctx, int, sqlite3_value **)
{
    // The embedded engine has one fixed notation (dates as day numbers,
    // '.' as the decimal point); the call only records that it was made.
    state(ctx).nlsSet = true;
    sqlite3_result_null(ctx);
}

// --- ORVEN functions --------------------------------------------------------

void soNumero(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    auto text = textArg(argv[0]);
    if (!text)
        return sqlite3_result_null(ctx);
    resultText(ctx, onlyDigits(*text));
}

void permissaoEmpresa(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    bool failed = false;
    auto company = numberArg(ctx, argv[0], failed);
    if (failed)
        return;
    if (!company)
        return sqlite3_result_int(ctx, 0);
    try {
        Statement s(sqlite3_context_db_handle(ctx),
                    R"(SELECT 1 FROM "ORVEN.USUARIO_EMPRESA"
                        WHERE CODIGO_EMPRESA = ?1 AND USUARIO IN (?2, 'PUBLIC'))");
        s.bind(1, *company).bind(2, state(ctx).context.user);
        sqlite3_result_int(ctx, s.step() ? 1 : 0);
    } catch (const std::exception &e) {
        sqlite3_result_error(ctx, e.what(), -1);
    }
}

void mensagemErro(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    auto text = textArg(argv[0]);
    if (!text)
        return sqlite3_result_null(ctx);
    resultText(ctx, userMessage(*text));
}

// --- ORVEN_FIS.PKG_INCONSISTENCIA_CONTABIL ----------------------------------
// The on-line accounting records what it could not post in the session
// (registra_inconsistencia) and fails with a CTB_ONLINE error
// (verifica_inconsistencia); the error dialog then has the list written to
// the table (grava_inconsistencia), shows it and forgets it (zera_inconsistencia).

void registraInconsistencia(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    bool failed = false;
    auto empresa = numberArg(ctx, argv[0], failed);
    auto chave = failed ? std::nullopt : numberArg(ctx, argv[1], failed);
    if (failed)
        return;
    SessionState &s = state(ctx);
    s.pending.push_back({empresa.value_or(s.company.value_or(0)), now(s), chave,
                         textArg(argv[2]).value_or(""), textArg(argv[3]).value_or(""),
                         textArg(argv[4]).value_or("")});
    sqlite3_result_int64(ctx, std::int64_t(s.pending.size()));
}

void verificaInconsistencia(sqlite3_context *ctx, int, sqlite3_value **)
{
    const SessionState &s = state(ctx);
    if (s.pending.empty())
        return sqlite3_result_null(ctx);
    const std::string text = "ORA-20100: CTB_ONLINE - " + std::to_string(s.pending.size()) +
                             " inconsistência(s) na contabilização on-line.";
    sqlite3_result_error(ctx, text.c_str(), -1);
}

void gravaInconsistencia(sqlite3_context *ctx, int, sqlite3_value **)
{
    const SessionState &s = state(ctx);
    try {
        Statement insert(sqlite3_context_db_handle(ctx),
                         R"(INSERT INTO "ORVEN_FIS.INCONSISTENCIA_CONTABILIZACAO"
                            (CODIGO_EMPRESA, DATA, CHAVE, ESPECIE, DOCUMENTO, DESCRICAO_ERRO)
                            VALUES (?, ?, ?, ?, ?, ?))");
        for (const PendingInconsistency &p : s.pending) {
            insert.bind(1, p.empresa).bind(2, p.data).bind(3, p.chave);
            insert.bind(4, p.especie).bind(5, p.documento).bind(6, p.descricao).run();
        }
        sqlite3_result_null(ctx);
    } catch (const std::exception &e) {
        sqlite3_result_error(ctx, e.what(), -1);
    }
}

void zeraInconsistencia(sqlite3_context *ctx, int, sqlite3_value **)
{
    state(ctx).pending.clear();
    sqlite3_result_null(ctx);
}

// --- ORVEN_PCP functions ----------------------------------------------------

void numeroReferenciaCliente(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    bool failed = false;
    auto id = numberArg(ctx, argv[0], failed);
    if (failed)
        return;
    if (!id)
        return sqlite3_result_null(ctx);
    try {
        Statement s(sqlite3_context_db_handle(ctx),
                    R"(SELECT NUMERO_REFERENCIA_CLIENTE FROM "ORVEN_VEN.ORDEM_VENDA"
                        WHERE ID_ORDEM_VENDA = ?)");
        s.bind(1, *id);
        if (s.step() && !s.isNull(0))
            resultText(ctx, s.text(0));
        else
            sqlite3_result_null(ctx);
    } catch (const std::exception &e) {
        sqlite3_result_error(ctx, e.what(), -1);
    }
}

std::optional<std::string> traceabilityMask(sqlite3_context *ctx, std::int64_t company)
{
    sqlite3 *db = sqlite3_context_db_handle(ctx);
    SessionState &s = state(ctx);
    // The data version is only current inside a read transaction; a call
    // outside one (a SELECT without tables) reads the mask afresh.
    unsigned dataVersion = 0;
    sqlite3_file_control(db, "main", SQLITE_FCNTL_DATA_VERSION, &dataVersion);
    const std::int64_t changes = sqlite3_total_changes64(db);
    if (sqlite3_txn_state(db, "main") == SQLITE_TXN_NONE || changes != s.masksChanges ||
        dataVersion != s.masksDataVersion) {
        s.masks.clear();
        s.masksChanges = changes;
        s.masksDataVersion = dataVersion;
    }
    auto found = s.masks.find(company);
    if (found != s.masks.end())
        return found->second;
    Statement q(db, R"(SELECT FORMATO_RASTREABILIDADE FROM "ORVEN_PCP.PARAMETROS"
                        WHERE CODIGO_EMPRESA = ?)");
    q.bind(1, company);
    std::optional<std::string> mask;
    if (q.step() && !q.isNull(0))
        mask = q.text(0);
    s.masks[company] = mask;
    return mask;
}

void reformataCodRastreabilidade(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    bool failed = false;
    auto company = numberArg(ctx, argv[0], failed);
    if (failed)
        return;
    auto code = textArg(argv[1]);
    if (!code)
        return sqlite3_result_null(ctx);
    try {
        const auto mask = company ? traceabilityMask(ctx, std::int64_t(*company)) : std::nullopt;
        resultText(ctx, reformatTraceability(*code, mask.value_or("")));
    } catch (const std::exception &e) {
        sqlite3_result_error(ctx, e.what(), -1);
    }
}

void etiquetaLote(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    bool failed = false;
    auto date = numberArg(ctx, argv[0], failed);
    auto sequence = failed ? std::nullopt : numberArg(ctx, argv[2], failed);
    if (failed)
        return;
    auto product = textArg(argv[1]);
    if (!date || !product)
        return sqlite3_result_null(ctx);
    resultText(ctx, lotLabel(*date, *product, std::int64_t(sequence.value_or(0)),
                             textArg(argv[3]).value_or("")));
}

// --- SET ROLE ---------------------------------------------------------------

void oraSetRole(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    const std::string role = textArg(argv[0]).value_or("");
    const std::string password = textArg(argv[1]).value_or("");
    const std::string upperRole = text::upperAscii(role);
    try {
        switch (checkRolePassword(sqlite3_context_db_handle(ctx), role, password)) {
        case RoleCheck::Granted: state(ctx).roleEnabled = true; return sqlite3_result_null(ctx);
        case RoleCheck::WrongPassword: {
            const std::string text =
                "ORA-01979: missing or invalid password for role '" + upperRole + "'";
            return sqlite3_result_error(ctx, text.c_str(), -1);
        }
        case RoleCheck::OldSecret: {
            const std::string text =
                "ORA-01979: missing or invalid password for role '" + upperRole +
                "' (the development database keeps the role's secret in an old form: create "
                "it again with orven-devdb create --force)";
            return sqlite3_result_error(ctx, text.c_str(), -1);
        }
        case RoleCheck::NoSuchRole: {
            const std::string text = "ORA-01919: role '" + upperRole + "' does not exist";
            return sqlite3_result_error(ctx, text.c_str(), -1);
        }
        }
    } catch (const std::exception &e) {
        sqlite3_result_error(ctx, e.what(), -1);
    }
}

struct RoutineEntry {
    const char *qualifiedName; // null: a function of the engine only, not in the catalog
    const char *sqliteName;
    int arguments;
    bool deterministic;
    void (*function)(sqlite3_context *, int, sqlite3_value **);
};

const RoutineEntry kRoutines[] = {
    {"ORVEN.PKG_ORVEN.SET_EMPRESA", nullptr, 1, false, setEmpresa},
    {"ORVEN.PKG_ORVEN.GET_EMPRESA", nullptr, 0, false, getEmpresa},
    {"ORVEN.SET_NLS_PARAMETERS", nullptr, 0, false, setNlsParameters},
    {"ORVEN.SO_NUMERO", nullptr, 1, true, soNumero},
    {"ORVEN.PERMISSAO_EMPRESA", nullptr, 1, false, permissaoEmpresa},
    {"ORVEN.PKG_ERRO.MENSAGEM_ERRO", nullptr, 1, true, mensagemErro},
    {"ORVEN_FIS.PKG_INCONSISTENCIA_CONTABIL.GRAVA_INCONSISTENCIA", nullptr, 0, false,
     gravaInconsistencia},
    {"ORVEN_FIS.PKG_INCONSISTENCIA_CONTABIL.ZERA_INCONSISTENCIA", nullptr, 0, false,
     zeraInconsistencia},
    {"ORVEN_FIS.PKG_INCONSISTENCIA_CONTABIL.REGISTRA_INCONSISTENCIA", nullptr, 5, false,
     registraInconsistencia},
    {"ORVEN_FIS.PKG_INCONSISTENCIA_CONTABIL.VERIFICA_INCONSISTENCIA", nullptr, 0, false,
     verificaInconsistencia},
    {"ORVEN_PCP.NUMERO_REFERENCIA_CLIENTE", nullptr, 1, false, numeroReferenciaCliente},
    {"ORVEN_PCP.PKG_PARAMETROS.REFORMATA_COD_RASTREABILIDADE", nullptr, 2, false,
     reformataCodRastreabilidade},
    {"ORVEN_PCP.PKG_LOTE_SEPARACAO.ETIQUETA_LOTE", nullptr, 4, true, etiquetaLote},
    {nullptr, "ora_set_role", 2, false, oraSetRole},
};

// The SQLite name of a qualified name: dots become "__" (as the catalog does).
std::string mangled(std::string_view qualifiedName)
{
    std::string out;
    for (char c : qualifiedName) {
        if (c == '.')
            out += "__";
        else
            out += c;
    }
    return out;
}

void destroyBinding(void *p) { delete static_cast<RoutineBinding *>(p); }

// Runs a routine with its owner's rights: what it reads is not the
// caller's business, as with a definer's-rights package on the server.
void callRoutine(sqlite3_context *ctx, int argc, sqlite3_value **argv)
{
    auto *binding = static_cast<RoutineBinding *>(sqlite3_user_data(ctx));
    SessionState &s = *binding->state;
    ++s.routineDepth;
    struct Leave {
        SessionState &s;
        ~Leave() { --s.routineDepth; }
    } leave{s};
    binding->function(ctx, argc, argv);
}

bool sameText(std::string_view a, std::string_view b) { return text::equalsIgnoringCase(a, b); }

// The ERP's objects are the schema-qualified tables and views; the
// session's own tables (the host's hand-over rows, the staged lists) are
// the user's and need no role. The role's secret is no one's to read.
enum class Access { Open, NeedsRole, Closed };

Access accessOf(std::string_view table)
{
    if (sameText(table, "ORVEN.ROLE_SECRET"))
        return Access::Closed;
    if (table.find('.') == std::string_view::npos || sameText(table, "ORVEN.ORVEN_SESSION") ||
        sameText(table, "ORVEN.CLAUSULA_IN"))
        return Access::Open;
    return Access::NeedsRole;
}

// The server's grants on the embedded engine: until SET ROLE succeeds, a
// statement that reads or writes an ERP object is refused when it is
// prepared (reported as Oracle reports an object out of reach).
int authorize(void *user, int action, const char *first, const char *, const char *, const char *)
{
    const SessionState &s = *static_cast<const SessionState *>(user);
    if (s.context.owner || s.routineDepth > 0 || !first)
        return SQLITE_OK;
    switch (action) {
    case SQLITE_READ:
    case SQLITE_INSERT:
    case SQLITE_UPDATE:
    case SQLITE_DELETE: break;
    default: return SQLITE_OK;
    }
    switch (accessOf(first)) {
    case Access::Open: return SQLITE_OK;
    case Access::Closed: return SQLITE_DENY;
    case Access::NeedsRole: return s.roleRequired && !s.roleEnabled ? SQLITE_DENY : SQLITE_OK;
    }
    return SQLITE_DENY;
}

bool keepsARole(sqlite3 *db)
{
    sqlite3_stmt *stmt = nullptr;
    bool found = false;
    if (sqlite3_prepare_v2(db, R"(SELECT 1 FROM "ORVEN.ROLE_SECRET" LIMIT 1)", -1, &stmt,
                           nullptr) == SQLITE_OK)
        found = sqlite3_step(stmt) == SQLITE_ROW;
    sqlite3_finalize(stmt);
    return found;
}

} // namespace

void registerRoutines(sqlite3 *db, const RoutineContext &context, const CatalogAdd &add)
{
    auto shared = std::make_shared<SessionState>();
    shared->context = context;
    shared->company = defaultCompanyOf(context.defaultCompany);
    shared->roleRequired = keepsARole(db);
    for (const RoutineEntry &r : kRoutines) {
        const std::string name = r.qualifiedName ? mangled(r.qualifiedName) : r.sqliteName;
        const int flags = SQLITE_UTF8 | (r.deterministic ? SQLITE_DETERMINISTIC : 0);
        auto *binding = new RoutineBinding{shared, r.function};
        const int rc = sqlite3_create_function_v2(db, name.c_str(), r.arguments, flags, binding,
                                                  callRoutine, nullptr, nullptr, destroyBinding);
        if (rc != SQLITE_OK) // SQLite has already called the destructor
            throw SqliteError("cannot create function " + name + ": " + sqlite3_errmsg(db));
        if (r.qualifiedName && add)
            add(r.qualifiedName, name);
    }
    // The connection's functions keep the state alive as long as the
    // connection, so the authorizer may point at it.
    sqlite3_set_authorizer(db, authorize, shared.get());
}

// --- The rules --------------------------------------------------------------

std::string onlyDigits(std::string_view text)
{
    std::string out;
    for (char c : text) {
        if (c >= '0' && c <= '9')
            out += c;
    }
    return out;
}

double defaultCompanyOf(std::string_view parameter)
{
    const std::string text(parameter);
    char *end = nullptr;
    const double d = std::strtod(text.c_str(), &end);
    if (text.empty() || end == text.c_str() || *end != '\0' || !std::isfinite(d))
        return 1;
    return d;
}

static std::string zeroPadded(std::string text, size_t width)
{
    if (text.size() < width)
        text.insert(0, width - text.size(), '0');
    return text;
}

std::string lotLabel(double lotDate, std::string_view productCode, std::int64_t sequence,
                     std::string_view format)
{
    const std::string fmt = format.empty() ? std::string("DDMMAA-P-SSS") : std::string(format);
    const CivilDate date = civilDate(lotDate);
    auto upperAt = [&](size_t i) { return char(std::toupper(static_cast<unsigned char>(fmt[i]))); };
    auto startsWith = [&](size_t i, const char *token) {
        for (size_t k = 0; token[k]; ++k) {
            if (i + k >= fmt.size() || upperAt(i + k) != token[k])
                return false;
        }
        return true;
    };
    std::string out;
    for (size_t i = 0; i < fmt.size();) {
        const char c = upperAt(i);
        if (startsWith(i, "AAAA") || startsWith(i, "YYYY")) {
            out += zeroPadded(std::to_string(date.year), 4);
            i += 4;
        } else if (startsWith(i, "AA") || startsWith(i, "YY")) {
            out += zeroPadded(std::to_string(date.year % 100), 2);
            i += 2;
        } else if (startsWith(i, "DD")) {
            out += zeroPadded(std::to_string(date.day), 2);
            i += 2;
        } else if (startsWith(i, "MM")) {
            out += zeroPadded(std::to_string(date.month), 2);
            i += 2;
        } else if (c == 'P' || c == 'S') {
            size_t run = 0;
            while (i + run < fmt.size() && upperAt(i + run) == c)
                ++run;
            out += zeroPadded(c == 'P' ? std::string(productCode) : std::to_string(sequence), run);
            i += run;
        } else {
            out += fmt[i++];
        }
    }
    return out;
}

std::string reformatTraceability(std::string_view code, std::string_view mask)
{
    if (mask.empty())
        return std::string(code);
    std::string out;
    size_t next = 0;
    for (char m : mask) {
        if (next >= code.size())
            break;
        out += m == '9' ? code[next++] : m;
    }
    out += code.substr(next);
    return out;
}

} // namespace orven::devdb
