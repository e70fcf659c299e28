<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="pt_BR">
<context>
    <name>Library</name>
    <message>
        <source>Data/hora do servidor é muito diferente do computador local.</source>
        <translation>The server&apos;s date/time is very different from this computer&apos;s.</translation>
    </message>
</context>
<context>
    <name>LookupColumns</name>
    <message>
        <source>Código</source>
        <translation>Code</translation>
    </message>
    <message>
        <source>Código Empresa</source>
        <translation>Company Code</translation>
    </message>
    <message>
        <source>Código Produto</source>
        <translation>Product Code</translation>
    </message>
    <message>
        <source>Razão Social</source>
        <translation>Company Name</translation>
    </message>
    <message>
        <source>Descrição</source>
        <translation>Description</translation>
    </message>
    <message>
        <source>Linha</source>
        <translation>Line</translation>
    </message>
    <message>
        <source>Câmara</source>
        <translation>Cold Room</translation>
    </message>
    <message>
        <source>Número Câmara</source>
        <translation>Cold Room Number</translation>
    </message>
    <message>
        <source>Id</source>
        <translation>Id</translation>
    </message>
    <message>
        <source>Ordem venda</source>
        <translation>Sales Order</translation>
    </message>
    <message>
        <source>Número ref.</source>
        <translation>Ref. Number</translation>
    </message>
    <message>
        <source>Número Lote</source>
        <translation>Lot Number</translation>
    </message>
    <message>
        <source>Data Abate</source>
        <translation>Slaughter Date</translation>
    </message>
    <message>
        <source>Espécie</source>
        <translation>Type</translation>
    </message>
    <message>
        <source>Sequência</source>
        <translation>Sequence</translation>
    </message>
    <message>
        <source>ATIVO</source>
        <translation>ACTIVE</translation>
    </message>
</context>
<context>
    <name>LookupDialog</name>
    <message>
        <source>Pesquisa </source>
        <translation>Search </translation>
    </message>
    <message>
        <source>&amp;OK</source>
        <translation>&amp;OK</translation>
    </message>
    <message>
        <source>&amp;Cancela</source>
        <translation>&amp;Cancel</translation>
    </message>
    <message>
        <source>Localiza um registro</source>
        <translation>Find a record</translation>
    </message>
    <message>
        <source>&amp;Maiúsculas</source>
        <translation>&amp;Uppercase</translation>
    </message>
    <message>
        <source>Mi&amp;núsculas</source>
        <translation>Lo&amp;wercase</translation>
    </message>
    <message>
        <source>&amp;Idêntico</source>
        <translation>&amp;Exact</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Cancela</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>&amp;Localizar</source>
        <translation>&amp;Find</translation>
    </message>
    <message>
        <source>Localizar</source>
        <translation>Find</translation>
    </message>
    <message>
        <source>Iniciado</source>
        <translation>Starts with</translation>
    </message>
    <message>
        <source>Finalizado</source>
        <translation>Ends with</translation>
    </message>
    <message>
        <source>Contendo</source>
        <translation>Contains</translation>
    </message>
    <message>
        <source>&amp;Pesquisar</source>
        <translation>&amp;Search</translation>
    </message>
    <message>
        <source>Modo de Pesquisa:</source>
        <translation>Search mode:</translation>
    </message>
    <message>
        <source>Conteúdo</source>
        <translation>Contents</translation>
    </message>
    <message>
        <source>Considera o conteúdo do campo para executar a pesquisa</source>
        <translation>Searches the whole field</translation>
    </message>
    <message>
        <source>Iniciado por</source>
        <translation>Starts with</translation>
    </message>
    <message>
        <source>Considera o início do campo para executar a pesquisa</source>
        <translation>Searches the start of the field</translation>
    </message>
    <message>
        <source>Finalizado por</source>
        <translation>Ends with</translation>
    </message>
    <message>
        <source>Considera o final do campo para executar a pesquisa</source>
        <translation>Searches the end of the field</translation>
    </message>
    <message>
        <source>Erro no filtro!</source>
        <translation>Error in the filter!</translation>
    </message>
    <message>
        <source>Ativos</source>
        <translation>Active</translation>
    </message>
    <message>
        <source>Inativos</source>
        <translation>Inactive</translation>
    </message>
    <message>
        <source>Selecionar Todos</source>
        <translation>Select all</translation>
    </message>
    <message>
        <source>Desmarcar Todos</source>
        <translation>Clear all</translation>
    </message>
    <message>
        <source>Inverter Seleção</source>
        <translation>Invert selection</translation>
    </message>
    <message>
        <source>Informe uma das situações, &quot;Ativo&quot; ou &quot;Inativo&quot; !</source>
        <translation>Choose one of the states, &quot;Active&quot; or &quot;Inactive&quot;.</translation>
    </message>
    <message>
        <source>Selecionar &amp;Tudo</source>
        <translation>Select &amp;All</translation>
    </message>
</context>
<context>
    <name>LookupValues</name>
    <message>
        <source>&lt;Todas&gt;</source>
        <translation>&lt;All&gt;</translation>
    </message>
    <message>
        <source>&lt;Todos&gt;</source>
        <translation>&lt;All&gt;</translation>
    </message>
    <message>
        <source>&lt;Sem Câmara&gt;</source>
        <translation>&lt;No Cold Room&gt;</translation>
    </message>
    <message>
        <source>&lt;Sem Contrato&gt;</source>
        <translation>&lt;No Contract&gt;</translation>
    </message>
</context>
<context>
    <name>Preferencias</name>
    <message>
        <source>o nome do arquivo é longo demais</source>
        <translation>the file name is too long</translation>
    </message>
    <message>
        <source>a pasta não existe e não pôde ser criada</source>
        <translation>the folder does not exist and could not be created</translation>
    </message>
    <message>
        <source>não há permissão de escrita</source>
        <translation>there is no permission to write</translation>
    </message>
    <message>
        <source>o disco recusou a gravação</source>
        <translation>the disk refused the write</translation>
    </message>
    <message>
        <source>O arquivo de preferências %1 estava danificado e foi guardado como %2. As preferências que puderam ser lidas foram mantidas.</source>
        <translation>The preferences file %1 was damaged and has been kept as %2. The preferences that could be read were kept.</translation>
    </message>
    <message>
        <source>Não foi possível gravar as preferências em %1: %2.</source>
        <translation>The preferences could not be saved in %1: %2.</translation>
    </message>
</context>
<context>
    <name>Quebras</name>
    <message>
        <source>por Linha de Produto</source>
        <translation>by Product Line</translation>
    </message>
    <message>
        <source>por Contrato</source>
        <translation>by Contract</translation>
    </message>
    <message>
        <source>por Data de Produção</source>
        <translation>by Production Date</translation>
    </message>
    <message>
        <source>por Data de Embalagem e Data de Produção</source>
        <translation>by Packaging Date and Production Date</translation>
    </message>
    <message>
        <source>por Produto e Data de Produção</source>
        <translation>by Product and Production Date</translation>
    </message>
    <message>
        <source>por Câmara</source>
        <translation>by Cold Room</translation>
    </message>
    <message>
        <source>por Código de Rastreabilidade</source>
        <translation>by Traceability Code</translation>
    </message>
    <message>
        <source>por Produto, Data de Produção e Validade</source>
        <translation>by Product, Production Date and Expiry</translation>
    </message>
    <message>
        <source>por Produto, Data de Produção e SIF</source>
        <translation>by Product, Production Date and SIF</translation>
    </message>
    <message>
        <source>por Família e Grupo</source>
        <translation>by Family and Group</translation>
    </message>
    <message>
        <source>por Tipo Conversão</source>
        <translation>by Preservation Type</translation>
    </message>
    <message>
        <source>por Classificação Abate</source>
        <translation>by Slaughter Classification</translation>
    </message>
    <message>
        <source>por Nomenclatura e Linha de Produto</source>
        <translation>by Nomenclature and Product Line</translation>
    </message>
    <message>
        <source>por Lote Separação</source>
        <translation>by Picking Lot</translation>
    </message>
    <message>
        <source>por Camara e Endereço</source>
        <translation>by Cold Room and Address</translation>
    </message>
    <message>
        <source>por Almoxarifado</source>
        <translation>by Warehouse</translation>
    </message>
</context>
<context>
    <name>RegrasPainel</name>
    <message>
        <source>Almoxarifado não localizado!</source>
        <translation>Warehouse not found!</translation>
    </message>
    <message>
        <source>Produto não encontrado para esta linha ou não cadastrado no sistema!</source>
        <translation>Product not found for this line or not registered in the system!</translation>
    </message>
    <message>
        <source>Mix de Produto não encontrado ou não cadastrado no sistema!</source>
        <translation>Product mix not found or not registered in the system!</translation>
    </message>
    <message>
        <source>Endereço inválido ou não cadastrado.</source>
        <translation>Invalid or unregistered address.</translation>
    </message>
</context>
<context>
    <name>RelatorioEstoque</name>
    <message>
        <source>Campo Inválido: %1</source>
        <translation>Invalid field: %1</translation>
    </message>
    <message>
        <source>Período de Produção inválido!</source>
        <translation>Invalid production period!</translation>
    </message>
    <message>
        <source>Período de Embalagem inválido!</source>
        <translation>Invalid packaging period!</translation>
    </message>
    <message>
        <source>ATENÇÃO! É necessário informar a quantidade de Dias Estoque Inicial. Por favor verifique.</source>
        <translation>ATTENTION! The initial number of days in stock must be given. Please check.</translation>
    </message>
    <message>
        <source>ATENÇÃO! É necessário informar a quantidade de Dias Estoque Final. Por favor verifique.</source>
        <translation>ATTENTION! The final number of days in stock must be given. Please check.</translation>
    </message>
    <message>
        <source>ATENÇÃO! A quantidade de Dias Estoque Final não pode ser menor que a quantidade de Dias Estoque Inicial. Por favor verifique.</source>
        <translation>ATTENTION! The final number of days in stock cannot be less than the initial number. Please check.</translation>
    </message>
    <message>
        <source>ATENÇÃO! É necessário informar o Mix de Produto. Por favor verifique.</source>
        <translation>ATTENTION! The product mix must be given. Please check.</translation>
    </message>
    <message>
        <source>ATENÇÃO! A quebra por Classificação Abate só é possível para produtos do tipo Tendal.</source>
        <translation>ATTENTION! The breakdown by slaughter classification is only possible for carcass products.</translation>
    </message>
    <message>
        <source>OPERAÇÃO NÃO PERMITIDA!  Não é possivel utilizar a opção de Filtro por Data Base existem etiquetas expedidas ou canceladas sem registro no campo data movimentação saída</source>
        <translation>OPERATION NOT ALLOWED!  The base date filter cannot be used: there are shipped or cancelled labels with no outgoing movement date</translation>
    </message>
    <message>
        <source>Atenção! Para os parâmetros informados não existe dados para ser impresso!</source>
        <translation>Attention! There is no data to print for the filters given!</translation>
    </message>
    <message>
        <source>Não existe dados para Impressão</source>
        <translation>There is no data to print</translation>
    </message>
</context>
<context>
    <name>ReportTexts</name>
    <message>
        <source>Página %1 de %2</source>
        <translation>Page %1 of %2</translation>
    </message>
    <message>
        <source>Gerando...</source>
        <translation>Generating...</translation>
    </message>
    <message>
        <source>Gerando... %1 páginas</source>
        <translation>Generating... %1 pages</translation>
    </message>
    <message>
        <source>Imprimindo a página %1 (%2 linhas)</source>
        <translation>Printing page %1 (%2 rows)</translation>
    </message>
    <message>
        <source>Gravando a página %1 (%2 linhas)</source>
        <translation>Writing page %1 (%2 rows)</translation>
    </message>
    <message>
        <source>Cancelar</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>Página %1 de %2 (relatório incompleto: cancelado)</source>
        <translation>Page %1 of %2 (incomplete report: cancelled)</translation>
    </message>
    <message>
        <source>Aguardando o banco de dados... %1</source>
        <translation>Waiting for the database... %1</translation>
    </message>
</context>
<context>
    <name>TF_Consult_Form5</name>
    <message>
        <source>Fechar a janela</source>
        <translation>Close the window</translation>
    </message>
    <message>
        <source>&amp;Localizar</source>
        <translation>&amp;Find</translation>
    </message>
    <message>
        <source>Localiza um registro</source>
        <translation>Find a record</translation>
    </message>
    <message>
        <source>&amp;Detalhes</source>
        <translation>&amp;Details</translation>
    </message>
    <message>
        <source>Exibir detalhes do item selecionado</source>
        <translation>Show the selected item&apos;s details</translation>
    </message>
    <message>
        <source>&amp;Imprime</source>
        <translation>&amp;Print</translation>
    </message>
    <message>
        <source>Imprimir os dados da consulta</source>
        <translation>Print the query&apos;s data</translation>
    </message>
    <message>
        <source>&amp;Gráfico</source>
        <translation>&amp;Chart</translation>
    </message>
    <message>
        <source>Exibir o gráfico da consulta</source>
        <translation>Show the query&apos;s chart</translation>
    </message>
</context>
<context>
    <name>TF_Erro</name>
    <message>
        <source>Mensagem</source>
        <translation>Message</translation>
    </message>
    <message>
        <source>&amp;OK</source>
        <translation>&amp;OK</translation>
    </message>
    <message>
        <source>Copiar informações técnicas</source>
        <translation>Copy technical details</translation>
    </message>
    <message>
        <source>Fechar</source>
        <translation>Close</translation>
    </message>
    <message>
        <source> (código %1)</source>
        <translation> (code %1)</translation>
    </message>
    <message>
        <source>Não foi possível obter a mensagem do banco de dados: </source>
        <translation>The database&apos;s message could not be read: </translation>
    </message>
</context>
<context>
    <name>TF_Preview</name>
    <message>
        <source>Visualização</source>
        <translation>Preview</translation>
    </message>
    <message>
        <source>Imprime</source>
        <translation>Print</translation>
    </message>
    <message>
        <source>Ir para página ...</source>
        <translation>Go to page ...</translation>
    </message>
    <message>
        <source>Zoom</source>
        <translation>Zoom</translation>
    </message>
    <message>
        <source>Sair</source>
        <translation>Exit</translation>
    </message>
    <message>
        <source>&amp;Sair</source>
        <translation>E&amp;xit</translation>
    </message>
    <message>
        <source>Fechar a janela</source>
        <translation>Close the window</translation>
    </message>
    <message>
        <source>&amp;Imprime</source>
        <translation>&amp;Print</translation>
    </message>
    <message>
        <source>Imprimir o relatório</source>
        <translation>Print the report</translation>
    </message>
    <message>
        <source>E&amp;xportar</source>
        <translation>E&amp;xport</translation>
    </message>
    <message>
        <source>Exportar o relatório</source>
        <translation>Export the report</translation>
    </message>
    <message>
        <source>Paginação</source>
        <translation>Pages</translation>
    </message>
    <message>
        <source>Primeira página</source>
        <translation>First page</translation>
    </message>
    <message>
        <source>Página anterior</source>
        <translation>Previous page</translation>
    </message>
    <message>
        <source>Ir para a página ...</source>
        <translation>Go to page ...</translation>
    </message>
    <message>
        <source>Próxima página</source>
        <translation>Next page</translation>
    </message>
    <message>
        <source>Última página</source>
        <translation>Last page</translation>
    </message>
    <message>
        <source>Largura da Página</source>
        <translation>Page Width</translation>
    </message>
    <message>
        <source>Página Inteira</source>
        <translation>Whole Page</translation>
    </message>
    <message>
        <source>Tamanho Normal</source>
        <translation>Normal Size</translation>
    </message>
</context>
<context>
    <name>TF_Print_Form5</name>
    <message>
        <source>&amp;Visualiza</source>
        <translation>&amp;View</translation>
    </message>
    <message>
        <source>&amp;Imprime</source>
        <translation>&amp;Print</translation>
    </message>
    <message>
        <source>E&amp;xportar</source>
        <translation>E&amp;xport</translation>
    </message>
    <message>
        <source>&amp;Envia</source>
        <translation>&amp;Send</translation>
    </message>
    <message>
        <source>&amp;Sair</source>
        <translation>E&amp;xit</translation>
    </message>
    <message>
        <source>Exibir o relatório em vídeo</source>
        <translation>View the report on video</translation>
    </message>
    <message>
        <source>Imprimir o relatório</source>
        <translation>Print the report</translation>
    </message>
    <message>
        <source>Exportar</source>
        <translation>Export</translation>
    </message>
    <message>
        <source>Enviar E-mail</source>
        <translation>Send E-mail</translation>
    </message>
    <message>
        <source>Fechar a janela</source>
        <translation>Close the window</translation>
    </message>
    <message>
        <source>Warning</source>
        <translation>Warning</translation>
    </message>
    <message>
        <source>Error</source>
        <translation>Error</translation>
    </message>
    <message>
        <source>Information</source>
        <translation>Information</translation>
    </message>
    <message>
        <source>Confirm</source>
        <translation>Confirm</translation>
    </message>
    <message>
        <source>&amp;Yes</source>
        <translation>&amp;Yes</translation>
    </message>
    <message>
        <source>&amp;No</source>
        <translation>&amp;No</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>&amp;Abort</source>
        <translation>&amp;Abort</translation>
    </message>
    <message>
        <source>&amp;Retry</source>
        <translation>&amp;Retry</translation>
    </message>
    <message>
        <source>&amp;Ignore</source>
        <translation>&amp;Ignore</translation>
    </message>
    <message>
        <source>&amp;All</source>
        <translation>&amp;All</translation>
    </message>
    <message>
        <source>N&amp;o to All</source>
        <translation>N&amp;o to All</translation>
    </message>
    <message>
        <source>Yes to &amp;All</source>
        <translation>Yes to &amp;All</translation>
    </message>
    <message>
        <source>&amp;Help</source>
        <translation>&amp;Help</translation>
    </message>
    <message>
        <source>Relatorio</source>
        <translation>Report</translation>
    </message>
    <message>
        <source>O Arquivo informado já existe. <byte value="xd"/>
Deseja sobrescrever o arquivo existente?</source>
        <translation>The file given already exists. <byte value="xd"/>
Do you want to overwrite it?</translation>
    </message>
    <message>
        <source>Relatório exportado com sucesso</source>
        <translation>Report exported successfully</translation>
    </message>
    <message>
        <source>Exportando a planilha...</source>
        <translation>Exporting the spreadsheet...</translation>
    </message>
    <message>
        <source>Compactando a planilha...</source>
        <translation>Compressing the spreadsheet...</translation>
    </message>
    <message>
        <source>Cancelar</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>Exportação concluída! <byte value="xd"/>
Deseja visualizar a planilha?</source>
        <translation>Export finished! <byte value="xd"/>
Do you want to view the spreadsheet?</translation>
    </message>
    <message>
        <source>.:: Processo Concluído ::.</source>
        <translation>.:: Process Finished ::.</translation>
    </message>
    <message>
        <source>Erro ao Gerar Arquivo! Por favor verifique se esta instalado o programa: Office ou OpenOffice.</source>
        <translation>Error creating the file! Please check that Office or OpenOffice is installed.</translation>
    </message>
    <message>
        <source>Não foi possível iniciar o Microsoft Excel ou o OpenOffice.<byte value="xd"/>
Verifique se algum destes softwares estão instalado!</source>
        <translation>Microsoft Excel or OpenOffice could not be started.<byte value="xd"/>
Please check that one of them is installed!</translation>
    </message>
    <message>
        <source>.:: Advertência ::.</source>
        <translation>.:: Warning ::.</translation>
    </message>
</context>
<context>
    <name>TF_ProcessarContabilizacaoInconsistencia</name>
    <message>
        <source>Empresa</source>
        <translation>Company</translation>
    </message>
    <message>
        <source>Data</source>
        <translation>Date</translation>
    </message>
    <message>
        <source>Chave</source>
        <translation>Key</translation>
    </message>
    <message>
        <source>Espécie</source>
        <translation>Type</translation>
    </message>
    <message>
        <source>Documento</source>
        <translation>Document</translation>
    </message>
    <message>
        <source>Descrição</source>
        <translation>Description</translation>
    </message>
    <message>
        <source>Inconsistências Contábeis</source>
        <translation>Accounting Inconsistencies</translation>
    </message>
    <message>
        <source>&amp;Imprime</source>
        <translation>&amp;Print</translation>
    </message>
    <message>
        <source>Imprimir o relatório</source>
        <translation>Print the report</translation>
    </message>
</context>
<context>
    <name>TF_REstoqueGeral</name>
    <message>
        <source>Salvar filtros</source>
        <translation>Save filters</translation>
    </message>
    <message>
        <source>Nome dos filtros:</source>
        <translation>Name of the filters:</translation>
    </message>
    <message>
        <source>Já existem filtros salvos com o nome &quot;%1&quot;. Deseja substituí-los?</source>
        <translation>Filters named &quot;%1&quot; are already saved. Do you want to replace them?</translation>
    </message>
    <message>
        <source>&amp;Salvar filtros...</source>
        <translation>&amp;Save filters...</translation>
    </message>
    <message>
        <source>&amp;Últimos filtros</source>
        <translation>&amp;Last filters</translation>
    </message>
    <message>
        <source>&amp;Excluir</source>
        <translation>&amp;Delete</translation>
    </message>
    <message>
        <source>..:: Atenção ::..</source>
        <translation>..:: Attention ::..</translation>
    </message>
    <message>
        <source>Data inválida: %1. Informe uma data existente, no formato dd/mm/aaaa.</source>
        <translation>Invalid date: %1. Enter an existing date, in the format dd/mm/yyyy.</translation>
    </message>
    <message>
        <source>EST03 - Estoque Físico de Produto Acabado</source>
        <translation>EST03 - Physical Stock of Finished Product</translation>
    </message>
    <message>
        <source>Empresa</source>
        <translation>Company</translation>
    </message>
    <message>
        <source>Almoxarifado</source>
        <translation>Warehouse</translation>
    </message>
    <message>
        <source>Linha de Produto</source>
        <translation>Product Line</translation>
    </message>
    <message>
        <source>Câmara</source>
        <translation>Cold Room</translation>
    </message>
    <message>
        <source>Contrato</source>
        <translation>Contract</translation>
    </message>
    <message>
        <source>Tipo Conservação</source>
        <translation>Preservation Type</translation>
    </message>
    <message>
        <source>Código Produto</source>
        <translation>Product Code</translation>
    </message>
    <message>
        <source>    Mix de Produto</source>
        <translation>          Product Mix</translation>
    </message>
    <message>
        <source>SIF</source>
        <translation>SIF</translation>
    </message>
    <message>
        <source>Tipo Produto</source>
        <translation>Product Type</translation>
    </message>
    <message>
        <source>Tendal</source>
        <translation>Carcass</translation>
    </message>
    <message>
        <source>Desossa</source>
        <translation>Deboned</translation>
    </message>
    <message>
        <source>Miúdos</source>
        <translation>Offal</translation>
    </message>
    <message>
        <source>Sub-Produto</source>
        <translation>By-Product</translation>
    </message>
    <message>
        <source>           Data Base</source>
        <translation>           Base Date</translation>
    </message>
    <message>
        <source>    Data Produção</source>
        <translation>   Production Date</translation>
    </message>
    <message>
        <source>a</source>
        <translation>to</translation>
    </message>
    <message>
        <source>Dias Estoque</source>
        <translation>Days in Stock</translation>
    </message>
    <message>
        <source>à</source>
        <translation>to</translation>
    </message>
    <message>
        <source>Espécie Movimento</source>
        <translation>Movement Type</translation>
    </message>
    <message>
        <source> Data Embalagem</source>
        <translation>   Packaging Date</translation>
    </message>
    <message>
        <source>Lote Abate</source>
        <translation>Slaughter Lot</translation>
    </message>
    <message>
        <source>Listar Somente Caixas em Câmaras Disponíveis para Venda</source>
        <translation>List Only Boxes in Cold Rooms Available for Sale</translation>
    </message>
    <message>
        <source>Produção Bloqueada</source>
        <translation>Blocked Production</translation>
    </message>
    <message>
        <source>Listar</source>
        <translation>List</translation>
    </message>
    <message>
        <source>Não Listar</source>
        <translation>Do Not List</translation>
    </message>
    <message>
        <source>Lista somente bloqueadas</source>
        <translation>List blocked only</translation>
    </message>
    <message>
        <source>Quebra</source>
        <translation>Breakdown</translation>
    </message>
    <message>
        <source>Endereço</source>
        <translation>Address</translation>
    </message>
    <message>
        <source>Rua</source>
        <translation>Street</translation>
    </message>
    <message>
        <source>Coluna</source>
        <translation>Column</translation>
    </message>
    <message>
        <source>Nível</source>
        <translation>Level</translation>
    </message>
    <message>
        <source>Apto</source>
        <translation>Apt.</translation>
    </message>
    <message>
        <source>Opção</source>
        <translation>Option</translation>
    </message>
    <message>
        <source>Analítico</source>
        <translation>Detailed</translation>
    </message>
    <message>
        <source>Sintético</source>
        <translation>Summary</translation>
    </message>
    <message>
        <source>Ordem Código</source>
        <translation>Code Order</translation>
    </message>
    <message>
        <source>Ordem Alfabética</source>
        <translation>Alphabetical Order</translation>
    </message>
    <message>
        <source>&amp;Filtros</source>
        <translation>&amp;Filters</translation>
    </message>
    <message>
        <source>&amp;Restaura</source>
        <translation>&amp;Restore</translation>
    </message>
    <message>
        <source>Salvar e recuperar filtros</source>
        <translation>Save and recall filters</translation>
    </message>
    <message>
        <source>Restaurar os filtros da última vez</source>
        <translation>Restore the last filters used</translation>
    </message>
    <message>
        <source>Agrupar Etiquetas Endereçadas</source>
        <translation>Group Addressed Labels</translation>
    </message>
</context>
<context>
    <name>TF_RelatorioExportar</name>
    <message>
        <source>Exportar</source>
        <translation>Export</translation>
    </message>
    <message>
        <source>&amp;Salvar</source>
        <translation>&amp;Save</translation>
    </message>
    <message>
        <source>Salvar</source>
        <translation>Save</translation>
    </message>
    <message>
        <source>Formato</source>
        <translation>Format</translation>
    </message>
    <message>
        <source>Caminho</source>
        <translation>Path</translation>
    </message>
    <message>
        <source>Não foi informado o caminho para salvar o arquivo. Por favor, verifique!</source>
        <translation>No path was given to save the file. Please check!</translation>
    </message>
</context>
<context>
    <name>TF_Single_Form5</name>
    <message>
        <source>&amp;Sair</source>
        <translation>E&amp;xit</translation>
    </message>
    <message>
        <source>Fechar a tela</source>
        <translation>Close the screen</translation>
    </message>
</context>
</TS>
