delete orven.orven_session where name like '*BDE*%'
