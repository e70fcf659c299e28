// The report run of EST03 up to the open of the breakdown's summary query:
// the validations, the product line and stock age, the staging of the lot,
// SIF, species and mix lists (IN-list keys 1 to 4) with their flags and
// header texts, the base-date check and the common parameters. It needs no
// screen: refusals go through the platform's message box and end with a
// silent abort; the form's run and the headless runner both call it and then
// print or export the layout of the returned breakdown.
#pragma once

#include "platform/db/query.h"
#include "stock/queries/consultas_estoque.h"
#include "stock/queries/filtro_estoque.h"
#include "stock/queries/quebras.h"

#include <functional>
#include <string_view>

namespace orven::stock {

struct EventosExecucao {
    // Moves the input focus to the named control (a screen does; others ignore it).
    std::function<void(std::string_view controle)> focar;
    // Called whenever the run has changed the filter value (flags, header
    // texts, EdtDiasEstoqueFim, Edt_Almoxarifado), also when it aborts, so
    // a screen can show the changed fields.
    std::function<void(const FiltroEstoque &)> alterado;
};

struct ResultadoExecucao {
    const Quebra *quebra = nullptr; // null: no breakdown chosen, nothing opened
    db::Query *resumo = nullptr;    // the opened summary query
    const char *layout = nullptr;   // the layout to print
};

// Part of the filter panel's own checks, called by the run.
void ValidaPeriodos(const FiltroEstoque &f, const EventosExecucao &eventos = {});
void ValidaDiasEstoque(const FiltroEstoque &f, const EventosExecucao &eventos = {});

// Steps 1 to 15 of the run. f is the panel as the run starts; the run
// writes its flags, header texts and the two fields it may change into it.
// The queries of consultas must read the same value (their filter function).
ResultadoExecucao executaRelatorio(FiltroEstoque &f, ConsultasEstoque &consultas,
                                   const EventosExecucao &eventos = {});

// The common parameters of a breakdown (not 14), bound on its summary query.
void atribuiParametrosComuns(db::Query &q, const FiltroEstoque &f, int quebra);

} // namespace orven::stock
