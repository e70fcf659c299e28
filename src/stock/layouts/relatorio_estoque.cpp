// The layout's definition names queries and handlers; here they become the
// form's query objects and the handler functions. Numbers print with the
// process's separators (Brazilian unless set otherwise) and pages are
// described in Portuguese.
#include "stock/layouts/relatorio_estoque.h"

#include "platform/format/format_settings.h"
#include "stock/layouts/carrega_layouts.h"
#include "stock/layouts/eventos_bandas.h"

namespace orven::stock {

RelatorioEstoque::RelatorioEstoque(const std::string &layout, ConsultasEstoque &consultas,
                                   Painel painel)
    : m_layout(layout)
{
    const format::FormatSettings &s = format::settings();
    m_report.setSeparators(
        {QChar::fromLatin1(s.decimalSeparator), QChar::fromLatin1(s.thousandSeparator)});
    m_report.setPageDescription(QString::fromUtf8("Página %1 de %2"));
    m_report.setAllowPrintToFile(true);

    FontesLayout fontes;
    fontes.pipeline = [this, &consultas](const QString &nome) -> report::DataPipeline * {
        auto &p = m_pipelines[nome];
        if (!p)
            p = std::make_unique<report::QueryPipeline>(consultas.consulta(nome.toStdString()));
        return p.get();
    };
    fontes.handler = [this, &consultas, painel](const QString &nome) {
        return eventoDeBanda(nome, m_report, painel, consultas);
    };
    carregaLayout(m_report, QString::fromStdString(layout), fontes);
}

} // namespace orven::stock
