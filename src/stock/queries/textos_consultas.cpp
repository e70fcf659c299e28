// Query texts as resources: one file per query, so the texts stay readable
// SQL under review and a test can open every one of them.
#include "stock/queries/textos_consultas.h"

#include "data/sql_text.h"

namespace orven::stock {

namespace {
constexpr const char *kPasta = ":/stock/sql";
}

std::string textoConsulta(const char *name) { return data::sqlResource(kPasta, name); }

std::vector<std::string> nomesConsultas() { return data::sqlResourceNames(kPasta); }

} // namespace orven::stock
