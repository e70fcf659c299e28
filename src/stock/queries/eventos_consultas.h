// The before-open handlers of the EST03 queries. Each one runs inside the
// open of its query: it switches every optional block of the text off, then
// switches on the blocks that the filter panel and the run's flags call for,
// and binds the parameters that live inside those blocks. It opens nothing
// and shows nothing; a filter text that is not a number raises the
// platform's conversion error and the open fails with the query closed.
#pragma once

#include "platform/db/query.h"
#include "stock/queries/filtro_estoque.h"

#include <string>
#include <string_view>
#include <vector>

namespace orven::stock {

// The fourteen filter blocks that every stock text carries.
const std::vector<std::string> &blocosFiltro();

// Summary handlers (breakdowns 0 to 13 and 15).
void Q_LinhaBeforeOpen(db::Query &q, const FiltroEstoque &f);
void Q_ContratoBeforeOpen(db::Query &q, const FiltroEstoque &f);
void Q_DataBeforeOpen(db::Query &q, const FiltroEstoque &f);
void Q_DataEmbalagemBeforeOpen(db::Query &q, const FiltroEstoque &f);
void Q_ProdutoBeforeOpen(db::Query &q, const FiltroEstoque &f);
void Q_CamaraBeforeOpen(db::Query &q, const FiltroEstoque &f);
void Q_RastreabilidadeBeforeOpen(db::Query &q, const FiltroEstoque &f);
void Q_GrupoBeforeOpen(db::Query &q, const FiltroEstoque &f);
void Q_TipoConservacaoBeforeOpen(db::Query &q, const FiltroEstoque &f);
void qryLinhaAbateBeforeOpen(db::Query &q, const FiltroEstoque &f);
void Q_NomenclaturaBeforeOpen(db::Query &q, const FiltroEstoque &f);
void Q_LoteSeparacaoBeforeOpen(db::Query &q, const FiltroEstoque &f);
void Q_AlmoxarifadoBeforeOpen(db::Query &q, const FiltroEstoque &f);

// Breakdown 14: binds every parameter itself.
void Q_CamaraEnderecoBeforeOpen(db::Query &q, const FiltroEstoque &f);

// What a box list takes from the current row of its summary query.
enum class ValorMestre {
    Nenhum,          // the product only
    Linha,           // product line (SEQUENCIAL_LINHA)
    Contrato,        // sales contract (ID_ORDEM_VENDA)
    Camara,          // chamber code (CODIGO_CAMARA)
    Rastreabilidade, // product line and traceability code
    DataProducao,    // production date (DATA_PRODUCAO)
    Almoxarifado,    // warehouse (CODIGO_ALMOXARIFADO)
};

struct MembroDetalhe {
    const char *nome;   // the box-list query
    const char *mestre; // its summary query
    ValorMestre valor;
    bool enderecadas; // the addressed list (no P_QUEBRA_ENDERECAMENTO block)
    bool quebraSif;   // binds P_QUEBRA_SIF and P_CODIGO_SIF
    bool classes;     // the text tests P_DESOSSA, P_MIUDO and P_SUBPRODUTO
};

// The member of a box-list query; null for a name that is none.
const MembroDetalhe *membroDetalhe(std::string_view nome);
const std::vector<MembroDetalhe> &membrosDetalhe();

// The detail handler rule, on the current row of the master query.
void detalheBeforeOpen(db::Query &q, const FiltroEstoque &f, const db::Query &mestre,
                       const MembroDetalhe &membro);

// The summary handler of a summary query by name (breakdown 14 included);
// false when the name is no summary query.
bool resumoBeforeOpen(std::string_view nome, db::Query &q, const FiltroEstoque &f);

} // namespace orven::stock
