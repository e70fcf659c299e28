// The kinds of statement the dialect adapter takes, told apart by their
// first words: queries, DELETE/INSERT/UPDATE, CALL and anonymous blocks of
// routine calls, schema DDL and transaction control (passed through with
// quoted names), and SET ROLE (read from the raw text).
#include "platform/db/sqlite/statement_kinds.h"

#include "platform/db/errors.h"
#include "platform/db/sqlite/names.h"
#include "platform/db/sqlite/partial_groups.h"
#include "platform/db/sqlite/sql_lexer.h"
#include "platform/db/sqlite/sql_parser.h"
#include "platform/db/sqlite/sql_printer.h"
#include "platform/db/sqlite/translator.h"
#include "platform/db/sqlite/window_totals.h"

#include <cctype>

namespace orven::db::sqlite {

void invalidStatement() { throw DatabaseError("ORA-00900: invalid SQL statement"); }

namespace {

bool matchesWordAt(std::string_view text, size_t &pos, std::string_view upperWord)
{
    while (pos < text.size() && std::isspace((unsigned char)text[pos]))
        ++pos;
    if (!text::equalsIgnoringCase(text.substr(pos, upperWord.size()), upperWord))
        return false;
    const size_t end = pos + upperWord.size();
    if (end < text.size() && !std::isspace((unsigned char)text[end]))
        return false;
    pos = end;
    return true;
}

std::string nextWord(std::string_view text, size_t &pos)
{
    while (pos < text.size() && std::isspace((unsigned char)text[pos]))
        ++pos;
    const size_t start = pos;
    if (pos < text.size() && text[pos] == '"') {
        size_t end = text.find('"', pos + 1);
        if (end == std::string_view::npos)
            throw DatabaseError("ORA-01740: missing double quote in identifier");
        pos = end + 1;
        return std::string(text.substr(start, pos - start));
    }
    while (pos < text.size() && !std::isspace((unsigned char)text[pos]) && text[pos] != ';')
        ++pos;
    return std::string(text.substr(start, pos - start));
}

std::string unquoteOrUpper(const std::string &word)
{
    if (word.size() >= 2 && word.front() == '"')
        return word.substr(1, word.size() - 2);
    return text::upperAscii(word);
}

// SET ROLE r IDENTIFIED BY p -> SELECT ora_set_role('R', 'p'). Read from the
// raw text, since a password need not be a valid token.
bool translateSetRole(std::string_view text, Translation &out)
{
    size_t pos = 0;
    if (!matchesWordAt(text, pos, "SET") || !matchesWordAt(text, pos, "ROLE"))
        return false;
    const std::string role = unquoteOrUpper(nextWord(text, pos));
    if (role.empty())
        throw DatabaseError("ORA-01919: role does not exist");
    std::string password = "NULL";
    if (matchesWordAt(text, pos, "IDENTIFIED")) {
        if (!matchesWordAt(text, pos, "BY"))
            invalidStatement();
        std::string word = nextWord(text, pos);
        if (word.size() >= 2 && word.front() == '"')
            word = word.substr(1, word.size() - 2);
        password = quoteString(word);
    }
    while (pos < text.size() && (std::isspace((unsigned char)text[pos]) || text[pos] == ';'))
        ++pos;
    if (pos != text.size())
        throw DatabaseError("ORA-00933: SQL command not properly ended");
    out.statements.push_back("SELECT ora_set_role(" + quoteString(role) + ", " + password + ")");
    return true;
}

std::vector<Token> slice(const std::vector<Token> &tokens, size_t begin, size_t end)
{
    std::vector<Token> piece(tokens.begin() + long(begin), tokens.begin() + long(end));
    piece.push_back(Token{TokenKind::End, {}, end < tokens.size() ? tokens[end].offset : 0});
    return piece;
}

std::string translateSimpleStatement(std::vector<Token> tokens, Translator &translator)
{
    const Token &first = tokens.front();
    SqlParser parser(std::move(tokens));
    if (first.isWord("DELETE") || first.isWord("INSERT") || first.isWord("UPDATE")) {
        DmlStatement statement = parser.parseDml();
        parser.expectEnd();
        translator.dml(statement);
        return printDml(statement);
    }
    if (first.isWord("SELECT") || first.isWord("WITH"))
        invalidStatement(); // a SELECT inside a block needs INTO: not offered
    ExprPtr call = parser.parseExpression();
    parser.expectEnd();
    return translator.procedureCall(std::move(call));
}

// BEGIN stmt; stmt; END; -> one statement each.
void translateBlock(const std::vector<Token> &tokens, Translator &translator, Translation &out)
{
    size_t end = tokens.size() - 1; // the End token
    while (end > 0 && tokens[end - 1].isSymbol(";"))
        --end;
    if (end > 0 && tokens[end - 1].kind == TokenKind::Identifier &&
        !tokens[end - 1].isWord("END") && end > 1 && tokens[end - 2].isWord("END"))
        --end; // END block_name;
    if (end == 0 || !tokens[end - 1].isWord("END"))
        throw DatabaseError(
            "ORA-06550: line 1, column 1:\nPLS-00103: Encountered the symbol \"end-of-file\"");
    --end;
    size_t start = 1;
    int depth = 0;
    for (size_t i = 1; i <= end; ++i) {
        const bool atEnd = i == end;
        if (!atEnd) {
            const Token &t = tokens[i];
            if (t.isSymbol("("))
                ++depth;
            else if (t.isSymbol(")"))
                --depth;
            if (t.isWord("BEGIN") || t.isWord("DECLARE") || t.isWord("IF") || t.isWord("LOOP"))
                invalidStatement();
            if (!(t.isSymbol(";") && depth == 0))
                continue;
        }
        const bool nullStatement = i == start + 1 && tokens[start].isWord("NULL");
        if (i > start && !nullStatement)
            out.statements.push_back(translateSimpleStatement(slice(tokens, start, i), translator));
        start = i + 1;
    }
    if (out.statements.empty())
        out.statements.push_back("SELECT NULL WHERE 0"); // BEGIN NULL; END;
}

// Schema DDL and transaction control pass through; a schema-qualified name
// after TABLE, VIEW, INDEX, ON, EXISTS, REFERENCES becomes the quoted table
// name, and the query of CREATE [OR REPLACE] VIEW is translated like any query.
bool translateDdl(const std::vector<Token> &tokens, Translator &translator, Translation &out)
{
    static constexpr const char *verbs[] = {"CREATE",   "DROP",      "ALTER",   "COMMIT",
                                            "ROLLBACK", "SAVEPOINT", "RELEASE", "PRAGMA",
                                            "ANALYZE",  "VACUUM",    "REINDEX"};
    bool ddl = false;
    for (const char *verb : verbs)
        ddl = ddl || tokens.front().isWord(verb);
    if (!ddl)
        return false;

    size_t end = tokens.size() - 1;
    while (end > 0 && tokens[end - 1].isSymbol(";"))
        --end;
    std::string text;
    bool replaceView = false;
    std::string viewName;
    for (size_t i = 0; i < end; ++i) {
        const Token &t = tokens[i];
        if (t.isWord("OR") && i + 1 < end && tokens[i + 1].isWord("REPLACE") && i + 2 < end &&
            tokens[i + 2].isWord("VIEW") && tokens.front().isWord("CREATE")) {
            replaceView = true;
            ++i;
            continue;
        }
        const bool isName =
            t.kind == TokenKind::Identifier || t.kind == TokenKind::QuotedIdentifier;
        const bool afterObjectWord =
            i > 0 && (tokens[i - 1].isWord("TABLE") || tokens[i - 1].isWord("VIEW") ||
                      tokens[i - 1].isWord("INDEX") || tokens[i - 1].isWord("ON") ||
                      tokens[i - 1].isWord("EXISTS") || tokens[i - 1].isWord("REFERENCES"));
        if (!text.empty())
            text += ' ';
        if (isName && afterObjectWord) {
            NameChain chain{Name{t.text, t.kind == TokenKind::QuotedIdentifier}};
            while (i + 2 < end && tokens[i + 1].isSymbol(".") &&
                   (tokens[i + 2].kind == TokenKind::Identifier ||
                    tokens[i + 2].kind == TokenKind::QuotedIdentifier)) {
                chain.push_back(
                    Name{tokens[i + 2].text, tokens[i + 2].kind == TokenKind::QuotedIdentifier});
                i += 2;
            }
            const Name name = chain.size() == 1 ? chain[0] : Name{joinChain(chain), true};
            text += printName(name);
            if (tokens[i - (chain.size() - 1) * 2 - 1].isWord("VIEW"))
                viewName = printName(name);
            continue;
        }
        if (t.isWord("AS") && !viewName.empty() && i + 1 < end) { // the view's query
            SqlParser parser(slice(tokens, i + 1, end));
            std::unique_ptr<Query> query = parser.parseQuery();
            parser.expectEnd();
            translator.query(*query);
            text += "AS " + printQuery(*query);
            break;
        }
        switch (t.kind) {
        case TokenKind::String: text += quoteString(t.text); break;
        case TokenKind::QuotedIdentifier: text += printName(Name{t.text, true}); break;
        default: text += t.text;
        }
    }
    if (replaceView)
        out.statements.push_back("DROP VIEW IF EXISTS " + viewName);
    out.statements.push_back(text);
    return true;
}

} // namespace

Translation translateStatement(std::string_view oracleText, Translator &translator)
{
    Translation out;
    if (translateSetRole(oracleText, out))
        return out;

    std::vector<Token> tokens = tokenize(oracleText);
    const Token &first = tokens.front();

    if (translateDdl(tokens, translator, out))
        return out;
    if (first.isWord("BEGIN")) {
        translateBlock(tokens, translator, out);
        return out;
    }
    if (first.isWord("CALL")) {
        tokens.erase(tokens.begin());
        out.statements.push_back(translateSimpleStatement(std::move(tokens), translator));
        return out;
    }
    if (first.isWord("DELETE") || first.isWord("INSERT") || first.isWord("UPDATE")) {
        out.statements.push_back(translateSimpleStatement(std::move(tokens), translator));
        return out;
    }
    if (first.isWord("SELECT") || first.isWord("WITH") || first.isSymbol("(")) {
        SqlParser parser(std::move(tokens));
        std::unique_ptr<Query> query = parser.parseQuery();
        parser.expectEnd();
        QueryShape shape = translator.query(*query);
        totalsWithoutWindows(*query);
        out.statements.push_back(printQuery(*query));
        out.inPartialGroups = inPartialGroups(*query).value_or("");
        for (const ColumnShape &column : shape.columns)
            out.dateColumns.push_back(column.date);
        return out;
    }
    invalidStatement();
}

} // namespace orven::db::sqlite
