// The query texts: every one is valid SQL for the database with all its
// blocks on and with all of them off, every stock branch carries the filter
// blocks, and the report run binds every parameter a summary text keeps
// outside its blocks (the echo columns exist for that).
#include "stock_test_util.h"

#include "data/u_orven.h"
#include "stock/queries/eventos_consultas.h"
#include "stock/queries/textos_consultas.h"

#include <gtest/gtest.h>

#include <regex>
#include <set>

using namespace orven;
using namespace orven::stock;
using namespace orven::stock::testing;

namespace {

std::vector<std::string> blocosDoTexto(const std::string &texto)
{
    std::set<std::string> nomes;
    static const std::regex marcador(R"(/\*([A-Z0-9_]+)\(I\)\*/)");
    for (auto it = std::sregex_iterator(texto.begin(), texto.end(), marcador);
         it != std::sregex_iterator(); ++it)
        nomes.insert((*it)[1]);
    return {nomes.begin(), nomes.end()};
}

int ocorrencias(const std::string &texto, const std::string &s)
{
    int n = 0;
    for (auto p = texto.find(s); p != std::string::npos; p = texto.find(s, p + 1))
        ++n;
    return n;
}

// Any value of the right kind: the test is that the statement runs.
db::Value valorQualquer(const std::string &nome, double hoje)
{
    const std::string n = db::upperAscii(nome);
    if (n.find("DATA") != std::string::npos && n.rfind("FILTRA", 0) != 0)
        return db::Value::date(hoje);
    if (n.find("RASTREABILIDADE") != std::string::npos || n.find("PESQUISA") != std::string::npos ||
        n == "P_CODIGO_SIF")
        return db::Value::text("1");
    return db::Value::number(1);
}

} // namespace

TEST(QueryTexts, EveryTextOpensWithAllFilterBlocksOnAndWithAllOff)
{
    BancoGerado banco(400);
    for (const std::string &nome : nomesConsultas()) {
        const std::string texto = textoConsulta(nome.c_str());
        for (bool ligados : {true, false}) {
            db::Query q;
            // A text holds its alternative ORDER BY clauses side by side: one at a time.
            std::vector<std::string> desligar = blocosDoTexto(texto);
            if (ligados)
                std::erase_if(desligar, [](const std::string &b) {
                    return b.rfind("P_ORDER_", 0) != 0 || b == "P_ORDER_CODIGO";
                });
            q.setSql(data::AtivaBlocosTexto(texto, desligar, false));
            for (const db::Parameter &p : std::vector<db::Parameter>(q.params()))
                q.setParam(p.name, valorQualquer(p.name, banco.hoje));
            EXPECT_NO_THROW(q.open()) << nome << (ligados ? " (all on)" : " (all off)");
            EXPECT_TRUE(q.isOpen()) << nome;
        }
    }
}

TEST(QueryTexts, EveryStockBranchCarriesTheFilterBlocks)
{
    for (const std::string &nome : nomesConsultas()) {
        if (nome == "Q_Parametros")
            continue;
        const std::string texto = textoConsulta(nome.c_str());
        const int ramos = ocorrencias(texto, "V.TIPO ");
        ASSERT_GE(ramos, 1) << nome;
        for (const std::string &bloco : blocosFiltro()) {
            // The hanging items of the slaughter classification ignore the packaging period.
            const int esperado =
                (nome.rfind("qryLinhaAbate", 0) == 0 && bloco == "P_DATA_EMBALAGEM") ? ramos - 1
                                                                                     : ramos;
            EXPECT_EQ(ocorrencias(texto, "/*" + bloco + "(I)*/"), esperado) << nome << " " << bloco;
            EXPECT_EQ(ocorrencias(texto, "/*" + bloco + "(F)*/"), esperado) << nome << " " << bloco;
        }
    }
}

TEST(QueryTexts, RunBindsEverySummaryParameterOutsideTheBlocks)
{
    for (const Quebra &quebra : kQuebras) {
        if (quebra.indice == 14)
            continue;
        const std::string texto = textoConsulta(quebra.resumo);
        db::Query q;
        q.setSql(data::AtivaBlocosTexto(texto, blocosDoTexto(texto), false));
        ASSERT_FALSE(q.params().empty()) << quebra.resumo;
        // Binding must not meet a parameter the text does not keep...
        ASSERT_NO_THROW(atribuiParametrosComuns(q, FiltroEstoque{}, quebra.indice))
            << quebra.resumo;
        // ...and leaves none of those it keeps unbound, but one: the slaughter
        // classification leaves FILTRA_DATA_BASE null, which reads as "no
        // base date" in its state conditions.
        for (const db::Parameter &p : q.params()) {
            if (quebra.indice == 11 && db::upperAscii(p.name) == "FILTRA_DATA_BASE")
                EXPECT_FALSE(p.bound);
            else
                EXPECT_TRUE(p.bound) << quebra.resumo << " leaves :" << p.name << " unbound";
        }
    }
}
