select /*PRG# 8303*/ 0 "Id", '  <Todos>' "Ordem venda", ' ' "Número ref."
  from dual
union all
select -1, ' <Sem Contrato>', ' '
  from dual
union all
select id_ordem_venda, substr(descricao, 1, 55), numero_referencia_cliente
  from orven_ven.ordem_venda
 where codigo_empresa = decode(:codigo_empresa, 0, codigo_empresa, :codigo_empresa)
 order by "Ordem venda"
