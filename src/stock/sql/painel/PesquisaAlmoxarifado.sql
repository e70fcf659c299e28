select codigo_almoxarifado "Código",
       nome "Descrição",
       ativo
  from orven_mat.almoxarifado
 where codigo_empresa = decode(:codigo_empresa, 0, codigo_empresa, :codigo_empresa)
 order by codigo_almoxarifado
