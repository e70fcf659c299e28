// orven-report: runs one EST03 breakdown without a screen and writes its
// rows as CSV or an xlsx workbook, or its report as a PDF file or in the
// preview window. The filter options mirror the fields of the filter panel;
// the run is the same code the form calls, so a refusal prints the screen's
// message and the program ends with status 2.
//
//   orven-report --db FILE [filters] --quebra N [--analitico] [--agrupar-enderecadas]
//                [--ordem codigo|alfabetica]
//                (--csv OUT|- [--xlsx FILE] | --xlsx FILE | --pdf OUT | --preview)
#include "common/application_role.h"
#include "common/qt_notices.h"
#include "data/u_orven.h"
#include "devdb/routines.h"
#include "platform/app/application.h"
#include "platform/db/connection.h"
#include "platform/db/database.h"
#include "platform/db/errors.h"
#include "platform/db/query.h"
#include "platform/db/sqlite/sqlite_driver.h"
#include "platform/format/format_settings.h"
#include "platform/os/os.h"
#include "platform/os/output_file.h"
#include "platform/text/text.h"
#include "platform/ui/message_box.h"
#include "platform/xlsx/query_sheet.h"
#include "stock/imprime_visualiza.h"
#include "stock/queries/consultas_estoque.h"
#include "stock/queries/execucao_relatorio.h"
#include "stock/queries/planilha_estoque.h"
#include "stock/queries/regras_painel.h"

#include <QApplication>

#include <algorithm>
#include <filesystem>
#include <iostream>
#include <map>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

using namespace orven;
using namespace orven::stock;

namespace {

const char *kUso =
    "usage: orven-report --db FILE --quebra N (--csv OUT|- | --xlsx FILE | --pdf OUT | --preview)"
    " [options]\n"
    "  --empresa N --almoxarifado N --linha CODE --camara N|-1 --contrato N|-1\n"
    "  (an option left out keeps the screen's first state: --empresa 0 the current company,\n"
    "  --almoxarifado the company's default warehouse, --almoxarifado 0 every warehouse)\n"
    "  --conservacao N --produto N --mix N --sif A,B,... --classes "
    "tendal,desossa,miudos,subproduto\n"
    "  --data-base dd/mm/yyyy[ hh:nn] --producao INI:FIM --embalagem INI:FIM (dates dd/mm/yyyy)\n"
    "  --dias INI:FIM --especies A,B,... --lotes A,B,... --bloqueada 0|1|2\n"
    "  --endereco N --rua T --coluna T --nivel T --apto T --disponiveis\n"
    "  --analitico --agrupar-enderecadas --ordem codigo|alfabetica\n"
    "  --agora 'dd/mm/yyyy hh:nn' (server clock of a development database)\n";

struct Falha : std::runtime_error {
    using std::runtime_error::runtime_error;
};

std::vector<std::string> separa(const std::string &s, char sep)
{
    std::vector<std::string> out;
    std::stringstream in(s);
    for (std::string item; std::getline(in, item, sep);)
        out.push_back(item);
    return out;
}

std::string linhasDe(const std::string &lista)
{
    std::string out;
    for (const std::string &v : separa(lista, ','))
        out += v + "\n";
    return out;
}

std::pair<std::string, std::string> par(const std::string &s)
{
    const auto p = s.find(':');
    if (p == std::string::npos)
        throw Falha("expected INI:FIM, got " + s);
    return {s.substr(0, p), s.substr(p + 1)};
}

std::string csv(const std::string &s)
{
    if (s.find_first_of(",\"\n\r") == std::string::npos)
        return s;
    return text::quoted(s, '"');
}

std::vector<std::string> colunas(const db::Query &q)
{
    std::vector<std::string> out;
    for (int i = 0; i < q.fieldCount(); ++i)
        out.push_back(q.field(i).name());
    return out;
}

// A cell as a person reads it: dates as dates, also the parameters the
// summary echoes as columns (the engine hands those back as day numbers).
std::string celula(const db::Query &q, int i)
{
    const db::Field &campo = q.field(i);
    if (campo.isNull())
        return {};
    db::ValueType tipo =
        campo.type() == db::FieldType::DateTime ? db::ValueType::DateTime : campo.value().type();
    const std::string &nome = campo.name();
    for (const db::Parameter &p : q.params()) {
        const db::ValueType doParametro = p.value.type();
        if (nome.size() > 1 && nome[0] == ':' && db::sameName(p.name, nome.substr(1)) &&
            (doParametro == db::ValueType::Date || doParametro == db::ValueType::DateTime))
            tipo = doParametro;
    }
    if (tipo == db::ValueType::Date || tipo == db::ValueType::DateTime) {
        const double dias = campo.asDateTime();
        return tipo == db::ValueType::Date ? format::dateToStr(dias) : format::dateTimeToStr(dias);
    }
    return campo.asString();
}

void linha(std::ostream &out, const std::string &registro, const db::Query *resumo,
           int colunasResumo, const db::Query *caixa, int colunasCaixa)
{
    out << registro;
    for (int i = 0; i < colunasResumo; ++i)
        out << ',' << (resumo ? csv(celula(*resumo, i)) : "");
    for (int i = 0; i < colunasCaixa; ++i)
        out << ',' << (caixa ? csv(celula(*caixa, i)) : "");
    out << '\n';
}

// --xlsx: the run's workbook (planilha_estoque), replacing the file only
// when complete.
void escreveXlsx(const std::string &arquivo, const FiltroEstoque &f, const ResultadoExecucao &r,
                 ConsultasEstoque &consultas)
{
    xlsx::Workbook livro(arquivo);
    escrevePlanilhaEstoque(livro, f, r, consultas);
    livro.save();
}

// Options that take a value, and those that are a switch. Anything else is
// refused: a misspelt filter must not turn into a report of everything.
const std::set<std::string> kComValor = {
    "--db",      "--quebra",    "--csv",         "--empresa",   "--almoxarifado", "--linha",
    "--camara",  "--contrato",  "--conservacao", "--produto",   "--mix",          "--sif",
    "--classes", "--data-base", "--producao",    "--embalagem", "--dias",         "--especies",
    "--lotes",   "--bloqueada", "--endereco",    "--rua",       "--coluna",       "--nivel",
    "--apto",    "--ordem",     "--agora",       "--xlsx",      "--pdf"};
const std::set<std::string> kChaves = {"--analitico", "--agrupar-enderecadas", "--disponiveis",
                                       "--preview"};

struct Ajuda {};

std::map<std::string, std::string> leOpcoes(int argc, char **argv)
{
    std::map<std::string, std::string> op;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--help" || a == "-h")
            throw Ajuda{};
        if (kChaves.count(a) == 0 && kComValor.count(a) == 0)
            throw Falha(a.rfind("-", 0) == 0 ? "unknown option " + a : "unexpected argument " + a);
        if (op.count(a))
            throw Falha("option " + a + " given twice");
        if (kChaves.count(a))
            op[a] = "1";
        else if (i + 1 < argc)
            op[a] = argv[++i];
        else
            throw Falha("missing value for " + a);
    }
    const size_t dados = op.count("--csv") + op.count("--xlsx");
    const size_t relatorio = op.count("--pdf") + op.count("--preview");
    if (!op.count("--db") || !op.count("--quebra") || dados + relatorio == 0 || relatorio > 1 ||
        (relatorio && dados))
        throw Falha("--db, --quebra and --csv and/or --xlsx, or one of --pdf and --preview, "
                    "are required");
    if (op.count("--ordem") && op["--ordem"] != "codigo" && op["--ordem"] != "alfabetica")
        throw Falha("--ordem takes codigo or alfabetica, got " + op["--ordem"]);
    if (op.count("--bloqueada") && op["--bloqueada"] != "0" && op["--bloqueada"] != "1" &&
        op["--bloqueada"] != "2")
        throw Falha("--bloqueada takes 0, 1 or 2, got " + op["--bloqueada"]);
    return op;
}

// A run without a screen must not go on past a message the screen would
// show as a warning or an error (an invalid list item, no data): the
// message goes to stderr and the run ends without output.
void respondeSemTela()
{
    ui::setMessageResponder([](const ui::MessageRequest &r) {
        std::cerr << r.text.toStdString() << '\n';
        if (r.kind == ui::MsgKind::Warning || r.kind == ui::MsgKind::Error)
            app::silentAbort();
        return ui::MsgButton::OK;
    });
}

int roda(int argc, char **argv)
{
    std::map<std::string, std::string> op = leOpcoes(argc, argv);
    respondeSemTela();
    // Checked before the run, so a wrong path costs nothing and the
    // database can never be overwritten by its own report.
    std::optional<os::OutputFile> saida;
    if (op.count("--csv"))
        saida.emplace(op["--csv"], std::vector<std::string>{op["--db"]});
    if (op.count("--xlsx"))
        os::refuseProtectedTarget(op["--xlsx"], {op["--db"]});
    if (op.count("--pdf"))
        os::refuseProtectedTarget(op["--pdf"], {op["--db"]});
    if (!std::filesystem::is_regular_file(op["--db"]))
        throw Falha("database file not found: " + op["--db"]);

    devdb::installDevelopmentDatabase();
    if (op.count("--agora")) {
        const double agora = format::strToDate(op["--agora"]);
        db::sqlite::setClock([agora] { return agora; });
    }
    db::Connection conn("SQLITE", db::ParameterList({"SERVER NAME=" + op["--db"]}));
    tools::setApplicationRole(conn);
    // The session the screen runs in: the host's default company.
    tools::setCompany(conn, tools::kDefaultCompany);
    db::Database database("Data_Base");
    database.attach(conn.handle());

    FiltroEstoque f;
    auto texto = [&](const char *nome, std::string &campo) {
        if (op.count(nome))
            campo = op[nome];
    };
    texto("--empresa", f.edt_empresa);
    // The screen starts on the company's default warehouse (and takes it
    // again when the company changes); 0 is every warehouse.
    f.Edt_Almoxarifado = op.count("--almoxarifado")
                             ? op["--almoxarifado"]
                             : almoxarifadoPadrao(codigoSaida(f.edt_empresa));
    texto("--linha", f.edLinha);
    texto("--camara", f.edCamara);
    texto("--contrato", f.edContrato);
    texto("--conservacao", f.edtConservacao);
    texto("--produto", f.EdtProduto);
    if (op.count("--mix")) {
        f.ckbMixProduto = true;
        f.edtMixProduto = op["--mix"];
    }
    if (op.count("--sif"))
        f.MemoSIF = linhasDe(op["--sif"]);
    if (op.count("--especies"))
        f.edtEspecieMovimento = linhasDe(op["--especies"]);
    if (op.count("--lotes"))
        f.memoLoteAbate = linhasDe(op["--lotes"]);
    if (op.count("--classes")) {
        f.chkTendal = f.chkDesossa = f.chkMiudos = f.chkSubProduto = false;
        for (const std::string &c : separa(op["--classes"], ',')) {
            if (c == "tendal")
                f.chkTendal = true;
            else if (c == "desossa")
                f.chkDesossa = true;
            else if (c == "miudos")
                f.chkMiudos = true;
            else if (c == "subproduto")
                f.chkSubProduto = true;
            else
                throw Falha("unknown product class " + c);
        }
    }
    if (op.count("--data-base")) {
        f.ckbDataBase = true;
        if (!op["--data-base"].empty())
            f.edtDataBase = format::strToDate(op["--data-base"]);
    }
    if (op.count("--producao")) {
        const auto [ini, fim] = par(op["--producao"]);
        f.Chk_Periodo = true;
        f.DT_Inicial = format::strToDate(ini);
        f.DT_Final = format::strToDate(fim);
    }
    if (op.count("--embalagem")) {
        const auto [ini, fim] = par(op["--embalagem"]);
        f.chk_dataEmbalagem = true;
        f.DT_EmbalagemInicio = format::strToDate(ini);
        f.DT_EmbalagemFim = format::strToDate(fim);
    }
    if (op.count("--dias"))
        std::tie(f.EdtDiasEstoqueIni, f.EdtDiasEstoqueFim) = par(op["--dias"]);
    if (op.count("--bloqueada"))
        f.grpbxProducaoBloqueada = static_cast<int>(format::strToInt(op["--bloqueada"]));
    f.chkListarSomenteCaixasDisponivel = op.count("--disponiveis") > 0;
    f.cmbQuebra = static_cast<int>(format::strToInt(op["--quebra"]));
    f.rgTipoRelatorio = op.count("--analitico") ? 0 : 1;
    f.chkAgruparEnderecadas = op.count("--agrupar-enderecadas") > 0;
    if (op.count("--ordem"))
        f.rgOrdenacao = op["--ordem"] == "alfabetica" ? 1 : 0;
    texto("--rua", f.Edt_CamaraRua);
    texto("--coluna", f.Edt_CamaraColuna);
    texto("--nivel", f.Edt_CamaraNivel);
    texto("--apto", f.Edt_CamaraApto);
    texto("--endereco", f.Edt_Endereco);

    // The panel's exit handling on the given codes: descriptions, the
    // address panel of breakdown 14, the grouping rule.
    try {
        completaFiltro(f);
    } catch (const RecusaPainel &e) {
        std::cerr << e.what() << '\n';
        return 2;
    }

    ConsultasEstoque consultas([&f] { return f; });
    consultas.resumosAdiante(true); // every output reads the summary once
    if (op.count("--pdf") || op.count("--preview")) {
        // The same run and layout as the screen's Visualiza and Imprime.
        const LegendasPainel legendas = descreveFiltro(f);
        SaidaRelatorio relatorio;
        relatorio.destino = op.count("--pdf") ? Destino::Pdf : Destino::Visualiza;
        relatorio.arquivoPdf = QString::fromStdString(op["--pdf"]);
        if (Imprime_Visualiza(relatorio, f, consultas, [&] {
                return PainelRelatorio{f, legendas};
            }).empty())
            throw Falha("no breakdown " + op["--quebra"]);
        return 0;
    }

    ResultadoExecucao r = executaRelatorio(f, consultas);
    if (!r.resumo)
        throw Falha("no breakdown " + op["--quebra"]);

    if (op.count("--xlsx"))
        escreveXlsx(op["--xlsx"], f, r, consultas);
    if (!saida)
        return 0;

    std::ostringstream out;
    db::Query &resumo = *r.resumo;
    resumo.first(); // after the workbook, the summary read forward runs again
    const bool analitico = f.rgTipoRelatorio == 0 && r.quebra->detalhe;
    const bool agrupado = analitico && f.chkAgruparEnderecadas && r.quebra->enderecadas;
    std::vector<std::string> cabecalho = colunas(resumo);
    int colunasCaixa = 0;
    if (analitico && !resumo.eof()) {
        resumo.first();
        const auto caixa = colunas(consultas.reabreDetalhe(r.quebra->detalhe));
        colunasCaixa = static_cast<int>(caixa.size());
        for (const std::string &c : caixa)
            cabecalho.push_back("ETIQUETA_" + c);
    }
    out << "REGISTRO";
    for (const std::string &c : cabecalho)
        out << ',' << csv(c);
    out << '\n';
    const int colunasResumo = resumo.fieldCount();
    for (resumo.first(); !resumo.eof(); resumo.next()) {
        // The file is written as it grows, never held whole.
        if (out.tellp() > (1 << 20)) {
            saida->write(out.str());
            out.str({});
        }
        linha(out, "RESUMO", &resumo, colunasResumo, nullptr, colunasCaixa);
        if (!analitico)
            continue;
        db::Query &detalhe = consultas.reabreDetalhe(r.quebra->detalhe);
        for (detalhe.first(); !detalhe.eof(); detalhe.next())
            linha(out, agrupado ? "NAO_ENDERECADA" : "ETIQUETA", nullptr, colunasResumo, &detalhe,
                  std::min(colunasCaixa, detalhe.fieldCount()));
        if (!agrupado)
            continue;
        db::Query &enderecadas = consultas.reabreDetalhe(r.quebra->enderecadas);
        for (enderecadas.first(); !enderecadas.eof(); enderecadas.next())
            linha(out, "ENDERECADA", nullptr, colunasResumo, &enderecadas,
                  std::min(colunasCaixa, enderecadas.fieldCount()));
    }
    saida->write(out.str());
    saida->commit();
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    // Only the preview needs a display; a PDF is drawn without one.
    bool preview = false;
    for (int i = 1; i < argc; ++i)
        preview = preview || std::string(argv[i]) == "--preview";
    if (!preview && os::guiNeedsDisplayServer() && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    tools::dropQtNotices();
    QApplication app(argc, argv);
    try {
        return roda(argc, argv);
    } catch (const Ajuda &) {
        std::cout << kUso;
        return 0;
    } catch (const app::SilentAbort &) {
        return 2; // the run refused; its message went to stderr
    } catch (const Falha &e) {
        std::cerr << e.what() << '\n' << kUso;
        return 1;
    } catch (const std::exception &e) {
        std::cerr << e.what() << '\n';
        return 1;
    }
}
