// The EST03 run's workbook (see planilha_estoque.h).
#include "stock/queries/planilha_estoque.h"

#include "platform/db/query.h"
#include "stock/queries/consultas_estoque.h"
#include "stock/queries/quebras.h"

namespace orven::stock {

namespace {

// A buffered summary (the preview's) is left on its first row, as the
// preview found it; a summary read forward is not read again.
void rebobina(db::Query &resumo)
{
    // A forward-only query cannot go back to its first row.
    if (!resumo.forwardOnly())
        resumo.first();
}

} // namespace

// Needs a result with a chosen breakdown and its summary open, as both pointers are used
// unchecked. The summary-only form writes one sheet; the analytic form adds the box lists in the
// same pass over the summary.
void escrevePlanilhaEstoque(xlsx::Workbook &livro, const FiltroEstoque &f,
                            const ResultadoExecucao &r, ConsultasEstoque &consultas,
                            const xlsx::Progress &progresso)
{
    db::Query &resumo = *r.resumo;
    const bool analitico = f.rgTipoRelatorio == 0 && r.quebra->detalhe;
    const bool agrupado = analitico && f.chkAgruparEnderecadas && r.quebra->enderecadas;
    xlsx::Worksheet planilha = livro.addWorksheet("Relatório");
    if (!analitico) {
        xlsx::writeQueryByFieldType(planilha, resumo, {}, progresso);
        rebobina(resumo);
        return;
    }
    xlsx::Worksheet caixas = livro.addWorksheet("Caixas");
    xlsx::writeHeader(planilha, 0, 0, resumo);
    const int total = resumo.recordCount();
    int linhaResumo = 0;
    int linhaCaixa = 0;
    bool cabecalho = false;
    auto escreveLista = [&](db::Query &lista, const char *registro) {
        // The header comes from the first list opened, even one without rows. With grouping, both
        // lists go under it, so their columns must line up.
        if (!cabecalho) {
            cabecalho = true;
            caixas.writeText(0, 0, "REGISTRO");
            caixas.writeText(0, 1, "RESUMO");
            xlsx::writeHeader(caixas, 0, 2, lista);
        }
        for (lista.first(); !lista.eof(); lista.next()) {
            ++linhaCaixa;
            caixas.writeText(linhaCaixa, 0, registro);
            // Links the box to its summary: row 0 holds the header, so boxes of the third summary
            // row carry 3.
            caixas.writeNumber(linhaCaixa, 1, linhaResumo);
            xlsx::writeRowByFieldType(caixas, linhaCaixa, 2, lista);
        }
    };
    for (resumo.first(); !resumo.eof(); resumo.next()) {
        ++linhaResumo;
        xlsx::writeRowByFieldType(planilha, linhaResumo, 0, resumo);
        // The detail query takes its values from the summary's current row, so it must be reopened
        // after each move, before the next one.
        escreveLista(consultas.reabreDetalhe(r.quebra->detalhe),
                     agrupado ? "NAO_ENDERECADA" : "ETIQUETA");
        if (agrupado)
            escreveLista(consultas.reabreDetalhe(r.quebra->enderecadas), "ENDERECADA");
        if (progresso)
            progresso(linhaResumo, total);
    }
    rebobina(resumo);
}

} // namespace orven::stock
