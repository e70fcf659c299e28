select ORVEN.PKG_ORVEN.Get_Empresa EMPRESA from dual
