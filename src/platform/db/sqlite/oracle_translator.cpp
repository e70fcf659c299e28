// The Oracle dialect adapter: parses one statement of the system's Oracle
// texts, rewrites what SQLite reads differently and prints SQLite text.
// The statement kinds are told apart in statement_kinds.cpp, each query
// level is rewritten by the Translator (translator.h), the tree printed by
// sql_printer.h.
#include "platform/db/sqlite/oracle_translator.h"

#include "platform/db/sqlite/statement_kinds.h"
#include "platform/db/sqlite/translator.h"

#include <cstdlib>

namespace orven::db::sqlite {

Translation translateOracle(std::string_view oracleText, const RoutineCatalog &catalog,
                            const ColumnsOf &columnsOf, const std::vector<int> &numericParams,
                            const std::map<int, Value> &knownParams)
{
    Translator translator(catalog, oracleText, columnsOf, numericParams, knownParams);
    Translation out = translateStatement(oracleText, translator);
    out.textComparedParams = translator.textComparedParams();
    out.decodedParams = translator.decodedParams();
    return out;
}

int decodeMatch(const DecodedParam &p, const Value &v)
{
    if (v.isNull() || (v.type() == db::ValueType::Text && v.toText().empty())) // '' is null
        return -1;
    const bool number = v.type() == db::ValueType::Integer || v.type() == db::ValueType::Number;
    if (p.numbers != number || (!number && v.type() != db::ValueType::Text))
        return -2;
    for (size_t i = 0; i < p.literals.size(); ++i) {
        if (number ? std::strtod(p.literals[i].c_str(), nullptr) == v.toNumber()
                   : p.literals[i] == v.toText())
            return int(i);
    }
    return -1;
}

TranslationChoice translationChoice(const Translation &asTexts, const std::vector<Value> &params)
{
    TranslationChoice choice;
    for (int n : asTexts.textComparedParams)
        if (n >= 1 && size_t(n) <= params.size() &&
            (params[n - 1].type() == db::ValueType::Integer ||
             params[n - 1].type() == db::ValueType::Number)) {
            choice.numericParams.push_back(n);
            choice.key += '\0' + std::to_string(n);
        }
    for (const DecodedParam &p : asTexts.decodedParams) {
        if (p.number < 1 || size_t(p.number) > params.size())
            continue;
        const int match = decodeMatch(p, params[p.number - 1]);
        if (match == -2)
            continue;
        choice.knownParams.emplace(p.number, params[p.number - 1]);
        choice.key += '\1' + std::to_string(p.number) + '=' + std::to_string(match);
    }
    return choice;
}

} // namespace orven::db::sqlite
