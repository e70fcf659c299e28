// The ERP's database routines as functions of the embedded engine: the
// current company of the session (PKG_ORVEN), the error translation
// (pkg_erro.mensagem_erro), the accounting-inconsistency procedures, the
// small formatting functions the report's texts call, and the check of the
// application role's password. Each connection gets its own state (the
// current company, the pending inconsistencies), owned by its functions.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

struct sqlite3;

namespace orven::devdb {

// What a connection tells its routines about itself.
struct RoutineContext {
    std::string user = "ORVEN";    // database user, upper case (PERMISSAO_EMPRESA)
    std::string defaultCompany;    // connection parameter "DEFAULT COMPANY"
    std::function<double()> clock; // SYSDATE; null: the machine's local clock
    // The connection of whoever builds the file (a test's fixture): no
    // grants apply. Any other connection to a file that keeps the role
    // reaches the ERP's objects only after SET ROLE.
    bool owner = false;
};

// Called once per routine with its Oracle name and its SQLite function name.
using CatalogAdd =
    std::function<void(const std::string &qualifiedName, const std::string &sqliteName)>;

// Creates the routines on one raw connection. The Oracle names offered:
//   ORVEN.PKG_ORVEN.SET_EMPRESA(n), ORVEN.PKG_ORVEN.GET_EMPRESA,
//   ORVEN.SET_NLS_PARAMETERS, ORVEN.SO_NUMERO(t), ORVEN.PERMISSAO_EMPRESA(n),
//   ORVEN.PKG_ERRO.MENSAGEM_ERRO(t),
//   ORVEN_FIS.PKG_INCONSISTENCIA_CONTABIL.GRAVA_INCONSISTENCIA,
//     .ZERA_INCONSISTENCIA, .REGISTRA_INCONSISTENCIA(empresa, chave, especie,
//     documento, descricao), .VERIFICA_INCONSISTENCIA,
//   ORVEN_PCP.NUMERO_REFERENCIA_CLIENTE(id_ordem_venda),
//   ORVEN_PCP.PKG_PARAMETROS.REFORMATA_COD_RASTREABILIDADE(empresa, codigo),
//   ORVEN_PCP.PKG_LOTE_SEPARACAO.ETIQUETA_LOTE(data, produto, sequencia, formato);
// and the SQLite function ora_set_role(role, password) behind SET ROLE.
void registerRoutines(sqlite3 *db, const RoutineContext &context, const CatalogAdd &add = {});

// Installs the routines as the embedded driver's extension "orven-devdb":
// every connection opened from then on has them.
void installDevelopmentDatabase();
inline void installRoutines() { installDevelopmentDatabase(); }

// --- The rules behind the routines, for direct use and tests ---------------

// pkg_erro.mensagem_erro: a short Portuguese message for a raw database
// text; the raw text itself when no rule knows it.
std::string userMessage(std::string_view rawText);

// SO_NUMERO: the digits of the text, in order.
std::string onlyDigits(std::string_view text);

// The company a connection starts with: "DEFAULT COMPANY" when it is a
// number, else 1.
double defaultCompanyOf(std::string_view parameter);

// ETIQUETA_LOTE: the lot label from its format. In the format DD, MM, AAAA
// and AA (or YYYY, YY) are the lot date's parts, a run of P the product
// code and a run of S the lot sequence, each zero-padded to the run's
// length; anything else is copied. An empty format means "DDMMAA-P-SSS".
std::string lotLabel(double lotDate, std::string_view productCode, std::int64_t sequence,
                     std::string_view format);

// REFORMATA_COD_RASTREABILIDADE: each '9' of the mask takes the next
// character of the code, anything else is copied; characters of the code
// left over are appended. An empty mask leaves the code as it is.
std::string reformatTraceability(std::string_view code, std::string_view mask);

} // namespace orven::devdb
