// The band handlers of the EST03 layouts. A header handler writes the title
// and every filter caption into its layout's header each time a page
// starts; a detail handler decides, row by row, whether the box lists print
// and reopens their queries on the summary row being printed. They change
// only the layout's own elements and the open state of the box-list queries.
#pragma once

#include "platform/report/report.h"
#include "stock/layouts/painel_relatorio.h"
#include "stock/queries/consultas_estoque.h"

#include <QString>

#include <functional>

namespace orven::stock {

// The handler of that name (ppHeaderBand2BeforePrint, ppDetailBand2BeforePrint,
// ...) bound to a report, the panel it reads and the queries it reopens;
// an empty function for an unknown name.
std::function<void(report::Band &)> eventoDeBanda(const QString &nome, report::Report &report,
                                                  std::function<PainelRelatorio()> painel,
                                                  ConsultasEstoque &consultas);

// The title a header handler writes for a breakdown and report type
// ("Estoque Físico por Linha de Produto (Sintético)", ...).
QString tituloRelatorio(const QString &handler, int quebra, bool analitico);

} // namespace orven::stock
