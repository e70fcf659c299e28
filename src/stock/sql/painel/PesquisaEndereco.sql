select e.busca "Código",
       e.descricao "Descrição",
       e.ativo "ATIVO"
  from orven_mat.camara c,
       orven_mat.endereco_almoxarifado e
 where c.id_camara = e.id_camara
   and e.codigo_almoxarifado = decode(nvl(:codigo_almoxarifado, 0), 0, e.codigo_almoxarifado, :codigo_almoxarifado)
   and c.codigo_camara = decode(nvl(:codigo_camara, 0), 0, c.codigo_camara, :codigo_camara)
 order by e.descricao
