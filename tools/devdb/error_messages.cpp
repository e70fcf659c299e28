// pkg_erro.mensagem_erro: the ERP's translation of raw database texts into
// short Portuguese messages for the user. The raw text may carry a prefix
// of the client library ("General SQL error.") and a stack of ORA- lines;
// the first ORA- code decides. The embedded engine's own texts are read as
// the Oracle codes they stand for.
#include "devdb/routines.h"

#include <cstdlib>
#include <cstring>

namespace orven::devdb {

namespace {

struct Rule {
    int code;
    const char *message; // "%s" takes the object named in the raw text, when there is one
};

const Rule kRules[] = {
    {1, "Registro já cadastrado: não é permitido repetir este valor (%s)."},
    {2291, "Registro relacionado não cadastrado: o valor informado não existe (%s)."},
    {2292,
     "Registro não pode ser excluído ou alterado: há outros registros que dependem dele (%s)."},
    {1400, "Campo obrigatório não informado (%s)."},
    {1407, "Campo obrigatório não informado (%s)."},
    {2290, "Valor não permitido para o campo (%s)."},
    {1722, "Número inválido: verifique os valores numéricos informados."},
    {1858, "Data inválida: verifique as datas informadas."},
    {1861, "Data inválida: verifique as datas informadas."},
    {1843, "Data inválida: verifique as datas informadas."},
    {1847, "Data inválida: verifique as datas informadas."},
    {1830, "Data inválida: verifique as datas informadas."},
    {1438, "Valor maior que o permitido para o campo."},
    {12899, "Texto maior que o permitido para o campo."},
    {1401, "Texto maior que o permitido para o campo."},
    {942, "Tabela ou visão não encontrada no banco de dados: verifique a versão do sistema."},
    {904, "Campo não encontrado no banco de dados (%s): verifique a versão do sistema."},
    {4063, "Objeto inválido no banco de dados (%s): contate o suporte."},
    {6508, "Rotina do banco de dados não encontrada: contate o suporte."},
    {6550, "Rotina do banco de dados inválida: contate o suporte."},
    {3113, "A conexão com o banco de dados foi perdida. Feche o sistema e entre novamente."},
    {3114, "Sem conexão com o banco de dados. Feche o sistema e entre novamente."},
    {3135, "A conexão com o banco de dados foi perdida. Feche o sistema e entre novamente."},
    {1012, "Sem conexão com o banco de dados. Feche o sistema e entre novamente."},
    {2396, "A sessão ficou inativa por muito tempo. Feche o sistema e entre novamente."},
    {12541, "Não foi possível conectar ao servidor de banco de dados. Verifique a rede."},
    {12154, "Não foi possível localizar o banco de dados informado. Verifique a configuração."},
    {12162, "Banco de dados não informado. Verifique a configuração."},
    {12170, "Tempo esgotado ao conectar ao servidor de banco de dados. Verifique a rede."},
    {12514, "Não foi possível conectar ao servidor de banco de dados. Verifique a configuração."},
    {12560, "Não foi possível conectar ao servidor de banco de dados. Verifique a rede."},
    {54, "Registro em uso por outro usuário. Aguarde e tente novamente."},
    {60, "Registro em uso por outro usuário. Aguarde e tente novamente."},
    {1017, "Usuário ou senha inválidos."},
    {28000, "Usuário bloqueado. Procure o administrador do sistema."},
    {28001, "Senha expirada. Procure o administrador do sistema."},
    {1031, "Usuário sem permissão para esta operação."},
    {1979, "Senha de acesso ao sistema inválida. Procure o administrador do sistema."},
    {1919, "Papel de acesso ao sistema não cadastrado. Procure o administrador do sistema."},
    {1924,
     "Papel de acesso ao sistema não concedido ao usuário. Procure o administrador do sistema."},
    {1403, "Nenhum registro encontrado."},
    {1422, "A consulta retornou mais de um registro."},
    {1013, "Operação cancelada pelo usuário."},
};

// The embedded engine's texts, for when one reaches the translation unconverted.
struct NativeText {
    const char *prefix;
    int code;
};

const NativeText kNativeTexts[] = {
    {"UNIQUE constraint failed", 1},
    {"NOT NULL constraint failed", 1400},
    {"FOREIGN KEY constraint failed", 2291},
    {"CHECK constraint failed", 2290},
    {"no such table", 942},
    {"no such column", 904},
    {"database is locked", 54},
};

std::string trim(std::string_view text)
{
    const char *blanks = " \t\r\n";
    const size_t first = text.find_first_not_of(blanks);
    if (first == std::string_view::npos)
        return {};
    const size_t last = text.find_last_not_of(blanks);
    return std::string(text.substr(first, last - first + 1));
}

// The first "ORA-nnnnn" of the text: its code and where its message starts.
bool findOracleCode(std::string_view text, int &code, size_t &messageStart)
{
    for (size_t at = text.find("ORA-"); at != std::string_view::npos;
         at = text.find("ORA-", at + 4)) {
        size_t end = at + 4;
        while (end < text.size() && end < at + 9 && text[end] >= '0' && text[end] <= '9')
            ++end;
        if (end == at + 9) {
            code = std::atoi(std::string(text.substr(at + 4, 5)).c_str());
            messageStart = end;
            if (messageStart < text.size() && text[messageStart] == ':')
                ++messageStart;
            return true;
        }
    }
    return false;
}

// The object a message names, without its quotes: the text in the first
// parentheses ("(ORVEN_VEN.PK_LINHA)"), else the quoted chain
// ("\"V\".\"COR\"" gives V.COR), else what follows the engine's
// "constraint failed: ".
std::string objectNamed(std::string_view message)
{
    auto unquoted = [](std::string_view text) {
        std::string out;
        for (char c : text) {
            if (c != '"')
                out += c;
        }
        return trim(out);
    };
    if (size_t open = message.find('('); open != std::string_view::npos) {
        const size_t close = message.find(')', open);
        if (close != std::string_view::npos)
            return unquoted(message.substr(open + 1, close - open - 1));
    }
    if (size_t open = message.find('"'); open != std::string_view::npos) {
        const size_t close = message.rfind('"');
        if (close > open)
            return unquoted(message.substr(open, close - open + 1));
    }
    if (size_t colon = message.find(": "); colon != std::string_view::npos)
        return trim(message.substr(colon + 2));
    return {};
}

std::string fill(const char *pattern, const std::string &object)
{
    std::string out(pattern);
    const size_t at = out.find("%s");
    if (at == std::string::npos)
        return out;
    if (!object.empty())
        return out.replace(at, 2, object);
    // Nothing named: drop the parentheses around the placeholder.
    const size_t open = out.rfind(" (", at);
    const size_t close = out.find(')', at);
    return out.erase(open, close - open + 1);
}

} // namespace

std::string userMessage(std::string_view rawText)
{
    int code = 0;
    size_t messageStart = 0;
    std::string_view message;
    if (findOracleCode(rawText, code, messageStart)) {
        message = rawText.substr(messageStart);
        const size_t nextLine = message.find('\n');
        message = message.substr(0, nextLine);
    } else {
        const std::string text = trim(rawText);
        for (const NativeText &native : kNativeTexts) {
            if (text.rfind(native.prefix, 0) == 0) {
                code = native.code;
                message = rawText;
                break;
            }
        }
    }
    if (code == 0)
        return std::string(rawText);
    // Application errors (RAISE_APPLICATION_ERROR) already speak to the user.
    if (code >= 20000 && code <= 20999) {
        std::string text = trim(message);
        return text.empty() ? std::string(rawText) : text;
    }
    for (const Rule &rule : kRules) {
        if (rule.code == code)
            return fill(rule.message, objectNamed(message));
    }
    return std::string(rawText);
}

} // namespace orven::devdb
