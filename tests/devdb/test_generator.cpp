// The plant generator: the same seed and day give the same contents, and
// the generated stock holds every state the stock queries tell apart.
#include "devdb/day_number.h"
#include "devdb/generator.h"
#include "devdb/sqlite_util.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <unistd.h>

using namespace orven::devdb;

namespace {

// The process ID keeps test runs going on at the same time apart, and the name keeps the files of
// one run apart.
std::string scratchFile(const std::string &name)
{
    return (std::filesystem::temp_directory_path() /
            ("orven-devdb-test-" + std::to_string(::getpid()) + "-" + name + ".db"))
        .string();
}

// The day is fixed, not read from the clock, so the contents and the date conditions below do not
// depend on when the tests run.
GeneratorOptions small(std::uint64_t seed)
{
    GeneratorOptions o;
    o.boxes = 3000;
    o.seed = seed;
    o.today = dayNumber(2026, 12, 15);
    return o;
}

std::string digestOf(const std::string &path)
{
    SqliteFile file(path);
    return contentDigest(file.get());
}

// One generated plant for all the state checks.
class GeneratedPlant : public ::testing::Test {
protected:
    // The plant is generated once and shared by the tests of this class, so they must only read
    // it; a change made by one would show in the next.
    static void SetUpTestSuite()
    {
        s_path = new std::string(scratchFile("plant"));
        createDevelopmentDatabase(*s_path, small(42), "pw" + std::to_string(::getpid()));
        s_file = new SqliteFile(*s_path);
    }
    static void TearDownTestSuite()
    {
        // The database is closed before its file is removed, and the path is freed last because
        // the removal still needs it.
        delete s_file;
        std::filesystem::remove(*s_path);
        delete s_path;
    }
    // The condition is pasted into the statement as it stands, so "1" counts the whole table.
    // Without a table name the stock position is counted.
    static std::int64_t count(const std::string &where,
                              const std::string &table = "ORVEN.V_POSICAO_ETIQUETA")
    {
        return scalarInteger(s_file->get(), "SELECT COUNT(*) FROM \"" + table + "\" WHERE " + where)
            .value_or(0);
    }
    static inline std::string *s_path = nullptr;
    static inline SqliteFile *s_file = nullptr;
};

} // namespace

TEST(Generator, SameSeedAndDayGiveTheSameContents)
{
    const std::string a = scratchFile("a"), b = scratchFile("b"), c = scratchFile("c");
    createDevelopmentDatabase(a, small(7), std::nullopt);
    // This plant gets a role password and the first does not, yet their digests must agree: the
    // password is no part of the compared contents.
    createDevelopmentDatabase(b, small(7), "pw" + std::to_string(::getpid() + 1));
    GeneratorOptions otherDay = small(7);
    // Same seed, one day later. Dates are laid out relative to the day, so the contents must
    // differ.
    otherDay.today += 1;
    createDevelopmentDatabase(c, otherDay, std::nullopt);
    EXPECT_EQ(digestOf(a), digestOf(b));
    EXPECT_NE(digestOf(a), digestOf(c));
    createDevelopmentDatabase(c, small(8), std::nullopt); // replaces the file
    EXPECT_NE(digestOf(a), digestOf(c));
    for (const auto &p : {a, b, c})
        std::filesystem::remove(p);
}

TEST(Generator, FiguresCountEveryTable)
{
    const std::string path = scratchFile("figures");
    const Figures figures = createDevelopmentDatabase(path, small(1), std::nullopt);
    // Copied into a map to look tables up by name. at() throws for a table that is missing from
    // the figures, which fails the test.
    std::map<std::string, std::int64_t> rows(figures.rowsPerTable.begin(),
                                             figures.rowsPerTable.end());
    // The 3000 boxes asked for give 3000 stock positions, one for each box.
    EXPECT_EQ(rows.at("ORVEN_PCP.LOTE_ENTRADA"), 3000);
    EXPECT_EQ(rows.at("ORVEN.V_POSICAO_ETIQUETA"), 3000);
    // An empty table is listed with 0 and not left out. It is empty because no role password was
    // given.
    EXPECT_EQ(rows.at("ORVEN.ROLE_SECRET"), 0);
    EXPECT_EQ(figures.fileBytes, std::int64_t(std::filesystem::file_size(path)));
    std::filesystem::remove(path);
}

// The benchmarks make their plant again when an older generator made it.
TEST(Generator, APlantKnowsWhichGeneratorMadeIt)
{
    const std::string plant = scratchFile("version"), other = scratchFile("other");
    createDevelopmentDatabase(plant, small(1), std::nullopt);
    EXPECT_EQ(generatorVersionOf(plant), kGeneratorVersion);
    {
        // Makes a valid SQLite file that the generator did not write. The scope closes it before
        // its version is asked for.
        SqliteFile file(other);
        exec(file.get(), "CREATE TABLE T (X)");
    }
    EXPECT_EQ(generatorVersionOf(other), 0);
    // A file that does not exist answers 0 too, so a caller can treat absent, foreign and outdated
    // plants alike.
    EXPECT_EQ(generatorVersionOf(scratchFile("absent")), 0);
    for (const auto &p : {plant, other})
        std::filesystem::remove(p);
}

TEST_F(GeneratedPlant, StockPositionMatchesItsDefinition)
{
    // EXCEPT leaves the stored rows that the definition would not give, so 0 means that each
    // stored row agrees with it in all columns. It treats two nulls as equal, so nullable columns
    // raise no false alarm.
    EXPECT_EQ(scalarInteger(s_file->get(),
                            R"(SELECT COUNT(*) FROM (
                                 SELECT * FROM "ORVEN.V_POSICAO_ETIQUETA"
                                 EXCEPT SELECT * FROM "ORVEN.V_POSICAO_ETIQUETA_DEFINICAO"))"),
              0);
    // This plant was created with a role password, which leaves exactly one row here.
    EXPECT_EQ(count("1", "ORVEN.ROLE_SECRET"), 1);
}

// Box IDs come from a sequence as boxes are labelled: a day's boxes sit
// together, and a quartered box's link follows its box.
TEST_F(GeneratedPlant, NumbersBoxesInTheOrderTheyWereLabelled)
{
    // Pairs each box with the one that has the next ID and counts those labelled earlier than
    // their predecessor. Equal times are allowed.
    EXPECT_EQ(scalarInteger(s_file->get(), R"(
                  SELECT COUNT(*) FROM "ORVEN_PCP.LOTE_ENTRADA" A
                    JOIN "ORVEN_PCP.LOTE_ENTRADA" B ON B.ID = A.ID + 1
                   WHERE B.DATA_ETIQUETA < A.DATA_ETIQUETA)"),
              0);
    // The box number follows from the ID: box 1 is 100001 and box 3000 is 103000.
    EXPECT_EQ(count("NUMERO_CAIXA <> 100000 + ID", "ORVEN_PCP.LOTE_ENTRADA"), 0);
    // Lowest ID 1 and highest 3000 for 3000 boxes leave no gaps. The pairing above relies on that,
    // since it sees only directly neighbouring IDs.
    EXPECT_EQ(scalarInteger(s_file->get(), R"(SELECT MIN(ID) FROM "ORVEN_PCP.LOTE_ENTRADA")"), 1);
    EXPECT_EQ(scalarInteger(s_file->get(), R"(SELECT MAX(ID) FROM "ORVEN_PCP.LOTE_ENTRADA")"),
              3000);
    // There must be quartered boxes at all, or the next check would pass on an empty table.
    EXPECT_GT(count("1", "ORVEN_PCP.QUARTEIO"), 0);
    // The left join keeps a quartering whose box has no stock position, so a broken link is
    // counted as an error along with a wrong type or class.
    EXPECT_EQ(scalarInteger(s_file->get(), R"(
                  SELECT COUNT(*) FROM "ORVEN_PCP.QUARTEIO" Q
                    LEFT JOIN "ORVEN.V_POSICAO_ETIQUETA" V ON V.ID = Q.ID_LOTE_ENTRADA
                   WHERE V.ID IS NULL OR V.TIPO <> 'E' OR V.TIPO_CLASSIFICACAO <> 'CCO')"),
              0);
}

TEST_F(GeneratedPlant, HoldsEveryStateTheQueriesTellApart)
{
    // Must be the same day that small() passes to the generator, as the date conditions are built
    // from it.
    const double today = dayNumber(2026, 12, 15);
    const std::string t = std::to_string(today);
    // Cases that give only a name and a condition are counted in the stock position; the others
    // name their own table.
    struct Case {
        const char *state;
        std::string where;
        std::string table = "ORVEN.V_POSICAO_ETIQUETA";
    };
    // Null, 0 and a blank are kept apart on purpose: a contract can be null, 0 or positive, and a
    // carcass quality can be missing or have a description of one space. References to warehouses
    // and lines without a row are wanted too, because a join that drops such boxes gives a
    // different stock. "Today after midnight" covers midnight up to noon, day + 0.5.
    const Case cases[] = {
        {"box in stock",
         "TIPO = 'E' AND CANCELADO = 0 AND EXPEDIDO = 0 AND DATA_MOVIMENTACAO_SAIDA IS NULL"},
        {"hanging item in stock",
         "TIPO = 'G' AND LIBERADO_ENTRADA = 1 AND LIBERADO_SAIDA = 0 AND EXPEDIDO = 0"},
        {"hanging item not released for entry", "TIPO = 'G' AND LIBERADO_ENTRADA = 0"},
        {"hanging item released for exit", "TIPO = 'G' AND LIBERADO_SAIDA = 1"},
        {"hanging item of a class other than carcass",
         "TIPO = 'G' AND TIPO_CLASSIFICACAO <> 'CCO'"},
        {"cancelled", "CANCELADO = 1 AND DATA_MOVIMENTACAO_SAIDA IS NOT NULL"},
        {"shipped", "EXPEDIDO = 1 AND DATA_MOVIMENTACAO_SAIDA IS NOT NULL"},
        {"moved out without flag",
         "CANCELADO = 0 AND EXPEDIDO = 0 AND DATA_MOVIMENTACAO_SAIDA IS NOT NULL"},
        {"blocked", "BLOQUEADO = 1 AND EXPEDIDO = 0"},
        {"addressed with address and pallet", "ID_CAMARA IS NOT NULL AND ID_ENDERECO_ALMOXARIFADO "
                                              "IS NOT NULL AND ID_PALLET IS NOT NULL"},
        {"addressed without address", "ID_CAMARA IS NOT NULL AND ID_ENDERECO_ALMOXARIFADO IS NULL"},
        {"not addressed", "ID_CAMARA IS NULL AND EXPEDIDO = 0"},
        {"in a chamber with address structure",
         "ID_CAMARA IN (SELECT ID_CAMARA FROM \"ORVEN_MAT.CAMARA\" WHERE POSICAO_NIVEL IS NOT "
         "NULL)"},
        {"in a chamber not available for sale",
         "ID_CAMARA IN (SELECT ID_CAMARA FROM \"ORVEN_MAT.CAMARA\" WHERE NAO_DISPONIVEL_VENDA = "
         "1)"},
        {"null weight", "PESO IS NULL"},
        {"null pieces", "QUANTIDADE IS NULL"},
        {"produced today after midnight",
         "DATA_PRODUCAO >= " + t + " AND DATA_PRODUCAO < " + t + " + 0.5"},
        {"produced months ago", "DATA_PRODUCAO < " + t + " - 120"},
        {"labelled days after production", "DATA_ETIQUETA >= DATA_PRODUCAO + 1"},
        {"without contract", "ID_ORDEM_VENDA IS NULL"},
        {"contract 0", "ID_ORDEM_VENDA = 0"},
        {"with contract", "ID_ORDEM_VENDA > 0"},
        {"warehouse without a row",
         "CODIGO_ALMOXARIFADO NOT IN (SELECT CODIGO_ALMOXARIFADO FROM \"ORVEN_MAT.ALMOXARIFADO\")"},
        {"line without a row",
         "SEQUENCIAL_LINHA NOT IN (SELECT SEQUENCIAL_LINHA FROM \"ORVEN_VEN.LINHA\")"},
        {"no conservation type", "ID_TIPO_CONSERVACAO IS NULL"},
        {"material without family", "CODIGO_MATERIAL IN (SELECT CODIGO_MATERIAL FROM "
                                    "\"ORVEN_MAT.MATERIAL\" WHERE CODIGO_FAMILIA IS NULL)"},
        {"classification CCO", "TIPO_CLASSIFICACAO = 'CCO' AND TIPO = 'E'"},
        {"classification CSO", "TIPO_CLASSIFICACAO = 'CSO'"},
        {"classification MIU", "TIPO_CLASSIFICACAO = 'MIU'"},
        {"classification SUB", "TIPO_CLASSIFICACAO = 'SUB'"},
        {"second SIF of a company", "CODIGO_SIF = 567"},
        {"other movement species", "ESPECIE_MOVIMENTO <> 'PRD'"},
        {"item without traceability code",
         "ID_ITEM_TABELA_PCP IN (SELECT ID_ITEM_TABELA_PCP FROM \"ORVEN_PCP.ITEM_TABELA_PCP\" "
         "WHERE RASTREABILIDADE IS NULL)"},
        {"no production item", "ID_ITEM_TABELA_PCP IS NULL"},
        {"hanging item of blank quality", "TIPO = 'G' AND ID_QUALIDADE_CARCACA = 1"},
        {"hanging item without quality", "TIPO = 'G' AND ID_QUALIDADE_CARCACA IS NULL"},
        {"quartered side 1", "BANDA = 1", "ORVEN_PCP.QUARTEIO"},
        {"quartered side 2", "BANDA = 2", "ORVEN_PCP.QUARTEIO"},
        {"slaughter record with side-B line and nomenclature",
         "ID_LINHA_ABATE_B IS NOT NULL AND ID_NOMENCLATURA_ABATE_B IS NOT NULL",
         "ORVEN_PEC.REGISTRO_ABATE"},
        {"slaughter record never weighed", "ID_CARCACA_PESAGEM IS NULL",
         "ORVEN_PEC.REGISTRO_ABATE"},
        {"blank quality description", "DESCRICAO = ' '", "ORVEN_PEC.QUALIDADE_CARCACA"},
        {"automatic production with a separation lot",
         "ID_PRE_ETIQUETA IN (SELECT ID_PRE_ETIQUETA FROM \"ORVEN_PCP.PRE_ETIQUETA\" WHERE "
         "ID_LOTE_SEPARACAO IS NOT NULL)",
         "ORVEN_PCP.PRODUCAO_AUTOMATICA"},
        {"inactive warehouse", "ATIVO = 0", "ORVEN_MAT.ALMOXARIFADO"},
        {"company printing the slaughter lot", "IMPRIME_LOTE_ABATE_TESTEIRA = 1",
         "ORVEN_PCP.PARAMETROS"},
        {"company logo as a bitmap", "substr(LOGOTIPO, 1, 2) = CAST('BM' AS BLOB)",
         "ORVEN_FIS.EMPRESA"},
        {"default warehouse", "ALMOXARIFADO_PADRAO IS NOT NULL", "ORVEN_VEN.PARAMETROS"},
        {"mix with items", "1", "ORVEN_VEN.PRODUTO_MIX_ITEM"},
    };
    // A state with no rows would let a query test pass without having tried it, so at least one
    // row is required. A failure prints the name of the state, and the loop goes on to the next.
    for (const Case &c : cases)
        EXPECT_GT(count(c.where, c.table), 0) << c.state;

    // Exit dates spread over many days, for the base-date filter.
    EXPECT_GT(scalarInteger(s_file->get(),
                            R"(SELECT COUNT(DISTINCT CAST(DATA_MOVIMENTACAO_SAIDA AS INTEGER))
                                              FROM "ORVEN.V_POSICAO_ETIQUETA")")
                  .value_or(0),
              30);
    // Shipped or cancelled without an exit date only in the dispatch warehouse.
    EXPECT_GT(count("EXPEDIDO = 1 AND DATA_MOVIMENTACAO_SAIDA IS NULL AND CODIGO_ALMOXARIFADO = 2"),
              0);
    // The sum is above 0 when either flag is set. Outside warehouse 2 such a box must have an exit
    // date.
    EXPECT_EQ(count("EXPEDIDO + CANCELADO > 0 AND DATA_MOVIMENTACAO_SAIDA IS NULL AND "
                    "CODIGO_ALMOXARIFADO <> 2"),
              0);
    // Nothing produced after today.
    EXPECT_EQ(count("DATA_PRODUCAO >= " + t + " + 1 OR DATA_ETIQUETA >= " + t + " + 1"), 0);
}

TEST_F(GeneratedPlant, ProductCodesSortDifferentlyAsTextAndAsNumbers)
{
    // Joins the codes in sorted order into one string, so two orders can be compared at once. As
    // text "10" comes before "9", as numbers after it; the data must contain such codes, or
    // sorting by the wrong kind would go unnoticed.
    const auto asText = scalarText(s_file->get(), R"(SELECT group_concat(CODIGO_PRODUTO) FROM
        (SELECT CODIGO_PRODUTO FROM "ORVEN_VEN.PRODUTO" ORDER BY CODIGO_PRODUTO))");
    const auto asNumber = scalarText(s_file->get(), R"(SELECT group_concat(CODIGO_PRODUTO) FROM
        (SELECT CODIGO_PRODUTO FROM "ORVEN_VEN.PRODUTO" ORDER BY CAST(CODIGO_PRODUTO AS INTEGER)))");
    EXPECT_NE(asText, asNumber);
    // The pattern finds codes with at least one character that is not a digit.
    EXPECT_EQ(count("CODIGO_PRODUTO GLOB '*[^0-9]*'", "ORVEN_VEN.PRODUTO"),
              0); // TO_NUMBER never fails
    // The code must also be stored as text in the stock position, or sorting there would already
    // be numeric.
    EXPECT_EQ(
        scalarText(s_file->get(),
                   R"(SELECT typeof(CODIGO_PRODUTO) FROM "ORVEN.V_POSICAO_ETIQUETA" LIMIT 1)"),
        "text");
}

TEST_F(GeneratedPlant, DeclaresDatesSoTheDriverTypesThem)
{
    // SQLite has no storage type for dates and keeps them here as numbers, so the declared column
    // type is what marks them as dates.
    const auto declared =
        scalarText(s_file->get(),
                   R"(SELECT group_concat(type) FROM pragma_table_info('ORVEN.V_POSICAO_ETIQUETA')
                                                       WHERE name LIKE 'DATA_%')");
    // Four date columns are expected: production, label, expiry and exit. Another column whose
    // name starts with DATA_ changes this list.
    EXPECT_EQ(declared, "DATE,DATE,DATE,DATE");
}
