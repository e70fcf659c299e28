select /*PRG# 8303*/ 0 "Código", '  <Todas>' "Câmara", 0 "Número Câmara"
  from dual
union all
select -1, ' <Sem Câmara>', 0
  from dual
union all
select codigo_camara, descricao || ' - ' || codigo_camara, numero_camara
  from orven_mat.camara
 order by "Câmara"
