// One EST03 layout ready to print: the report built from its definition,
// the pipelines over the form's queries (the summary query for the main
// pipeline, the box lists for the sub-reports) and its band handlers bound
// to the panel and the queries. It lives for one preview or print.
#pragma once

#include "platform/report/query_pipeline.h"
#include "platform/report/report.h"
#include "stock/layouts/painel_relatorio.h"
#include "stock/queries/consultas_estoque.h"

#include <functional>
#include <map>
#include <memory>
#include <string>

namespace orven::stock {

class RelatorioEstoque {
public:
    using Painel = std::function<PainelRelatorio()>;

    // Throws std::runtime_error for an unknown layout.
    RelatorioEstoque(const std::string &layout, ConsultasEstoque &consultas, Painel painel);
    RelatorioEstoque(const RelatorioEstoque &) = delete;
    RelatorioEstoque &operator=(const RelatorioEstoque &) = delete;

    report::Report &report() { return m_report; }
    const std::string &layout() const { return m_layout; }

private:
    std::string m_layout;
    std::map<QString, std::unique_ptr<report::QueryPipeline>> m_pipelines;
    report::Report m_report;
};

} // namespace orven::stock
