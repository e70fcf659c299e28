select CODIGO_ESPECIE "Espécie",
       DESCRICAO "Descrição"
  from ORVEN_MAT.ESPECIE
 order by CODIGO_ESPECIE
