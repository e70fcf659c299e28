select id_produto_mix "Código",
       descricao "Descrição"
  from orven_ven.produto_mix
 order by id_produto_mix asc
