// The handler rules of the EST03 queries: the summary rule, the detail rule
// with its master row, and the chamber-address handler. Every open starts
// by switching all blocks off, so no choice of an earlier run survives.
#include "stock/queries/eventos_consultas.h"

#include "data/u_orven.h"
#include "platform/db/errors.h"
#include "platform/format/format_settings.h"
#include "platform/text/text.h"

#include <algorithm>
#include <cstring>

namespace orven::stock {

using db::Query;
using db::Value;
using format::strToFloat;
using format::strToInt;

const std::vector<std::string> &blocosFiltro()
{
    static const std::vector<std::string> blocos = {
        "P_LINHA",
        "P_CONTRATO",
        "SEM_CONTRATO",
        "P_CAMARA",
        "P_SEM_CAMARA",
        "P_DATA",
        "P_CODIGO_EMPRESA",
        "P_ALMOXARIFADO",
        "P_ESPECIE_MOVIMENTO",
        "P_MIX_PRODUTO",
        "P_DATA_BASE",
        "P_ID_TIPO_CONSERVACAO",
        "P_DISPONIVEL_VENDA",
        "P_DATA_EMBALAGEM",
    };
    return blocos;
}

namespace {

// The blocks a handler switches in its query's text and the parameters it
// binds, applied together when the handler ends: the query takes its new
// text once, then the values (a block's parameters exist once it is on).
// Every handler binds each parameter of the blocks it switches on, so the
// result is the one of switching and binding step by step. The switching
// itself is remembered: the box lists switch the same blocks of the same
// text before each of thousands of reopens.
class BlocosDaConsulta {
public:
    explicit BlocosDaConsulta(Query &q) : m_q(q) {}
    BlocosDaConsulta(const BlocosDaConsulta &) = delete;
    BlocosDaConsulta &operator=(const BlocosDaConsulta &) = delete;

    void desliga(const std::vector<std::string> &blocos) { m_passos.push_back({false, blocos}); }
    void liga(const char *bloco) { m_passos.push_back({true, {bloco}}); }
    void setParam(const char *nome, Value valor) { m_valores.emplace_back(nome, std::move(valor)); }

    void aplica()
    {
        const std::string antes = m_q.sql();
        const std::string &depois = textoTrocado(antes);
        if (depois == antes)
            m_q.close();
        else
            m_q.setSql(depois);
        for (auto &[nome, valor] : m_valores)
            m_q.setParam(nome, std::move(valor));
    }

private:
    using Passos = std::vector<std::pair<bool, std::vector<std::string>>>; // on?, blocks

    struct Troca {
        Passos passos;
        std::string antes, depois;
    };

    const std::string &textoTrocado(const std::string &antes)
    {
        thread_local std::vector<Troca> lembradas;
        for (const Troca &t : lembradas)
            if (t.passos == m_passos && t.antes == antes)
                return t.depois;
        std::string depois = antes;
        for (const auto &[ativar, blocos] : m_passos)
            depois = data::AtivaBlocosTexto(std::move(depois), blocos, ativar);
        constexpr size_t kLembradas = 8;
        if (lembradas.size() == kLembradas)
            lembradas.erase(lembradas.begin());
        lembradas.push_back({m_passos, antes, std::move(depois)});
        return lembradas.back().depois;
    }

    Query &m_q;
    Passos m_passos;
    std::vector<std::pair<std::string, Value>> m_valores;
};

void desligaTodos(BlocosDaConsulta &q, std::vector<std::string> extras)
{
    std::vector<std::string> blocos = blocosFiltro();
    blocos.insert(blocos.end(), extras.begin(), extras.end());
    q.desliga(blocos);
}

Value numero(double v) { return Value::number(v); }
Value numeroDe(const std::string &texto) { return Value::number(strToFloat(texto)); }
Value data(const std::optional<double> &d) { return d ? Value::date(*d) : Value::null(); }
Value umOuZero(bool b) { return Value::number(b ? 1 : 0); }

// DATA_BASE: the date-time of edtDataBase when a date is entered, else null.
Value dataBase(const FiltroEstoque &f)
{
    return f.edtDataBase && *f.edtDataBase > 0 ? Value::dateTime(*f.edtDataBase) : Value::null();
}

// A code field of the panel where "-1" means "without": a code of 1 or
// more switches on its block (and binds the code when a parameter is
// named), -1 switches on the "without" block, anything else neither.
void filtroCodigo(BlocosDaConsulta &q, const std::string &texto, const char *bloco,
                  const char *blocoSem, const char *parametro = nullptr)
{
    const std::int64_t codigo = strToInt(texto);
    if (codigo >= 1) {
        q.liga(bloco);
        if (parametro)
            q.setParam(parametro, numeroDe(texto));
    }
    if (codigo == -1)
        q.liga(blocoSem);
}

void ordenacao(BlocosDaConsulta &q, const FiltroEstoque &f)
{
    q.liga(f.rgOrdenacao != 0 ? "P_ORDER_DESCRICAO" : "P_ORDER_CODIGO");
}

// The summary handler rule.
void regraResumo(Query &consulta, const FiltroEstoque &f, bool bindProdBloq, bool ordemProduto)
{
    BlocosDaConsulta q(consulta);
    std::vector<std::string> ordens = {"P_ORDER_CODIGO", "P_ORDER_DESCRICAO"};
    if (ordemProduto) {
        ordens.push_back("P_ORDER_VALIDADECOD");
        ordens.push_back("P_ORDER_VALIDADEDESC");
    }
    desligaTodos(q, ordens);

    if (bindProdBloq)
        q.setParam("FILTRA_PROD_BLOQ", numero(f.grpbxProducaoBloqueada));

    if (strToInt(f.edt_empresa) > 0)
        q.liga("P_CODIGO_EMPRESA");
    if (strToInt(f.edLinha) > 0)
        q.liga("P_LINHA");
    filtroCodigo(q, f.edContrato, "P_CONTRATO", "SEM_CONTRATO");
    filtroCodigo(q, f.edCamara, "P_CAMARA", "P_SEM_CAMARA");
    if (f.Chk_Periodo)
        q.liga("P_DATA");
    if (f.chk_dataEmbalagem) {
        q.liga("P_DATA_EMBALAGEM");
        q.setParam("P_DATA_EMBALAGEM_INI", data(f.DT_EmbalagemInicio));
        q.setParam("P_DATA_EMBALAGEM_FIM", data(f.DT_EmbalagemFim));
    }
    if (f.vUtilizaFiltroEspecieMovimento > 0)
        q.liga("P_ESPECIE_MOVIMENTO");
    if (f.vUtilizaFiltroMixProduto > 0)
        q.liga("P_MIX_PRODUTO");
    if (f.vUtilizaFiltroDataBase > 0)
        q.liga("P_DATA_BASE");
    if (strToInt(f.Edt_Almoxarifado) > 0) {
        q.liga("P_ALMOXARIFADO");
        q.setParam("P_ALMOXARIFADO", numeroDe(f.Edt_Almoxarifado));
    }
    if (strToInt(f.edtConservacao) > 0) {
        q.liga("P_ID_TIPO_CONSERVACAO");
        q.setParam("P_ID_TIPO_CONSERVACAO", numeroDe(f.edtConservacao));
    }
    if (f.chkListarSomenteCaixasDisponivel)
        q.liga("P_DISPONIVEL_VENDA");

    if (ordemProduto && f.cmbQuebra == 7)
        q.liga(f.rgOrdenacao != 0 ? "P_ORDER_VALIDADEDESC" : "P_ORDER_VALIDADECOD");
    else
        ordenacao(q, f);
    q.aplica();
}

// A master column is empty when its text form is empty (null included).
bool vazio(const Query &mestre, const char *coluna)
{
    return mestre.fieldByName(coluna).asString().empty();
}

const Value &valor(const Query &mestre, const char *coluna)
{
    return mestre.fieldByName(coluna).value();
}

// A box list under a master row of its own breakdown: the row's key binds
// the block's parameter of the same name; a row without one ("Sem Câmara",
// "Sem Contrato") lists the boxes that have none.
void filtroDoMestre(BlocosDaConsulta &q, const Query &mestre, const char *coluna, const char *bloco,
                    const char *blocoSem, const Value &chave)
{
    if (vazio(mestre, coluna)) {
        q.liga(blocoSem);
        return;
    }
    q.liga(bloco);
    q.setParam(bloco, chave);
}

} // namespace

void Q_LinhaBeforeOpen(Query &q, const FiltroEstoque &f) { regraResumo(q, f, false, false); }
void Q_ContratoBeforeOpen(Query &q, const FiltroEstoque &f) { regraResumo(q, f, false, false); }
void Q_DataBeforeOpen(Query &q, const FiltroEstoque &f) { regraResumo(q, f, false, false); }
void Q_DataEmbalagemBeforeOpen(Query &q, const FiltroEstoque &f) { regraResumo(q, f, true, false); }
void Q_ProdutoBeforeOpen(Query &q, const FiltroEstoque &f) { regraResumo(q, f, false, true); }
void Q_CamaraBeforeOpen(Query &q, const FiltroEstoque &f) { regraResumo(q, f, false, false); }
void Q_RastreabilidadeBeforeOpen(Query &q, const FiltroEstoque &f)
{
    regraResumo(q, f, false, false);
}
void Q_GrupoBeforeOpen(Query &q, const FiltroEstoque &f) { regraResumo(q, f, false, false); }
void Q_TipoConservacaoBeforeOpen(Query &q, const FiltroEstoque &f)
{
    regraResumo(q, f, false, false);
}
void qryLinhaAbateBeforeOpen(Query &q, const FiltroEstoque &f) { regraResumo(q, f, false, false); }
void Q_NomenclaturaBeforeOpen(Query &q, const FiltroEstoque &f) { regraResumo(q, f, false, false); }
void Q_LoteSeparacaoBeforeOpen(Query &q, const FiltroEstoque &f)
{
    regraResumo(q, f, false, false);
}
void Q_AlmoxarifadoBeforeOpen(Query &q, const FiltroEstoque &f) { regraResumo(q, f, false, false); }

void Q_CamaraEnderecoBeforeOpen(Query &consulta, const FiltroEstoque &f)
{
    BlocosDaConsulta q(consulta);
    desligaTodos(q, {"P_ORDER_CODIGO", "P_ORDER_DESCRICAO", "P_ENDERECO_ALMOXARIFADO",
                     "P_PESQUISA_CAMARA_RUA", "P_PESQUISA_CAMARA_COLUNA", "P_PESQUISA_CAMARA_NIVEL",
                     "P_PESQUISA_CAMARA_APTO"});

    if (strToInt(f.edt_empresa) > 0) {
        q.liga("P_CODIGO_EMPRESA");
        q.setParam("P_CODIGO_EMPRESA", numeroDe(f.edt_empresa));
    }
    if (strToInt(f.edLinha) > 0) {
        q.liga("P_LINHA");
        q.setParam("P_LINHA", numero(f.v_sequencialLinha));
    }
    filtroCodigo(q, f.edContrato, "P_CONTRATO", "SEM_CONTRATO", "P_CONTRATO");
    filtroCodigo(q, f.edCamara, "P_CAMARA", "P_SEM_CAMARA", "P_CAMARA");
    if (f.Chk_Periodo) {
        q.liga("P_DATA");
        q.setParam("P_DATA_INICIAL", data(f.DT_Inicial));
        q.setParam("P_DATA_FINAL", data(f.DT_Final));
    }
    if (f.chk_dataEmbalagem) {
        q.liga("P_DATA_EMBALAGEM");
        q.setParam("P_DATA_EMBALAGEM_INI", data(f.DT_EmbalagemInicio));
        q.setParam("P_DATA_EMBALAGEM_FIM", data(f.DT_EmbalagemFim));
    }
    if (strToInt(f.Edt_Almoxarifado) > 0) {
        q.liga("P_ALMOXARIFADO");
        q.setParam("P_ALMOXARIFADO", numeroDe(f.Edt_Almoxarifado));
    }

    if (strToInt(f.Edt_Endereco) > 0) {
        q.liga("P_ENDERECO_ALMOXARIFADO");
        q.setParam("ID_ENDERECO_ALMOXARIFADO", numeroDe(f.V_Id_EnderecoAlmoxarifado));
    }
    if (f.Pnl_EstruturaEndereco) {
        const struct {
            const std::string &texto;
            const char *bloco;
        } partes[] = {
            {f.Edt_CamaraRua, "P_PESQUISA_CAMARA_RUA"},
            {f.Edt_CamaraColuna, "P_PESQUISA_CAMARA_COLUNA"},
            {f.Edt_CamaraNivel, "P_PESQUISA_CAMARA_NIVEL"},
            {f.Edt_CamaraApto, "P_PESQUISA_CAMARA_APTO"},
        };
        for (const auto &p : partes) {
            if (text::trimmed(p.texto, " ").empty())
                continue;
            q.liga(p.bloco);
            q.setParam(p.bloco, Value::text(p.texto));
        }
    }

    if (f.vUtilizaFiltroEspecieMovimento > 0)
        q.liga("P_ESPECIE_MOVIMENTO");
    if (f.vUtilizaFiltroMixProduto > 0)
        q.liga("P_MIX_PRODUTO");
    if (f.vUtilizaFiltroDataBase > 0) {
        q.liga("P_DATA_BASE");
        q.setParam("DATA_BASE", dataBase(f));
    }
    if (strToInt(f.edtConservacao) > 0) {
        q.liga("P_ID_TIPO_CONSERVACAO");
        q.setParam("P_ID_TIPO_CONSERVACAO", numeroDe(f.edtConservacao));
    }
    if (f.chkListarSomenteCaixasDisponivel)
        q.liga("P_DISPONIVEL_VENDA");
    ordenacao(q, f);

    q.setParam("P_CODIGO_PRODUTO", numeroDe(f.EdtProduto));
    q.setParam("P_DIA_ESTOQUE_INI", numeroDe(f.EdtDiasEstoqueIni));
    q.setParam("P_DIA_ESTOQUE_FIM", numeroDe(f.EdtDiasEstoqueFim));
    q.setParam("P_TENDAL", umOuZero(f.chkTendal));
    q.setParam("P_DESOSSA", umOuZero(f.chkDesossa));
    q.setParam("P_MIUDO", umOuZero(f.chkMiudos));
    q.setParam("P_SUBPRODUTO", umOuZero(f.chkSubProduto));
    q.setParam("FILTRA_SIF", numero(f.vUtilizaFiltroSIF));
    q.setParam("FILTRA_DATA_BASE", numero(f.vUtilizaFiltroDataBase));
    q.setParam("TIPO_RELATORIO", numero(f.rgTipoRelatorio));
    q.setParam("FILTRA_PROD_BLOQ", numero(f.grpbxProducaoBloqueada));
    q.aplica();
}

const std::vector<MembroDetalhe> &membrosDetalhe()
{
    using V = ValorMestre;
    static const std::vector<MembroDetalhe> membros = {
        {"Q_LinhaAna", "Q_Linha", V::Linha, false, false, true},
        {"Q_LinhaAnaEnderecadas", "Q_Linha", V::Linha, true, false, true},
        {"Q_ContratoAna", "Q_Contrato", V::Contrato, false, false, true},
        {"Q_ContratoAnaEnderecadas", "Q_Contrato", V::Contrato, true, false, true},
        {"Q_DataAna", "Q_Data", V::DataProducao, false, false, true},
        {"Q_DataAnaEnderecadas", "Q_Data", V::DataProducao, true, false, true},
        {"Q_DataEmbalagemAna", "Q_DataEmbalagem", V::DataProducao, false, false, true},
        {"Q_DataEmbalagemAnaEnderecadas", "Q_DataEmbalagem", V::DataProducao, true, false, true},
        {"Q_ProdutoAna", "Q_Produto", V::DataProducao, false, true, true},
        {"Q_ProdutoAnaEnderecadas", "Q_Produto", V::DataProducao, true, true, true},
        {"Q_CamaraAna", "Q_Camara", V::Camara, false, false, true},
        {"Q_CamaraAnaEnderecadas", "Q_Camara", V::Camara, true, false, true},
        {"Q_RastreabilidadeAna", "Q_Rastreabilidade", V::Rastreabilidade, false, false, true},
        {"Q_RastreabilidadeAnaEnderecadas", "Q_Rastreabilidade", V::Rastreabilidade, true, false,
         true},
        {"Q_GrupoAna", "Q_Grupo", V::Nenhum, false, false, true},
        {"Q_GrupoAnaEnderecadas", "Q_Grupo", V::Nenhum, true, false, true},
        {"Q_TipoConservacaoAna", "Q_TipoConservacao", V::Nenhum, false, false, true},
        {"Q_TipoConservacaoAnaEnderecadas", "Q_TipoConservacao", V::Nenhum, true, false, true},
        {"qryLinhaAbateAnalitico", "qryLinhaAbate", V::Linha, false, false, false},
        {"qryLinhaAbateAnaliticoEnd", "qryLinhaAbate", V::Linha, true, false, false},
        {"Q_NomenclaturaAna", "Q_Nomenclatura", V::Linha, false, false, true},
        {"Q_NomenclaturaAnaEnderecada", "Q_Nomenclatura", V::Linha, true, false, true},
        {"Q_LoteSeparacaoAna", "Q_LoteSeparacao", V::DataProducao, false, true, true},
        {"Q_LoteSeparacaoAnaEnderecadas", "Q_LoteSeparacao", V::DataProducao, true, true, true},
        {"Q_AlmoxarifadoAna", "Q_Almoxarifado", V::Almoxarifado, false, false, true},
        {"Q_AlmoxarifadoAnaEnderecadas", "Q_Almoxarifado", V::Almoxarifado, true, false, true},
    };
    return membros;
}

const MembroDetalhe *membroDetalhe(std::string_view nome)
{
    for (const MembroDetalhe &m : membrosDetalhe())
        if (nome == m.nome)
            return &m;
    return nullptr;
}

void detalheBeforeOpen(Query &consulta, const FiltroEstoque &f, const Query &mestre,
                       const MembroDetalhe &membro)
{
    BlocosDaConsulta q(consulta);
    using V = ValorMestre;
    desligaTodos(q, {"P_QUEBRA_ENDERECAMENTO", "P_RASTREABILIDADE", "SEM_RASTREABILIDADE"});

    q.setParam("P_SEQUENCIAL_PRODUTO",
               Value::number(mestre.fieldByName("SEQUENCIAL_PRODUTO").asFloat()));
    q.setParam("P_DIA_ESTOQUE_INI", numeroDe(f.EdtDiasEstoqueIni));
    q.setParam("P_DIA_ESTOQUE_FIM", numeroDe(f.EdtDiasEstoqueFim));
    q.setParam("P_TENDAL", umOuZero(f.chkTendal));
    if (membro.classes) {
        q.setParam("P_DESOSSA", umOuZero(f.chkDesossa));
        q.setParam("P_MIUDO", umOuZero(f.chkMiudos));
        q.setParam("P_SUBPRODUTO", umOuZero(f.chkSubProduto));
    }
    q.setParam("FILTRA_SIF", numero(f.vUtilizaFiltroSIF));
    q.setParam("FILTRA_PROD_BLOQ", numero(f.grpbxProducaoBloqueada));
    q.setParam("FILTRA_DATA_BASE", numero(f.vUtilizaFiltroDataBase));
    if (membro.quebraSif) {
        q.setParam("P_QUEBRA_SIF", umOuZero(f.cmbQuebra == 8));
        q.setParam("P_CODIGO_SIF", Value::text(mestre.fieldByName("CODIGO_SIF").asString()));
    }

    if (strToInt(f.edt_empresa) > 0) {
        q.liga("P_CODIGO_EMPRESA");
        q.setParam("P_CODIGO_EMPRESA", numeroDe(f.edt_empresa));
    }

    // Product line: the master's line, or the panel's (never for the warehouse breakdown).
    if (membro.valor == V::Linha || membro.valor == V::Rastreabilidade) {
        if (!vazio(mestre, "SEQUENCIAL_LINHA")) {
            q.liga("P_LINHA");
            q.setParam("P_LINHA", valor(mestre, "SEQUENCIAL_LINHA"));
        }
    } else if (membro.valor != V::Almoxarifado && strToInt(f.edLinha) > 0) {
        q.liga("P_LINHA");
        q.setParam("P_LINHA", numero(f.v_sequencialLinha));
    }

    if (membro.valor == V::Contrato) {
        filtroDoMestre(q, mestre, "ID_ORDEM_VENDA", "P_CONTRATO", "SEM_CONTRATO",
                       valor(mestre, "ID_ORDEM_VENDA"));
    } else {
        filtroCodigo(q, f.edContrato, "P_CONTRATO", "SEM_CONTRATO", "P_CONTRATO");
    }

    if (membro.valor == V::Camara) {
        // The "Sem Câmara" row lists the boxes that are not addressed, as the
        // row counts them, whatever edCamara holds.
        filtroDoMestre(q, mestre, "CODIGO_CAMARA", "P_CAMARA", "P_SEM_CAMARA",
                       valor(mestre, "CODIGO_CAMARA"));
    } else {
        filtroCodigo(q, f.edCamara, "P_CAMARA", "P_SEM_CAMARA", "P_CAMARA");
    }

    if (membro.valor == V::Rastreabilidade)
        filtroDoMestre(q, mestre, "RASTREABILIDADE_ORIGINAL", "P_RASTREABILIDADE",
                       "SEM_RASTREABILIDADE",
                       Value::text(mestre.fieldByName("RASTREABILIDADE_ORIGINAL").asString()));

    if (membro.valor == V::DataProducao) {
        // The master row is one production date-time; it is bound whole, so
        // the list holds exactly the boxes the row counts.
        q.liga("P_DATA");
        q.setParam("P_DATA", Value::dateTime(mestre.fieldByName("DATA_PRODUCAO").asDateTime()));
    } else if (f.Chk_Periodo) {
        q.liga("P_DATA");
        q.setParam("P_DATA_INICIAL", data(f.DT_Inicial));
        q.setParam("P_DATA_FINAL", data(f.DT_Final));
    }

    if (membro.valor == V::Almoxarifado && !vazio(mestre, "CODIGO_ALMOXARIFADO")) {
        q.liga("P_ALMOXARIFADO");
        q.setParam("P_ALMOXARIFADO", valor(mestre, "CODIGO_ALMOXARIFADO"));
    }

    if (f.chk_dataEmbalagem) {
        q.liga("P_DATA_EMBALAGEM");
        q.setParam("P_DATA_EMBALAGEM_INI", data(f.DT_EmbalagemInicio));
        q.setParam("P_DATA_EMBALAGEM_FIM", data(f.DT_EmbalagemFim));
    }
    if (strToInt(f.Edt_Almoxarifado) > 0) {
        q.liga("P_ALMOXARIFADO");
        q.setParam("P_ALMOXARIFADO", numeroDe(f.Edt_Almoxarifado));
    }
    if (!membro.enderecadas && f.chkAgruparEnderecadas)
        q.liga("P_QUEBRA_ENDERECAMENTO");
    if (f.vUtilizaFiltroEspecieMovimento > 0)
        q.liga("P_ESPECIE_MOVIMENTO");
    if (f.vUtilizaFiltroMixProduto > 0)
        q.liga("P_MIX_PRODUTO");
    if (f.vUtilizaFiltroDataBase > 0) {
        q.liga("P_DATA_BASE");
        q.setParam("DATA_BASE", dataBase(f));
    }
    if (strToInt(f.edtConservacao) > 0) {
        q.liga("P_ID_TIPO_CONSERVACAO");
        q.setParam("P_ID_TIPO_CONSERVACAO", numeroDe(f.edtConservacao));
    }
    if (f.chkListarSomenteCaixasDisponivel)
        q.liga("P_DISPONIVEL_VENDA");
    q.aplica();
}

bool resumoBeforeOpen(std::string_view nome, Query &q, const FiltroEstoque &f)
{
    using Handler = void (*)(Query &, const FiltroEstoque &);
    static const struct {
        const char *nome;
        Handler handler;
    } tabela[] = {
        {"Q_Linha", Q_LinhaBeforeOpen},
        {"Q_Contrato", Q_ContratoBeforeOpen},
        {"Q_Data", Q_DataBeforeOpen},
        {"Q_DataEmbalagem", Q_DataEmbalagemBeforeOpen},
        {"Q_Produto", Q_ProdutoBeforeOpen},
        {"Q_Camara", Q_CamaraBeforeOpen},
        {"Q_Rastreabilidade", Q_RastreabilidadeBeforeOpen},
        {"Q_Grupo", Q_GrupoBeforeOpen},
        {"Q_TipoConservacao", Q_TipoConservacaoBeforeOpen},
        {"qryLinhaAbate", qryLinhaAbateBeforeOpen},
        {"Q_Nomenclatura", Q_NomenclaturaBeforeOpen},
        {"Q_LoteSeparacao", Q_LoteSeparacaoBeforeOpen},
        {"Q_CamaraEndereco", Q_CamaraEnderecoBeforeOpen},
        {"Q_Almoxarifado", Q_AlmoxarifadoBeforeOpen},
    };
    for (const auto &e : tabela) {
        if (nome == e.nome) {
            e.handler(q, f);
            return true;
        }
    }
    return false;
}

} // namespace orven::stock
