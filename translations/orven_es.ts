<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="es" sourcelanguage="pt_BR">
<context>
    <name>Library</name>
    <message>
        <source>Data/hora do servidor é muito diferente do computador local.</source>
        <translation>La fecha/hora del servidor es muy diferente de la del equipo local.</translation>
    </message>
</context>
<context>
    <name>LookupColumns</name>
    <message>
        <source>Código</source>
        <translation>Código</translation>
    </message>
    <message>
        <source>Código Empresa</source>
        <translation>Código Empresa</translation>
    </message>
    <message>
        <source>Código Produto</source>
        <translation>Código Producto</translation>
    </message>
    <message>
        <source>Razão Social</source>
        <translation>Razón Social</translation>
    </message>
    <message>
        <source>Descrição</source>
        <translation>Descripción</translation>
    </message>
    <message>
        <source>Linha</source>
        <translation>Línea</translation>
    </message>
    <message>
        <source>Câmara</source>
        <translation>Cámara</translation>
    </message>
    <message>
        <source>Número Câmara</source>
        <translation>Número Cámara</translation>
    </message>
    <message>
        <source>Id</source>
        <translation>Id</translation>
    </message>
    <message>
        <source>Ordem venda</source>
        <translation>Orden de venta</translation>
    </message>
    <message>
        <source>Número ref.</source>
        <translation>Número ref.</translation>
    </message>
    <message>
        <source>Número Lote</source>
        <translation>Número Lote</translation>
    </message>
    <message>
        <source>Data Abate</source>
        <translation>Fecha Faena</translation>
    </message>
    <message>
        <source>Espécie</source>
        <translation>Especie</translation>
    </message>
    <message>
        <source>Sequência</source>
        <translation>Secuencia</translation>
    </message>
    <message>
        <source>ATIVO</source>
        <translation>ACTIVO</translation>
    </message>
</context>
<context>
    <name>LookupDialog</name>
    <message>
        <source>Pesquisa </source>
        <translation>Búsqueda </translation>
    </message>
    <message>
        <source>&amp;OK</source>
        <translation>&amp;Aceptar</translation>
    </message>
    <message>
        <source>&amp;Cancela</source>
        <translation>&amp;Cancelar</translation>
    </message>
    <message>
        <source>Localiza um registro</source>
        <translation>Localiza un registro</translation>
    </message>
    <message>
        <source>&amp;Maiúsculas</source>
        <translation>&amp;Mayúsculas</translation>
    </message>
    <message>
        <source>Mi&amp;núsculas</source>
        <translation>Mi&amp;núsculas</translation>
    </message>
    <message>
        <source>&amp;Idêntico</source>
        <translation>&amp;Idéntico</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>Aceptar</translation>
    </message>
    <message>
        <source>Cancela</source>
        <translation>Cancelar</translation>
    </message>
    <message>
        <source>&amp;Localizar</source>
        <translation>&amp;Localizar</translation>
    </message>
    <message>
        <source>Localizar</source>
        <translation>Localizar</translation>
    </message>
    <message>
        <source>Iniciado</source>
        <translation>Comienza con</translation>
    </message>
    <message>
        <source>Finalizado</source>
        <translation>Termina con</translation>
    </message>
    <message>
        <source>Contendo</source>
        <translation>Contiene</translation>
    </message>
    <message>
        <source>&amp;Pesquisar</source>
        <translation>&amp;Buscar</translation>
    </message>
    <message>
        <source>Modo de Pesquisa:</source>
        <translation>Modo de búsqueda:</translation>
    </message>
    <message>
        <source>Conteúdo</source>
        <translation>Contenido</translation>
    </message>
    <message>
        <source>Considera o conteúdo do campo para executar a pesquisa</source>
        <translation>Busca en el contenido del campo</translation>
    </message>
    <message>
        <source>Iniciado por</source>
        <translation>Comienza por</translation>
    </message>
    <message>
        <source>Considera o início do campo para executar a pesquisa</source>
        <translation>Busca en el inicio del campo</translation>
    </message>
    <message>
        <source>Finalizado por</source>
        <translation>Termina en</translation>
    </message>
    <message>
        <source>Considera o final do campo para executar a pesquisa</source>
        <translation>Busca en el final del campo</translation>
    </message>
    <message>
        <source>Erro no filtro!</source>
        <translation>¡Error en el filtro!</translation>
    </message>
    <message>
        <source>Ativos</source>
        <translation>Activos</translation>
    </message>
    <message>
        <source>Inativos</source>
        <translation>Inactivos</translation>
    </message>
    <message>
        <source>Selecionar Todos</source>
        <translation>Seleccionar todos</translation>
    </message>
    <message>
        <source>Desmarcar Todos</source>
        <translation>Desmarcar todos</translation>
    </message>
    <message>
        <source>Inverter Seleção</source>
        <translation>Invertir selección</translation>
    </message>
    <message>
        <source>Informe uma das situações, &quot;Ativo&quot; ou &quot;Inativo&quot; !</source>
        <translation>Indique una de las situaciones, &quot;Activo&quot; o &quot;Inactivo&quot;.</translation>
    </message>
    <message>
        <source>Selecionar &amp;Tudo</source>
        <translation>Seleccionar &amp;todo</translation>
    </message>
</context>
<context>
    <name>LookupValues</name>
    <message>
        <source>&lt;Todas&gt;</source>
        <translation>&lt;Todas&gt;</translation>
    </message>
    <message>
        <source>&lt;Todos&gt;</source>
        <translation>&lt;Todos&gt;</translation>
    </message>
    <message>
        <source>&lt;Sem Câmara&gt;</source>
        <translation>&lt;Sin Cámara&gt;</translation>
    </message>
    <message>
        <source>&lt;Sem Contrato&gt;</source>
        <translation>&lt;Sin Contrato&gt;</translation>
    </message>
</context>
<context>
    <name>Preferencias</name>
    <message>
        <source>o nome do arquivo é longo demais</source>
        <translation>el nombre del archivo es demasiado largo</translation>
    </message>
    <message>
        <source>a pasta não existe e não pôde ser criada</source>
        <translation>la carpeta no existe y no se pudo crear</translation>
    </message>
    <message>
        <source>não há permissão de escrita</source>
        <translation>no hay permiso de escritura</translation>
    </message>
    <message>
        <source>o disco recusou a gravação</source>
        <translation>el disco rechazó la escritura</translation>
    </message>
    <message>
        <source>O arquivo de preferências %1 estava danificado e foi guardado como %2. As preferências que puderam ser lidas foram mantidas.</source>
        <translation>El archivo de preferencias %1 estaba dañado y se guardó como %2. Se mantuvieron las preferencias que se pudieron leer.</translation>
    </message>
    <message>
        <source>Não foi possível gravar as preferências em %1: %2.</source>
        <translation>No se pudieron guardar las preferencias en %1: %2.</translation>
    </message>
</context>
<context>
    <name>Quebras</name>
    <message>
        <source>por Linha de Produto</source>
        <translation>por Línea de Producto</translation>
    </message>
    <message>
        <source>por Contrato</source>
        <translation>por Contrato</translation>
    </message>
    <message>
        <source>por Data de Produção</source>
        <translation>por Fecha de Producción</translation>
    </message>
    <message>
        <source>por Data de Embalagem e Data de Produção</source>
        <translation>por Fecha de Embalaje y Fecha de Producción</translation>
    </message>
    <message>
        <source>por Produto e Data de Produção</source>
        <translation>por Producto y Fecha de Producción</translation>
    </message>
    <message>
        <source>por Câmara</source>
        <translation>por Cámara</translation>
    </message>
    <message>
        <source>por Código de Rastreabilidade</source>
        <translation>por Código de Trazabilidad</translation>
    </message>
    <message>
        <source>por Produto, Data de Produção e Validade</source>
        <translation>por Producto, Fecha de Producción y Validez</translation>
    </message>
    <message>
        <source>por Produto, Data de Produção e SIF</source>
        <translation>por Producto, Fecha de Producción y SIF</translation>
    </message>
    <message>
        <source>por Família e Grupo</source>
        <translation>por Familia y Grupo</translation>
    </message>
    <message>
        <source>por Tipo Conversão</source>
        <translation>por Tipo de Conservación</translation>
    </message>
    <message>
        <source>por Classificação Abate</source>
        <translation>por Clasificación de Faena</translation>
    </message>
    <message>
        <source>por Nomenclatura e Linha de Produto</source>
        <translation>por Nomenclatura y Línea de Producto</translation>
    </message>
    <message>
        <source>por Lote Separação</source>
        <translation>por Lote de Separación</translation>
    </message>
    <message>
        <source>por Camara e Endereço</source>
        <translation>por Cámara y Dirección</translation>
    </message>
    <message>
        <source>por Almoxarifado</source>
        <translation>por Almacén</translation>
    </message>
</context>
<context>
    <name>RegrasPainel</name>
    <message>
        <source>Almoxarifado não localizado!</source>
        <translation>¡Almacén no encontrado!</translation>
    </message>
    <message>
        <source>Produto não encontrado para esta linha ou não cadastrado no sistema!</source>
        <translation>¡Producto no encontrado para esta línea o no registrado en el sistema!</translation>
    </message>
    <message>
        <source>Mix de Produto não encontrado ou não cadastrado no sistema!</source>
        <translation>¡Mix de producto no encontrado o no registrado en el sistema!</translation>
    </message>
    <message>
        <source>Endereço inválido ou não cadastrado.</source>
        <translation>Dirección inválida o no registrada.</translation>
    </message>
</context>
<context>
    <name>RelatorioEstoque</name>
    <message>
        <source>Campo Inválido: %1</source>
        <translation>Campo inválido: %1</translation>
    </message>
    <message>
        <source>Período de Produção inválido!</source>
        <translation>¡Período de producción inválido!</translation>
    </message>
    <message>
        <source>Período de Embalagem inválido!</source>
        <translation>¡Período de embalaje inválido!</translation>
    </message>
    <message>
        <source>ATENÇÃO! É necessário informar a quantidade de Dias Estoque Inicial. Por favor verifique.</source>
        <translation>¡ATENCIÓN! Es necesario indicar la cantidad inicial de días en stock. Por favor, verifique.</translation>
    </message>
    <message>
        <source>ATENÇÃO! É necessário informar a quantidade de Dias Estoque Final. Por favor verifique.</source>
        <translation>¡ATENCIÓN! Es necesario indicar la cantidad final de días en stock. Por favor, verifique.</translation>
    </message>
    <message>
        <source>ATENÇÃO! A quantidade de Dias Estoque Final não pode ser menor que a quantidade de Dias Estoque Inicial. Por favor verifique.</source>
        <translation>¡ATENCIÓN! La cantidad final de días en stock no puede ser menor que la inicial. Por favor, verifique.</translation>
    </message>
    <message>
        <source>ATENÇÃO! É necessário informar o Mix de Produto. Por favor verifique.</source>
        <translation>¡ATENCIÓN! Es necesario indicar el mix de producto. Por favor, verifique.</translation>
    </message>
    <message>
        <source>ATENÇÃO! A quebra por Classificação Abate só é possível para produtos do tipo Tendal.</source>
        <translation>¡ATENCIÓN! El quiebre por clasificación de faena solo es posible para productos del tipo Tendal.</translation>
    </message>
    <message>
        <source>OPERAÇÃO NÃO PERMITIDA!  Não é possivel utilizar a opção de Filtro por Data Base existem etiquetas expedidas ou canceladas sem registro no campo data movimentação saída</source>
        <translation>¡OPERACIÓN NO PERMITIDA!  No es posible usar el filtro por fecha base: hay etiquetas despachadas o canceladas sin registro en el campo fecha de movimiento de salida</translation>
    </message>
    <message>
        <source>Atenção! Para os parâmetros informados não existe dados para ser impresso!</source>
        <translation>¡Atención! ¡Con los parámetros indicados no hay datos para imprimir!</translation>
    </message>
    <message>
        <source>Não existe dados para Impressão</source>
        <translation>No hay datos para imprimir</translation>
    </message>
</context>
<context>
    <name>ReportTexts</name>
    <message>
        <source>Página %1 de %2</source>
        <translation>Página %1 de %2</translation>
    </message>
    <message>
        <source>Gerando...</source>
        <translation>Generando...</translation>
    </message>
    <message>
        <source>Gerando... %1 páginas</source>
        <translation>Generando... %1 páginas</translation>
    </message>
    <message>
        <source>Imprimindo a página %1 (%2 linhas)</source>
        <translation>Imprimiendo la página %1 (%2 líneas)</translation>
    </message>
    <message>
        <source>Gravando a página %1 (%2 linhas)</source>
        <translation>Grabando la página %1 (%2 líneas)</translation>
    </message>
    <message>
        <source>Cancelar</source>
        <translation>Cancelar</translation>
    </message>
    <message>
        <source>Página %1 de %2 (relatório incompleto: cancelado)</source>
        <translation>Página %1 de %2 (informe incompleto: cancelado)</translation>
    </message>
    <message>
        <source>Aguardando o banco de dados... %1</source>
        <translation>Esperando la base de datos... %1</translation>
    </message>
</context>
<context>
    <name>TF_Consult_Form5</name>
    <message>
        <source>Fechar a janela</source>
        <translation>Cierre la ventana</translation>
    </message>
    <message>
        <source>&amp;Localizar</source>
        <translation>&amp;Localizar</translation>
    </message>
    <message>
        <source>Localiza um registro</source>
        <translation>Localiza un registro</translation>
    </message>
    <message>
        <source>&amp;Detalhes</source>
        <translation>&amp;Detalles</translation>
    </message>
    <message>
        <source>Exibir detalhes do item selecionado</source>
        <translation>Mostrar los detalles del elemento seleccionado</translation>
    </message>
    <message>
        <source>&amp;Imprime</source>
        <translation>&amp;Imprime</translation>
    </message>
    <message>
        <source>Imprimir os dados da consulta</source>
        <translation>Imprimir los datos de la consulta</translation>
    </message>
    <message>
        <source>&amp;Gráfico</source>
        <translation>&amp;Gráfico</translation>
    </message>
    <message>
        <source>Exibir o gráfico da consulta</source>
        <translation>Mostrar el gráfico de la consulta</translation>
    </message>
</context>
<context>
    <name>TF_Erro</name>
    <message>
        <source>Mensagem</source>
        <translation>Mensaje</translation>
    </message>
    <message>
        <source>&amp;OK</source>
        <translation>&amp;Aceptar</translation>
    </message>
    <message>
        <source>Copiar informações técnicas</source>
        <translation>Copiar información técnica</translation>
    </message>
    <message>
        <source>Fechar</source>
        <translation>Cerrar</translation>
    </message>
    <message>
        <source> (código %1)</source>
        <translation> (código %1)</translation>
    </message>
    <message>
        <source>Não foi possível obter a mensagem do banco de dados: </source>
        <translation>No fue posible obtener el mensaje de la base de datos: </translation>
    </message>
</context>
<context>
    <name>TF_Preview</name>
    <message>
        <source>Visualização</source>
        <translation>Vista previa</translation>
    </message>
    <message>
        <source>Imprime</source>
        <translation>Imprime</translation>
    </message>
    <message>
        <source>Ir para página ...</source>
        <translation>Ir a la página ...</translation>
    </message>
    <message>
        <source>Zoom</source>
        <translation>Zoom</translation>
    </message>
    <message>
        <source>Sair</source>
        <translation>Salir</translation>
    </message>
    <message>
        <source>&amp;Sair</source>
        <translation>&amp;Salir</translation>
    </message>
    <message>
        <source>Fechar a janela</source>
        <translation>Cierre la ventana</translation>
    </message>
    <message>
        <source>&amp;Imprime</source>
        <translation>&amp;Imprime</translation>
    </message>
    <message>
        <source>Imprimir o relatório</source>
        <translation>Imprimir el informe</translation>
    </message>
    <message>
        <source>E&amp;xportar</source>
        <translation>E&amp;xportar</translation>
    </message>
    <message>
        <source>Exportar o relatório</source>
        <translation>Exportar el informe</translation>
    </message>
    <message>
        <source>Paginação</source>
        <translation>Paginación</translation>
    </message>
    <message>
        <source>Primeira página</source>
        <translation>Primera página</translation>
    </message>
    <message>
        <source>Página anterior</source>
        <translation>Página anterior</translation>
    </message>
    <message>
        <source>Ir para a página ...</source>
        <translation>Ir a la página ...</translation>
    </message>
    <message>
        <source>Próxima página</source>
        <translation>Página siguiente</translation>
    </message>
    <message>
        <source>Última página</source>
        <translation>Última página</translation>
    </message>
    <message>
        <source>Largura da Página</source>
        <translation>Ancho de página</translation>
    </message>
    <message>
        <source>Página Inteira</source>
        <translation>Página completa</translation>
    </message>
    <message>
        <source>Tamanho Normal</source>
        <translation>Tamaño normal</translation>
    </message>
</context>
<context>
    <name>TF_Print_Form5</name>
    <message>
        <source>&amp;Visualiza</source>
        <translation>&amp;Ver</translation>
    </message>
    <message>
        <source>&amp;Imprime</source>
        <translation>&amp;Imprime</translation>
    </message>
    <message>
        <source>E&amp;xportar</source>
        <translation>E&amp;xportar</translation>
    </message>
    <message>
        <source>&amp;Envia</source>
        <translation>&amp;Envia</translation>
    </message>
    <message>
        <source>&amp;Sair</source>
        <translation>&amp;Salir</translation>
    </message>
    <message>
        <source>Exibir o relatório em vídeo</source>
        <translation>Vea el informe en video</translation>
    </message>
    <message>
        <source>Imprimir o relatório</source>
        <translation>Imprimir el informe</translation>
    </message>
    <message>
        <source>Exportar</source>
        <translation>Exportar</translation>
    </message>
    <message>
        <source>Enviar E-mail</source>
        <translation>Enviar correo</translation>
    </message>
    <message>
        <source>Fechar a janela</source>
        <translation>Cierre la ventana</translation>
    </message>
    <message>
        <source>Warning</source>
        <translation>Advertencia</translation>
    </message>
    <message>
        <source>Error</source>
        <translation>Error</translation>
    </message>
    <message>
        <source>Information</source>
        <translation>Información</translation>
    </message>
    <message>
        <source>Confirm</source>
        <translation>Confirmar</translation>
    </message>
    <message>
        <source>&amp;Yes</source>
        <translation>&amp;Sí</translation>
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
        <translation>Cancelar</translation>
    </message>
    <message>
        <source>&amp;Abort</source>
        <translation>&amp;Abortar</translation>
    </message>
    <message>
        <source>&amp;Retry</source>
        <translation>&amp;Reintente</translation>
    </message>
    <message>
        <source>&amp;Ignore</source>
        <translation>&amp;Pasar por alto</translation>
    </message>
    <message>
        <source>&amp;All</source>
        <translation>&amp;Todo</translation>
    </message>
    <message>
        <source>N&amp;o to All</source>
        <translation>N&amp;o a todo</translation>
    </message>
    <message>
        <source>Yes to &amp;All</source>
        <translation>Sí &amp;a todo</translation>
    </message>
    <message>
        <source>&amp;Help</source>
        <translation>&amp;Ayudar</translation>
    </message>
    <message>
        <source>Relatorio</source>
        <translation>Reporte</translation>
    </message>
    <message>
        <source>O Arquivo informado já existe. <byte value="xd"/>
Deseja sobrescrever o arquivo existente?</source>
        <translation>El archivo indicado ya existe. <byte value="xd"/>
¿Desea sobrescribir el archivo existente?</translation>
    </message>
    <message>
        <source>Relatório exportado com sucesso</source>
        <translation>Informe exportado con éxito</translation>
    </message>
    <message>
        <source>Exportando a planilha...</source>
        <translation>Exportando la hoja de cálculo...</translation>
    </message>
    <message>
        <source>Compactando a planilha...</source>
        <translation>Comprimiendo la hoja de cálculo...</translation>
    </message>
    <message>
        <source>Cancelar</source>
        <translation>Cancelar</translation>
    </message>
    <message>
        <source>Exportação concluída! <byte value="xd"/>
Deseja visualizar a planilha?</source>
        <translation>¡Exportación concluida! <byte value="xd"/>
¿Desea ver la hoja de cálculo?</translation>
    </message>
    <message>
        <source>.:: Processo Concluído ::.</source>
        <translation>.:: Proceso concluido ::.</translation>
    </message>
    <message>
        <source>Erro ao Gerar Arquivo! Por favor verifique se esta instalado o programa: Office ou OpenOffice.</source>
        <translation>¡Error al generar el archivo! Por favor, verifique que esté instalado el programa Office u OpenOffice.</translation>
    </message>
    <message>
        <source>Não foi possível iniciar o Microsoft Excel ou o OpenOffice.<byte value="xd"/>
Verifique se algum destes softwares estão instalado!</source>
        <translation>No fue posible iniciar Microsoft Excel u OpenOffice.<byte value="xd"/>
¡Verifique que alguno de estos programas esté instalado!</translation>
    </message>
    <message>
        <source>.:: Advertência ::.</source>
        <translation>.:: Advertencia ::.</translation>
    </message>
</context>
<context>
    <name>TF_ProcessarContabilizacaoInconsistencia</name>
    <message>
        <source>Empresa</source>
        <translation>Empresa</translation>
    </message>
    <message>
        <source>Data</source>
        <translation>Fecha</translation>
    </message>
    <message>
        <source>Chave</source>
        <translation>Clave</translation>
    </message>
    <message>
        <source>Espécie</source>
        <translation>Especie</translation>
    </message>
    <message>
        <source>Documento</source>
        <translation>Documento</translation>
    </message>
    <message>
        <source>Descrição</source>
        <translation>Descripción</translation>
    </message>
    <message>
        <source>Inconsistências Contábeis</source>
        <translation>Inconsistencias contables</translation>
    </message>
    <message>
        <source>&amp;Imprime</source>
        <translation>&amp;Imprime</translation>
    </message>
    <message>
        <source>Imprimir o relatório</source>
        <translation>Imprimir el informe</translation>
    </message>
</context>
<context>
    <name>TF_REstoqueGeral</name>
    <message>
        <source>Salvar filtros</source>
        <translation>Guardar filtros</translation>
    </message>
    <message>
        <source>Nome dos filtros:</source>
        <translation>Nombre de los filtros:</translation>
    </message>
    <message>
        <source>Já existem filtros salvos com o nome &quot;%1&quot;. Deseja substituí-los?</source>
        <translation>Ya existen filtros guardados con el nombre &quot;%1&quot;. ¿Desea reemplazarlos?</translation>
    </message>
    <message>
        <source>&amp;Salvar filtros...</source>
        <translation>&amp;Guardar filtros...</translation>
    </message>
    <message>
        <source>&amp;Últimos filtros</source>
        <translation>&amp;Últimos filtros</translation>
    </message>
    <message>
        <source>&amp;Excluir</source>
        <translation>&amp;Eliminar</translation>
    </message>
    <message>
        <source>..:: Atenção ::..</source>
        <translation>..:: Atención ::..</translation>
    </message>
    <message>
        <source>Data inválida: %1. Informe uma data existente, no formato dd/mm/aaaa.</source>
        <translation>Fecha inválida: %1. Indique una fecha existente, en el formato dd/mm/aaaa.</translation>
    </message>
    <message>
        <source>EST03 - Estoque Físico de Produto Acabado</source>
        <translation>EST03 - Stock Físico de Producto Terminado</translation>
    </message>
    <message>
        <source>Empresa</source>
        <translation>Empresa</translation>
    </message>
    <message>
        <source>Almoxarifado</source>
        <translation>Almacén</translation>
    </message>
    <message>
        <source>Linha de Produto</source>
        <translation>Línea de Producto</translation>
    </message>
    <message>
        <source>Câmara</source>
        <translation>Cámara</translation>
    </message>
    <message>
        <source>Contrato</source>
        <translation>Contrato</translation>
    </message>
    <message>
        <source>Tipo Conservação</source>
        <translation>Tipo Conservación</translation>
    </message>
    <message>
        <source>Código Produto</source>
        <translation>Código Producto</translation>
    </message>
    <message>
        <source>    Mix de Produto</source>
        <translation>  Mix de Producto</translation>
    </message>
    <message>
        <source>SIF</source>
        <translation>SIF</translation>
    </message>
    <message>
        <source>Tipo Produto</source>
        <translation>Tipo Producto</translation>
    </message>
    <message>
        <source>Tendal</source>
        <translation>Tendal</translation>
    </message>
    <message>
        <source>Desossa</source>
        <translation>Deshuese</translation>
    </message>
    <message>
        <source>Miúdos</source>
        <translation>Menudencias</translation>
    </message>
    <message>
        <source>Sub-Produto</source>
        <translation>Subproducto</translation>
    </message>
    <message>
        <source>           Data Base</source>
        <translation>         Fecha Base</translation>
    </message>
    <message>
        <source>    Data Produção</source>
        <translation> Fecha Producción</translation>
    </message>
    <message>
        <source>a</source>
        <translation>a</translation>
    </message>
    <message>
        <source>Dias Estoque</source>
        <translation>Días en Stock</translation>
    </message>
    <message>
        <source>à</source>
        <translation>a</translation>
    </message>
    <message>
        <source>Espécie Movimento</source>
        <translation>Especie Movimiento</translation>
    </message>
    <message>
        <source> Data Embalagem</source>
        <translation>  Fecha Embalaje</translation>
    </message>
    <message>
        <source>Lote Abate</source>
        <translation>Lote Faena</translation>
    </message>
    <message>
        <source>Listar Somente Caixas em Câmaras Disponíveis para Venda</source>
        <translation>Listar Solamente Cajas en Cámaras Disponibles para Venta</translation>
    </message>
    <message>
        <source>Produção Bloqueada</source>
        <translation>Producción Bloqueada</translation>
    </message>
    <message>
        <source>Listar</source>
        <translation>Listar</translation>
    </message>
    <message>
        <source>Não Listar</source>
        <translation>No Listar</translation>
    </message>
    <message>
        <source>Lista somente bloqueadas</source>
        <translation>Listar solamente bloqueadas</translation>
    </message>
    <message>
        <source>Quebra</source>
        <translation>Quiebre</translation>
    </message>
    <message>
        <source>Endereço</source>
        <translation>Dirección</translation>
    </message>
    <message>
        <source>Rua</source>
        <translation>Calle</translation>
    </message>
    <message>
        <source>Coluna</source>
        <translation>Columna</translation>
    </message>
    <message>
        <source>Nível</source>
        <translation>Nivel</translation>
    </message>
    <message>
        <source>Apto</source>
        <translation>Apto</translation>
    </message>
    <message>
        <source>Opção</source>
        <translation>Opción</translation>
    </message>
    <message>
        <source>Analítico</source>
        <translation>Analítico</translation>
    </message>
    <message>
        <source>Sintético</source>
        <translation>Sintético</translation>
    </message>
    <message>
        <source>Ordem Código</source>
        <translation>Orden Código</translation>
    </message>
    <message>
        <source>Ordem Alfabética</source>
        <translation>Orden Alfabético</translation>
    </message>
    <message>
        <source>&amp;Filtros</source>
        <translation>&amp;Filtros</translation>
    </message>
    <message>
        <source>&amp;Restaura</source>
        <translation>&amp;Restaurar</translation>
    </message>
    <message>
        <source>Salvar e recuperar filtros</source>
        <translation>Guardar y recuperar filtros</translation>
    </message>
    <message>
        <source>Restaurar os filtros da última vez</source>
        <translation>Restaurar los últimos filtros usados</translation>
    </message>
    <message>
        <source>Agrupar Etiquetas Endereçadas</source>
        <translation>Agrupar Etiquetas con Dirección</translation>
    </message>
</context>
<context>
    <name>TF_RelatorioExportar</name>
    <message>
        <source>Exportar</source>
        <translation>Exportar</translation>
    </message>
    <message>
        <source>&amp;Salvar</source>
        <translation>&amp;Guardar</translation>
    </message>
    <message>
        <source>Salvar</source>
        <translation>Guardar</translation>
    </message>
    <message>
        <source>Formato</source>
        <translation>Formato</translation>
    </message>
    <message>
        <source>Caminho</source>
        <translation>Ruta</translation>
    </message>
    <message>
        <source>Não foi informado o caminho para salvar o arquivo. Por favor, verifique!</source>
        <translation>No se indicó la ruta para guardar el archivo. Por favor, verifique.</translation>
    </message>
</context>
<context>
    <name>TF_Single_Form5</name>
    <message>
        <source>&amp;Sair</source>
        <translation>&amp;Salir</translation>
    </message>
    <message>
        <source>Fechar a tela</source>
        <translation>Cierre la pantalla</translation>
    </message>
</context>
</TS>
