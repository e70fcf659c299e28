// U_ORVEN: the small database routines the screens share (company name and
// logo, database user, one-value lookups, current company, server clock,
// IN-list staging, the host's session parameters) and the text routines of
// the optional-block switching of query texts. Each database routine runs
// one statement on a temporary query of "Data_Base" and keeps no state.
#pragma once

#include "platform/db/query.h"
#include "platform/db/value.h"

#include <QImage>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace orven::data {

std::string NomeEmpresa(double codigoEmpresa);
std::optional<QImage> LogotipoEmpresa();
std::string UsuarioBanco();
// Table, column, key column and condition are fixed texts of the calling
// screen; only the key value comes from the user, and it is bound.
db::Value BuscaValor(const std::string &tabela, const std::string &campo,
                     const std::string &campoChave, const std::string &condicao,
                     const db::Value &valorChave);
std::int32_t EmpresaAtual();
double DataHoraServidor();
void LimpaClausulaIn(int chave);
// Numbers (32-bit integers and floating values) go to NUMERO, dates to DATA,
// texts to CARACTER; anything else raises "Tipo de dado inválido!".
void GravaClausulaIn(int chave, const db::Value &valor);
std::string LeParametrosSessao();

std::string SubstituiTexto(std::string_view texto, std::string_view antigo, std::string_view novo);
void AtivaBlocosSQL(db::Query &query, const std::vector<std::string> &blocos, bool ativar);

// The text-only core of AtivaBlocosSQL, for callers that hold a plain text.
std::string AtivaBlocosTexto(std::string texto, const std::vector<std::string> &blocos,
                             bool ativar);

} // namespace orven::data
