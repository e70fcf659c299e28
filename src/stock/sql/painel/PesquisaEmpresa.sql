select codigo_empresa "Código Empresa",
       razao_social "Razão Social"
  from orven_fis.empresa
 where orven.permissao_empresa(codigo_empresa) = 1
