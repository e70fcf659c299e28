// What the band handlers of the layouts read from the filter panel: the
// filter value the queries read, and the captions the panel's lookups wrote
// beside the code fields (the header prints code and caption together).
// The form fills it from its controls each time a header prints; tests and
// orven-report fill it by hand.
#pragma once

#include "stock/queries/filtro_estoque.h"

#include <string>

namespace orven::stock {

struct LegendasFiltro {
    std::string Label4 = "<Todas>";                 // company name
    std::string lbl_AlmoxarifadoDescricao = "<Todos>";
    std::string lblLinha = "<Todas>";
    std::string lblCamara = "<Todas>";
    std::string lblContrato = "<Todos>";
    std::string txtConservacao = "<Todos>";
    std::string Label8 = "<Todos>";                 // product description
    std::string Lbl_Endereco = "<Todos>";
};

struct PainelRelatorio {
    FiltroEstoque filtro;
    LegendasFiltro legendas;
};

} // namespace orven::stock

namespace orven::stock {

// The captions the panel's lookups write beside the code fields, looked up
// for a filter filled without the screen (orven-report, tests): "<Todas>" /
// "<Todos>" for 0, "<Sem Câmara>" / " <Sem Contrato>" for -1, the
// registered description otherwise (empty when the code is unknown).
LegendasFiltro legendasDoFiltro(const FiltroEstoque &f);

} // namespace orven::stock
