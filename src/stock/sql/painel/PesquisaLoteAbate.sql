select l.numero_lote "Número Lote",
       l.data "Data Abate",
       l.sequencia "Sequência"
  from orven_pec.lote_abate l,
       orven_pec.ordem_compra_gado o
 where l.id_ordem_compra_gado = o.id_ordem_compra_gado
   and o.codigo_empresa = :codigo_empresa
 order by l.data desc
