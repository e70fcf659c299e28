select '0' "Código Produto", '<Todos>' "Descrição"
  from dual
union all
select p.codigo_produto, p.descricao
  from orven_ven.produto p,
       orven_ven.linha l
 where p.sequencial_linha = l.sequencial_linha
   /*P_LINHA(I)*/ and l.codigo_linha = :codigo_linha /*P_LINHA(F)*/
   /*P_ID_TIPO_CONSERVACAO(I)*/ and p.id_tipo_conservacao = :id_tipo_conservacao /*P_ID_TIPO_CONSERVACAO(F)*/
 order by "Código Produto"
