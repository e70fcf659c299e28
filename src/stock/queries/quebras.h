// The sixteen breakdowns of cmbQuebra: which summary query and layout each
// one prints, and which box lists the detail layout reopens for its rows.
#pragma once

#include <QtGlobal>

#include <array>

namespace orven::stock {

// "por Camara e Endereço": the one breakdown with the address panel.
inline constexpr int kQuebraCamaraEndereco = 14;

struct Quebra {
    int indice;
    const char *texto;  // the item of cmbQuebra (shown translated, context "Quebras")
    const char *resumo; // summary query
    const char *layout;
    const char *detalhe;     // box list under each row ("Analítico"); null: none
    const char *enderecadas; // addressed list (with chkAgruparEnderecadas); null: none
};

// clang-format off
inline constexpr std::array<Quebra, 16> kQuebras = {{
    {0, QT_TRANSLATE_NOOP("Quebras", "por Linha de Produto"),
     "Q_Linha", "ppReport_Linha", "Q_LinhaAna", "Q_LinhaAnaEnderecadas"},
    {1, QT_TRANSLATE_NOOP("Quebras", "por Contrato"),
     "Q_Contrato", "ppReport_Contrato", "Q_ContratoAna", "Q_ContratoAnaEnderecadas"},
    {2, QT_TRANSLATE_NOOP("Quebras", "por Data de Produção"),
     "Q_Data", "ppReport_Data", "Q_DataAna", "Q_DataAnaEnderecadas"},
    {3, QT_TRANSLATE_NOOP("Quebras", "por Data de Embalagem e Data de Produção"),
     "Q_DataEmbalagem", "ppReport_DataEmbalagem",
     "Q_DataEmbalagemAna", "Q_DataEmbalagemAnaEnderecadas"},
    {4, QT_TRANSLATE_NOOP("Quebras", "por Produto e Data de Produção"),
     "Q_Produto", "ppReport_Produto", "Q_ProdutoAna", "Q_ProdutoAnaEnderecadas"},
    {5, QT_TRANSLATE_NOOP("Quebras", "por Câmara"),
     "Q_Camara", "ppReport_Camara", "Q_CamaraAna", nullptr},
    {6, QT_TRANSLATE_NOOP("Quebras", "por Código de Rastreabilidade"),
     "Q_Rastreabilidade", "ppReport_Rastreabilidade",
     "Q_RastreabilidadeAna", "Q_RastreabilidadeAnaEnderecadas"},
    {7, QT_TRANSLATE_NOOP("Quebras", "por Produto, Data de Produção e Validade"),
     "Q_Produto", "ppReport_Produto", "Q_ProdutoAna", "Q_ProdutoAnaEnderecadas"},
    {8, QT_TRANSLATE_NOOP("Quebras", "por Produto, Data de Produção e SIF"),
     "Q_Produto", "ppReport_Produto", "Q_ProdutoAna", "Q_ProdutoAnaEnderecadas"},
    {9, QT_TRANSLATE_NOOP("Quebras", "por Família e Grupo"),
     "Q_Grupo", "ppReport_Grupo", "Q_GrupoAna", "Q_GrupoAnaEnderecadas"},
    {10, QT_TRANSLATE_NOOP("Quebras", "por Tipo Conversão"),
     "Q_TipoConservacao", "ppReport_TipoConservacao",
     "Q_TipoConservacaoAna", "Q_TipoConservacaoAnaEnderecadas"},
    {11, QT_TRANSLATE_NOOP("Quebras", "por Classificação Abate"),
     "qryLinhaAbate", "ppReport_LinhaAbate", "qryLinhaAbateAnalitico", "qryLinhaAbateAnaliticoEnd"},
    {12, QT_TRANSLATE_NOOP("Quebras", "por Nomenclatura e Linha de Produto"),
     "Q_Nomenclatura", "ppReport_Nomenclatura", "Q_NomenclaturaAna", "Q_NomenclaturaAnaEnderecada"},
    {13, QT_TRANSLATE_NOOP("Quebras", "por Lote Separação"),
     "Q_LoteSeparacao", "ppReport_LoteSeparacao",
     "Q_LoteSeparacaoAna", "Q_LoteSeparacaoAnaEnderecadas"},
    // The analytic layout of breakdown 14 lists the boxes itself.
    {14, QT_TRANSLATE_NOOP("Quebras", "por Camara e Endereço"),
     "Q_CamaraEndereco", "ppR_CamaraEnderecoSintetico", nullptr, nullptr},
    {15, QT_TRANSLATE_NOOP("Quebras", "por Almoxarifado"),
     "Q_Almoxarifado", "ppReportAlmoxarifado", "Q_AlmoxarifadoAna", "Q_AlmoxarifadoAnaEnderecadas"},
}};
// clang-format on

} // namespace orven::stock
