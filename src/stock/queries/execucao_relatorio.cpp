// The screen-free part of Imprime_Visualiza. The order of the steps
// matters: validations first, then the lists are cleared and staged again,
// and only then is a report query opened, so no stale list reaches one.
#include "stock/queries/execucao_relatorio.h"

#include "data/sql_text.h"
#include "data/u_orven.h"
#include "platform/app/application.h"
#include "platform/db/errors.h"
#include "platform/format/format_settings.h"
#include "platform/text/text.h"
#include "platform/ui/message_box.h"

#include <QCoreApplication>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace orven::stock {

using db::Query;
using db::Value;
using format::strToFloat;

namespace {

// The hook is optional and calling an empty std::function throws, so a run without a screen passes
// through here with no effect.
void foca(const EventosExecucao &e, std::string_view controle)
{
    if (e.focar)
        e.focar(controle);
}

// The run's messages are texts of the context "RelatorioEstoque", shown in
// the language of the screen; a "%1" in one takes the value.
void mensagem(const char *texto, ui::MsgKind tipo, const std::string &valor = {})
{
    // The lookup happens at run time, while QT_TRANSLATE_NOOP at the call sites only marks the
    // literals for extraction. A new message needs that mark, or the translation tools will not
    // pick it up.
    QString mostrado = QCoreApplication::translate("RelatorioEstoque", texto);
    // Qt logs a warning when arg finds no place marker, so texts without one skip the call.
    if (mostrado.contains(QLatin1String("%1")))
        mostrado = mostrado.arg(QString::fromStdString(valor));
    ui::messageDlg(mostrado, tipo, {ui::MsgButton::OK});
}

// Callers carry on after a check as if it had passed, dereferencing dates for instance, so control
// must not come back from here. Focus has to be moved before the call, since nothing after it
// runs.
[[noreturn]] void recusa(const char *texto, ui::MsgKind tipo = ui::MsgKind::Warning)
{
    mensagem(texto, tipo);
    app::silentAbort();
}

std::string trim(std::string_view s) { return std::string(text::trimmed(s, " ")); }

// Whether a whole multi-line text is empty once trimmed as the platform
// trims a text: blanks and control characters, line breaks included, so
// a memo of blank lines only counts as empty.
bool vazioAparado(std::string_view s)
{
    // The cast matters: where char is signed, the bytes of an accented UTF-8 letter are negative
    // and would count as blanks. An empty text gives true.
    return std::all_of(s.begin(), s.end(),
                       [](char c) { return static_cast<unsigned char>(c) <= ' '; });
}

// The lines of a memo; only line breaks separate values.
std::vector<std::string> linhas(const std::string &texto)
{
    // Carriage returns are dropped, so "10\r\n20\n" gives "10" and "20". Blank lines in the middle
    // come out as empty strings, which the caller skips, and a final line break adds no extra
    // entry.
    std::vector<std::string> out;
    std::string atual;
    for (char c : texto) {
        if (c == '\n') {
            out.push_back(atual);
            atual.clear();
        } else if (c != '\r') {
            atual.push_back(c);
        }
    }
    if (!atual.empty())
        out.push_back(atual);
    return out;
}

Value data(const std::optional<double> &d) { return d ? Value::date(*d) : Value::null(); }

// Walks the non-blank lines of a list field and stages each under the key.
// A line that cannot be converted or staged is reported and skipped; the
// flag goes on before the conversion, so it is on even when every line fails.
void estagiaLista(const std::string &texto, int chave, bool comoTexto, double &flag,
                  std::string *cabecalho)
{
    // With nothing typed the flag keeps the 0 the run has just given it, and the header says that
    // all values are taken.
    if (vazioAparado(texto)) {
        if (cabecalho)
            *cabecalho = "<Todos>";
        return;
    }
    bool primeiro = true;
    for (const std::string &linha : linhas(texto)) {
        if (trim(linha).empty())
            continue;
        flag = 1;
        try {
            // The conversion sits inside the try together with the staging, so one bad line costs
            // only itself and the lines after it are still staged.
            data::GravaClausulaIn(chave, comoTexto ? Value::text(linha)
                                                   : Value::number(strToFloat(linha)));
        } catch (const std::exception &) {
            mensagem(QT_TRANSLATE_NOOP("RelatorioEstoque", "Campo Inválido: %1"),
                     ui::MsgKind::Warning, linha);
            continue;
        }
        // Only staged lines get here, so the header never shows a rejected value. The separator
        // depends on the first success, not on the first line: "x", "10", "20" gives "10, 20". The
        // text is appended to, so the caller must have cleared it.
        if (cabecalho) {
            *cabecalho += primeiro ? linha : ", " + trim(linha);
            primeiro = false;
        }
    }
}

// Calls the change hook when the run leaves, normally or not.
struct AvisaAlteracao {
    // Both members are references, so the filter and the hooks must outlive the guard. The
    // destructor is implicitly noexcept: a hook that throws from it ends the program.
    const FiltroEstoque &f;
    const EventosExecucao &e;
    ~AvisaAlteracao()
    {
        if (e.alterado)
            e.alterado(f);
    }
};

} // namespace

void ValidaPeriodos(const FiltroEstoque &f, const EventosExecucao &eventos)
{
    // Missing dates are tested before the comparison, which keeps the dereferences valid. A period
    // of one day, with both dates equal, passes. With the box unticked the dates are not looked
    // at.
    if (f.Chk_Periodo && (!f.DT_Inicial || !f.DT_Final || *f.DT_Final < *f.DT_Inicial)) {
        foca(eventos, "DT_Inicial");
        recusa(QT_TRANSLATE_NOOP("RelatorioEstoque", "Período de Produção inválido!"),
               ui::MsgKind::Error);
    }
    if (f.chk_dataEmbalagem && (!f.DT_EmbalagemInicio || !f.DT_EmbalagemFim ||
                                *f.DT_EmbalagemFim < *f.DT_EmbalagemInicio)) {
        foca(eventos, "DT_EmbalagemInicio");
        recusa(QT_TRANSLATE_NOOP("RelatorioEstoque", "Período de Embalagem inválido!"),
               ui::MsgKind::Error);
    }
}

// Runs after the run has derived EdtDiasEstoqueFim from the production period, so it checks the
// derived value too. A period starting tomorrow gives "-1", which is refused against an initial
// age of 0. Equal ages pass. Text that is not a number raises the conversion error instead of one
// of these messages.
void ValidaDiasEstoque(const FiltroEstoque &f, const EventosExecucao &eventos)
{
    const std::string ini = trim(f.EdtDiasEstoqueIni);
    const std::string fim = trim(f.EdtDiasEstoqueFim);
    if (ini.empty()) {
        foca(eventos, "EdtDiasEstoqueIni");
        recusa(QT_TRANSLATE_NOOP("RelatorioEstoque",
                                 "ATENÇÃO! É necessário informar a quantidade de Dias Estoque "
                                 "Inicial. Por favor verifique."));
    }
    if (fim.empty()) {
        foca(eventos, "EdtDiasEstoqueFim");
        recusa(QT_TRANSLATE_NOOP("RelatorioEstoque",
                                 "ATENÇÃO! É necessário informar a quantidade de Dias Estoque "
                                 "Final. Por favor verifique."));
    }
    if (strToFloat(fim) < strToFloat(ini)) {
        foca(eventos, "EdtDiasEstoqueFim");
        recusa(QT_TRANSLATE_NOOP("RelatorioEstoque",
                                 "ATENÇÃO! A quantidade de Dias Estoque Final não pode ser menor "
                                 "que a quantidade de Dias Estoque Inicial. Por favor verifique."));
    }
}

void atribuiParametrosComuns(Query &q, const FiltroEstoque &f, int quebra)
{
    const auto numero = [](const std::string &texto) { return Value::number(strToFloat(texto)); };
    q.setParam("P_CODIGO_EMPRESA", numero(f.edt_empresa));
    q.setParam("P_CODIGO_PRODUTO", numero(f.EdtProduto));
    // This is the key that the run looked up, not the code typed in edLinha, so the run must have
    // set it before the parameters are bound.
    q.setParam("P_LINHA", Value::number(f.v_sequencialLinha));
    q.setParam("P_CAMARA", numero(f.edCamara));
    q.setParam("P_CONTRATO", numero(f.edContrato));
    q.setParam("P_DATA_INICIAL", data(f.DT_Inicial));
    q.setParam("P_DATA_FINAL", data(f.DT_Final));
    q.setParam("P_DIA_ESTOQUE_INI", numero(f.EdtDiasEstoqueIni));
    q.setParam("P_DIA_ESTOQUE_FIM", numero(f.EdtDiasEstoqueFim));
    q.setParam("P_TENDAL", Value::number(f.chkTendal ? 1 : 0));
    // Breakdown 11 is not given these four parameters. The run accepts it only with chkTendal as
    // the sole class ticked, so the other three class switches would have nothing to choose.
    if (quebra != 11) {
        q.setParam("P_DESOSSA", Value::number(f.chkDesossa ? 1 : 0));
        q.setParam("P_MIUDO", Value::number(f.chkMiudos ? 1 : 0));
        q.setParam("P_SUBPRODUTO", Value::number(f.chkSubProduto ? 1 : 0));
        q.setParam("FILTRA_DATA_BASE", Value::number(f.vUtilizaFiltroDataBase));
    }
    q.setParam("FILTRA_SIF", Value::number(f.vUtilizaFiltroSIF));
    q.setParam("FILTRA_PROD_BLOQ", Value::number(f.grpbxProducaoBloqueada));
    q.setParam("DATA_BASE", f.edtDataBase && *f.edtDataBase > 0 ? Value::dateTime(*f.edtDataBase)
                                                                : Value::null());
    q.setParam("P_ID_TIPO_CONSERVACAO", numero(f.edtConservacao));
    // These four breakdowns take both grouping switches, and at most one is on: 8 binds 1 and 0, 7
    // binds 0 and 1, 4 and 13 bind 0 and 0.
    if (quebra == 4 || quebra == 7 || quebra == 8 || quebra == 13) {
        q.setParam("AGRUPA_SIF", Value::number(quebra == 8 ? 1 : 0));
        q.setParam("AGRUPA_VALIDADE", Value::number(quebra == 7 ? 1 : 0));
    }
}

ResultadoExecucao executaRelatorio(FiltroEstoque &f, ConsultasEstoque &consultas,
                                   const EventosExecucao &eventos)
{
    AvisaAlteracao avisa{f, eventos};

    foca(eventos, "edtEspecieMovimento");
    if (f.ckbMixProduto && f.edtMixProduto.empty())
        recusa(QT_TRANSLATE_NOOP("RelatorioEstoque",
                                 "ATENÇÃO! É necessário informar o Mix de Produto. Por favor "
                                 "verifique."));

    // The stock age of the production period's start, on the server's clock.
    if (f.Chk_Periodo && f.DT_Inicial) {
        // The floor removes the time of day, so the age counts whole days: a server clock of
        // 45000.6 and a start of 44990 give 10. The result replaces whatever was typed as the
        // final age. A ticked period without a start date skips this and is refused by
        // ValidaPeriodos below.
        const double dias = std::trunc(std::floor(data::DataHoraServidor()) - *f.DT_Inicial);
        f.EdtDiasEstoqueFim = std::to_string(static_cast<long long>(dias));
    }

    if (f.cmbQuebra == 11 && !(f.chkTendal && !f.chkDesossa && !f.chkMiudos && !f.chkSubProduto))
        recusa(QT_TRANSLATE_NOOP("RelatorioEstoque",
                                 "ATENÇÃO! A quebra por Classificação Abate só é possível para "
                                 "produtos do tipo Tendal."));

    const std::string linha = trim(f.edLinha);
    if (!linha.empty() && linha != "0") {
        const Value sequencial = data::BuscaValor("ORVEN_VEN.LINHA", "SEQUENCIAL_LINHA",
                                                  "CODIGO_LINHA", "", Value::text(f.edLinha));
        // An unknown line code must stop the run here, because carrying on with 0 would mean no
        // line filter. It leaves as a conversion error, without a message box from this function.
        if (sequencial.isNull())
            throw db::ConversionError(
                "Could not convert variant of type (Null) into type (Double)");
        f.v_sequencialLinha = sequencial.toNumber();
    } else {
        f.v_sequencialLinha = 0;
    }

    ValidaPeriodos(f, eventos);
    ValidaDiasEstoque(f, eventos);

    // The form keeps these values between runs and estagiaLista only ever switches a flag on.
    // Without the reset, a list emptied since the last run would still count as a filter.
    f.vUtilizaFiltroLote = 0;
    f.vUtilizaFiltroSIF = 0;
    f.vUtilizaFiltroEspecieMovimento = 0;
    f.vUtilizaFiltroMixProduto = 0;
    f.vUtilizaFiltroDataBase = 0;
    for (int chave = 1; chave <= 4; ++chave)
        data::LimpaClausulaIn(chave);
    f.cabecalhoSIF.clear();
    f.cabecalhoEspecieMovimento.clear();
    f.cabecalhoMixProduto.clear();

    estagiaLista(f.memoLoteAbate, 1, false, f.vUtilizaFiltroLote, nullptr);
    estagiaLista(f.MemoSIF, 2, false, f.vUtilizaFiltroSIF, &f.cabecalhoSIF);
    estagiaLista(f.edtEspecieMovimento, 3, true, f.vUtilizaFiltroEspecieMovimento,
                 &f.cabecalhoEspecieMovimento);

    // The flag goes on even if the mix turns out to have no items. Unlike the typed lists, a
    // failure here is not caught and ends the run.
    if (f.ckbMixProduto) {
        f.vUtilizaFiltroMixProduto = 1;
        f.cabecalhoMixProduto = f.edtMixProduto + " - " + f.txtMixProduto;
        Query mix;
        mix.setSqlLines(data::sqlLines("produto_mix_itens"));
        mix.setParam("ID_PRODUTO_MIX", Value::number(strToFloat(f.edtMixProduto)));
        mix.open();
        for (mix.first(); !mix.eof(); mix.next())
            data::GravaClausulaIn(4,
                                  Value::number(mix.fieldByName("SEQUENCIAL_PRODUTO").asFloat()));
    }

    if (f.ckbDataBase) {
        f.vUtilizaFiltroDataBase = 1;
        Query pendentes;
        pendentes.setSqlLines(data::sqlLines("etiquetas_sem_saida"));
        // A blank or non-numeric warehouse becomes "0" in the panel as well as in the query, so
        // the screen shows the value really used. A single row returned is enough to refuse the
        // run.
        if (trim(f.Edt_Almoxarifado).empty())
            f.Edt_Almoxarifado = "0";
        double almoxarifado = 0;
        try {
            almoxarifado = strToFloat(f.Edt_Almoxarifado);
        } catch (const db::ConversionError &) {
            f.Edt_Almoxarifado = "0";
        }
        pendentes.setParam("codigo_almoxarifado", Value::number(almoxarifado));
        pendentes.open();
        if (!pendentes.eof())
            recusa(QT_TRANSLATE_NOOP("RelatorioEstoque",
                                     "OPERAÇÃO NÃO PERMITIDA!  Não é possivel utilizar a opção de "
                                     "Filtro por Data Base existem etiquetas expedidas ou "
                                     "canceladas sem registro no campo data movimentação saída"));
    }

    // Called ahead of the opens as well as by the guard at the end, so a listener already has this
    // run's flags and header texts when the before-open handlers run.
    if (eventos.alterado)
        eventos.alterado(f);

    ResultadoExecucao r;
    // An index outside the table, such as -1, returns a result whose pointers are all null.
    // Callers must test quebra before using the rest.
    if (f.cmbQuebra < 0 || f.cmbQuebra >= static_cast<int>(kQuebras.size()))
        return r;
    r.quebra = &kQuebras[f.cmbQuebra];
    Query &resumo = consultas.consulta(r.quebra->resumo);
    r.resumo = &resumo;
    r.layout = r.quebra->layout;
    resumo.close();
    // Breakdown 14 skips atribuiParametrosComuns because its handler binds everything during the
    // open. Its layout depends on the report type, so the table's entry is replaced.
    if (f.cmbQuebra == kQuebraCamaraEndereco) {
        resumo.open();
        if (resumo.eof())
            recusa(QT_TRANSLATE_NOOP("RelatorioEstoque",
                                     "Atenção! Para os parâmetros informados não existe dados para "
                                     "ser impresso!"),
                   ui::MsgKind::Information);
        r.layout =
            f.rgTipoRelatorio != 0 ? "ppR_CamaraEnderecoSintetico" : "ppR_CamaraEnderecoAnalitico";
        return r;
    }
    atribuiParametrosComuns(resumo, f, f.cmbQuebra);
    resumo.open();
    // Besides 14, only breakdown 12 refuses an empty result; the others return the open query
    // without rows.
    if (f.cmbQuebra == 12 && resumo.eof())
        recusa(QT_TRANSLATE_NOOP("RelatorioEstoque", "Não existe dados para Impressão"));
    return r;
}

} // namespace orven::stock
