// The workbook of an EST03 run: the summary rows on the sheet "Relatório",
// typed as the screens' workbook export types them; in detail mode the
// box lists on "Caixas", each box with its list (ETIQUETA, or
// NAO_ENDERECADA and ENDERECADA when addressed boxes are grouped) and the
// number of its summary row. orven-report --xlsx and the preview's export
// both write it.
#pragma once

#include "platform/xlsx/query_sheet.h"
#include "stock/queries/execucao_relatorio.h"

namespace orven::stock {

// Writes the run's sheets into livro (saving is the caller's). The summary
// query is left on its first row, as the run left it. progresso is told
// after each summary row (rows written, summary rows).
void escrevePlanilhaEstoque(xlsx::Workbook &livro, const FiltroEstoque &f,
                            const ResultadoExecucao &r, ConsultasEstoque &consultas,
                            const xlsx::Progress &progresso = {});

} // namespace orven::stock
