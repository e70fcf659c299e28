// The report run up to the open of the summary query: its refusals (each
// message with its box kind, then a silent abort), the lists it stages under
// IN-list keys 1 to 4 with their flags and header texts, the base-date
// check, the derived fields and the parameters it binds per breakdown.
#include "stock_test_util.h"

#include "data/u_orven.h"
#include "platform/app/application.h"
#include "platform/db/errors.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <optional>

using namespace orven;
using namespace orven::stock;
using namespace orven::stock::testing;

namespace {

// One recorded message box. The comparison covers text and kind, so the right text shown as the
// wrong kind fails a test.
struct Mensagem {
    std::string texto;
    ui::MsgKind tipo;
    bool operator==(const Mensagem &) const = default;
};

// Lets gtest print the messages when a comparison fails, with the kind as its number.
std::ostream &operator<<(std::ostream &os, const Mensagem &m)
{
    return os << '[' << static_cast<int>(m.tipo) << "] " << m.texto;
}

constexpr auto Aviso = ui::MsgKind::Warning;
constexpr auto Erro = ui::MsgKind::Error;
constexpr auto Info = ui::MsgKind::Information;

// A plant of one box of product 1 in warehouse 1, the clock at noon, the
// message boxes answered with OK and recorded with their kind.
class Execucao_ : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Records each message and answers at once, so no run waits on a dialog. The lambda writes
        // into this fixture through the captured pointer.
        ui::setMessageResponder([this](const ui::MessageRequest &r) {
            mensagens.push_back({r.text.toStdString(), r.kind});
            return ui::MsgButton::OK;
        });
        devdb::Fixture &f = banco.f;
        f.company(1, "FRIGORIFICO TESTE");
        f.warehouse(1, 1);
        f.warehouse(2, 1);
        // The key 3 differs from the code "7", so a test can tell a looked-up key from the typed
        // code.
        f.line(3, "7", "BOVINOS");
        f.product({.id = 1, .code = "1", .line = 3});
        // Product 2 gets no box, so filtering on it gives an empty result.
        f.product({.id = 2, .code = "2", .line = 3});
        f.product({.id = 4, .code = "4", .line = 3});
        f.mix(7, "MIX SEBO", {4});
        f.mix(8, "MIX CORTES", {1, 2});
        f.box({.product = 1, .warehouse = 1});
    }

    // Runs the report on e, recording where the focus went.
    ResultadoExecucao roda(Execucao &e)
    {
        // The hooks only add to focos and alteracoes and reset neither, so a test that compares
        // them must clear them before the run.
        EventosExecucao eventos;
        // The name is copied into a string, so the list does not depend on how long the text
        // behind the view lives.
        eventos.focar = [this](std::string_view c) { focos.emplace_back(c); };
        eventos.alterado = [this](const FiltroEstoque &) { ++alteracoes; };
        return executaRelatorio(e.f, e.consultas, eventos);
    }

    // The values staged under a key, sorted (numbers as their text).
    static std::vector<std::string> estagiados(int chave)
    {
        db::Query q;
        q.setSql("SELECT NUMERO, CARACTER FROM ORVEN.CLAUSULA_IN WHERE CHAVE = " +
                 std::to_string(chave));
        q.open();
        std::vector<std::string> out;
        for (q.first(); !q.eof(); q.next()) {
            // A staged row holds either a number or a text; a null NUMERO means that the value is
            // in CARACTER. Going through long long makes 12 come out as "12" and not "12.000000".
            const db::Field &n = q.fieldByName("NUMERO");
            out.push_back(n.value().isNull() ? q.fieldByName("CARACTER").asString()
                                             : std::to_string(static_cast<long long>(n.asFloat())));
        }
        // The query has no ORDER BY, so the values are sorted here to be comparable. The order is
        // that of text: "12" comes before "5".
        std::sort(out.begin(), out.end());
        return out;
    }

    BancoTeste banco;
    // These records grow across the runs of one test, which is why the loops over cases clear them
    // at the start of each.
    std::vector<Mensagem> mensagens;
    std::vector<std::string> focos;
    int alteracoes = 0;
};

using ExecucaoRelatorio = Execucao_;

TEST_F(ExecucaoRelatorio, RefusalsShowTheirMessageThenAbortSilently)
{
    // Dates are day numbers, so T - 2 is two days before today.
    const double T = banco.f.today();
    const std::string semLinhas = "ATENÇÃO! É necessário informar a quantidade de Dias Estoque ";
    struct Caso {
        const char *nome;
        std::function<void(FiltroEstoque &)> ajuste;
        Mensagem mensagem;
        const char *foco; // the last control focused; null: only the first one
    };
    // Breakdown 11 with only Tendal left on passes the class check. The cases then add another
    // class or take Tendal away.
    const auto soTendal = [](FiltroEstoque &f) {
        f.cmbQuebra = 11;
        f.chkDesossa = f.chkMiudos = f.chkSubProduto = false;
    };
    const Mensagem abate{"ATENÇÃO! A quebra por Classificação Abate só é possível para produtos do "
                         "tipo Tendal.",
                         Aviso};
    const Mensagem diasMenor{"ATENÇÃO! A quantidade de Dias Estoque Final não pode ser menor que a "
                             "quantidade de Dias Estoque Inicial. Por favor verifique.",
                             Aviso};
    const Caso casos[] = {
        {"mix checked without a code",
         [](FiltroEstoque &f) {
             f.ckbMixProduto = true;
             f.edtMixProduto = "";
         },
         {"ATENÇÃO! É necessário informar o Mix de Produto. Por favor verifique.", Aviso},
         nullptr},
        {"slaughter classes with Desossa too",
         [&](FiltroEstoque &f) {
             soTendal(f);
             f.chkDesossa = true;
         },
         abate, nullptr},
        {"slaughter classes with Sub-Produto too",
         [&](FiltroEstoque &f) {
             soTendal(f);
             f.chkSubProduto = true;
         },
         abate, nullptr},
        {"slaughter classes without Tendal",
         [&](FiltroEstoque &f) {
             soTendal(f);
             f.chkTendal = false;
             f.chkMiudos = true;
         },
         abate, nullptr},
        {"production period without its end",
         [T](FiltroEstoque &f) {
             f.Chk_Periodo = true;
             // DT_Final stays unset: a missing end is refused with the same message and focus as a
             // reversed period.
             f.DT_Inicial = T - 2;
         },
         {"Período de Produção inválido!", Erro},
         "DT_Inicial"},
        {"production period reversed",
         [T](FiltroEstoque &f) {
             f.Chk_Periodo = true;
             f.DT_Inicial = T - 2;
             f.DT_Final = T - 3;
         },
         {"Período de Produção inválido!", Erro},
         "DT_Inicial"},
        {"packaging period reversed",
         [T](FiltroEstoque &f) {
             // The packaging period has its own switch and dates, so the focus must go to its own
             // start field and not to DT_Inicial.
             f.chk_dataEmbalagem = true;
             f.DT_EmbalagemInicio = T - 2;
             f.DT_EmbalagemFim = T - 3;
         },
         {"Período de Embalagem inválido!", Erro},
         "DT_EmbalagemInicio"},
        {"first stock day blank",
         [](FiltroEstoque &f) { f.EdtDiasEstoqueIni = "  "; },
         {semLinhas + "Inicial. Por favor verifique.", Aviso},
         "EdtDiasEstoqueIni"},
        {"last stock day empty",
         [](FiltroEstoque &f) { f.EdtDiasEstoqueFim = ""; },
         {semLinhas + "Final. Por favor verifique.", Aviso},
         "EdtDiasEstoqueFim"},
        {"last stock day before the first",
         [](FiltroEstoque &f) {
             f.EdtDiasEstoqueIni = "6";
             f.EdtDiasEstoqueFim = "5";
         },
         diasMenor, "EdtDiasEstoqueFim"},
        {"production period starting in the future: negative age",
         [T](FiltroEstoque &f) {
             // The period is in order and passes its own check. The run then derives the last
             // stock day as today minus DT_Inicial, here -3, which lies below the first day.
             f.Chk_Periodo = true;
             f.DT_Inicial = T + 3;
             f.DT_Final = T + 4;
         },
         diasMenor, "EdtDiasEstoqueFim"},
        {"nomenclature breakdown without rows",
         [](FiltroEstoque &f) {
             // The panel itself is valid here; the refusal comes from the empty result, as product
             // 2 has no box.
             f.cmbQuebra = 12;
             f.EdtProduto = "2";
         },
         {"Não existe dados para Impressão", Aviso},
         nullptr},
        {"chamber and address breakdown without rows",
         [](FiltroEstoque &f) {
             // The same empty result as under breakdown 12, but with another text and shown as
             // Information instead of Warning.
             f.cmbQuebra = 14;
             f.EdtProduto = "2";
         },
         {"Atenção! Para os parâmetros informados não existe dados para ser impresso!", Info},
         nullptr},
    };
    for (const Caso &c : casos) {
        mensagens.clear();
        focos.clear();
        // A new Execucao brings back the default panel, so each case breaks only what its own
        // ajuste sets.
        Execucao e;
        c.ajuste(e.f);
        EXPECT_THROW(roda(e), app::SilentAbort) << c.nome;
        // Comparing the whole list shows that the message came once and that the abort itself
        // added none.
        EXPECT_EQ(mensagens, std::vector<Mensagem>{c.mensagem}) << c.nome;
        ASSERT_FALSE(focos.empty()) << c.nome;
        // The run focuses edtEspecieMovimento before these checks, so that name comes first even
        // when the refusal then moves the focus to another control.
        EXPECT_EQ(focos.front(), "edtEspecieMovimento") << c.nome;
        if (c.foco) {
            EXPECT_EQ(focos.back(), c.foco) << c.nome;
        }
    }
}

TEST_F(ExecucaoRelatorio, EqualStockDaysPassAndThePeriodStartSetsTheLastDay)
{
    const double T = banco.f.today();
    struct Caso {
        double inicio;
        const char *ini;
        const char *fim;
    };
    // The last stock day becomes today minus the period start: T - 10 gives "10" and T gives "0".
    // The second and third cases end with first and last day equal, which is allowed.
    for (const Caso &c : {Caso{T - 10, "0", "10"}, Caso{T - 1, "1", "1"}, Caso{T, "0", "0"}}) {
        mensagens.clear();
        alteracoes = 0;
        Execucao e;
        e.f.Chk_Periodo = true;
        e.f.DT_Inicial = c.inicio;
        e.f.DT_Final = T;
        e.f.EdtDiasEstoqueIni = c.ini;
        EXPECT_NO_THROW(roda(e)) << c.fim;
        EXPECT_EQ(e.f.EdtDiasEstoqueFim, c.fim);
        EXPECT_TRUE(mensagens.empty()) << c.fim;
        // The run rewrote a field of the filter by itself and must report that through alterado.
        EXPECT_GT(alteracoes, 0);
    }
    // A refused run still reports the changed field.
    alteracoes = 0;
    Execucao e;
    e.f.Chk_Periodo = true;
    e.f.DT_Inicial = T + 3;
    e.f.DT_Final = T + 4;
    // The derived day is written and reported before the comparison that refuses it, so the filter
    // is left holding "-3".
    EXPECT_THROW(roda(e), app::SilentAbort);
    EXPECT_EQ(e.f.EdtDiasEstoqueFim, "-3");
    EXPECT_GT(alteracoes, 0);
}

TEST_F(ExecucaoRelatorio, ARefusalBeforeTheStagingLeavesThePreviousRunInPlace)
{
    // Both runs must use the same Execucao, because the flags and header texts under test live in
    // e.f.
    Execucao e;
    e.f.MemoSIF = "12";
    e.f.edtEspecieMovimento = "TRF";
    roda(e);
    e.f.MemoSIF = "";
    e.f.ckbMixProduto = true; // without a mix code: refused
    EXPECT_THROW(roda(e), app::SilentAbort);
    EXPECT_EQ(estagiados(2), std::vector<std::string>{"12"});
    EXPECT_EQ(estagiados(3), std::vector<std::string>{"TRF"});
    EXPECT_EQ(e.f.vUtilizaFiltroSIF, 1);
    EXPECT_EQ(e.f.cabecalhoSIF, "12");
}

TEST_F(ExecucaoRelatorio, ListsStagedUnderTheirKeysWithFlagsAndHeaders)
{
    using V = std::vector<std::string>;
    // The text of the three lists, then what must be staged for lots, SIF and species under keys 1
    // to 3, the flags, the headers, and the lines reported as invalid.
    struct Caso {
        const char *nome;
        std::string lotes, sif, especies;
        V chave1, chave2, chave3;
        double flagLote, flagSif, flagEspecie;
        std::string cabecalhoSif, cabecalhoEspecie;
        std::vector<std::string> invalidos;
    };
    // A flag follows the typed text and not what could be staged: the lots "x" and " y" switch the
    // filter on with an empty list, while a text of blank lines leaves it off. Blank lines are
    // passed over without a message.
    const Caso casos[] = {
        {"SIF with a blank line and an invalid one",
         "",
         "12\n  \nx\n 34 ",
         "",
         {},
         {"12", "34"},
         {},
         0,
         1,
         0,
         "12, 34",
         "<Todos>",
         {"x"}},
        {"SIF of blank lines only counts as empty",
         "",
         "  \n \n",
         "",
         {},
         {},
         {},
         0,
         0,
         0,
         "<Todos>",
         "<Todos>",
         {}},
        {"SIF with repeated and Windows line breaks",
         "",
         "\n\n12\r\n\r\n\n34\n\n",
         "",
         {},
         {"12", "34"},
         {},
         0,
         1,
         0,
         "12, 34",
         "<Todos>",
         {}},
        {"first SIF as typed, the others trimmed",
         "",
         " 7\n 8 ",
         "",
         {},
         {"7", "8"},
         {},
         0,
         1,
         0,
         " 7, 8",
         "<Todos>",
         {}},
        {"every lot invalid: flag on, nothing staged",
         "x\n y",
         "",
         "",
         {},
         {},
         {},
         1,
         0,
         0,
         "<Todos>",
         "<Todos>",
         {"x", " y"}},
        {"lots", "5\n6\n", "", "", {"5", "6"}, {}, {}, 1, 0, 0, "<Todos>", "<Todos>", {}},
        {"species kept as typed",
         "",
         "",
         " AB \nTRF",
         {},
         {},
         {" AB ", "TRF"},
         0,
         0,
         1,
         "<Todos>",
         " AB , TRF",
         {}},
        {"a later species trimmed in the header",
         "",
         "",
         "TRF\n AB ",
         {},
         {},
         {" AB ", "TRF"},
         0,
         0,
         1,
         "<Todos>",
         "TRF, AB",
         {}},
    };
    for (const Caso &c : casos) {
        mensagens.clear();
        Execucao e;
        e.f.memoLoteAbate = c.lotes;
        e.f.MemoSIF = c.sif;
        e.f.edtEspecieMovimento = c.especies;
        const ResultadoExecucao r = roda(e);
        ASSERT_NE(r.resumo, nullptr) << c.nome;
        EXPECT_TRUE(r.resumo->isOpen()) << c.nome; // an invalid line does not stop the run
        EXPECT_EQ(estagiados(1), c.chave1) << c.nome;
        // SIF values lose their outer spaces when staged, so " 34 " comes back as "34"; species
        // under key 3 keep theirs.
        EXPECT_EQ(estagiados(2), c.chave2) << c.nome;
        EXPECT_EQ(estagiados(3), c.chave3) << c.nome;
        EXPECT_EQ(estagiados(4), V{}) << c.nome;
        EXPECT_EQ(e.f.vUtilizaFiltroLote, c.flagLote) << c.nome;
        EXPECT_EQ(e.f.vUtilizaFiltroSIF, c.flagSif) << c.nome;
        EXPECT_EQ(e.f.vUtilizaFiltroEspecieMovimento, c.flagEspecie) << c.nome;
        // The header is built apart from the staged values: " 7\n 8 " stages 7 and 8 but shows "
        // 7, 8". Invalid lines are left out, so 12, x and 34 show as "12, 34".
        EXPECT_EQ(e.f.cabecalhoSIF, c.cabecalhoSif) << c.nome;
        EXPECT_EQ(e.f.cabecalhoEspecieMovimento, c.cabecalhoEspecie) << c.nome;
        EXPECT_EQ(e.f.cabecalhoMixProduto, "") << c.nome;
        // One warning for each invalid line, in the order typed and with the spaces of the line,
        // so " y" keeps its blank.
        std::vector<Mensagem> esperadas;
        for (const std::string &linha : c.invalidos)
            esperadas.push_back({"Campo Inválido: " + linha, Aviso});
        EXPECT_EQ(mensagens, esperadas) << c.nome;
    }
}

TEST_F(ExecucaoRelatorio, MixStagesTheItemsOfItsMixOrOfEveryMixForZero)
{
    using V = std::vector<std::string>;
    // Mix 7 holds product 4 and mix 8 holds products 1 and 2, so code 0 must stage 1, 2 and 4. A
    // code typed with the box unchecked stages nothing.
    struct Caso {
        bool marcado;
        const char *codigo;
        V chave4;
        double flag;
        const char *cabecalho;
    };
    for (const Caso &c :
         {Caso{true, "7", {"4"}, 1, "7 - MIX"}, Caso{true, "0", {"1", "2", "4"}, 1, "0 - MIX"},
          Caso{false, "7", {}, 0, ""}}) {
        Execucao e;
        e.f.ckbMixProduto = c.marcado;
        e.f.edtMixProduto = c.codigo;
        // The header takes its description from this field and not from the stored name "MIX
        // SEBO", hence "7 - MIX".
        e.f.txtMixProduto = "MIX";
        roda(e);
        EXPECT_EQ(estagiados(4), c.chave4) << c.codigo;
        EXPECT_EQ(e.f.vUtilizaFiltroMixProduto, c.flag) << c.codigo;
        EXPECT_EQ(e.f.cabecalhoMixProduto, c.cabecalho) << c.codigo;
    }
    Execucao e;
    e.f.ckbMixProduto = true;
    // A code that is not a number ends in a ConversionError, while an empty code is refused with a
    // message.
    e.f.edtMixProduto = "x";
    EXPECT_THROW(roda(e), db::ConversionError);
}

TEST_F(ExecucaoRelatorio, EveryRunClearsTheListsOfTheRunBefore)
{
    Execucao e;
    // The first run fills all four keys, so a list that the second run failed to clear would show.
    e.f.memoLoteAbate = "5";
    e.f.MemoSIF = "12";
    e.f.edtEspecieMovimento = "TRF";
    e.f.ckbMixProduto = true;
    e.f.edtMixProduto = "8";
    roda(e);
    e.f.memoLoteAbate = e.f.MemoSIF = e.f.edtEspecieMovimento = "";
    // Unchecking is enough to drop the mix; edtMixProduto still holds "8".
    e.f.ckbMixProduto = false;
    roda(e);
    for (int chave = 1; chave <= 4; ++chave)
        EXPECT_TRUE(estagiados(chave).empty()) << "key " << chave;
    // The flags are 0 or 1, so a sum of 0 means that all four are off.
    EXPECT_EQ(e.f.vUtilizaFiltroLote + e.f.vUtilizaFiltroSIF + e.f.vUtilizaFiltroEspecieMovimento +
                  e.f.vUtilizaFiltroMixProduto,
              0);
    EXPECT_EQ(e.f.cabecalhoSIF, "<Todos>");
    EXPECT_EQ(e.f.cabecalhoEspecieMovimento, "<Todos>");
    EXPECT_EQ(e.f.cabecalhoMixProduto, "");
}

TEST_F(ExecucaoRelatorio, BaseDateRefusedWhileShippedEntriesHaveNoExitDate)
{
    // Only the first box blocks the filter: shipped, recent and without an exit date. The two in
    // warehouse 2 each miss one condition, one by its age of 101 days and the other by having an
    // exit date.
    devdb::Fixture &f = banco.f;
    const double T = f.today();
    f.box({.product = 1, .warehouse = 1, .shipped = true});                        // pending
    f.box({.product = 1, .warehouse = 2, .produced = T - 101, .shipped = true});   // too old
    f.box({.product = 1, .warehouse = 2, .movedOut = T - 0.5, .cancelled = true}); // has left
    const Mensagem recusa{"OPERAÇÃO NÃO PERMITIDA!  Não é possivel utilizar a opção de Filtro por "
                          "Data Base existem etiquetas expedidas ou canceladas sem registro no "
                          "campo data movimentação saída",
                          Aviso};
    struct Caso {
        const char *almoxarifado;
        bool recusada;
        const char *depois;
    };
    // Warehouse 0 covers them all and so meets the pending box of warehouse 1. Blank text and "x"
    // are rewritten to "0" in the field and are therefore checked, and refused, like 0.
    for (const Caso &c : {Caso{"0", true, "0"}, Caso{"1", true, "1"}, Caso{"2", false, "2"},
                          Caso{"  ", true, "0"}, Caso{"x", true, "0"}}) {
        mensagens.clear();
        Execucao e;
        e.f.ckbDataBase = true;
        e.f.edtDataBase = T;
        e.f.Edt_Almoxarifado = c.almoxarifado;
        if (c.recusada) {
            EXPECT_THROW(roda(e), app::SilentAbort) << '"' << c.almoxarifado << '"';
            EXPECT_EQ(mensagens, std::vector<Mensagem>{recusa}) << '"' << c.almoxarifado << '"';
        } else {
            EXPECT_NO_THROW(roda(e));
            EXPECT_TRUE(mensagens.empty());
        }
        // The flag is already set when the check refuses, so it reads 1 after both outcomes.
        EXPECT_EQ(e.f.vUtilizaFiltroDataBase, 1);
        EXPECT_EQ(e.f.Edt_Almoxarifado, c.depois) << '"' << c.almoxarifado << '"';
    }
    // Without the base-date filter nothing is checked.
    mensagens.clear();
    // The pending box is still there; the run passes because ckbDataBase is off by default.
    Execucao e;
    EXPECT_NO_THROW(roda(e));
    EXPECT_TRUE(mensagens.empty());
}

TEST_F(ExecucaoRelatorio, EmptyResultsAreRefusedOnlyByBreakdowns12And14)
{
    for (int quebra = 0; quebra < 16; ++quebra) {
        mensagens.clear();
        Execucao e;
        e.f.cmbQuebra = quebra;
        e.f.EdtProduto = "2"; // no box of product 2
        // With the other classes on, breakdown 11 would be refused for them before it could show
        // an empty result.
        if (quebra == 11)
            e.f.chkDesossa = e.f.chkMiudos = e.f.chkSubProduto = false;
        if (quebra == 12 || quebra == 14) {
            EXPECT_THROW(roda(e), app::SilentAbort) << quebra;
            EXPECT_EQ(mensagens.size(), 1u) << quebra;
            continue;
        }
        const ResultadoExecucao r = roda(e);
        // A null resumo means that no query was opened, as for breakdown -1 below. An empty result
        // is an open query already at its end.
        ASSERT_NE(r.resumo, nullptr) << quebra;
        EXPECT_TRUE(r.resumo->isOpen()) << quebra;
        EXPECT_TRUE(r.resumo->eof()) << quebra;
        EXPECT_TRUE(mensagens.empty()) << quebra;
        // Both sides are C strings, so their characters are compared and not their addresses.
        // Breakdown 14 does not get this far; the next test covers its two layouts.
        EXPECT_STREQ(r.layout, kQuebras[quebra].layout) << quebra;
    }
    // No breakdown chosen: nothing opened, nothing shown.
    Execucao e;
    e.f.cmbQuebra = -1;
    EXPECT_EQ(roda(e).resumo, nullptr);
    EXPECT_TRUE(mensagens.empty());
}

TEST_F(ExecucaoRelatorio, ChamberAndAddressLayoutFollowsTheReportKind)
{
    struct Caso {
        int tipo;
        const char *layout;
    };
    for (const Caso c :
         {Caso{1, "ppR_CamaraEnderecoSintetico"}, Caso{0, "ppR_CamaraEnderecoAnalitico"}}) {
        Execucao e;
        e.f.cmbQuebra = 14;
        e.f.rgTipoRelatorio = c.tipo;
        // Switched on to show that grouping the addressed boxes does not change the layout of this
        // breakdown.
        e.f.chkAgruparEnderecadas = true;
        EXPECT_STREQ(roda(e).layout, c.layout);
    }
}

TEST_F(ExecucaoRelatorio, ParametersBoundPerBreakdown)
{
    struct Caso {
        int quebra;
        double sif, validade;
    };
    // Of these four, only 8 sets AGRUPA_SIF and only 7 sets AGRUPA_VALIDADE. The others must bind
    // 0 rather than leave the parameter out.
    for (const Caso c : {Caso{4, 0, 0}, Caso{7, 0, 1}, Caso{8, 1, 0}, Caso{13, 0, 0}}) {
        Execucao e;
        e.f.cmbQuebra = c.quebra;
        db::Query &q = *roda(e).resumo;
        EXPECT_EQ(q.param("AGRUPA_SIF").value.toNumber(), c.sif) << c.quebra;
        EXPECT_EQ(q.param("AGRUPA_VALIDADE").value.toNumber(), c.validade) << c.quebra;
    }
    {
        // Breakdown 11 binds no base-date switch (its text tests no other class).
        Execucao e;
        e.f.cmbQuebra = 11;
        e.f.chkDesossa = e.f.chkMiudos = e.f.chkSubProduto = false;
        // The filter is asked for, so an unbound switch below is due to the breakdown and not to
        // the panel.
        e.f.ckbDataBase = true;
        db::Query &q = *roda(e).resumo;
        EXPECT_FALSE(q.param("FILTRA_DATA_BASE").bound);
        EXPECT_EQ(q.param("P_TENDAL").value.toNumber(), 1);
    }
    // DATA_BASE is null without a date, whatever ckbDataBase says; the switch
    // follows ckbDataBase alone.
    const double T = banco.f.today();
    struct Base {
        bool marcado;
        std::optional<double> data;
        double filtra;
        bool nulo;
    };
    // In the second case the date is bound although the box is unchecked, and only the switch is
    // 0. T - 0.25 carries a part of a day, so a binding that cut off the time would fail.
    for (const Base b : {Base{true, std::nullopt, 1, true}, Base{false, T - 0.25, 0, false},
                         Base{false, std::nullopt, 0, true}}) {
        Execucao e;
        e.f.ckbDataBase = b.marcado;
        e.f.edtDataBase = b.data;
        db::Query &q = *roda(e).resumo;
        EXPECT_EQ(q.param("FILTRA_DATA_BASE").value.toNumber(), b.filtra);
        EXPECT_EQ(q.param("DATA_BASE").value.isNull(), b.nulo);
        // An empty optional must not be dereferenced; those cases are covered by the null check
        // above.
        if (b.data) {
            EXPECT_DOUBLE_EQ(q.param("DATA_BASE").value.toDateTime(), *b.data);
        }
    }
}

TEST_F(ExecucaoRelatorio, ProductLineLookedUpOnlyForACode)
{
    // There is no line of code 0 or blank: a lookup would fail on its null
    // result. An empty or blank edLinha binds 0 without a lookup; the
    // handler's strict integer test of the untrimmed text then refuses it
    // (the panel keeps the field numeric).
    struct Caso {
        const char *texto;
        bool handlerRecusa;
    };
    for (const Caso c : {Caso{"0", false}, Caso{"", true}, Caso{"   ", true}}) {
        Execucao e;
        e.f.edLinha = c.texto;
        // A key left from an earlier choice, which the run must replace with 0 even when it then
        // ends in an error.
        e.f.v_sequencialLinha = 99;
        if (c.handlerRecusa) {
            try {
                roda(e);
                ADD_FAILURE() << '"' << c.texto << "\" opened";
            } catch (const db::ConversionError &erro) {
                // A failed lookup throws the same type, as code 8 below shows, so only the text
                // proves that the integer test raised this one.
                EXPECT_NE(std::string(erro.what()).find("not a valid integer"), std::string::npos)
                    << erro.what();
            }
        } else {
            EXPECT_NO_THROW(roda(e)) << '"' << c.texto << '"';
        }
        EXPECT_EQ(e.f.v_sequencialLinha, 0) << '"' << c.texto << '"';
        // After a throw there is no result to ask, so the query is fetched by name. Its parameter
        // was bound before the error.
        EXPECT_EQ(e.consultas.consulta("Q_Linha").param("P_LINHA").value.toNumber(), 0);
    }
    Execucao e;
    e.f.edLinha = "7"; // line code 7 is key 3
    db::Query &q = *roda(e).resumo;
    EXPECT_EQ(e.f.v_sequencialLinha, 3);
    EXPECT_EQ(q.param("P_LINHA").value.toNumber(), 3);
    EXPECT_FALSE(q.eof());
    Execucao desconhecida;
    // No line has code 8, so the lookup yields null and the run fails instead of going on without
    // a line filter.
    desconhecida.f.edLinha = "8";
    EXPECT_THROW(roda(desconhecida), db::ConversionError);
}

} // namespace
