select /*PRG# 8303*/ '0' "Código", ' <Todas>' "Linha"
  from dual
union all
select codigo_linha, descricao
  from orven_ven.linha
 order by "Linha"
