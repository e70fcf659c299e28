select id_tipo_conservacao "Código",
       descricao "Descrição"
  from orven_ven.tipo_conservacao
 order by id_tipo_conservacao
