// The shared routines of U_ORVEN.
#include "data/u_orven.h"

#include "data/sql_text.h"

#include "platform/db/errors.h"
#include "platform/format/format_settings.h"
#include "platform/text/text.h"

#include <cmath>
#include <limits>
#include <stdexcept>

namespace orven::data {

using db::Query;
using db::Value;
using db::ValueType;

// Runs small statements for the screens and rewrites optional blocks in query texts. The database
// routines open their own local query, bind values where needed and return a plain result, so no
// cursor outlives a call. LimpaClausulaIn and GravaClausulaIn work on a key the caller chooses and
// must pass to both. The block routines rest on SubstituiTexto. A company code of zero or less
// stands for all companies and is answered without a query.
std::string NomeEmpresa(double codigoEmpresa)
{
    if (codigoEmpresa <= 0)
        return "<Todas>";
    Query q;
    q.setSql(sqlText("empresa_nome"));
    q.setParam("empresa", Value::number(codigoEmpresa));
    q.open();
    return text::upperAscii(q.fieldByName("NOME").asString());
}

// No row, a null or non-blob column, bytes that do not decode and any exception all end as
// nullopt, so callers have one case to handle.
std::optional<QImage> LogotipoEmpresa()
{
    try {
        Query q;
        q.setSqlLines(sqlLines("empresa_logotipo"));
        q.open();
        if (q.eof() || q.fieldByName("LOGOTIPO").isNull())
            return std::nullopt;
        const Value &v = q.fieldByName("LOGOTIPO").value();
        if (v.type() != ValueType::Blob)
            return std::nullopt;
        const db::Blob &blob = v.toBlob();
        QImage image;
        // The format is fixed to BMP, so a picture stored in another format gives no logo.
        if (!image.loadFromData(blob.bytes.data(), static_cast<int>(blob.bytes.size()), "BMP"))
            return std::nullopt;
        return image;
    } catch (...) {
        // A missing logo never stops a report.
        return std::nullopt;
    }
}

std::string UsuarioBanco()
{
    Query q;
    q.setSql(sqlText("usuario_banco"));
    q.open();
    return q.fieldByName("USER").asString();
}

// With table T, column A, key column K and condition "X = 1 OR Y = 2", the lines are "SELECT A
// FROM T WHERE K = :1" and "AND (X = 1 OR Y = 2)". The parentheses keep an OR in the condition
// from bypassing the key test.
Value BuscaValor(const std::string &tabela, const std::string &campo, const std::string &campoChave,
                 const std::string &condicao, const Value &valorChave)
{
    Query q;
    std::vector<std::string> lines{"SELECT " + campo + " FROM " + tabela + " WHERE " + campoChave +
                                   " = :1"};
    if (!condicao.empty())
        lines.push_back("AND (" + condicao + ")");
    q.setSqlLines(std::move(lines));
    q.setParam("1", Value::text(valorChave.toText()));
    q.open();
    // A missing row and a row whose column is null both give null; the caller cannot tell them
    // apart.
    if (q.eof())
        return Value::null();
    return q.field(0).value();
}

std::int32_t EmpresaAtual()
{
    Query q;
    q.setSql(sqlText("empresa_atual"));
    q.open();
    return static_cast<std::int32_t>(q.fieldByName("EMPRESA").asInteger());
}

double DataHoraServidor()
{
    Query q;
    q.setSql(sqlText("data_hora_servidor"));
    q.open();
    return q.fieldByName("Data").asDateTime();
}

void LimpaClausulaIn(int chave)
{
    Query q;
    q.setSql(sqlText("limpa_clausula_in"));
    q.setParam("Chave", Value::integer(chave));
    q.execute();
}

void GravaClausulaIn(int chave, const Value &valor)
{
    const char *texto = nullptr;
    std::string dados;
    // The value's type picks the statement, and so the column it fills, while the value itself is
    // bound as text in DADOS whatever the type.
    switch (valor.type()) {
    case ValueType::Integer: {
        const std::int64_t v = valor.toInteger();
        // 2147483647 is accepted; 2147483648 raises the same error as an unsupported type, before
        // any statement runs.
        if (v < std::numeric_limits<std::int32_t>::min() ||
            v > std::numeric_limits<std::int32_t>::max())
            throw std::runtime_error("Tipo de dado inválido!"); // a 64-bit value
        texto = "grava_clausula_in_numero";
        dados = std::to_string(v);
        break;
    }
    case ValueType::Number:
        texto = "grava_clausula_in_numero";
        dados = format::floatToStr(valor.toNumber());
        break;
    case ValueType::Date:
    case ValueType::DateTime:
        texto = "grava_clausula_in_data";
        dados = format::dateTimeToStr(valor.toDateTime());
        break;
    case ValueType::Text:
        texto = "grava_clausula_in_caracter";
        dados = valor.toText();
        break;
    default: throw std::runtime_error("Tipo de dado inválido!");
    }
    Query q;
    q.setSqlLines(sqlLines(texto));
    q.setParam("CHAVE", Value::integer(chave));
    q.setParam("DADOS", Value::text(dados));
    q.execute();
}

std::string LeParametrosSessao()
{
    Query q;
    q.setSql(sqlText("le_parametros_sessao"));
    q.open();
    std::string text;
    // The rows are copied into text before q is given its next statement. A row with name "*BDE*X"
    // and value 5 adds "X=5" and a CRLF. If reading throws, the second statement does not run.
    for (q.first(); !q.eof(); q.next()) {
        const std::string name = SubstituiTexto(q.fieldByName("name").asString(), "*BDE*", "");
        text += name + "=" + q.fieldByName("c_value").asString() + "\r\n";
    }
    q.setSql(sqlText("apaga_parametros_sessao"));
    q.execute();
    return text;
}

std::string SubstituiTexto(std::string_view texto, std::string_view antigo, std::string_view novo)
{
    // An empty search text would match at every position without moving forward, and the loop
    // below would not end.
    if (antigo.empty())
        return std::string(texto);
    std::string result;
    result.reserve(texto.size());
    size_t from = 0;
    while (true) {
        const size_t p = texto.find(antigo, from);
        if (p == std::string_view::npos) {
            result.append(texto.substr(from));
            return result;
        }
        result.append(texto.substr(from, p - from));
        result.append(novo);
        // The search resumes after the match in the source, not in the inserted text, so replacing
        // ":" with "::" turns "a:b" into "a::b" and stops.
        from = p + antigo.size();
    }
}

std::string AtivaBlocosTexto(std::string texto, const std::vector<std::string> &blocos, bool ativar)
{
    for (const std::string &nome : blocos) {
        const std::string onStart = "/*" + nome + "(I)*/";
        const std::string onEnd = "/*" + nome + "(F)*/";
        const std::string offStart = "/*" + nome + "(R)";
        const std::string offEnd = nome + "(R)*/";
        const std::string &findStart = ativar ? offStart : onStart;
        const std::string &findEnd = ativar ? offEnd : onEnd;
        const std::string &newStart = ativar ? onStart : offStart;
        const std::string &newEnd = ativar ? onEnd : offEnd;

        // Each pass converts the first remaining block of this name. Its old markers are gone
        // afterwards, so the next search finds the following block or ends the loop.
        while (true) {
            const size_t p1 = texto.find(findStart);
            if (p1 == std::string::npos)
                break;
            const size_t p2 = texto.find(findEnd);
            if (p2 == std::string::npos)
                break;
            // An end marker before its start marker breaks the template rules;
            // leave the text as it is rather than loop or lose text.
            if (p2 < p1)
                break;
            const size_t endOfBlock = p2 + findEnd.size();
            std::string bloco = texto.substr(p1, endOfBlock - p1);
            bloco = SubstituiTexto(bloco, findStart, newStart);
            bloco = SubstituiTexto(bloco, findEnd, newEnd);
            // Doubling every colon when switching off makes the step reversible: "::" becomes
            // "::::" and returns as "::". Text outside the block keeps its colons.
            bloco = ativar ? SubstituiTexto(bloco, "::", ":") : SubstituiTexto(bloco, ":", "::");
            texto = texto.substr(0, p1) + bloco + texto.substr(endOfBlock);
        }
    }
    return texto;
}

void AtivaBlocosSQL(db::Query &query, const std::vector<std::string> &blocos, bool ativar)
{
    // The text is set again even when no block matched.
    query.setSql(AtivaBlocosTexto(query.sql(), blocos, ativar));
}

} // namespace orven::data
