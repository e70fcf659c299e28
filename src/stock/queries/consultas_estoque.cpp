// Builds every EST03 query from its resource text and gives each one the
// handler of its kind: summary rule, chamber-address handler or the detail
// rule on its master's current row. Q_Parametros has no handler.
#include "stock/queries/consultas_estoque.h"

#include "stock/queries/eventos_consultas.h"
#include "stock/queries/quebras.h"
#include "stock/queries/textos_consultas.h"

#include <stdexcept>

namespace orven::stock {

ConsultasEstoque::ConsultasEstoque(Filtro filtro, std::string databaseName)
    : m_filtro(std::move(filtro))
{
    for (const std::string &nome : nomesConsultas()) {
        auto q = std::make_unique<db::Query>(databaseName);
        q->setSql(textoConsulta(nome.c_str()));
        if (const MembroDetalhe *membro = membroDetalhe(nome)) {
            q->beforeOpen = [this, membro](db::Query &query) {
                detalheBeforeOpen(query, m_filtro(), consulta(membro->mestre), *membro);
            };
            q->setForwardOnly(true);
        } else if (nome != "Q_Parametros") {
            q->beforeOpen = [this, nome](db::Query &query) {
                resumoBeforeOpen(nome, query, m_filtro());
            };
        }
        m_consultas.emplace(nome, std::move(q));
    }
}

db::Query &ConsultasEstoque::consulta(std::string_view nome)
{
    auto it = m_consultas.find(nome);
    if (it == m_consultas.end())
        throw std::out_of_range("unknown query: " + std::string(nome));
    return *it->second;
}

db::Query &ConsultasEstoque::reabreDetalhe(std::string_view nome)
{
    db::Query &q = consulta(nome);
    q.close();
    q.open();
    return q;
}

void ConsultasEstoque::resumosAdiante(bool adiante)
{
    for (const Quebra &quebra : kQuebras)
        consulta(quebra.resumo).setForwardOnly(adiante);
}

void ConsultasEstoque::fechaTodas()
{
    for (auto &[nome, q] : m_consultas)
        q->close();
}

} // namespace orven::stock
