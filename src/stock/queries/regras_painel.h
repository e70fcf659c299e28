// The rules of the EST03 filter panel as plain functions over plain values:
// how a typed code is checked and described, which lookup text each search
// offers, the panel's own consistency rules (product classes, grouping box,
// blocked production, address panel, form height) and the completion of a
// FiltroEstoque the way the panel's exit handling would leave it. The form
// maps its widgets to these values; the headless runner calls the same
// functions, so both see one panel. The texts live in src/stock/sql/painel.
#pragma once

#include "platform/db/value.h"
#include "stock/queries/filtro_estoque.h"

#include <array>
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace orven::stock {

// The text of a panel query (src/stock/sql/painel/<name>.sql).
std::string textoPainel(const char *nome);
// Every panel query, by name: the files of the folder.
std::vector<std::string> nomesTextosPainel();

// Named parameter values for a lookup or check text.
using ValoresPainel = std::vector<std::pair<std::string, db::Value>>;

// A code field's text after its exit handling: empty (and, where the field
// allows a sign, a lone "-") becomes "0".
std::string codigoSaida(const std::string &texto, bool aceitaSinal = false);

// Description labels. "0" gives "<Todas>"/"<Todos>", an unknown code an
// empty text; a text that is not a number raises the conversion error.
std::string descricaoEmpresa(const std::string &codigo);
std::string descricaoLinha(const std::string &codigo);
std::string descricaoCamara(const std::string &codigo);   // -1: "<Sem Câmara>"
std::string descricaoContrato(const std::string &codigo); // -1: " <Sem Contrato>"
std::string descricaoConservacao(const std::string &codigo);

// The product's description when it exists for the line and conservation
// type chosen ("0": any); none when it does not.
std::optional<std::string> descricaoProduto(const std::string &produto, const std::string &linha,
                                            const std::string &conservacao);
// The mix's description; none when the mix does not exist.
std::optional<std::string> descricaoMix(const std::string &mix);

// What a field shows after its exit handling: the normalised text, the
// description beside it and, when the panel refuses what was typed, the
// panel's message. A refusal still says what the field keeps. The form
// applies these to its widgets; completaFiltro applies the same ones to a
// filter and raises the message.
struct SaidaCampo {
    std::string texto;
    std::string descricao;
    std::string recusa; // empty: accepted
    std::string chave;  // the address field: the accepted address's key, else "0"
    bool recusado() const { return !recusa.empty(); }
};
SaidaCampo saidaEmpresa(const std::string &texto);
// A warehouse is looked for among the company's ("0": every company's).
SaidaCampo saidaAlmoxarifado(std::int64_t empresa, const std::string &texto);
SaidaCampo saidaLinha(const std::string &texto);
SaidaCampo saidaCamara(const std::string &texto);
SaidaCampo saidaContrato(const std::string &texto);
SaidaCampo saidaConservacao(const std::string &texto);
SaidaCampo saidaProduto(const std::string &texto, const std::string &linha,
                        const std::string &conservacao);
// The mix code, read only while the mix check box is checked.
SaidaCampo saidaMix(const std::string &texto);
// The single address of a chamber without address structure.
SaidaCampo saidaEndereco(const std::string &texto, const std::string &camara,
                         const std::string &almoxarifado);
SaidaCampo saidaDiasEstoque(const std::string &texto);

// The address panel, shown only for "por Camara e Endereço": when shown, a
// chamber with an address structure is filtered by the parts of its
// address (street, column, level, flat), any other by one address code.
struct PainelEndereco {
    bool visivel = false;
    bool estrutura = false;
};
PainelEndereco painelEndereco(bool exibe, const std::string &camara);
bool exibePainelEndereco(int quebra);

// Warehouses: the lookup text of the company (0: every company) and the
// check of a code against it.
struct Almoxarifado {
    std::string codigo;
    std::string descricao;
};
std::optional<Almoxarifado> buscaAlmoxarifado(std::int64_t empresa, const std::string &codigo);
// The company's default warehouse as a whole number ("0" when none); the
// company "0" stands for the current company.
std::string almoxarifadoPadrao(const std::string &empresa);

// Storage addresses of a chamber and warehouse (0: any) by the typed code.
struct Endereco {
    std::string id; // id_endereco_almoxarifado
    std::string descricao;
};
std::optional<Endereco> buscaEndereco(const std::string &camara, const std::string &almoxarifado,
                                      const std::string &endereco);
// A text read as a whole number, 0 when it is not one.
std::int64_t inteiroOuZero(const std::string &texto);

// Whether the chamber has an address structure (street, column, ...).
bool CamaraPossuiEndereco(double camara);

// Whether the company prints the slaughter lot (pnlLote shown), and the
// form height that follows.
bool imprimeLoteAbate(double empresa);
inline constexpr int kAlturaFormulario = 727;
inline constexpr int kAlturaPnlLote = 62;
inline int alturaFormulario(bool loteVisivel)
{
    return loteVisivel ? kAlturaFormulario : kAlturaFormulario - kAlturaPnlLote;
}

// The company a lookup of slaughter lots reads: the typed one, else the current.
double empresaDosLotes(const std::string &empresa);

// At least one product class stays checked: after a click on `clicada`
// (0 Tendal, 1 Desossa, 2 Miúdos, 3 Sub-Produto) leaves all four unchecked,
// the next one in that cycle is checked. Returns the index checked, or -1.
int garanteClasse(std::array<bool, 4> &classes, int clicada);

// The grouping box is usable only for "Analítico" without the address panel.
bool agrupamentoHabilitado(int rgTipoRelatorio, bool camaraEnderecoVisivel);

// The blocked-production check box and label of a report header.
struct LegendaProducaoBloqueada {
    bool visivel = false;
    bool marcado = false;
    std::string texto;
};
LegendaProducaoBloqueada legendaProducaoBloqueada(int grpbxProducaoBloqueada);

// The lookup texts and values of the search buttons.
struct Pesquisa {
    std::string sql;
    ValoresPainel valores;
};
Pesquisa pesquisaEmpresa();
Pesquisa pesquisaAlmoxarifado(std::int64_t empresa);
Pesquisa pesquisaLinha();
Pesquisa pesquisaCamara();
Pesquisa pesquisaContrato(const std::string &empresa);
Pesquisa pesquisaConservacao();
Pesquisa pesquisaProduto(const std::string &linha, const std::string &conservacao);
Pesquisa pesquisaMix();
Pesquisa pesquisaEndereco(const std::string &almoxarifado, const std::string &camara);
Pesquisa pesquisaLoteAbate(const std::string &empresa);
Pesquisa pesquisaEspecie();

// What the description labels of the panel read for a filter: the captions
// the report header prints beside each code.
struct LegendasPainel {
    std::string Label4; // company
    std::string lbl_AlmoxarifadoDescricao;
    std::string lblLinha;
    std::string lblCamara;
    std::string lblContrato;
    std::string txtConservacao;
    std::string Label8; // product
    std::string txtMixProduto;
    std::string Lbl_Endereco;
};
LegendasPainel descreveFiltro(const FiltroEstoque &f);

// The filter captions a report header prints, made of the panel's fields
// and description labels: "code - description" for the code fields, the
// company as "( code ) - name", the address as its parts (a chamber with
// address structure) or as "code - description", the stock age "from à
// to", the periods "dd/mm/yyyy a dd/mm/yyyy" and the base date as the
// date edits show them (empty when a date is missing).
struct CabecalhoFiltros {
    std::string camara, contrato, conservacao, produto, linha, almoxarifado;
    std::string empresa;
    std::string endereco;
    std::string diasEstoque;
    std::string periodoProducao, periodoEmbalagem, dataBase;
};
CabecalhoFiltros cabecalhoFiltros(const FiltroEstoque &f, const LegendasPainel &l);

// A code the panel refuses, with the panel's own message. A type of its
// own, so that a caller reports exactly these as the user's input refused
// and no other error by mistake.
class RecusaPainel : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A filter given as codes (as a command line gives it) completed the way
// the panel's exit handling leaves it: codes normalised, the mix
// description, the address panel of breakdown 14 with the accepted
// address's key, the grouping rule. A code the panel would refuse (unknown
// warehouse, product, mix or address) raises RecusaPainel with the panel's
// message.
void completaFiltro(FiltroEstoque &f);

} // namespace orven::stock
