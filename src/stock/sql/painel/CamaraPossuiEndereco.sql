select 1
  from orven_mat.camara
 where codigo_camara = :codigo_camara
   and (   (posicao_camara is not null and tamanho_camara is not null)
        or (posicao_rua is not null and tamanho_rua is not null)
        or (posicao_coluna is not null and tamanho_coluna is not null)
        or (posicao_nivel is not null and tamanho_nivel is not null)
        or (posicao_apto is not null and tamanho_apto is not null))
