// The plant the filter panel tests look at: two companies (the first
// prints the slaughter lot and has a default warehouse), warehouses of
// each, two lines with a product each, a chamber with an address structure
// and one without (with a registered address), a contract, a conservation
// type, a mix, species and slaughter lots. The current company is 1.
#pragma once

#include "devdb/fixture.h"
#include "platform/db/query.h"

namespace orven::stock::testing {

inline void plantaDoPainel(devdb::Fixture &f)
{
    f.company(1, "FRIGORIFICO UM", 1, 5);
    f.company(2, "EMPRESA DOIS");
    f.warehouse(5, 1, "CENTRAL");
    f.warehouse(6, 2, "FILIAL");
    f.line(1, "10", "BOVINOS");
    f.line(2, "20", "SUINOS");
    f.conservation(1, "CONGELADO");
    f.conservation(2, "RESFRIADO");
    f.product({.id = 1, .code = "100", .description = "PICANHA", .line = 1, .conservation = 1});
    f.product({.id = 2, .code = "200", .description = "LOMBO", .line = 2, .conservation = 2});
    f.chamber({.id = 1, .code = 3, .number = 30, .description = "CAMARA TRES", .warehouse = 5});
    f.chamber({.id = 2,
               .code = 4,
               .number = 40,
               .description = "TUNEL QUATRO",
               .warehouse = 5,
               .streetAt = 1,
               .streetLength = 3,
               .levelAt = 5,
               .levelLength = 2});
    f.address(1, 77, "DOCA 77", 5);
    f.contract(9, "CONTRATO NOVE", 1, "REF9");
    f.contract(8, "CONTRATO OITO", 2, "REF8");
    f.mix(2, "MIX CHURRASCO", {1});
    f.species("PRD", "PRODUCAO");
    f.species("TRF", "TRANSFERENCIA");
    f.exec(R"(INSERT INTO "ORVEN_PEC.ORDEM_COMPRA_GADO" VALUES (1, 1, 10, 'FAZENDA', 46000),
                                                           (2, 2, 11, 'SITIO', 46000))");
    f.exec(R"(INSERT INTO "ORVEN_PEC.LOTE_ABATE" VALUES (1, 501, 46001, 1, 1),
                                                     (2, 502, 46003, 2, 1),
                                                     (3, 601, 46002, 1, 2))");
}

// The company of the session, as the host's login sets it.
inline void empresaAtual(double empresa)
{
    db::Query q("Data_Base");
    q.setSql("BEGIN ORVEN.PKG_ORVEN.SET_EMPRESA(:empresa); END;");
    q.setParam("empresa", db::Value::number(empresa));
    q.execute();
}

} // namespace orven::stock::testing
