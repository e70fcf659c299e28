// The column titles and placeholder rows of the panel's lookup queries
// (sql/painel/Pesquisa*.sql) as texts to translate: the lookups show them
// through the contexts "LookupColumns" and "LookupValues", and the
// translation sources take them from this list, which the language tests
// hold to the query texts.
#include <QtGlobal>

namespace orven::stock {

namespace {

[[maybe_unused]] constexpr const char *kTitulos[] = {
    QT_TRANSLATE_NOOP("LookupColumns", "Código"),
    QT_TRANSLATE_NOOP("LookupColumns", "Código Empresa"),
    QT_TRANSLATE_NOOP("LookupColumns", "Código Produto"),
    QT_TRANSLATE_NOOP("LookupColumns", "Razão Social"),
    QT_TRANSLATE_NOOP("LookupColumns", "Descrição"),
    QT_TRANSLATE_NOOP("LookupColumns", "Linha"),
    QT_TRANSLATE_NOOP("LookupColumns", "Câmara"),
    QT_TRANSLATE_NOOP("LookupColumns", "Número Câmara"),
    QT_TRANSLATE_NOOP("LookupColumns", "Id"),
    QT_TRANSLATE_NOOP("LookupColumns", "Ordem venda"),
    QT_TRANSLATE_NOOP("LookupColumns", "Número ref."),
    QT_TRANSLATE_NOOP("LookupColumns", "Número Lote"),
    QT_TRANSLATE_NOOP("LookupColumns", "Data Abate"),
    QT_TRANSLATE_NOOP("LookupColumns", "Espécie"),
    QT_TRANSLATE_NOOP("LookupColumns", "Sequência"),
    QT_TRANSLATE_NOOP("LookupColumns", "ATIVO"),
};

[[maybe_unused]] constexpr const char *kLinhasFixas[] = {
    QT_TRANSLATE_NOOP("LookupValues", "<Todas>"),
    QT_TRANSLATE_NOOP("LookupValues", "<Todos>"),
    QT_TRANSLATE_NOOP("LookupValues", "<Sem Câmara>"),
    QT_TRANSLATE_NOOP("LookupValues", "<Sem Contrato>"),
};

} // namespace

} // namespace orven::stock
