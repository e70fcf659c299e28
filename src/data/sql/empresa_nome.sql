select RAZAO_SOCIAL NOME from ORVEN_FIS.EMPRESA WHERE Codigo_Empresa=:empresa
