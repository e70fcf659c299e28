// What the band handlers of the layouts read from the filter panel: the
// filter value the queries read, and the description labels the panel's
// lookups wrote beside the code fields (the header prints code and caption
// together). The form fills it from its controls each time a band prints;
// orven-report and tests fill it with descreveFiltro.
#pragma once

#include "stock/queries/filtro_estoque.h"
#include "stock/queries/regras_painel.h"

namespace orven::stock {

struct PainelRelatorio {
    FiltroEstoque filtro;
    LegendasPainel legendas;
};

} // namespace orven::stock
