-- The ERP's Oracle objects that the EST03 report reads, as tables of the
-- embedded engine. An Oracle object SCHEMA.NAME is a table of the main
-- database whose name holds the dot. Dates are REAL day numbers since
-- 1899-12-30 (local time, the time of day as the fraction) in columns
-- declared DATE, so the driver types their fields as dates.
--
-- No FOREIGN KEY clauses: in the plant the ERP's programs keep the
-- references, and the report's outer joins exist precisely for rows whose
-- warehouse, chamber, contract or line is missing; the development database
-- must be able to hold such rows.

-- ORVEN ---------------------------------------------------------------------

CREATE TABLE "orven.orven_session" (
    name    VARCHAR2(100) NOT NULL,
    c_value VARCHAR2(4000),
    n_value NUMBER
);

-- IN-list staging. Each connection of the database layer shadows it with a
-- TEMP table of the same name, so the lists of two sessions never mix.
CREATE TABLE "ORVEN.CLAUSULA_IN" (
    CHAVE    INTEGER NOT NULL,
    NUMERO   NUMBER,
    DATA     DATE,
    CARACTER TEXT
);

-- The application role's password, salted and derived slowly
-- ("pbkdf2-sha256$<rounds>$<hex>", salt in hex); written when the database
-- is created.
CREATE TABLE "ORVEN.ROLE_SECRET" (
    ROLE VARCHAR2(30) PRIMARY KEY,
    SALT TEXT NOT NULL,
    HASH TEXT NOT NULL
);

-- Which companies a database user may see (PERMISSAO_EMPRESA); the user
-- 'PUBLIC' stands for every user.
CREATE TABLE "ORVEN.USUARIO_EMPRESA" (
    USUARIO        VARCHAR2(30) NOT NULL,
    CODIGO_EMPRESA INTEGER NOT NULL,
    PRIMARY KEY (USUARIO, CODIGO_EMPRESA)
);

-- The stock position, one row per box ('E') or hanging item ('G'). In the
-- ERP a view over LOTE_ENTRADA and the product tables; here a table kept
-- in step with them by triggers (see stock_position.sql), because the summary
-- queries scan it whole and must stay fast over a million boxes.
CREATE TABLE "ORVEN.V_POSICAO_ETIQUETA" (
    ID                       INTEGER PRIMARY KEY,
    TIPO                     CHAR(1) NOT NULL,
    TIPO_CLASSIFICACAO       VARCHAR2(3),
    ID_CAMARA                INTEGER,
    ID_ENDERECO_ALMOXARIFADO INTEGER,
    ID_PALLET                INTEGER,
    CODIGO_ALMOXARIFADO      INTEGER,
    SEQUENCIAL_LINHA         INTEGER,
    SEQUENCIAL_PRODUTO       INTEGER NOT NULL,
    CODIGO_PRODUTO           VARCHAR2(20),
    DESCRICAO_PRODUTO        VARCHAR2(100),
    CODIGO_MATERIAL          INTEGER,
    ID_TIPO_CONSERVACAO      INTEGER,
    NUMERO_CAIXA             INTEGER,
    PESO                     NUMBER,
    QUANTIDADE               NUMBER,
    ID_ORDEM_VENDA           INTEGER,
    DATA_PRODUCAO            DATE,
    DATA_ETIQUETA            DATE,
    DATA_VALIDADE            DATE,
    DATA_MOVIMENTACAO_SAIDA  DATE,
    CANCELADO                INTEGER NOT NULL,
    EXPEDIDO                 INTEGER NOT NULL,
    LIBERADO_ENTRADA         INTEGER NOT NULL,
    LIBERADO_SAIDA           INTEGER NOT NULL,
    BLOQUEADO                INTEGER NOT NULL,
    CODIGO_SIF               NUMBER,
    ESPECIE_MOVIMENTO        VARCHAR2(10),
    ID_TABELA_PCP            INTEGER,
    ID_ITEM_TABELA_PCP       INTEGER,
    ID_NOMENCLATURA_ABATE    INTEGER,
    ID_QUALIDADE_CARCACA     INTEGER,
    ID_LOTE_ABATE            INTEGER
);

-- ORVEN_FIS -----------------------------------------------------------------

CREATE TABLE "ORVEN_FIS.EMPRESA" (
    CODIGO_EMPRESA INTEGER PRIMARY KEY,
    RAZAO_SOCIAL   VARCHAR2(100) NOT NULL,
    NOME_FANTASIA  VARCHAR2(60),
    CNPJ           VARCHAR2(18),
    CIDADE         VARCHAR2(60),
    UF             CHAR(2),
    LOGOTIPO       BLOB
);

CREATE TABLE "ORVEN_FIS.INCONSISTENCIA_CONTABILIZACAO" (
    CODIGO_EMPRESA INTEGER,
    DATA           DATE,
    CHAVE          NUMBER,
    ESPECIE        VARCHAR2(10),
    DOCUMENTO      VARCHAR2(30),
    DESCRICAO_ERRO VARCHAR2(4000)
);

-- ORVEN_VEN -----------------------------------------------------------------

CREATE TABLE "ORVEN_VEN.LINHA" (
    SEQUENCIAL_LINHA INTEGER PRIMARY KEY,
    CODIGO_LINHA     VARCHAR2(10) NOT NULL UNIQUE,
    DESCRICAO        VARCHAR2(60) NOT NULL
);

CREATE TABLE "ORVEN_VEN.TIPO_CONSERVACAO" (
    ID_TIPO_CONSERVACAO INTEGER PRIMARY KEY,
    DESCRICAO           VARCHAR2(60) NOT NULL
);

-- Product codes are texts: they sort as texts in the tables ('10' before
-- '9') and the report's texts convert them with TO_NUMBER.
CREATE TABLE "ORVEN_VEN.PRODUTO" (
    SEQUENCIAL_PRODUTO  INTEGER PRIMARY KEY,
    CODIGO_PRODUTO      VARCHAR2(20) NOT NULL UNIQUE,
    DESCRICAO           VARCHAR2(100) NOT NULL,
    SEQUENCIAL_LINHA    INTEGER,
    ID_TIPO_CONSERVACAO INTEGER,
    CODIGO_MATERIAL     INTEGER,
    TIPO_CLASSIFICACAO  VARCHAR2(3) NOT NULL,   -- CCO carcass, CSO deboned, MIU offal, SUB by-product
    DIAS_VALIDADE       INTEGER,
    PESO_PADRAO         NUMBER,
    ATIVO               INTEGER DEFAULT 1 NOT NULL
);

CREATE TABLE "ORVEN_VEN.PRODUTO_MIX" (
    ID_PRODUTO_MIX INTEGER PRIMARY KEY,
    DESCRICAO      VARCHAR2(60) NOT NULL,
    CODIGO_EMPRESA INTEGER
);

CREATE TABLE "ORVEN_VEN.PRODUTO_MIX_ITEM" (
    ID_PRODUTO_MIX_ITEM INTEGER PRIMARY KEY,
    ID_PRODUTO_MIX      INTEGER NOT NULL,
    SEQUENCIAL_PRODUTO  INTEGER NOT NULL,
    UNIQUE (ID_PRODUTO_MIX, SEQUENCIAL_PRODUTO)
);

-- Sales contracts. Contract 0 is the ERP's "SEM CONTRATO" contract; stock
-- with no contract at all has a null ID_ORDEM_VENDA.
CREATE TABLE "ORVEN_VEN.ORDEM_VENDA" (
    ID_ORDEM_VENDA            INTEGER PRIMARY KEY,
    CODIGO_EMPRESA            INTEGER,
    DESCRICAO                 VARCHAR2(120) NOT NULL,
    NUMERO_REFERENCIA_CLIENTE VARCHAR2(30),
    CLIENTE                   VARCHAR2(100),
    DATA_EMISSAO              DATE,
    ID_DESTINO_ABATE          INTEGER
);

CREATE TABLE "ORVEN_VEN.PARAMETROS" (
    CODIGO_EMPRESA      INTEGER PRIMARY KEY,
    ALMOXARIFADO_PADRAO INTEGER
);

-- ORVEN_MAT -----------------------------------------------------------------

CREATE TABLE "ORVEN_MAT.ALMOXARIFADO" (
    CODIGO_ALMOXARIFADO INTEGER PRIMARY KEY,
    CODIGO_EMPRESA      INTEGER NOT NULL,
    NOME                VARCHAR2(60) NOT NULL,
    ATIVO               INTEGER DEFAULT 1 NOT NULL
);

-- A chamber with an address structure says where, inside the text of its
-- storage addresses, the street, column, level and apartment parts start
-- (1-based) and how long they are.
CREATE TABLE "ORVEN_MAT.CAMARA" (
    ID_CAMARA            INTEGER PRIMARY KEY,
    CODIGO_CAMARA        INTEGER NOT NULL UNIQUE,
    NUMERO_CAMARA        INTEGER,
    DESCRICAO            VARCHAR2(60),
    CODIGO_ALMOXARIFADO  INTEGER,
    NAO_DISPONIVEL_VENDA INTEGER DEFAULT 0,
    ATIVO                INTEGER DEFAULT 1 NOT NULL,
    POSICAO_CAMARA       INTEGER, TAMANHO_CAMARA INTEGER,
    POSICAO_RUA          INTEGER, TAMANHO_RUA    INTEGER,
    POSICAO_COLUNA       INTEGER, TAMANHO_COLUNA INTEGER,
    POSICAO_NIVEL        INTEGER, TAMANHO_NIVEL  INTEGER,
    POSICAO_APTO         INTEGER, TAMANHO_APTO   INTEGER
);

CREATE TABLE "ORVEN_MAT.ENDERECO_ALMOXARIFADO" (
    ID_ENDERECO_ALMOXARIFADO INTEGER PRIMARY KEY,
    ID_CAMARA                INTEGER,
    CODIGO_ALMOXARIFADO      INTEGER,
    BUSCA                    INTEGER NOT NULL,    -- the address code the user types
    DESCRICAO                VARCHAR2(60) NOT NULL,
    ATIVO                    INTEGER DEFAULT 1 NOT NULL
);

CREATE TABLE "ORVEN_MAT.PALLET" (
    ID_PALLET                INTEGER PRIMARY KEY,
    NUMERO_PALLET            INTEGER NOT NULL,
    CODIGO_ALMOXARIFADO      INTEGER,
    ID_ENDERECO_ALMOXARIFADO INTEGER,
    DATA_MONTAGEM            DATE
);

CREATE TABLE "ORVEN_MAT.ESPECIE" (
    CODIGO_ESPECIE VARCHAR2(10) PRIMARY KEY,
    DESCRICAO      VARCHAR2(60) NOT NULL,
    TIPO           CHAR(1)                      -- E entry, S exit
);

CREATE TABLE "ORVEN_MAT.FAMILIA" (
    CODIGO_FAMILIA INTEGER PRIMARY KEY,
    NOME           VARCHAR2(60) NOT NULL
);

CREATE TABLE "ORVEN_MAT.GRUPO" (
    CODIGO_FAMILIA INTEGER NOT NULL,
    CODIGO_GRUPO   INTEGER NOT NULL,
    NOME           VARCHAR2(60) NOT NULL,
    PRIMARY KEY (CODIGO_FAMILIA, CODIGO_GRUPO)
);

CREATE TABLE "ORVEN_MAT.MATERIAL" (
    CODIGO_MATERIAL INTEGER PRIMARY KEY,
    DESCRICAO       VARCHAR2(100) NOT NULL,
    CODIGO_FAMILIA  INTEGER,
    CODIGO_GRUPO    INTEGER,
    UNIDADE         VARCHAR2(3)
);

-- ORVEN_PCP -----------------------------------------------------------------

-- FORMATO_RASTREABILIDADE: the mask of REFORMATA_COD_RASTREABILIDADE, '9'
-- taking the next character of the code, anything else copied.
CREATE TABLE "ORVEN_PCP.PARAMETROS" (
    CODIGO_EMPRESA              INTEGER PRIMARY KEY,
    IMPRIME_LOTE_ABATE_TESTEIRA INTEGER DEFAULT 0,
    FORMATO_RASTREABILIDADE     VARCHAR2(30)
);

-- Every labelled box ('E') and hanging item ('G') ever produced.
CREATE TABLE "ORVEN_PCP.LOTE_ENTRADA" (
    ID                       INTEGER PRIMARY KEY,
    TIPO                     CHAR(1) NOT NULL,
    SEQUENCIAL_PRODUTO       INTEGER NOT NULL,
    CODIGO_ALMOXARIFADO      INTEGER,
    ID_CAMARA                INTEGER,
    ID_ENDERECO_ALMOXARIFADO INTEGER,
    ID_PALLET                INTEGER,
    NUMERO_CAIXA             INTEGER,
    PESO                     NUMBER,
    QUANTIDADE               NUMBER,
    ID_ORDEM_VENDA           INTEGER,
    DATA_PRODUCAO            DATE,
    DATA_ETIQUETA            DATE,
    DATA_VALIDADE            DATE,
    DATA_MOVIMENTACAO_SAIDA  DATE,
    CANCELADO                INTEGER DEFAULT 0,
    EXPEDIDO                 INTEGER DEFAULT 0,
    LIBERADO_ENTRADA         INTEGER DEFAULT 1,
    LIBERADO_SAIDA           INTEGER DEFAULT 0,
    BLOQUEADO                INTEGER DEFAULT 0,
    CODIGO_SIF               NUMBER,
    ESPECIE_MOVIMENTO        VARCHAR2(10),
    ID_TABELA_PCP            INTEGER,
    ID_ITEM_TABELA_PCP       INTEGER,
    ID_NOMENCLATURA_ABATE    INTEGER,
    ID_QUALIDADE_CARCACA     INTEGER,
    ID_LOTE_ABATE            INTEGER
);

CREATE TABLE "ORVEN_PCP.TABELA_PCP" (
    ID_TABELA_PCP  INTEGER PRIMARY KEY,
    CODIGO_EMPRESA INTEGER,
    DATA_PRODUCAO  DATE,
    DESCRICAO      VARCHAR2(60)
);

CREATE TABLE "ORVEN_PCP.ITEM_TABELA_PCP" (
    ID_ITEM_TABELA_PCP INTEGER PRIMARY KEY,
    ID_TABELA_PCP      INTEGER NOT NULL,
    SEQUENCIAL_PRODUTO INTEGER NOT NULL,
    CODIGO_EMPRESA     INTEGER,
    RASTREABILIDADE    VARCHAR2(30),
    ID_ORDEM_VENDA     INTEGER,
    QUANTIDADE         NUMBER,
    UNIQUE (ID_TABELA_PCP, SEQUENCIAL_PRODUTO)
);

-- Quartering of a carcass into its sides: one row per side box.
CREATE TABLE "ORVEN_PCP.QUARTEIO" (
    ID_QUARTEIO       INTEGER PRIMARY KEY,
    ID_LOTE_ENTRADA   INTEGER NOT NULL,
    ID_REGISTRO_ABATE INTEGER,
    BANDA             INTEGER
);

CREATE TABLE "ORVEN_PCP.LOTE_SEPARACAO" (
    ID_LOTE_SEPARACAO INTEGER PRIMARY KEY,
    CODIGO_EMPRESA    INTEGER,
    DATA_LOTE         DATE,
    SEQUENCIA_LOTE    INTEGER
);

CREATE TABLE "ORVEN_PCP.PRE_ETIQUETA" (
    ID_PRE_ETIQUETA    INTEGER PRIMARY KEY,
    ID_TABELA_PCP      INTEGER,
    SEQUENCIAL_PRODUTO INTEGER,
    ID_LOTE_SEPARACAO  INTEGER,
    DATA               DATE
);

CREATE TABLE "ORVEN_PCP.PRODUCAO_AUTOMATICA" (
    ID_PRODUCAO_AUTOMATICA INTEGER PRIMARY KEY,
    ID_LOTE_ENTRADA        INTEGER NOT NULL,
    ID_PRE_ETIQUETA        INTEGER,
    DATA                   DATE
);

-- ORVEN_PEC -----------------------------------------------------------------

CREATE TABLE "ORVEN_PEC.ORDEM_COMPRA_GADO" (
    ID_ORDEM_COMPRA_GADO INTEGER PRIMARY KEY,
    CODIGO_EMPRESA       INTEGER NOT NULL,
    NUMERO               INTEGER,
    FORNECEDOR           VARCHAR2(100),
    DATA                 DATE
);

CREATE TABLE "ORVEN_PEC.LOTE_ABATE" (
    ID_LOTE_ABATE        INTEGER PRIMARY KEY,
    NUMERO_LOTE          INTEGER NOT NULL,
    DATA                 DATE,
    SEQUENCIA            INTEGER,
    ID_ORDEM_COMPRA_GADO INTEGER
);

CREATE TABLE "ORVEN_PEC.LINHA_ABATE" (
    ID_LINHA_ABATE INTEGER PRIMARY KEY,
    DESCRICAO      VARCHAR2(60) NOT NULL
);

CREATE TABLE "ORVEN_PEC.NOMENCLATURA_ABATE" (
    ID_NOMENCLATURA_ABATE INTEGER PRIMARY KEY,
    CODIGO_NOMENCLATURA   INTEGER NOT NULL,
    NOMENCLATURA          VARCHAR2(60) NOT NULL,
    ID_LINHA_ABATE        INTEGER
);

CREATE TABLE "ORVEN_PEC.QUALIDADE_CARCACA" (
    ID_QUALIDADE_CARCACA INTEGER PRIMARY KEY,
    DESCRICAO            VARCHAR2(60) NOT NULL   -- a single blank: not identified
);

CREATE TABLE "ORVEN_PEC.CARCACA_PESAGEM" (
    ID_CARCACA_PESAGEM   INTEGER PRIMARY KEY,
    ID_QUALIDADE_CARCACA INTEGER,
    PESO_BANDA_A         NUMBER,
    PESO_BANDA_B         NUMBER,
    DATA_PESAGEM         DATE
);

CREATE TABLE "ORVEN_PEC.REGISTRO_ABATE" (
    ID_REGISTRO_ABATE       INTEGER PRIMARY KEY,
    ID_LOTE_ABATE           INTEGER,
    SEQUENCIA               INTEGER,
    DATA_ABATE              DATE,
    ID_CARCACA_PESAGEM      INTEGER,
    ID_LINHA_ABATE          INTEGER,
    ID_LINHA_ABATE_B        INTEGER,
    ID_NOMENCLATURA_ABATE   INTEGER,
    ID_NOMENCLATURA_ABATE_B INTEGER
);

CREATE TABLE "ORVEN_PEC.DESTINO_ABATE" (
    ID_DESTINO_ABATE INTEGER PRIMARY KEY,
    DESCRICAO        VARCHAR2(60) NOT NULL,
    FORMATACAO_LOTE  VARCHAR2(30)       -- mask of ETIQUETA_LOTE
);
