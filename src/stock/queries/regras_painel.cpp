// The filter panel's rules. Every check opens a query for one statement and
// frees it before returning; values only ever reach a text as bound
// parameters, and the optional conditions of the product lookup are blocks
// switched off when their filter is "0".
#include "stock/queries/regras_painel.h"

#include "data/sql_text.h"
#include "data/u_orven.h"
#include "platform/db/errors.h"
#include "platform/db/query.h"
#include "platform/format/format_settings.h"
#include "platform/text/text.h"
#include "stock/queries/quebras.h"
#include "stock/queries/textos_consultas.h"

#include <QtGlobal>

#include <stdexcept>

namespace orven::stock {

using db::Query;
using db::Value;
using format::strToFloat;
using format::strToInt;

namespace {

// textoPainel and nomesTextosPainel both read this folder, so the listing follows its files: a
// panel query added there needs no entry in a list of names, unlike the report queries of
// queryNames.
constexpr const char *kPastaPainel = ":/stock/sql/painel";

// The panel's refusals, as written here (the form shows them translated in
// the context "RegrasPainel"; a command line prints them as they are).
constexpr const char *kAlmoxarifadoNaoLocalizado =
    QT_TRANSLATE_NOOP("RegrasPainel", "Almoxarifado não localizado!");
// ChecaProduto tests product, line and conservation type in one statement, so an empty result
// can't tell which of them failed; the message covers both cases.
constexpr const char *kProdutoNaoEncontrado = QT_TRANSLATE_NOOP(
    "RegrasPainel", "Produto não encontrado para esta linha ou não cadastrado no sistema!");
constexpr const char *kMixNaoEncontrado = QT_TRANSLATE_NOOP(
    "RegrasPainel", "Mix de Produto não encontrado ou não cadastrado no sistema!");
constexpr const char *kEnderecoInvalido =
    QT_TRANSLATE_NOOP("RegrasPainel", "Endereço inválido ou não cadastrado.");

// A typed code without its blanks.
std::string apara(std::string_view s) { return std::string(text::trimmed(s, " ")); }

// A null from the lookup becomes an empty text, not a refusal. That is why the company, line,
// chamber, contract and conservation fields accept an unknown code and merely show nothing beside
// it.
std::string descricao(const char *tabela, const char *chave, const Value &valor)
{
    const Value v = data::BuscaValor(tabela, "DESCRICAO", chave, "", valor);
    return v.isNull() ? std::string() : v.toText();
}

// The values are bound between setting the text and opening it, because open() runs the statement
// with what is bound by then. The names in `valores` must be the parameter names used in the text.
void abre(Query &q, const std::string &sql, const ValoresPainel &valores)
{
    q.setSql(sql);
    for (const auto &[nome, valor] : valores)
        q.setParam(nome, valor);
    q.open();
}

// `chave` stays empty except for the address field, whose exit passes the key of the accepted
// address or "0".
SaidaCampo aceita(std::string texto, std::string descricao, std::string chave = "")
{
    return {std::move(texto), std::move(descricao), "", std::move(chave)};
}

// A refused code: the field keeps `texto` and its description is emptied.
SaidaCampo recusada(std::string texto, const char *mensagem, std::string chave = "")
{
    return {std::move(texto), "", mensagem, std::move(chave)};
}

} // namespace

std::string textoPainel(const char *nome) { return data::sqlResource(kPastaPainel, nome); }

std::vector<std::string> nomesTextosPainel() { return data::sqlResourceNames(kPastaPainel); }

// Blanks are not trimmed, so " " comes back as it is. Applying the rule twice changes nothing (""
// gives "0", and "0" stays "0"), which lets callers normalise a code before handing it to a saida
// function that does so again.
std::string codigoSaida(const std::string &texto, bool aceitaSinal)
{
    if (texto.empty() || (aceitaSinal && texto == "-"))
        return "0";
    return texto;
}

// The code is compared as text and bound as text: "0" skips the query, while "00" is looked up as
// a company code.
std::string descricaoEmpresa(const std::string &codigo)
{
    if (codigo == "0")
        return "<Todas>";
    const Value v = data::BuscaValor("ORVEN_FIS.Empresa", "Razao_Social", "Codigo_empresa", "",
                                     Value::text(codigo));
    return v.isNull() ? std::string() : v.toText();
}

std::string descricaoLinha(const std::string &codigo)
{
    if (codigo == "0")
        return "<Todas>";
    return descricao("ORVEN_VEN.LINHA", "CODIGO_LINHA", Value::text(codigo));
}

// The code is compared as a number, so "00" also reads "<Todas>" and "-1" is the choice of boxes
// without a chamber. A lone "-" must already have passed through codigoSaida, as strToInt raises
// an error for text that is no number.
std::string descricaoCamara(const std::string &codigo)
{
    const std::int64_t camara = strToInt(codigo);
    if (camara == -1)
        return "<Sem Câmara>";
    if (camara == 0)
        return "<Todas>";
    return descricao("ORVEN_MAT.CAMARA", "CODIGO_CAMARA", Value::number(double(camara)));
}

std::string descricaoContrato(const std::string &codigo)
{
    const std::int64_t contrato = strToInt(codigo);
    if (contrato == -1)
        return " <Sem Contrato>";
    if (contrato == 0)
        return "<Todos>";
    return descricao("ORVEN_VEN.ORDEM_VENDA", "ID_ORDEM_VENDA", Value::number(double(contrato)));
}

std::string descricaoConservacao(const std::string &codigo)
{
    const std::int64_t tipo = strToInt(codigo);
    if (tipo == 0)
        return "<Todos>";
    return descricao("ORVEN_VEN.TIPO_CONSERVACAO", "ID_TIPO_CONSERVACAO",
                     Value::number(double(tipo)));
}

// The three values are bound whatever they hold; unlike pesquisaProduto, no block is switched
// here, and a "0" line or type reaches the text as a value. `linha` and `conservacao` must be
// normalised beforehand, since an empty conservation type would go straight to strToFloat.
std::optional<std::string> descricaoProduto(const std::string &produto, const std::string &linha,
                                            const std::string &conservacao)
{
    Query q("Data_Base");
    abre(q, textoPainel("ChecaProduto"),
         {{"codigo_produto", Value::number(strToFloat(produto))},
          {"codigo_linha", Value::text(linha)},
          {"id_tipo_conservacao", Value::number(strToFloat(conservacao))}});
    if (q.eof())
        return std::nullopt;
    return q.field(0).asString();
}

// A null result means "not found" here, where descricao() would turn it into an empty text;
// saidaMix needs the difference to refuse the code.
std::optional<std::string> descricaoMix(const std::string &mix)
{
    const Value v = data::BuscaValor("ORVEN_VEN.PRODUTO_MIX", "DESCRICAO", "ID_PRODUTO_MIX", "",
                                     Value::number(strToFloat(mix)));
    if (v.isNull())
        return std::nullopt;
    return v.toText();
}

// Wraps the search button's own text as a subquery, so a typed code is accepted exactly when the
// search would list it. This ties the function to that text's column names "Código" and
// "Descrição": renaming one there breaks the check here.
std::optional<Almoxarifado> buscaAlmoxarifado(std::int64_t empresa, const std::string &codigo)
{
    const Pesquisa p = pesquisaAlmoxarifado(empresa);
    ValoresPainel valores = p.valores;
    valores.emplace_back("codigo_almoxarifado", Value::text(codigo));
    Query q("Data_Base");
    // The line breaks around the inner text keep a "--" comment on its last line from swallowing
    // the closing parenthesis.
    abre(q, "select * from (\n" + p.sql + "\n)\nwhere \"Código\" = :codigo_almoxarifado", valores);
    if (q.eof())
        return std::nullopt;
    return Almoxarifado{q.fieldByName("Código").asString(), q.fieldByName("Descrição").asString()};
}

std::string almoxarifadoPadrao(const std::string &empresa)
{
    const double codigo = empresa != "0" ? strToFloat(empresa) : double(data::EmpresaAtual());
    Query q("Data_Base");
    abre(q, textoPainel("AlmoxarifadoPadrao"), {{"codigo_empresa", Value::number(codigo)}});
    if (q.eof() || q.field(0).isNull())
        return "0";
    // The number is cut to an integer before printing: 12.0 gives "12", where std::to_string on
    // the double would give "12.000000".
    return std::to_string(static_cast<long long>(q.field(0).asFloat()));
}

// Catches the conversion error alone; other exceptions pass through. Used where an unreadable code
// should count as no filter instead of stopping the exit handling.
std::int64_t inteiroOuZero(const std::string &texto)
{
    try {
        return strToInt(texto);
    } catch (const db::ConversionError &) {
        return 0;
    }
}

// An unreadable chamber or warehouse is bound as 0, which stands for any, so it widens the search
// instead of failing. saidaEndereco has already handled an address code of 0 before calling this.
std::optional<Endereco> buscaEndereco(const std::string &camara, const std::string &almoxarifado,
                                      const std::string &endereco)
{
    Query q("Data_Base");
    abre(q, textoPainel("ChecaEndereco"),
         {{"codigo_camara", Value::number(double(inteiroOuZero(camara)))},
          {"codigo_almoxarifado", Value::number(double(inteiroOuZero(almoxarifado)))},
          {"codigo_endereco", Value::number(double(inteiroOuZero(endereco)))}});
    if (q.eof())
        return std::nullopt;
    return Endereco{q.fieldByName("id_endereco_almoxarifado").asString(),
                    q.fieldByName("descricao").asString()};
}

SaidaCampo saidaEmpresa(const std::string &texto)
{
    const std::string codigo = codigoSaida(texto);
    return aceita(codigo, descricaoEmpresa(codigo));
}

SaidaCampo saidaAlmoxarifado(std::int64_t empresa, const std::string &texto)
{
    const std::string codigo = codigoSaida(texto);
    // Trimming serves this comparison alone: " 0 " is accepted as "0", while another code goes to
    // the lookup with its blanks.
    if (apara(codigo) == "0")
        return aceita("0", "<Todos>");
    // The field takes the code as the query returns it, not as it was typed.
    if (auto a = buscaAlmoxarifado(empresa, codigo))
        return aceita(a->codigo, a->descricao);
    return recusada(codigo, kAlmoxarifadoNaoLocalizado);
}

SaidaCampo saidaLinha(const std::string &texto)
{
    const std::string codigo = codigoSaida(texto);
    return aceita(codigo, descricaoLinha(codigo));
}

SaidaCampo saidaCamara(const std::string &texto)
{
    const std::string codigo = codigoSaida(texto, true);
    return aceita(codigo, descricaoCamara(codigo));
}

SaidaCampo saidaContrato(const std::string &texto)
{
    const std::string codigo = codigoSaida(texto, true);
    return aceita(codigo, descricaoContrato(codigo));
}

SaidaCampo saidaConservacao(const std::string &texto)
{
    const std::string codigo = codigoSaida(texto);
    return aceita(codigo, descricaoConservacao(codigo));
}

SaidaCampo saidaProduto(const std::string &texto, const std::string &linha,
                        const std::string &conservacao)
{
    const std::string codigo = codigoSaida(texto);
    if (codigo == "0")
        return aceita(codigo, "<Todos>");
    if (auto d = descricaoProduto(codigo, linha, conservacao))
        return aceita(codigo, *d);
    // A refused product falls back to "0", all products, whereas a refused warehouse or address
    // keeps the typed text.
    return recusada("0", kProdutoNaoEncontrado);
}

// An empty mix stays empty instead of becoming "0", and completaFiltro relies on that to tell
// whether a mix was given. A typed "0" is looked up like another code.
SaidaCampo saidaMix(const std::string &texto)
{
    if (texto.empty())
        return aceita("", "");
    if (auto d = descricaoMix(texto))
        return aceita(texto, *d);
    return recusada("", kMixNaoEncontrado);
}

SaidaCampo saidaEndereco(const std::string &texto, const std::string &camara,
                         const std::string &almoxarifado)
{
    // Text that is not a number also ends here: "abc" reads as 0 and is accepted as "0" with key
    // "0", without a query or a refusal.
    if (inteiroOuZero(texto) == 0)
        return aceita("0", "<Todos>", "0");
    if (auto e = buscaEndereco(camara, almoxarifado, texto))
        return aceita(texto, e->descricao, e->id);
    return recusada(texto, kEnderecoInvalido, "0");
}

SaidaCampo saidaDiasEstoque(const std::string &texto) { return aceita(codigoSaida(texto), ""); }

// A hidden panel reports no structure and spares the query; `estrutura` can therefore be true only
// when `visivel` is.
PainelEndereco painelEndereco(bool exibe, const std::string &camara)
{
    if (!exibe)
        return {};
    return {true, CamaraPossuiEndereco(double(inteiroOuZero(camara)))};
}

bool exibePainelEndereco(int quebra) { return quebra == kQuebraCamaraEndereco; }

bool CamaraPossuiEndereco(double camara)
{
    Query q("Data_Base");
    abre(q, textoPainel("CamaraPossuiEndereco"), {{"codigo_camara", Value::number(camara)}});
    return !q.eof();
}

// No parameter row, a null and a value other than 1 all mean that the lot is not printed.
bool imprimeLoteAbate(double empresa)
{
    Query q("Data_Base");
    abre(q, textoConsulta("Q_Parametros"), {{"codigo_empresa", Value::number(empresa)}});
    return !q.eof() && !q.field(0).isNull() && q.field(0).asFloat() == 1;
}

double empresaDosLotes(const std::string &empresa)
{
    const std::string codigo = apara(empresa);
    if (!codigo.empty() && codigo != "0")
        return strToFloat(codigo);
    return data::EmpresaAtual();
}

// `classes` holds the state after the click and is changed in place. Unchecking the last class, 3,
// gives (3 + 1) % 4 = 0, so class 0 is checked. `clicada` must be from 0 to 3, because the result
// indexes the array.
int garanteClasse(std::array<bool, 4> &classes, int clicada)
{
    for (bool marcada : classes)
        if (marcada)
            return -1;
    const int proxima = (clicada + 1) % 4;
    classes[proxima] = true;
    return proxima;
}

bool agrupamentoHabilitado(int rgTipoRelatorio, bool camaraEnderecoVisivel)
{
    return rgTipoRelatorio == 0 && !camaraEnderecoVisivel;
}

LegendaProducaoBloqueada legendaProducaoBloqueada(int item)
{
    switch (item) {
    case 0: return {true, true, "Listar Caixas com produção \"Bloqueada\""};
    case 2: return {true, true, "Listar Caixas somente com produção \"Bloqueada\""};
    default: return {false, false, ""};
    }
}

Pesquisa pesquisaEmpresa() { return {textoPainel("PesquisaEmpresa"), {}}; }

Pesquisa pesquisaAlmoxarifado(std::int64_t empresa)
{
    return {textoPainel("PesquisaAlmoxarifado"),
            {{"codigo_empresa", Value::number(double(empresa))}}};
}

Pesquisa pesquisaLinha() { return {textoPainel("PesquisaLinha"), {}}; }
Pesquisa pesquisaCamara() { return {textoPainel("PesquisaCamara"), {}}; }

Pesquisa pesquisaContrato(const std::string &empresa)
{
    return {textoPainel("PesquisaContrato"),
            {{"codigo_empresa", Value::number(strToFloat(empresa))}}};
}

Pesquisa pesquisaConservacao() { return {textoPainel("PesquisaConservacao"), {}}; }

// Both blocks are switched off first, then a filter other than "0" switches its block on and adds
// its value, keeping text and values in step. With line "0" and type "2", only
// P_ID_TIPO_CONSERVACAO is on and only id_tipo_conservacao is bound. An empty text counts as a
// filter, so pass normalised codes.
Pesquisa pesquisaProduto(const std::string &linha, const std::string &conservacao)
{
    Pesquisa p{data::AtivaBlocosTexto(textoPainel("PesquisaProduto"),
                                      {"P_LINHA", "P_ID_TIPO_CONSERVACAO"}, false),
               {}};
    if (linha != "0") {
        p.sql = data::AtivaBlocosTexto(p.sql, {"P_LINHA"}, true);
        p.valores.emplace_back("codigo_linha", Value::text(linha));
    }
    if (conservacao != "0") {
        p.sql = data::AtivaBlocosTexto(p.sql, {"P_ID_TIPO_CONSERVACAO"}, true);
        p.valores.emplace_back("id_tipo_conservacao", Value::number(strToFloat(conservacao)));
    }
    return p;
}

Pesquisa pesquisaMix() { return {textoPainel("PesquisaMix"), {}}; }

// The warehouse comes first here, but the chamber comes first in buscaEndereco and saidaEndereco.
// All are strings, so swapped arguments compile without complaint.
Pesquisa pesquisaEndereco(const std::string &almoxarifado, const std::string &camara)
{
    // An empty field counts as no filter, as a null does in the text.
    auto codigo = [](const std::string &texto) {
        // A blank gives null, but "0" is sent as the number 0.
        return apara(texto).empty() ? Value::null() : Value::number(strToFloat(texto));
    };
    return {textoPainel("PesquisaEndereco"),
            {{"codigo_almoxarifado", codigo(almoxarifado)}, {"codigo_camara", codigo(camara)}}};
}

Pesquisa pesquisaLoteAbate(const std::string &empresa)
{
    return {textoPainel("PesquisaLoteAbate"),
            {{"codigo_empresa", Value::number(empresaDosLotes(empresa))}}};
}

Pesquisa pesquisaEspecie() { return {textoPainel("PesquisaEspecie"), {}}; }

// Takes the descriptions and ignores refusals, so an unknown warehouse leaves an empty caption
// instead of raising RecusaPainel. Conversion errors still reach the caller. The lookups run again
// on each call.
LegendasPainel descreveFiltro(const FiltroEstoque &f)
{
    LegendasPainel l;
    const std::string empresa = codigoSaida(f.edt_empresa);
    l.Label4 = saidaEmpresa(empresa).descricao;
    l.lbl_AlmoxarifadoDescricao =
        saidaAlmoxarifado(strToInt(empresa), f.Edt_Almoxarifado).descricao;
    l.lblLinha = saidaLinha(f.edLinha).descricao;
    l.lblCamara = saidaCamara(f.edCamara).descricao;
    l.lblContrato = saidaContrato(f.edContrato).descricao;
    l.txtConservacao = saidaConservacao(f.edtConservacao).descricao;
    // Line and conservation type are normalised here because saidaProduto uses them as given, and
    // the filter may not have gone through completaFiltro.
    l.Label8 =
        saidaProduto(f.EdtProduto, codigoSaida(f.edLinha), codigoSaida(f.edtConservacao)).descricao;
    if (f.ckbMixProduto)
        l.txtMixProduto = saidaMix(f.edtMixProduto).descricao;
    l.Lbl_Endereco = saidaEndereco(f.Edt_Endereco, f.edCamara, f.Edt_Almoxarifado).descricao;
    return l;
}

namespace {

std::string dataExibida(const std::optional<double> &d)
{
    // A missing date leaves its side of the period blank, so a period without dates prints as " a
    // ".
    return d ? format::dateToStr(*d) : std::string();
}

// One part of the address: the text as typed, or the "all" caption with a
// blank on either side when it is blank.
std::string parteEndereco(const std::string &texto, const char *todos)
{
    // Blanks are ignored for the test but kept in the output. An empty street prints "Rua:
    // <Todas>  Coluna: ", with two blanks on either side of the caption.
    return apara(texto).empty() ? std::string(" ") + todos + " " : texto;
}

} // namespace

// Only joins texts and runs no query, so `l` must describe the same filter; descreveFiltro builds
// it. A chamber "0" prints "0 - <Todas>".
CabecalhoFiltros cabecalhoFiltros(const FiltroEstoque &f, const LegendasPainel &l)
{
    CabecalhoFiltros c;
    c.camara = f.edCamara + " - " + l.lblCamara;
    c.contrato = f.edContrato + " - " + l.lblContrato;
    c.conservacao = f.edtConservacao + " - " + l.txtConservacao;
    c.produto = f.EdtProduto + " - " + l.Label8;
    c.linha = f.edLinha + " - " + l.lblLinha;
    c.almoxarifado = f.Edt_Almoxarifado + " - " + l.lbl_AlmoxarifadoDescricao;
    c.empresa = "( " + f.edt_empresa + " ) - " + l.Label4;
    if (f.Pnl_EstruturaEndereco)
        c.endereco = "Rua: " + parteEndereco(f.Edt_CamaraRua, "<Todas>") +
                     " Coluna: " + parteEndereco(f.Edt_CamaraColuna, "<Todas>") +
                     " Nível: " + parteEndereco(f.Edt_CamaraNivel, "<Todos>") +
                     " Apto: " + parteEndereco(f.Edt_CamaraApto, "<Todos>");
    else
        c.endereco = f.Edt_Endereco + " - " + l.Lbl_Endereco;
    c.diasEstoque = f.EdtDiasEstoqueIni + " à " + f.EdtDiasEstoqueFim;
    c.periodoProducao = dataExibida(f.DT_Inicial) + " a " + dataExibida(f.DT_Final);
    c.periodoEmbalagem = dataExibida(f.DT_EmbalagemInicio) + " a " + dataExibida(f.DT_EmbalagemFim);
    c.dataBase = dataExibida(f.edtDataBase);
    return c;
}

namespace {

// A field's exit applied to a filter: the text kept, or the panel's refusal.
std::string aplica(const SaidaCampo &saida)
{
    // Turns a refusal into an exception carrying the untranslated message, which ends
    // completaFiltro at the first refused field.
    if (saida.recusado())
        throw RecusaPainel(saida.recusa);
    return saida.texto;
}

} // namespace

// Works in place and in a fixed order: the company before the warehouse looked up within it, line
// and conservation type before the product checked against them. When an exception is raised, the
// fields before it are already rewritten and the later ones are as given, so don't go on using
// that filter.
void completaFiltro(FiltroEstoque &f)
{
    f.edt_empresa = aplica(saidaEmpresa(f.edt_empresa));
    f.Edt_Almoxarifado = aplica(saidaAlmoxarifado(strToInt(f.edt_empresa), f.Edt_Almoxarifado));
    f.edLinha = aplica(saidaLinha(f.edLinha));
    f.edCamara = aplica(saidaCamara(f.edCamara));
    f.edContrato = aplica(saidaContrato(f.edContrato));
    f.edtConservacao = aplica(saidaConservacao(f.edtConservacao));
    f.EdtProduto = aplica(saidaProduto(f.EdtProduto, f.edLinha, f.edtConservacao));
    if (f.ckbMixProduto) {
        const SaidaCampo mix = saidaMix(f.edtMixProduto);
        f.edtMixProduto = aplica(mix);
        // An empty mix leaves txtMixProduto as the caller set it; with the check box off, both mix
        // fields are untouched.
        if (!mix.texto.empty())
            f.txtMixProduto = mix.descricao;
    }
    f.EdtDiasEstoqueIni = aplica(saidaDiasEstoque(f.EdtDiasEstoqueIni));
    f.EdtDiasEstoqueFim = aplica(saidaDiasEstoque(f.EdtDiasEstoqueFim));

    // A chamber with an address structure is filtered by its parts, any
    // other by one address; without the panel, by neither.
    const PainelEndereco painel = painelEndereco(exibePainelEndereco(f.cmbQuebra), f.edCamara);
    f.Pnl_EstruturaEndereco = painel.estrutura;
    // Must come before saidaEndereco: the forced "0" makes it return key "0" without a query, so
    // an address left over from another breakdown can't filter the run or be refused.
    if (!painel.visivel || painel.estrutura)
        f.Edt_Endereco = "0";
    if (!painel.estrutura)
        f.Edt_CamaraRua = f.Edt_CamaraColuna = f.Edt_CamaraNivel = f.Edt_CamaraApto = "";
    const SaidaCampo endereco = saidaEndereco(f.Edt_Endereco, f.edCamara, f.Edt_Almoxarifado);
    f.Edt_Endereco = aplica(endereco);
    // The field keeps the typed address code, while this holds the key of the row found for it.
    f.V_Id_EnderecoAlmoxarifado = endereco.chave;

    // This can only clear the flag. Breakdown 14 shows the panel, so it loses grouping even in
    // detail mode, in line with its null `enderecadas` in kQuebras.
    if (!agrupamentoHabilitado(f.rgTipoRelatorio, painel.visivel))
        f.chkAgruparEnderecadas = false;
}

} // namespace orven::stock
