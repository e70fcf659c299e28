// The filter panel's rules without a screen: descriptions of typed codes,
// the checks of product, warehouse, address and mix, the company
// parameters, the lookup texts of the search buttons (each one opened as a
// lookup dialog opens it) and the completion of a filter given as codes.
#include "painel_fixture.h"
#include "stock_test_util.h"

#include "platform/db/errors.h"
#include "stock/queries/quebras.h"
#include "stock/queries/regras_painel.h"

#include <gtest/gtest.h>

using namespace orven;
using namespace orven::stock;
using namespace orven::stock::testing;

namespace {

class RegrasPainel : public ::testing::Test {
protected:
    void SetUp() override
    {
        plantaDoPainel(banco.f);
        empresaAtual(1);
    }

    // The rows of a lookup text as the lookup dialogs open it.
    std::vector<Linha> abre(const Pesquisa &p)
    {
        db::Query q("Data_Base");
        q.setSql("SELECT * FROM (\n" + p.sql + "\n)");
        for (const auto &[nome, valor] : p.valores)
            q.setParam(nome, valor);
        q.open();
        return linhas(q);
    }

    static std::vector<std::string> coluna(const std::vector<Linha> &ls, const std::string &nome)
    {
        std::vector<std::string> out;
        for (const Linha &l : ls)
            out.push_back(l.at(db::upperAscii(nome)).toText());
        return out;
    }

    BancoTeste banco;
};

using Textos = std::vector<std::string>;

TEST_F(RegrasPainel, DescriptionsOfTypedCodes)
{
    struct Caso {
        std::string (*regra)(const std::string &);
        std::string codigo, esperado;
    };
    const Caso casos[] = {
        {descricaoEmpresa, "0", "<Todas>"},
        {descricaoEmpresa, "2", "EMPRESA DOIS"},
        {descricaoEmpresa, "99", ""},
        {descricaoLinha, "0", "<Todas>"},
        {descricaoLinha, "20", "SUINOS"},
        {descricaoLinha, "2", ""}, // the code, not the key
        {descricaoCamara, "-1", "<Sem Câmara>"},
        {descricaoCamara, "0", "<Todas>"},
        {descricaoCamara, "3", "CAMARA TRES"},
        {descricaoCamara, "99", ""},
        {descricaoContrato, "-1", " <Sem Contrato>"},
        {descricaoContrato, "0", "<Todos>"},
        {descricaoContrato, "8", "CONTRATO OITO"},
        {descricaoContrato, "7", ""},
        {descricaoConservacao, "0", "<Todos>"},
        {descricaoConservacao, "2", "RESFRIADO"},
    };
    for (const Caso &c : casos)
        EXPECT_EQ(c.regra(c.codigo), c.esperado) << c.codigo;
    EXPECT_TRUE(banco.mensagens.empty());
}

TEST_F(RegrasPainel, TextThatIsNoNumberIsAConversionError)
{
    EXPECT_THROW(descricaoCamara("x"), db::ConversionError);
    EXPECT_THROW(descricaoConservacao("-"), db::ConversionError);
    EXPECT_THROW(descricaoProduto("abc", "0", "0"), db::ConversionError);
}

TEST_F(RegrasPainel, ProductMustBelongToTheLineAndConservationType)
{
    EXPECT_EQ(descricaoProduto("100", "0", "0"), "PICANHA");
    EXPECT_EQ(descricaoProduto("100", "10", "1"), "PICANHA");
    EXPECT_EQ(descricaoProduto("100", "20", "0"), std::nullopt); // another line
    EXPECT_EQ(descricaoProduto("100", "0", "2"), std::nullopt);  // another conservation
    EXPECT_EQ(descricaoProduto("999", "0", "0"), std::nullopt);
    EXPECT_EQ(descricaoMix("2"), "MIX CHURRASCO");
    EXPECT_EQ(descricaoMix("3"), std::nullopt);
}

TEST_F(RegrasPainel, WarehousesOfTheCompanyOrOfAll)
{
    ASSERT_TRUE(buscaAlmoxarifado(1, "5"));
    EXPECT_EQ(buscaAlmoxarifado(1, "5")->descricao, "CENTRAL");
    EXPECT_EQ(buscaAlmoxarifado(1, " 5")->codigo, "5");
    EXPECT_FALSE(buscaAlmoxarifado(2, "5"));
    EXPECT_TRUE(buscaAlmoxarifado(0, "6"));
    EXPECT_FALSE(buscaAlmoxarifado(0, "7"));
    EXPECT_EQ(almoxarifadoPadrao("1"), "5");
    EXPECT_EQ(almoxarifadoPadrao("2"), "0");  // null column
    EXPECT_EQ(almoxarifadoPadrao("99"), "0"); // no row
    EXPECT_EQ(almoxarifadoPadrao("0"), "5");  // the current company
}

TEST_F(RegrasPainel, AddressesChambersAndLotParameter)
{
    auto e = buscaEndereco("3", "5", "77");
    ASSERT_TRUE(e);
    EXPECT_EQ(e->descricao, "DOCA 77");
    EXPECT_NE(e->id, "0");
    EXPECT_TRUE(buscaEndereco("0", "0", "77"));
    EXPECT_TRUE(buscaEndereco("x", "", "77"));   // not numbers count as 0
    EXPECT_FALSE(buscaEndereco("4", "5", "77")); // another chamber
    EXPECT_FALSE(buscaEndereco("3", "6", "77")); // another warehouse
    EXPECT_FALSE(buscaEndereco("3", "5", "78"));

    EXPECT_TRUE(CamaraPossuiEndereco(4));
    EXPECT_FALSE(CamaraPossuiEndereco(3));
    EXPECT_FALSE(CamaraPossuiEndereco(0));
    EXPECT_FALSE(CamaraPossuiEndereco(-1));

    EXPECT_TRUE(imprimeLoteAbate(1));
    EXPECT_FALSE(imprimeLoteAbate(2));
    EXPECT_FALSE(imprimeLoteAbate(99)); // no row counts as 0
    EXPECT_EQ(alturaFormulario(true), 727);
    EXPECT_EQ(alturaFormulario(false), 665);
}

TEST_F(RegrasPainel, LookupTextsOpenWithTheirExtraRowsAndOrder)
{
    EXPECT_EQ(coluna(abre(pesquisaEmpresa()), "Código Empresa"), (Textos{"1", "2"}));
    EXPECT_EQ(coluna(abre(pesquisaAlmoxarifado(2)), "Descrição"), (Textos{"FILIAL"}));
    EXPECT_EQ(coluna(abre(pesquisaAlmoxarifado(0)), "Código"), (Textos{"5", "6"}));
    EXPECT_EQ(coluna(abre(pesquisaLinha()), "Linha"), (Textos{" <Todas>", "BOVINOS", "SUINOS"}));
    EXPECT_EQ(coluna(abre(pesquisaLinha()), "Código"), (Textos{"0", "10", "20"}));
    EXPECT_EQ(coluna(abre(pesquisaCamara()), "Câmara"),
              (Textos{"  <Todas>", " <Sem Câmara>", "CAMARA TRES - 3", "TUNEL QUATRO - 4"}));
    EXPECT_EQ(coluna(abre(pesquisaCamara()), "Código"), (Textos{"0", "-1", "3", "4"}));
    EXPECT_EQ(coluna(abre(pesquisaContrato("1")), "Ordem venda"),
              (Textos{"  <Todos>", " <Sem Contrato>", "CONTRATO NOVE"}));
    EXPECT_EQ(coluna(abre(pesquisaContrato("0")), "Id"), (Textos{"0", "-1", "9", "8"}));
    EXPECT_EQ(coluna(abre(pesquisaConservacao()), "Código"), (Textos{"1", "2"}));
    EXPECT_EQ(coluna(abre(pesquisaProduto("0", "0")), "Código Produto"),
              (Textos{"0", "100", "200"}));
    EXPECT_EQ(coluna(abre(pesquisaProduto("20", "0")), "Descrição"), (Textos{"<Todos>", "LOMBO"}));
    EXPECT_EQ(coluna(abre(pesquisaProduto("10", "2")), "Descrição"), (Textos{"<Todos>"}));
    EXPECT_EQ(coluna(abre(pesquisaMix()), "Descrição"), (Textos{"MIX CHURRASCO"}));
    EXPECT_EQ(coluna(abre(pesquisaEndereco("5", "3")), "Descrição"), (Textos{"DOCA 77"}));
    EXPECT_EQ(coluna(abre(pesquisaEndereco("", "")), "Código"), (Textos{"77"}));
    EXPECT_TRUE(abre(pesquisaEndereco("5", "4")).empty());
    // The lots of the typed company, else of the current one; newest first.
    EXPECT_EQ(coluna(abre(pesquisaLoteAbate("0")), "Número Lote"), (Textos{"502", "501"}));
    EXPECT_EQ(coluna(abre(pesquisaLoteAbate(" 2 ")), "Número Lote"), (Textos{"601"}));
    EXPECT_EQ(coluna(abre(pesquisaEspecie()), "Espécie"), (Textos{"PRD", "TRF"}));
}

TEST_F(RegrasPainel, EveryPanelTextOpens)
{
    for (const std::string &nome : nomesTextosPainel()) {
        db::Query q("Data_Base");
        q.setSql(textoPainel(nome.c_str()));
        const std::vector<db::Parameter> parametros = q.params();
        for (const db::Parameter &p : parametros)
            q.setParam(p.name, db::Value::number(0));
        EXPECT_NO_THROW(q.open()) << nome;
    }
    EXPECT_THROW(textoPainel("Nenhum"), std::out_of_range);
}

TEST_F(RegrasPainel, TheTagCommentFollowsTheFirstSelect)
{
    for (const Pesquisa &p : {pesquisaLinha(), pesquisaCamara(), pesquisaContrato("0")})
        EXPECT_EQ(p.sql.rfind("select /*PRG# 8303*/", 0), 0u) << p.sql;
    // Another filter's value travels as a parameter, never inside the text.
    const Pesquisa p = pesquisaProduto("10", "1");
    EXPECT_EQ(p.sql.find("'10'"), std::string::npos);
    EXPECT_EQ(p.valores.size(), 2u);
}

TEST(RegrasPainelSemBanco, ProductClassesCycle)
{
    struct Caso {
        std::array<bool, 4> antes;
        int clicada;
        int marcada;
    };
    const Caso casos[] = {
        {{false, false, false, false}, 0, 1}, // Tendal unchecked last: Desossa
        {{false, false, false, false}, 1, 2}, {{false, false, false, false}, 2, 3},
        {{false, false, false, false}, 3, 0}, // Sub-Produto: back to Tendal
        {{false, true, false, false}, 0, -1}, // one still checked: nothing
        {{true, true, true, true}, 2, -1},
    };
    for (const Caso &c : casos) {
        std::array<bool, 4> classes = c.antes;
        EXPECT_EQ(garanteClasse(classes, c.clicada), c.marcada) << c.clicada;
        if (c.marcada >= 0) {
            EXPECT_TRUE(classes[c.marcada]);
        }
    }
}

TEST(RegrasPainelSemBanco, GroupingAndBlockedProductionCaptions)
{
    EXPECT_TRUE(agrupamentoHabilitado(0, false));
    EXPECT_FALSE(agrupamentoHabilitado(0, true));
    EXPECT_FALSE(agrupamentoHabilitado(1, false));
    EXPECT_EQ(legendaProducaoBloqueada(0).texto, "Listar Caixas com produção \"Bloqueada\"");
    EXPECT_TRUE(legendaProducaoBloqueada(0).visivel && legendaProducaoBloqueada(0).marcado);
    EXPECT_FALSE(legendaProducaoBloqueada(1).visivel || legendaProducaoBloqueada(1).marcado);
    EXPECT_EQ(legendaProducaoBloqueada(1).texto, "");
    EXPECT_EQ(legendaProducaoBloqueada(2).texto,
              "Listar Caixas somente com produção \"Bloqueada\"");
    EXPECT_EQ(codigoSaida(""), "0");
    EXPECT_EQ(codigoSaida("-"), "-");
    EXPECT_EQ(codigoSaida("-", true), "0");
}

// Each field's exit rule, as the form applies it when the field is left
// and completaFiltro applies it to a filter given as codes.
TEST_F(RegrasPainel, EachFieldsExitRule)
{
    struct Caso {
        const char *campo;
        SaidaCampo saida;
        SaidaCampo esperada;
    };
    const std::string produtoRecusado =
        "Produto não encontrado para esta linha ou não cadastrado no sistema!";
    const Caso casos[] = {
        {"empresa vazia", saidaEmpresa(""), {"0", "<Todas>", "", ""}},
        {"empresa", saidaEmpresa("2"), {"2", "EMPRESA DOIS", "", ""}},
        {"empresa desconhecida", saidaEmpresa("99"), {"99", "", "", ""}},
        {"almoxarifado vazio", saidaAlmoxarifado(1, ""), {"0", "<Todos>", "", ""}},
        {"almoxarifado zero com brancos", saidaAlmoxarifado(1, " 0 "), {"0", "<Todos>", "", ""}},
        {"almoxarifado", saidaAlmoxarifado(1, " 5"), {"5", "CENTRAL", "", ""}},
        // refused: the typed code stays for the correction
        {"almoxarifado de outra empresa",
         saidaAlmoxarifado(2, "5"),
         {"5", "", "Almoxarifado não localizado!", ""}},
        {"linha", saidaLinha("20"), {"20", "SUINOS", "", ""}},
        {"linha vazia", saidaLinha(""), {"0", "<Todas>", "", ""}},
        {"câmara: sinal só", saidaCamara("-"), {"0", "<Todas>", "", ""}},
        {"sem câmara", saidaCamara("-1"), {"-1", "<Sem Câmara>", "", ""}},
        {"sem contrato", saidaContrato("-1"), {"-1", " <Sem Contrato>", "", ""}},
        {"conservação", saidaConservacao("2"), {"2", "RESFRIADO", "", ""}},
        {"produto vazio", saidaProduto("", "0", "0"), {"0", "<Todos>", "", ""}},
        {"produto", saidaProduto("100", "10", "1"), {"100", "PICANHA", "", ""}},
        // refused: the field goes back to "0"
        {"produto de outra linha", saidaProduto("100", "20", "0"), {"0", "", produtoRecusado, ""}},
        {"mix vazio", saidaMix(""), {"", "", "", ""}},
        {"mix", saidaMix("2"), {"2", "MIX CHURRASCO", "", ""}},
        {"mix desconhecido",
         saidaMix("3"),
         {"", "", "Mix de Produto não encontrado ou não cadastrado no sistema!", ""}},
        {"endereço que não é número", saidaEndereco("x", "3", "5"), {"0", "<Todos>", "", "0"}},
        {"endereço",
         saidaEndereco("77", "3", "5"),
         {"77", "DOCA 77", "", buscaEndereco("3", "5", "77")->id}},
        {"endereço de outra câmara",
         saidaEndereco("77", "4", "5"),
         {"77", "", "Endereço inválido ou não cadastrado.", "0"}},
        {"dias vazio", saidaDiasEstoque(""), {"0", "", "", ""}},
        {"dias", saidaDiasEstoque("30"), {"30", "", "", ""}},
    };
    for (const Caso &c : casos) {
        EXPECT_EQ(c.saida.texto, c.esperada.texto) << c.campo;
        EXPECT_EQ(c.saida.descricao, c.esperada.descricao) << c.campo;
        EXPECT_EQ(c.saida.recusa, c.esperada.recusa) << c.campo;
        EXPECT_EQ(c.saida.chave, c.esperada.chave) << c.campo;
    }
    EXPECT_THROW(saidaCamara("x"), db::ConversionError);
}

// A filter given as codes is refused with the message the field itself gives.
TEST_F(RegrasPainel, CompletingAFilterRefusesWithTheFieldsOwnMessage)
{
    struct Caso {
        void (*prepara)(FiltroEstoque &);
        std::string mensagem;
    };
    const Caso casos[] = {
        {[](FiltroEstoque &f) {
             f.edt_empresa = "2";
             f.Edt_Almoxarifado = "5";
         },
         saidaAlmoxarifado(2, "5").recusa},
        {[](FiltroEstoque &f) {
             f.edLinha = "20";
             f.EdtProduto = "100";
         },
         saidaProduto("100", "20", "0").recusa},
        {[](FiltroEstoque &f) {
             f.ckbMixProduto = true;
             f.edtMixProduto = "3";
         },
         saidaMix("3").recusa},
        {[](FiltroEstoque &f) {
             f.cmbQuebra = kQuebraCamaraEndereco;
             f.edCamara = "3";
             f.Edt_Endereco = "78";
         },
         saidaEndereco("78", "3", "0").recusa},
    };
    for (const Caso &c : casos) {
        FiltroEstoque f;
        c.prepara(f);
        ASSERT_FALSE(c.mensagem.empty());
        try {
            completaFiltro(f);
            ADD_FAILURE() << "accepted: " << c.mensagem;
        } catch (const RecusaPainel &e) {
            EXPECT_EQ(e.what(), c.mensagem);
        }
    }
    // A mix left unchecked is no filter, whatever the field holds.
    FiltroEstoque f;
    f.edtMixProduto = "3";
    EXPECT_NO_THROW(completaFiltro(f));
}

TEST_F(RegrasPainel, CompletingAFilterGivenAsCodes)
{
    FiltroEstoque f;
    f.cmbQuebra = 14;
    f.edCamara = "4";
    f.Edt_Endereco = "77";
    f.Edt_CamaraRua = "R01";
    f.rgTipoRelatorio = 0;
    f.chkAgruparEnderecadas = true;
    f.ckbMixProduto = true;
    f.edtMixProduto = "2";
    completaFiltro(f);
    EXPECT_TRUE(f.Pnl_EstruturaEndereco); // a chamber with address structure
    EXPECT_EQ(f.Edt_Endereco, "0");
    EXPECT_EQ(f.Edt_CamaraRua, "R01");
    EXPECT_FALSE(f.chkAgruparEnderecadas); // the address panel is shown
    EXPECT_EQ(f.txtMixProduto, "MIX CHURRASCO");

    FiltroEstoque g;
    g.cmbQuebra = 14;
    g.edCamara = "3";
    g.Edt_Almoxarifado = "";
    g.Edt_Endereco = "77";
    g.Edt_CamaraRua = "R01";
    completaFiltro(g);
    EXPECT_FALSE(g.Pnl_EstruturaEndereco);
    EXPECT_EQ(g.Edt_CamaraRua, "");
    EXPECT_EQ(g.Edt_Almoxarifado, "0");
    EXPECT_EQ(g.V_Id_EnderecoAlmoxarifado, buscaEndereco("3", "0", "77")->id);
    const LegendasPainel l = descreveFiltro(g);
    EXPECT_EQ(l.Lbl_Endereco, "DOCA 77");
    EXPECT_EQ(l.lblCamara, "CAMARA TRES");
    EXPECT_EQ(l.Label4, "<Todas>");
    EXPECT_EQ(l.lbl_AlmoxarifadoDescricao, "<Todos>");

    FiltroEstoque h; // another breakdown: the address is no filter
    h.Edt_Endereco = "78";
    h.rgTipoRelatorio = 0;
    h.chkAgruparEnderecadas = true;
    completaFiltro(h);
    EXPECT_EQ(h.Edt_Endereco, "0");
    EXPECT_TRUE(h.chkAgruparEnderecadas);
}

TEST(RegrasPainelSemBanco, HeaderCaptionsOfTheFilters)
{
    FiltroEstoque f;
    f.edCamara = "-1";
    f.edt_empresa = "2";
    f.Edt_Almoxarifado = "6";
    f.DT_Inicial = db::encodeDate(2026, 12, 1);
    f.DT_Final = db::encodeDate(2026, 12, 15);
    LegendasPainel l;
    l.lblCamara = "<Sem Câmara>";
    l.Label4 = "EMPRESA DOIS";
    l.lbl_AlmoxarifadoDescricao = "FILIAL";
    l.Lbl_Endereco = "<Todos>";
    CabecalhoFiltros c = cabecalhoFiltros(f, l);
    EXPECT_EQ(c.camara, "-1 - <Sem Câmara>");
    EXPECT_EQ(c.empresa, "( 2 ) - EMPRESA DOIS");
    EXPECT_EQ(c.almoxarifado, "6 - FILIAL");
    EXPECT_EQ(c.endereco, "0 - <Todos>");
    EXPECT_EQ(c.diasEstoque, "0 à 9999");
    EXPECT_EQ(c.periodoProducao, "01/12/2026 a 15/12/2026");
    EXPECT_EQ(c.periodoEmbalagem, " a ");
    EXPECT_EQ(c.dataBase, "");

    // A chamber with address structure: the parts untrimmed, blanks as "all".
    f.Pnl_EstruturaEndereco = true;
    f.Edt_CamaraRua = "R01 ";
    f.Edt_CamaraNivel = "  ";
    c = cabecalhoFiltros(f, l);
    EXPECT_EQ(c.endereco, "Rua: R01  Coluna:  <Todas>  Nível:  <Todos>  Apto:  <Todos> ");
}

TEST_F(RegrasPainel, CompletingRefusesWhatThePanelRefuses)
{
    struct Caso {
        void (*muda)(FiltroEstoque &);
        const char *mensagem;
    };
    const Caso casos[] = {
        {[](FiltroEstoque &f) {
             f.Edt_Almoxarifado = "6";
             f.edt_empresa = "1";
         },
         "Almoxarifado não localizado!"},
        {[](FiltroEstoque &f) {
             f.EdtProduto = "100";
             f.edLinha = "20";
         },
         "Produto não encontrado para esta linha ou não cadastrado no sistema!"},
        {[](FiltroEstoque &f) {
             f.ckbMixProduto = true;
             f.edtMixProduto = "5";
         },
         "Mix de Produto não encontrado ou não cadastrado no sistema!"},
        {[](FiltroEstoque &f) {
             f.cmbQuebra = 14;
             f.edCamara = "3";
             f.Edt_Endereco = "78";
         },
         "Endereço inválido ou não cadastrado."},
    };
    for (const Caso &c : casos) {
        FiltroEstoque f;
        c.muda(f);
        try {
            completaFiltro(f);
            ADD_FAILURE() << c.mensagem;
        } catch (const RecusaPainel &e) {
            EXPECT_STREQ(e.what(), c.mensagem);
        }
    }
}

} // namespace
