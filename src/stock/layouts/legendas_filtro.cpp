// Descriptions of the panel's codes for a run without the screen, read from
// the same tables and columns as the panel's exit handlers read them.
#include "stock/layouts/painel_relatorio.h"

#include "data/u_orven.h"
#include "platform/db/errors.h"
#include "platform/format/format_settings.h"

namespace orven::stock {

namespace {

std::string busca(const char *tabela, const char *campo, const char *chave, const db::Value &v)
{
    const db::Value valor = data::BuscaValor(tabela, campo, chave, "", v);
    return valor.isNull() ? std::string() : valor.toText();
}

bool zero(const std::string &codigo)
{
    return codigo.find_first_not_of(' ') == std::string::npos || codigo == "0";
}

db::Value numero(const std::string &codigo) { return db::Value::number(format::strToFloat(codigo)); }

} // namespace

LegendasFiltro legendasDoFiltro(const FiltroEstoque &f)
{
    LegendasFiltro l;
    if (!zero(f.edt_empresa))
        l.Label4 = busca("ORVEN_FIS.Empresa", "Razao_Social", "Codigo_empresa", db::Value::text(f.edt_empresa));
    if (!zero(f.Edt_Almoxarifado))
        l.lbl_AlmoxarifadoDescricao = busca("ORVEN_MAT.ALMOXARIFADO", "NOME", "CODIGO_ALMOXARIFADO",
                                            numero(f.Edt_Almoxarifado));
    if (!zero(f.edLinha))
        l.lblLinha = busca("ORVEN_VEN.LINHA", "DESCRICAO", "CODIGO_LINHA", db::Value::text(f.edLinha));
    if (f.edCamara == "-1")
        l.lblCamara = "<Sem Câmara>";
    else if (!zero(f.edCamara))
        l.lblCamara = busca("ORVEN_MAT.CAMARA", "DESCRICAO", "CODIGO_CAMARA", numero(f.edCamara));
    if (f.edContrato == "-1")
        l.lblContrato = " <Sem Contrato>";
    else if (!zero(f.edContrato))
        l.lblContrato = busca("ORVEN_VEN.ORDEM_VENDA", "DESCRICAO", "ID_ORDEM_VENDA",
                              numero(f.edContrato));
    if (!zero(f.edtConservacao))
        l.txtConservacao = busca("ORVEN_VEN.TIPO_CONSERVACAO", "DESCRICAO", "ID_TIPO_CONSERVACAO",
                                 numero(f.edtConservacao));
    if (!zero(f.EdtProduto))
        l.Label8 = busca("ORVEN_VEN.PRODUTO", "DESCRICAO", "CODIGO_PRODUTO", numero(f.EdtProduto));
    if (!zero(f.Edt_Endereco) && !zero(f.V_Id_EnderecoAlmoxarifado))
        l.Lbl_Endereco = busca("ORVEN_MAT.ENDERECO_ALMOXARIFADO", "DESCRICAO",
                               "ID_ENDERECO_ALMOXARIFADO", numero(f.V_Id_EnderecoAlmoxarifado));
    return l;
}

} // namespace orven::stock
