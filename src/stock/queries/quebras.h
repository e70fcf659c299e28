// The sixteen breakdowns of cmbQuebra: which summary query and layout each
// one prints, and which box lists the detail layout reopens for its rows.
#pragma once

#include <array>

namespace orven::stock {

// "por Camara e Endereço": the one breakdown with the address panel.
inline constexpr int kQuebraCamaraEndereco = 14;

struct Quebra {
    int indice;
    const char *texto;            // the item of cmbQuebra
    const char *resumo;           // summary query
    const char *layout;
    const char *detalhe;          // box list under each row ("Analítico"); null: none
    const char *enderecadas;      // addressed list (with chkAgruparEnderecadas); null: none
};

inline constexpr std::array<Quebra, 16> kQuebras = {{
    {0, "por Linha de Produto", "Q_Linha", "ppReport_Linha", "Q_LinhaAna", "Q_LinhaAnaEnderecadas"},
    {1, "por Contrato", "Q_Contrato", "ppReport_Contrato", "Q_ContratoAna", "Q_ContratoAnaEnderecadas"},
    {2, "por Data de Produção", "Q_Data", "ppReport_Data", "Q_DataAna", "Q_DataAnaEnderecadas"},
    {3, "por Data de Embalagem e Data de Produção", "Q_DataEmbalagem", "ppReport_DataEmbalagem",
     "Q_DataEmbalagemAna", "Q_DataEmbalagemAnaEnderecadas"},
    {4, "por Produto e Data de Produção", "Q_Produto", "ppReport_Produto", "Q_ProdutoAna",
     "Q_ProdutoAnaEnderecadas"},
    {5, "por Câmara", "Q_Camara", "ppReport_Camara", "Q_CamaraAna", nullptr},
    {6, "por Código de Rastreabilidade", "Q_Rastreabilidade", "ppReport_Rastreabilidade",
     "Q_RastreabilidadeAna", "Q_RastreabilidadeAnaEnderecadas"},
    {7, "por Produto, Data de Produção e Validade", "Q_Produto", "ppReport_Produto", "Q_ProdutoAna",
     "Q_ProdutoAnaEnderecadas"},
    {8, "por Produto, Data de Produção e SIF", "Q_Produto", "ppReport_Produto", "Q_ProdutoAna",
     "Q_ProdutoAnaEnderecadas"},
    {9, "por Família e Grupo", "Q_Grupo", "ppReport_Grupo", "Q_GrupoAna", "Q_GrupoAnaEnderecadas"},
    {10, "por Tipo Conversão", "Q_TipoConservacao", "ppReport_TipoConservacao",
     "Q_TipoConservacaoAna", "Q_TipoConservacaoAnaEnderecadas"},
    {11, "por Classificação Abate", "qryLinhaAbate", "ppReport_LinhaAbate", "qryLinhaAbateAnalitico",
     "qryLinhaAbateAnaliticoEnd"},
    {12, "por Nomenclatura e Linha de Produto", "Q_Nomenclatura", "ppReport_Nomenclatura",
     "Q_NomenclaturaAna", "Q_NomenclaturaAnaEnderecada"},
    {13, "por Lote Separação", "Q_LoteSeparacao", "ppReport_LoteSeparacao", "Q_LoteSeparacaoAna",
     "Q_LoteSeparacaoAnaEnderecadas"},
    // The analytic layout of breakdown 14 lists the boxes itself.
    {14, "por Camara e Endereço", "Q_CamaraEndereco", "ppR_CamaraEnderecoSintetico", nullptr, nullptr},
    {15, "por Almoxarifado", "Q_Almoxarifado", "ppReportAlmoxarifado", "Q_AlmoxarifadoAna",
     "Q_AlmoxarifadoAnaEnderecadas"},
}};

} // namespace orven::stock
