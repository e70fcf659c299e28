select * from orven.orven_session where name like '*BDE*%' order by n_value
