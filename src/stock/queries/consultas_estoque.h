// The query objects of the EST03 form, one per query text, each wired to
// its before-open handler. The handlers read the filter panel through a
// function called at every open, so the form can hand over the state of its
// controls at that moment and a headless caller a value it keeps.
#pragma once

#include "platform/db/query.h"
#include "stock/queries/filtro_estoque.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>

namespace orven::stock {

class ConsultasEstoque {
public:
    using Filtro = std::function<FiltroEstoque()>;
    explicit ConsultasEstoque(Filtro filtro, std::string databaseName = "Data_Base");
    ConsultasEstoque(const ConsultasEstoque &) = delete;
    ConsultasEstoque &operator=(const ConsultasEstoque &) = delete;

    // The query of that name; throws std::out_of_range for an unknown one.
    db::Query &consulta(std::string_view nome);

    // Closes and reopens a box-list query on the current row of its master.
    db::Query &reabreDetalhe(std::string_view nome);

    // How the run reads its rows: the box lists always forward (each is
    // reopened per summary row and read once); the summaries forward when
    // the run reads them once from first to last (a PDF, the printer, the
    // exports), buffered for the preview, whose export reads them again
    // and needs their count.
    void resumosAdiante(bool adiante);

    // Closes every query: a run that ended, or was cancelled or closed half
    // way, leaves no statement open on the connection.
    void fechaTodas();

private:
    Filtro m_filtro;
    std::map<std::string, std::unique_ptr<db::Query>, std::less<>> m_consultas;
};

} // namespace orven::stock
