// Query texts as resources: one file per query, so the texts stay readable
// SQL under review and a test can open every one of them.
#include "stock/queries/query_texts.h"

#include <QFile>

#include <stdexcept>

namespace orven::stock {

QString queryText(const char *name)
{
    QFile file(QStringLiteral(":/stock/sql/") + QString::fromUtf8(name) + QStringLiteral(".sql"));
    if (!file.open(QIODevice::ReadOnly))
        throw std::out_of_range(std::string("query text not found: ") + name);
    return QString::fromUtf8(file.readAll());
}

std::string queryTextUtf8(const char *name)
{
    return queryText(name).toStdString();
}

const std::vector<std::string> &queryNames()
{
    static const std::vector<std::string> names = {
        // summaries
        "Q_Linha", "Q_Contrato", "Q_Data", "Q_DataEmbalagem", "Q_Produto", "Q_Camara",
        "Q_Rastreabilidade", "Q_Grupo", "Q_TipoConservacao", "qryLinhaAbate", "Q_Nomenclatura",
        "Q_LoteSeparacao", "Q_CamaraEndereco", "Q_Almoxarifado",
        // box lists
        "Q_LinhaAna", "Q_LinhaAnaEnderecadas", "Q_ContratoAna", "Q_ContratoAnaEnderecadas",
        "Q_DataAna", "Q_DataAnaEnderecadas", "Q_DataEmbalagemAna", "Q_DataEmbalagemAnaEnderecadas",
        "Q_ProdutoAna", "Q_ProdutoAnaEnderecadas", "Q_CamaraAna", "Q_CamaraAnaEnderecadas",
        "Q_RastreabilidadeAna", "Q_RastreabilidadeAnaEnderecadas", "Q_GrupoAna",
        "Q_GrupoAnaEnderecadas", "Q_TipoConservacaoAna", "Q_TipoConservacaoAnaEnderecadas",
        "qryLinhaAbateAnalitico", "qryLinhaAbateAnaliticoEnd", "Q_NomenclaturaAna",
        "Q_NomenclaturaAnaEnderecada", "Q_LoteSeparacaoAna", "Q_LoteSeparacaoAnaEnderecadas",
        "Q_AlmoxarifadoAna", "Q_AlmoxarifadoAnaEnderecadas",
        // company parameters of the filter panel
        "Q_Parametros",
    };
    return names;
}

} // namespace orven::stock
