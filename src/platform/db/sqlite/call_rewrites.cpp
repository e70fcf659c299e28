// The call rewriting of the Oracle dialect adapter; see call_rewrites.h.
#include "platform/db/sqlite/call_rewrites.h"

#include "platform/db/errors.h"
#include "platform/db/parameters.h"
#include "platform/db/sqlite/ast_clone.h"
#include "platform/db/sqlite/builtin_registry.h"
#include "platform/db/sqlite/implicit_conversions.h"
#include "platform/db/sqlite/names.h"
#include "platform/db/sqlite/stack_guard.h"
#include "platform/db/sqlite/translator.h"
#include "platform/text/text.h"

#include <algorithm>
#include <cstdlib>

namespace orven::db::sqlite {

namespace {

constexpr const char *sessionDateFormat = "DD/MM/YYYY";

// SQLite takes at most 127 arguments in a call. f(a1, ..., an) of a function
// that folds its arguments (concatenation, COALESCE, LEAST, GREATEST) becomes
// f(a1, ..., a99, f(a100, ...)).
constexpr int maxSqliteArguments = 127;

void nestArguments(Expr &call)
{
    checkStackDepth();
    constexpr size_t most = 100;
    if (call.args.size() <= most)
        return;
    auto rest = Expr::make(ExprKind::Call, call.text);
    for (size_t i = most - 1; i < call.args.size(); ++i)
        rest->args.push_back(std::move(call.args[i]));
    call.args.resize(most - 1);
    nestArguments(*rest);
    call.args.push_back(std::move(rest));
}

size_t nodeCount(const Expr &e)
{
    checkStackDepth();
    size_t count = 1;
    for (const ExprPtr &arg : e.args)
        if (arg)
            count += nodeCount(*arg);
    return count;
}

bool isNumberText(std::string_view text)
{
    if (text.empty())
        return false;
    char *end = nullptr;
    std::string copy(text);
    std::strtod(copy.c_str(), &end);
    return end && *end == '\0';
}

// The form with commas of a call written with keywords (sql_ast.h):
// TRIM(LEADING s FROM x) is LTRIM(x, s), EXTRACT(YEAR FROM d) is
// EXTRACT('YEAR', d), DATE '2024-01-31' is TO_DATE('2024-01-31',
// 'YYYY-MM-DD'); CAST keeps its type for the rewrite below. Returns the
// call's name, upper case.
std::string plainForm(Expr &call)
{
    std::string upper = text::upperAscii(call.chain[0].text);
    if (call.keyword.empty() || upper == "CAST")
        return upper;
    std::string_view keyword = call.keyword;
    if (upper == "TRIM") {
        if (keyword.starts_with("LEADING"))
            upper = "LTRIM";
        else if (keyword.starts_with("TRAILING"))
            upper = "RTRIM";
        if (keyword.ends_with("FROM")) { // args: [set,] x
            ExprPtr set =
                call.args.size() == 2 ? std::move(call.args[0]) : Expr::make(ExprKind::String, " ");
            ExprPtr value = std::move(call.args.back());
            call.args.clear();
            call.args.push_back(std::move(value));
            call.args.push_back(std::move(set));
        }
    } else if (upper == "EXTRACT") {
        call.args.insert(call.args.begin(), Expr::make(ExprKind::String, call.keyword));
    } else if (upper == "DATE") { // the literal
        upper = "TO_DATE";
        call.args.push_back(Expr::make(ExprKind::String, "YYYY-MM-DD"));
    }
    call.chain = NameChain{Name{upper, false}};
    call.keyword.clear();
    return upper;
}

} // namespace

CallRewriter::CallRewriter(Translator &translator, const RoutineCatalog &catalog,
                           const std::map<int, Value> &knownParams,
                           TextComparedParams &textCompared)
    : m_translator(translator), m_catalog(catalog), m_knownParams(knownParams),
      m_textCompared(textCompared)
{}

bool CallRewriter::foldDecodes(bool fold)
{
    const bool before = m_foldDecodes;
    m_foldDecodes = fold;
    return before;
}

void CallRewriter::call(ExprPtr &e, const Scope &scope)
{
    NameChain &chain = e->chain;
    if (chain.empty()) { // already an emitted function
        for (ExprPtr &arg : e->args)
            m_translator.rewrite(arg, scope);
        return;
    }
    auto argCount = [&](size_t low, size_t high) {
        if (e->args.size() < low)
            throw DatabaseError("ORA-00938: not enough arguments for function");
        if (e->args.size() > high)
            throw DatabaseError("ORA-00939: too many arguments for function");
    };

    if (chain.size() >= 2 || chain[0].quoted) {
        auto routine = m_catalog.resolve(joinChain(chain));
        if (!routine)
            invalidIdentifier(chain);
        e->text = *routine;
        chain.clear();
        for (ExprPtr &arg : e->args)
            m_translator.rewrite(arg, scope);
        return;
    }

    const std::string upper = plainForm(*e);
    if (upper == "DECODE") {
        e = decodeToCase(*e, scope);
        return;
    }
    if (upper == "LNNVL") { // true when its condition is false or unknown
        argCount(1, 1);
        const Expr &condition = *e->args[0];
        const bool simple = condition.kind == ExprKind::Like ||
                            condition.kind == ExprKind::IsNull || condition.kind == ExprKind::In ||
                            condition.kind == ExprKind::Quantified ||
                            (condition.kind == ExprKind::Binary && isComparison(condition.text));
        if (!simple)
            throw DatabaseError(
                "ORA-03001: unimplemented feature: LNNVL of anything but one comparison");
        auto node = Expr::make(ExprKind::Case);
        node->args.push_back(std::move(e->args[0]));
        node->args.push_back(Expr::make(ExprKind::Number, "0"));
        node->hasElse = true;
        node->args.push_back(Expr::make(ExprKind::Number, "1"));
        e = std::move(node);
        m_translator.rewrite(e, scope);
        return;
    }
    if (upper == "NVL2") {
        argCount(3, 3);
        auto node = Expr::make(ExprKind::Case);
        auto test = Expr::make(ExprKind::IsNull);
        test->negated = true;
        test->args.push_back(std::move(e->args[0]));
        node->args.push_back(std::move(test));
        node->args.push_back(std::move(e->args[1]));
        node->hasElse = true;
        node->args.push_back(std::move(e->args[2]));
        e = std::move(node);
        m_translator.rewrite(e, scope);
        return;
    }

    // An aggregate whose result is a number whatever its argument (SUM, AVG,
    // COUNT) reads a DECODE of its own as a number.
    const Builtin *builtin = findBuiltin(upper);
    const bool typeFree = !e->over && builtin && builtin->kind == Kind::Aggregate &&
                          builtin->result == Result::Number;
    for (ExprPtr &arg : e->args) {
        if (arg->kind == ExprKind::Star)
            continue;
        if (typeFree && arg->kind == ExprKind::Call && arg->chain.size() == 1 &&
            !arg->chain[0].quoted && sameName(arg->chain[0].text, "DECODE")) {
            arg = decodeToCase(*arg, scope, true);
            continue;
        }
        m_translator.rewrite(arg, scope);
    }
    if (e->over) {
        for (ExprPtr &p : e->over->partitionBy)
            m_translator.rewrite(p, scope);
        for (OrderItem &item : e->over->orderBy) {
            m_translator.rewrite(item.expr, scope);
            oracleNullOrder(item);
        }
    }

    if (builtin) {
        argCount(size_t(builtin->minArgs), size_t(builtin->maxArgs));
        // Functions that fold their arguments (COALESCE, LEAST, GREATEST)
        // take more of them than SQLite does; of one argument they are it.
        const bool folds = builtin->maxArgs > maxSqliteArguments;
        if (folds && e->args.size() == 1) {
            e = std::move(e->args[0]);
            return;
        }
        e->text = std::string(builtin->sqliteName);
        chain.clear();
        if (upper == "TO_CHAR" && e->args.size() == 1 &&
            typeOf(*e->args[0], scope) == ValueType::Date)
            e->args.push_back(Expr::make(ExprKind::String, sessionDateFormat));
        if (folds)
            nestArguments(*e);
        return;
    }
    if (upper == "CAST") {
        argCount(1, 1);
        std::string type = e->keyword;
        if (type == "NUMBER" || type == "DECIMAL" || type == "FLOAT")
            type = "NUMERIC";
        else if (type == "INTEGER" || type == "INT" || type == "SMALLINT")
            type = "INTEGER";
        else if (type == "DATE" || type == "TIMESTAMP")
            type = "REAL";
        else
            type = "TEXT";
        e->text = "CAST";
        e->keyword.clear();
        chain = NameChain{Name{type, false}};
        return;
    }
    if (auto routine = m_catalog.resolve(upper)) {
        e->text = *routine;
        chain.clear();
        return;
    }
    e->text = chain[0].text; // another SQLite function, as written (NTILE, extensions)
    chain.clear();
}

void CallRewriter::concat(ExprPtr &e, const Scope &scope)
{
    std::vector<ExprPtr> parts;
    // a || b || c parses as ((a || b) || c): flatten the left spine.
    std::vector<ExprPtr> rightParts;
    ExprPtr current = std::move(e);
    while (current->kind == ExprKind::Binary && current->text == "||") {
        rightParts.push_back(std::move(current->args[1]));
        current = std::move(current->args[0]);
    }
    parts.push_back(std::move(current));
    for (auto it = rightParts.rbegin(); it != rightParts.rend(); ++it)
        parts.push_back(std::move(*it));
    for (ExprPtr &part : parts) {
        m_translator.rewrite(part, scope);
        if (typeOf(*part, scope) == ValueType::Date) {
            std::vector<ExprPtr> args;
            args.push_back(std::move(part));
            args.push_back(Expr::make(ExprKind::String, sessionDateFormat));
            part = makeCall("ora_to_char", std::move(args));
        }
    }
    e = makeCall("ora_concat", std::move(parts));
    nestArguments(*e);
}

// DECODE(x, s1, r1, ..., default) as CASE. Its arguments are rewritten
// first, so x is rewritten once however often it is compared. When every
// search value is a literal (never null), "CASE x WHEN s1 ..." names x once;
// otherwise each test is "x IS s", so that null matches null as in DECODE.
ExprPtr CallRewriter::decodeToCase(Expr &decode, const Scope &scope, bool typeIgnored)
{
    std::vector<ExprPtr> &args = decode.args;
    if (args.size() < 3)
        throw DatabaseError("ORA-00938: not enough arguments for function");
    if (args.size() > 255)
        throw DatabaseError("ORA-00939: too many arguments for function");
    auto node = Expr::make(ExprKind::Case);
    const size_t pairs = (args.size() - 1) / 2;
    const bool hasDefault = (args.size() - 1) % 2 == 1;

    // The result takes the type of the first result (Oracle converts the
    // others); a null first result makes it text. typeIgnored: the caller
    // reads the value as a number whatever its type (SUM, AVG, COUNT), so
    // number results need no trip through text there.
    const Expr &first = *args[2];
    const bool textResult = first.kind == ExprKind::String && !first.text.empty();
    const bool nullResult =
        first.kind == ExprKind::Null || (first.kind == ExprKind::String && first.text.empty());
    const bool numberResult = first.kind == ExprKind::Number;
    auto isNull = [](const Expr &result) {
        return result.kind == ExprKind::Null ||
               (result.kind == ExprKind::String && result.text.empty());
    };
    auto coerce = [&](ExprPtr &result) {
        if (textResult && result->kind == ExprKind::Number)
            result->kind = ExprKind::String;
        else if (nullResult && !typeIgnored && !isNull(*result)) {
            const ValueType type = typeOf(*result, scope);
            if (result->kind == ExprKind::Number) {
                result->kind = ExprKind::String;
            } else if (type != ValueType::Text) {
                std::vector<ExprPtr> value;
                value.push_back(std::move(result));
                if (type == ValueType::Date)
                    value.push_back(Expr::make(ExprKind::String, sessionDateFormat));
                result = makeCall("ora_to_char", std::move(value));
            }
        } else if (numberResult && result->kind == ExprKind::String && isNumberText(result->text))
            result->kind = ExprKind::Number;
        else if (numberResult && !(result->kind == ExprKind::String && result->text.empty()) &&
                 result->kind != ExprKind::Null && typeOf(*result, scope) == ValueType::Text) {
            // Every result takes the first one's type: a text that is no
            // number fails (ORA-01722) when its branch is taken.
            std::vector<ExprPtr> text;
            text.push_back(std::move(result));
            result = makeCall("ora_to_number", std::move(text));
        }
    };
    auto isLiteral = [](const Expr &search) {
        return search.kind == ExprKind::Number ||
               (search.kind == ExprKind::String && !search.text.empty());
    };
    bool literalSearches = true;
    for (size_t i = 0; i < pairs; ++i)
        literalSearches = literalSearches && isLiteral(*args[1 + 2 * i]);
    bool known = false;
    Value knownValue;
    if (literalSearches && args[0]->kind == ExprKind::Param)
        noteDecodedParam(decode, known, knownValue);
    known = known && m_foldDecodes;
    // This DECODE's own search values, for the branch a known value picks.
    DecodedParam own;
    if (known) {
        own.numbers = args[1]->kind == ExprKind::Number;
        for (size_t i = 0; i < pairs; ++i)
            own.literals.push_back(args[1 + 2 * i]->text);
    }
    for (ExprPtr &arg : args)
        m_translator.rewrite(arg, scope);
    // Oracle compares in the type of the first search value.
    const ValueType subjectType = typeOf(*args[0], scope);
    if (args[1]->kind == ExprKind::Number && args[0]->kind != ExprKind::Param &&
        subjectType != ValueType::Number && subjectType != ValueType::Date) {
        for (size_t i = 0; i < pairs; ++i) {
            ExprPtr &search = args[1 + 2 * i];
            if (search->kind == ExprKind::String)
                toNumberLiteral(*search);
            if (search->kind == ExprKind::Number)
                search = numericLiteral(std::move(search));
        }
    } else if (args[1]->kind == ExprKind::String && subjectType == ValueType::Number) {
        std::vector<ExprPtr> subject;
        subject.push_back(std::move(args[0]));
        args[0] = makeCall("ora_to_char", std::move(subject));
    } else if (subjectType == ValueType::Text && m_textCompared.note(*args[1])) {
        std::vector<ExprPtr> subject;
        subject.push_back(std::move(args[0]));
        args[0] = makeCall("ora_to_number", std::move(subject));
    }

    if (literalSearches) {
        node->hasOperand = true;
        node->args.push_back(std::move(args[0]));
    } else {
        m_clonedNodes += nodeCount(*args[0]) * pairs;
        if (m_clonedNodes > maxClonedNodes)
            throw DatabaseError("ORA-03001: unimplemented feature: DECODE nested too deeply in its"
                                " first argument");
    }
    for (size_t i = 0; i < pairs; ++i) {
        ExprPtr &search = args[1 + 2 * i];
        ExprPtr &result = args[2 + 2 * i];
        ExprPtr condition;
        if (literalSearches) {
            condition = std::move(search);
        } else if (search->kind == ExprKind::Null) {
            condition = Expr::make(ExprKind::IsNull);
            condition->args.push_back(cloneExpr(*args[0]));
        } else {
            condition = Expr::make(ExprKind::Binary, "IS");
            condition->args.push_back(cloneExpr(*args[0]));
            condition->args.push_back(std::move(search));
        }
        coerce(result);
        node->args.push_back(std::move(condition));
        node->args.push_back(std::move(result));
    }
    if (hasDefault) {
        coerce(args.back());
        node->hasElse = true;
        node->args.push_back(std::move(args.back()));
    }
    if (known) {
        // The value is bound already: in a condition, the DECODE is the
        // result it picks, when that is a literal of the DECODE's own type
        // (a number where the first result is a number, a text where it is
        // a text), which compares exactly as the CASE's result would; or null.
        const int match = decodeMatch(own, knownValue);
        ExprPtr none = Expr::make(ExprKind::Null);
        ExprPtr &picked = match >= 0      ? node->args[2 + 2 * size_t(match)]
                          : node->hasElse ? node->args.back()
                                          : none;
        const ValueType resultType = typeOf(*node->args[2], scope);
        if (match != -2 && (picked->kind == ExprKind::Null ||
                            (picked->kind == ExprKind::Number && resultType == ValueType::Number) ||
                            (picked->kind == ExprKind::String && !picked->text.empty() &&
                             resultType == ValueType::Text)))
            return std::move(picked);
    }
    return node;
}

// A DECODE of a parameter against literals only: noted in decodedParams;
// known tells whether this translation has its value.
void CallRewriter::noteDecodedParam(const Expr &decode, bool &known, Value &value)
{
    const Expr &param = *decode.args[0];
    if (param.text.size() < 2 || param.text[0] != '?')
        return;
    const int number = std::atoi(param.text.c_str() + 1);
    const size_t pairs = (decode.args.size() - 1) / 2;
    const bool numbers = decode.args[1]->kind == ExprKind::Number;
    bool sameKind = true;
    for (size_t i = 0; i < pairs; ++i)
        sameKind = sameKind && (decode.args[1 + 2 * i]->kind == ExprKind::Number) == numbers;
    auto [it, fresh] = m_decodedParams.try_emplace(number);
    DecodedParam &noted = it->second;
    if (fresh) {
        noted.number = number;
        noted.numbers = numbers;
    }
    if (!sameKind || noted.numbers != numbers)
        m_mixedDecodedParams.insert(number);
    for (size_t i = 0; i < pairs; ++i) {
        const std::string &literal = decode.args[1 + 2 * i]->text;
        if (std::find(noted.literals.begin(), noted.literals.end(), literal) ==
            noted.literals.end())
            noted.literals.push_back(literal);
    }
    const auto value_ = m_knownParams.find(number);
    known = sameKind && value_ != m_knownParams.end();
    if (known)
        value = value_->second;
}

std::vector<DecodedParam> CallRewriter::decodedParams() const
{
    std::vector<DecodedParam> out;
    for (const auto &[number, param] : m_decodedParams)
        if (!m_mixedDecodedParams.count(number))
            out.push_back(param);
    return out;
}

} // namespace orven::db::sqlite
