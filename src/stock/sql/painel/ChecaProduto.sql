select p.descricao
  from orven_ven.produto p,
       orven_ven.linha l
 where p.sequencial_linha = l.sequencial_linha
   and p.codigo_produto = :codigo_produto
   and (:codigo_linha = '0' or l.codigo_linha = :codigo_linha)
   and (:id_tipo_conservacao = 0 or p.id_tipo_conservacao = :id_tipo_conservacao)
