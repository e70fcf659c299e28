select almoxarifado_padrao
  from orven_ven.parametros
 where codigo_empresa = :codigo_empresa
