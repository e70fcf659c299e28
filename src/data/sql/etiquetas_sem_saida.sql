 select 1 existe    
  from orven_pcp.lote_entrada l 
      ,orven_mat.almoxarifado a     
 where nvl(l.expedido,0)+nvl(l.cancelado,0) > 0 
   and l.data_movimentacao_saida is null 
   and l.data_producao >= sysdate-100 
   and a.codigo_almoxarifado = l.codigo_almoxarifado 
   and a.codigo_almoxarifado = decode(:codigo_almoxarifado,0,a.codigo_almoxarifado,:codigo_almoxarifado) 
   order by nvl(l.expedido,0)+nvl(l.cancelado,0), l.data_movimentacao_saida 
