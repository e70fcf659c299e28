// The rules behind the ERP's routines, without a database: the error
// translation table, SO_NUMERO, the lot label, the traceability mask and
// the starting company of a connection.
#include "devdb/day_number.h"
#include "devdb/routines.h"

#include <gtest/gtest.h>

using namespace orven::devdb;

TEST(UserMessage, TranslatesKnownErrorsAndKeepsTheRestRaw)
{
    struct Case {
        const char *raw;
        const char *expected;
    };
    const Case cases[] = {
        {"ORA-00001: unique constraint (ORVEN_VEN.PK_LINHA) violated",
         "Registro já cadastrado: não é permitido repetir este valor (ORVEN_VEN.PK_LINHA)."},
        {"ORA-02291: integrity constraint (ORVEN_VEN.FK_PRODUTO_LINHA) violated - parent key not "
         "found",
         "Registro relacionado não cadastrado: o valor informado não existe "
         "(ORVEN_VEN.FK_PRODUTO_LINHA)."},
        {"ORA-02291: integrity constraint violated - parent key not found",
         "Registro relacionado não cadastrado: o valor informado não existe."},
        {"ORA-02292: integrity constraint (ORVEN_VEN.FK_PRODUTO_LINHA) violated - child record "
         "found",
         "Registro não pode ser excluído ou alterado: há outros registros que dependem dele "
         "(ORVEN_VEN.FK_PRODUTO_LINHA)."},
        {"ORA-01400: cannot insert NULL into (\"ORVEN_VEN\".\"LINHA\".\"DESCRICAO\")",
         "Campo obrigatório não informado (ORVEN_VEN.LINHA.DESCRICAO)."},
        {"ORA-01722: invalid number",
         "Número inválido: verifique os valores numéricos informados."},
        {"General SQL error.\nORA-01722: invalid number",
         "Número inválido: verifique os valores numéricos informados."},
        {"ORA-00942: table or view does not exist",
         "Tabela ou visão não encontrada no banco de dados: verifique a versão do sistema."},
        {"ORA-00904: \"V\".\"COR\": invalid identifier",
         "Campo não encontrado no banco de dados (V.COR): verifique a versão do sistema."},
        {"ORA-03113: end-of-file on communication channel",
         "A conexão com o banco de dados foi perdida. Feche o sistema e entre novamente."},
        {"ORA-03114: not connected to ORACLE",
         "Sem conexão com o banco de dados. Feche o sistema e entre novamente."},
        {"ORA-12541: TNS:no listener",
         "Não foi possível conectar ao servidor de banco de dados. Verifique a rede."},
        {"ORA-20001: Produto bloqueado para expedição.\nORA-06512: at \"ORVEN.PKG_X\", line 10",
         "Produto bloqueado para expedição."},
        {"UNIQUE constraint failed: ORVEN_VEN.LINHA.CODIGO_LINHA",
         "Registro já cadastrado: não é permitido repetir este valor "
         "(ORVEN_VEN.LINHA.CODIGO_LINHA)."},
        // Unknown code, no code at all, a code-like word that is no code: raw.
        {"ORA-01555: snapshot too old", "ORA-01555: snapshot too old"},
        {"Access violation at address 0040A1B2", "Access violation at address 0040A1B2"},
        {"ORA-1722 invalid number", "ORA-1722 invalid number"},
        {"", ""},
    };
    for (const Case &c : cases)
        EXPECT_EQ(userMessage(c.raw), c.expected) << c.raw;
}

TEST(SoNumero, KeepsOnlyTheDigitsInOrder)
{
    EXPECT_EQ(onlyDigits("1020-A/3"), "10203");
    EXPECT_EQ(onlyDigits("0042"), "0042");
    EXPECT_EQ(onlyDigits("ABC"), "");
}

TEST(DefaultCompany, IsTheParameterWhenNumericElseOne)
{
    EXPECT_EQ(defaultCompanyOf("7"), 7);
    EXPECT_EQ(defaultCompanyOf("2.5"), 2.5);
    EXPECT_EQ(defaultCompanyOf(""), 1);
    EXPECT_EQ(defaultCompanyOf("abc"), 1);
    EXPECT_EQ(defaultCompanyOf("3x"), 1);
}

TEST(LotLabel, FillsDatePartsProductAndSequenceFromTheFormat)
{
    const double day = dayNumber(2026, 3, 7) + 0.75;
    EXPECT_EQ(lotLabel(day, "9", 4, "DDMMAA-P-SSS"), "070326-9-004");
    EXPECT_EQ(lotLabel(day, "1001", 12, "AAAAMMDD/PPPPPP/SS"), "20260307/001001/12");
    EXPECT_EQ(lotLabel(day, "1001", 12, "yyyy.mm.dd P"), "2026.03.07 1001");
    EXPECT_EQ(lotLabel(day, "25", 1, ""), "070326-25-001");   // the default format
    EXPECT_EQ(lotLabel(day, "1234567", 1, "PPP"), "1234567"); // never cut
}

TEST(TraceabilityMask, PlacesTheCodeIntoTheMask)
{
    EXPECT_EQ(reformatTraceability("1234567890", "999.999.9999"), "123.456.7890");
    EXPECT_EQ(reformatTraceability("12345", "999.999.9999"), "123.45");
    EXPECT_EQ(reformatTraceability("123456789012", "999-999"), "123-456789012");
    EXPECT_EQ(reformatTraceability("ABC", ""), "ABC");
}

TEST(DayNumbers, MatchTheEnginesEpochAndRoundTrip)
{
    EXPECT_EQ(dayNumber(1899, 12, 30), 0);
    EXPECT_EQ(dayNumber(1970, 1, 1), 25569);
    EXPECT_EQ(dayNumber(2026, 12, 15), 46371);
    const CivilDate d = civilDate(dayNumber(2024, 2, 29) + 0.99);
    EXPECT_EQ(d.year, 2024);
    EXPECT_EQ(d.month, 2);
    EXPECT_EQ(d.day, 29);
    EXPECT_EQ(parseIsoDay("2026-12-15"), 46371);
    EXPECT_FALSE(parseIsoDay("2026-02-29"));
    EXPECT_FALSE(parseIsoDay("2026-13-01"));
    EXPECT_FALSE(parseIsoDay("15/12/2026"));
}
