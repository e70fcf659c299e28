// The filter panel of EST03 and the state of the current report run as one
// plain value. The query handlers and the report run read only this value,
// so they run without a screen: the form fills it from its controls at the
// moment a handler runs, tests and the headless runner fill it by hand.
// Edit texts are kept exactly as typed (the handlers convert them with the
// strict conversions and fail on what is not a number); dates are day
// numbers, none when the date edit is empty.
#pragma once

#include <optional>
#include <string>

namespace orven::stock {

// What the report run works out from the panel before the queries open,
// read by the handlers and the layouts; the form keeps it between runs.
struct VariaveisExecucao {
    double v_sequencialLinha = 0;
    double vUtilizaFiltroLote = 0;
    double vUtilizaFiltroSIF = 0;
    double vUtilizaFiltroEspecieMovimento = 0;
    double vUtilizaFiltroMixProduto = 0;
    double vUtilizaFiltroDataBase = 0;
    std::string cabecalhoSIF;
    std::string cabecalhoEspecieMovimento;
    std::string cabecalhoMixProduto;
};

struct FiltroEstoque : VariaveisExecucao {
    // Code fields ("0": no filter; "-1" in edCamara and edContrato: "without").
    std::string edt_empresa = "0";
    std::string Edt_Almoxarifado = "0";
    std::string edLinha = "0";
    std::string edCamara = "0";
    std::string edContrato = "0";
    std::string edtConservacao = "0";
    std::string EdtProduto = "0";

    bool ckbMixProduto = false;
    std::string edtMixProduto;
    std::string txtMixProduto; // the mix description shown beside the code

    // Multi-line fields, lines separated by line breaks.
    std::string MemoSIF;
    std::string memoLoteAbate;
    std::string edtEspecieMovimento;

    bool chkTendal = true;
    bool chkDesossa = true;
    bool chkMiudos = true;
    bool chkSubProduto = true;

    bool ckbDataBase = false;
    std::optional<double> edtDataBase; // date-time

    bool Chk_Periodo = false;
    std::optional<double> DT_Inicial, DT_Final;

    std::string EdtDiasEstoqueIni = "0";
    std::string EdtDiasEstoqueFim = "9999";

    bool chk_dataEmbalagem = false;
    std::optional<double> DT_EmbalagemInicio, DT_EmbalagemFim;

    bool chkListarSomenteCaixasDisponivel = false;
    int grpbxProducaoBloqueada = 0; // 0 "Listar", 1 "Não Listar", 2 "Lista somente bloqueadas"

    int cmbQuebra = 0;       // breakdown index 0..15
    int rgTipoRelatorio = 1; // 0 "Analítico", 1 "Sintético"
    int rgOrdenacao = 0;     // 0 "Ordem Código", 1 "Ordem Alfabética"
    bool chkAgruparEnderecadas = false;

    // Storage address panel (breakdown 14).
    std::string Edt_Endereco = "0";
    std::string V_Id_EnderecoAlmoxarifado = "0"; // key of the accepted address
    bool Pnl_EstruturaEndereco = false;          // the street/column/level/apartment edits shown
    std::string Edt_CamaraRua, Edt_CamaraColuna, Edt_CamaraNivel, Edt_CamaraApto;
};

} // namespace orven::stock
