// On a generated plant of 10,000 boxes, every breakdown's summary totals
// (boxes, pieces, weight) equal what the filters admit, counted with plain
// SQLite on the base tables (boxes and products, not the stock position),
// apart from the database layer and its Oracle adapter.
#include "stock_test_util.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cmath>

using namespace orven;
using namespace orven::stock;
using namespace orven::stock::testing;

namespace {

// Holds either side of the comparison, the direct count or the report's totals. Starting at zero
// lets obtido add row by row.
struct Totais {
    double caixas = 0, pecas = 0, peso = 0;
};

// The joins a breakdown adds to the stock selection, and the age form of its
// hanging items ('G' rows; 0: none).
struct Regra {
    int quebra;
    // Only borrowed: the text must outlive the Regra, which matters where it is put together at
    // run time.
    const char *joins;
    char formaG;
};

// The joins are inner ones, so they also select: a box whose product has no line is not counted in
// the breakdowns that use this text.
const char *kLinha = " JOIN \"ORVEN_VEN.LINHA\" LI ON LI.SEQUENCIAL_LINHA = P.SEQUENCIAL_LINHA ";
// The group is matched by code and family together. By code alone, a code used in two families
// would return the box twice and inflate the totals.
const char *kGrupo = " JOIN \"ORVEN_MAT.MATERIAL\" M ON M.CODIGO_MATERIAL = P.CODIGO_MATERIAL"
                     " JOIN \"ORVEN_MAT.FAMILIA\" F ON F.CODIGO_FAMILIA = M.CODIGO_FAMILIA"
                     " JOIN \"ORVEN_MAT.GRUPO\" G ON G.CODIGO_GRUPO = M.CODIGO_GRUPO AND "
                     "G.CODIGO_FAMILIA = F.CODIGO_FAMILIA ";
// Follows a box to its slaughter destination. The pre-label must carry the box's own product, and
// a gap anywhere in the chain drops the box.
const char *kLote =
    " JOIN \"ORVEN_PCP.PRODUCAO_AUTOMATICA\" PA ON PA.ID_LOTE_ENTRADA = L.ID"
    " JOIN \"ORVEN_PCP.PRE_ETIQUETA\" T ON T.ID_PRE_ETIQUETA = PA.ID_PRE_ETIQUETA"
    "      AND T.SEQUENCIAL_PRODUTO = L.SEQUENCIAL_PRODUTO"
    " JOIN \"ORVEN_PCP.LOTE_SEPARACAO\" S ON S.ID_LOTE_SEPARACAO = T.ID_LOTE_SEPARACAO"
    " JOIN \"ORVEN_PCP.ITEM_TABELA_PCP\" IT ON IT.ID_TABELA_PCP = T.ID_TABELA_PCP"
    "      AND IT.SEQUENCIAL_PRODUTO = T.SEQUENCIAL_PRODUTO"
    " JOIN \"ORVEN_VEN.ORDEM_VENDA\" OV ON OV.ID_ORDEM_VENDA = IT.ID_ORDEM_VENDA"
    " JOIN \"ORVEN_PEC.DESTINO_ABATE\" D ON D.ID_DESTINO_ABATE = OV.ID_DESTINO_ABATE ";

// The filters of the test, as the panel sets them below.
struct Filtros {
    double agora;
    // Age limits in days, both included.
    double diaIni, diaFim;
    int empresa;         // 0: all
    int bloqueada;       // grpbxProducaoBloqueada
    double sif;          // 0: no list
    const char *especie; // null: no list
    // Set by confere for each breakdown, so the value a caller passes has no effect.
    bool soTendal;
};

// Builds one SELECT of weight and pieces per admitted box, joins the branches and lets SQLite
// total them. Filters go in as parameters whose off value makes their condition true.
Totais esperado(sqlite3 *db, const Regra &r, const Filtros &f)
{
    // The warehouse is a LEFT JOIN because breakdowns 1 and 6 also count boxes without one. The
    // others ask for it in their WHERE.
    const std::string base =
        " FROM \"ORVEN_PCP.LOTE_ENTRADA\" L"
        " JOIN \"ORVEN_VEN.PRODUTO\" P ON P.SEQUENCIAL_PRODUTO = L.SEQUENCIAL_PRODUTO"
        " LEFT JOIN \"ORVEN_MAT.ALMOXARIFADO\" A ON A.CODIGO_ALMOXARIFADO = L.CODIGO_ALMOXARIFADO ";
    // Null flags read as 0. With a company chosen, a box without a warehouse fails the comparison
    // with null and drops out, even in breakdowns 1 and 6.
    const std::string comuns = " AND IFNULL(L.CANCELADO,0) = 0 AND IFNULL(L.EXPEDIDO,0) = 0"
                               " AND (:empresa = 0 OR A.CODIGO_EMPRESA = :empresa)"
                               " AND (:bloq = 0 OR (:bloq = 1 AND IFNULL(L.BLOQUEADO,0) = 0) OR "
                               "(:bloq = 2 AND L.BLOQUEADO = 1))"
                               " AND (:sif = 0 OR L.CODIGO_SIF = :sif)"
                               " AND (:especie IS NULL OR L.ESPECIE_MOVIMENTO = :especie)";
    // Form A counts calendar days: a box made yesterday at 23:00 has age 1 at 01:00 today.
    const std::string idadeA =
        " AND (floor(:agora) - floor(L.DATA_PRODUCAO)) BETWEEN :ini AND :fim";
    // Form B compares the exact time with midnights. From age 0, the upper bound is today 00:00,
    // so a box made today at 08:00 is out, though form A gives it age 0.
    const std::string idadeB =
        " AND L.DATA_PRODUCAO BETWEEN floor(:agora) - :fim AND floor(:agora) - :ini";
    const std::string classes = f.soTendal ? " AND P.TIPO_CLASSIFICACAO = 'CCO'" : "";
    std::string sql;
    if (r.quebra == 11) {
        // These inner joins undo the LEFT JOINs before them: a box without a slaughter record,
        // weighing or known quality is dropped.
        const std::string qualidadeE =
            " JOIN \"ORVEN_PEC.CARCACA_PESAGEM\" CP ON CP.ID_CARCACA_PESAGEM = R.ID_CARCACA_PESAGEM"
            " JOIN \"ORVEN_PEC.QUALIDADE_CARCACA\" QC ON QC.ID_QUALIDADE_CARCACA = "
            "CP.ID_QUALIDADE_CARCACA ";
        // Three branches: side 1 (a null side counts as 1), side 2, and hanging items, which take
        // the quality from their own row and have no class condition. UNION ALL is needed, as
        // UNION would merge two boxes of equal weight and pieces.
        sql = "SELECT L.PESO, L.QUANTIDADE" + base + kLinha +
              " LEFT JOIN \"ORVEN_PCP.QUARTEIO\" Q ON Q.ID_LOTE_ENTRADA = L.ID"
              " LEFT JOIN \"ORVEN_PEC.REGISTRO_ABATE\" R ON R.ID_REGISTRO_ABATE = "
              "Q.ID_REGISTRO_ABATE" +
              qualidadeE +
              " WHERE A.CODIGO_ALMOXARIFADO IS NOT NULL AND L.TIPO = 'E'"
              " AND P.TIPO_CLASSIFICACAO = 'CCO' AND IFNULL(Q.BANDA,1) = 1" +
              comuns + idadeA + " UNION ALL SELECT L.PESO, L.QUANTIDADE" + base + kLinha +
              " JOIN \"ORVEN_PCP.QUARTEIO\" Q ON Q.ID_LOTE_ENTRADA = L.ID AND Q.BANDA = 2"
              " JOIN \"ORVEN_PEC.REGISTRO_ABATE\" R ON R.ID_REGISTRO_ABATE = Q.ID_REGISTRO_ABATE" +
              qualidadeE +
              " WHERE A.CODIGO_ALMOXARIFADO IS NOT NULL AND L.TIPO = 'E'"
              " AND P.TIPO_CLASSIFICACAO = 'CCO'" +
              comuns + idadeA + " UNION ALL SELECT L.PESO, L.QUANTIDADE" + base + kLinha +
              " JOIN \"ORVEN_PEC.QUALIDADE_CARCACA\" QC ON QC.ID_QUALIDADE_CARCACA = "
              "L.ID_QUALIDADE_CARCACA"
              " WHERE A.CODIGO_ALMOXARIFADO IS NOT NULL AND L.TIPO = 'G'"
              " AND IFNULL(L.LIBERADO_ENTRADA,0) = 1 AND IFNULL(L.LIBERADO_SAIDA,0) = 0" +
              comuns + idadeB;
    } else {
        const std::string almox =
            r.quebra == 1 || r.quebra == 6 ? "" : " AND A.CODIGO_ALMOXARIFADO IS NOT NULL";
        sql = "SELECT L.PESO, L.QUANTIDADE" + base + r.joins + " WHERE L.TIPO = 'E'" + almox +
              comuns + idadeA + classes;
        // Breakdowns with formaG 0 count 'E' boxes only. The 'G' rows must be released in and not
        // yet out, and they take the age form of their breakdown.
        if (r.formaG)
            sql += " UNION ALL SELECT L.PESO, L.QUANTIDADE" + base + r.joins +
                   " WHERE L.TIPO = 'G'" + almox +
                   " AND IFNULL(L.LIBERADO_ENTRADA,0) = 1 AND IFNULL(L.LIBERADO_SAIDA,0) = 0" +
                   comuns + (r.formaG == 'A' ? idadeA : idadeB);
    }
    // TOTAL gives 0.0 where SUM would give null, for no rows or only null values. COUNT(*) still
    // counts boxes without a weight.
    sql = "SELECT COUNT(*), TOTAL(QUANTIDADE), TOTAL(PESO) FROM (" + sql + ")";
    sqlite3_stmt *st = nullptr;
    EXPECT_EQ(sqlite3_prepare_v2(db, sql.c_str(), -1, &st, nullptr), SQLITE_OK)
        << sqlite3_errmsg(db);
    // SQLite gives repeated uses of a name one index, so a single bind covers them all. Index 0
    // means that the statement lacks the name.
    auto bind = [&](const char *nome, double v) {
        if (int i = sqlite3_bind_parameter_index(st, nome))
            sqlite3_bind_double(st, i, v);
    };
    bind(":agora", f.agora);
    bind(":ini", f.diaIni);
    bind(":fim", f.diaFim);
    bind(":empresa", f.empresa);
    bind(":bloq", f.bloqueada);
    bind(":sif", f.sif);
    // Left unbound, the parameter is null and its condition lets every species through.
    // SQLITE_STATIC makes no copy, so the text must stay alive until the statement is finalized.
    if (f.especie)
        sqlite3_bind_text(st, sqlite3_bind_parameter_index(st, ":especie"), f.especie, -1,
                          SQLITE_STATIC);
    Totais t;
    if (sqlite3_step(st) == SQLITE_ROW)
        t = {sqlite3_column_double(st, 0), sqlite3_column_double(st, 1),
             sqlite3_column_double(st, 2)};
    sqlite3_finalize(st);
    return t;
}

Totais obtido(std::vector<Linha> ls, int quebra)
{
    // Breakdowns 1 and 6 name their pieces column differently.
    const char *pecas = quebra == 1 ? "QUANTIDADE_PECAS" : quebra == 6 ? "QTD_PC" : "QUANTIDADE";
    Totais t;
    for (const Linha &l : ls) {
        t.caixas += l.at("CAIXAS").toNumber();
        t.pecas += l.at(pecas).toNumber();
        t.peso += l.at("PESO").toNumber();
    }
    return t;
}

class TotaisGerados : public ::testing::Test {
protected:
    // One generated plant serves the whole suite, so a test must not change it: the next one would
    // count on altered data.
    static void SetUpTestSuite() { banco = new BancoGerado(10000); }
    static void TearDownTestSuite() { delete banco; }
    static BancoGerado *banco;

    // The two arguments must describe the same selection, one for the direct count and one for the
    // panel. Nothing here checks that they agree.
    void confere(const Filtros &filtros, const std::function<void(FiltroEstoque &)> &ajuste)
    {
        sqlite3 *db = nullptr;
        ASSERT_EQ(sqlite3_open_v2(banco->path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr),
                  SQLITE_OK);
        // The empty joins of 10 and 13 are filled in inside the loop, while 11 gets its joins in
        // esperado.
        const Regra regras[] = {
            {0, kLinha, 'B'},  {1, "", 'A'},     {2, kLinha, 'B'}, {3, kLinha, 'B'},
            {4, kLinha, 'B'},  {5, "", 'A'},     {6, kLinha, 'B'}, {7, kLinha, 'B'},
            {8, kLinha, 'B'},  {9, kGrupo, 'A'}, {10, "", 'B'},    {11, "", 0},
            {12, kLinha, 'A'}, {13, "", 'B'},    {14, "", 0},      {15, "", 'B'},
        };
        for (const Regra &r : regras) {
            // Keeps the joined text alive while esperado reads it through c_str().
            std::string joins = r.joins;
            if (r.quebra == 10)
                joins = std::string(kGrupo) + " JOIN \"ORVEN_VEN.TIPO_CONSERVACAO\" C ON "
                                              "C.ID_TIPO_CONSERVACAO = P.ID_TIPO_CONSERVACAO ";
            if (r.quebra == 13)
                joins = std::string(kLinha) + kLote;
            Filtros fl = filtros;
            fl.soTendal = r.quebra == 11;
            const Totais e = esperado(db, Regra{r.quebra, joins.c_str(), r.formaG}, fl);

            Execucao x;
            ajuste(x.f);
            x.f.cmbQuebra = r.quebra;
            // Leaves only Tendal on, to match the CCO condition that the direct count applies to
            // this breakdown.
            if (r.quebra == 11)
                x.f.chkDesossa = x.f.chkMiudos = x.f.chkSubProduto = false;
            Totais o;
            // An exception is recorded against its breakdown and the loop goes on, so one broken
            // query does not hide the others.
            try {
                o = obtido(x.resumo(), r.quebra);
            } catch (const std::exception &ex) {
                ADD_FAILURE() << "breakdown " << r.quebra << ": " << ex.what();
                continue;
            }
            // Without this, a filter set that admits nothing would pass as 0 equal to 0.
            EXPECT_GT(e.caixas, 0) << "breakdown " << r.quebra << " admits nothing";
            EXPECT_EQ(o.caixas, e.caixas) << "breakdown " << r.quebra;
            EXPECT_NEAR(o.pecas, e.pecas, 1e-6) << "breakdown " << r.quebra;
            // The tolerance grows with the total, since rounding depends on the order of summing:
            // 200,000 allows 0.2, and totals below 1 keep 1e-6.
            EXPECT_NEAR(o.peso, e.peso, 1e-6 * std::max(1.0, e.peso)) << "breakdown " << r.quebra;
        }
        sqlite3_close(db);
    }
};

BancoGerado *TotaisGerados::banco = nullptr;

} // namespace

TEST_F(TotaisGerados, EveryBreakdownWithNoFilter)
{
    confere({banco->agora, 0, 9999, 0, 0, 0, nullptr, false}, [](FiltroEstoque &) {});
}

TEST_F(TotaisGerados, EveryBreakdownWithATypicalFilterSet)
{
    // The most common SIF of the plant.
    sqlite3 *db = nullptr;
    ASSERT_EQ(sqlite3_open_v2(banco->path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
    sqlite3_stmt *st = nullptr;
    sqlite3_prepare_v2(db,
                       "SELECT CODIGO_SIF FROM \"ORVEN_PCP.LOTE_ENTRADA\" GROUP BY CODIGO_SIF "
                       "ORDER BY COUNT(*) DESC LIMIT 1",
                       -1, &st, nullptr);
    // Taking the most frequent value keeps the narrowed selection as large as one SIF allows,
    // which helps every breakdown to admit something.
    ASSERT_EQ(sqlite3_step(st), SQLITE_ROW);
    const double sif = sqlite3_column_double(st, 0);
    sqlite3_finalize(st);
    sqlite3_close(db);

    // Each value here has its twin in the lambda: company 1, ages up to 60, blocked boxes left
    // out, the SIF and the species. Change both together.
    confere({banco->agora, 0, 60, 1, 1, sif, "PRD", false}, [sif](FiltroEstoque &f) {
        f.edt_empresa = "1";
        f.EdtDiasEstoqueFim = "60";
        f.grpbxProducaoBloqueada = 1;
        // The cast matters: to_string on a double would write six decimals after the number.
        f.MemoSIF = std::to_string(static_cast<long long>(sif));
        f.edtEspecieMovimento = "PRD";
    });
}
