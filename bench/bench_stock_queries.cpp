// Benchmark: every EST03 breakdown over a generated plant (default
// 1,000,000 boxes), through the report run as the screen and orven-report
// run it (staging, handler, statement, fetch):
//   - the summary with the panel's default filters and with one common
//     filter each (a line, a chamber, a product, a production period);
//   - the detail run ("Analítico"): the summary and, for every summary row,
//     its box list reopened and read to the end, as the CSV, workbook and
//     PDF runs read them.
// Each case runs in a process of its own, so its peak memory (the largest
// resident set) and CPU time are its own. The raw scan of the stock
// position (SUM(ID_LOTE_ABATE), SUM(PESO) over it, straight on SQLite with
// the sqlite3 shell's defaults: pages read through SQLite's cache, the file
// not mapped, as the engine reads it) is measured in the same run; each
// case is also given as a ratio to it. The same scan over the mapped file,
// faster still, is printed beside it for reference.
// Prints figures; checks nothing.
//
//   bench_stock_queries [--db FILE] [--boxes N] [--runs N] [--quebras 0,1,...]
//                       [--sem-filtros] [--sem-detalhe] [--limite-detalhe S]
//   bench_stock_queries --10m [...]    the 10,000,000-box plant (summaries only)
//
// --limite-detalhe S stops a detail run after S seconds and gives the time
// it would take at the same pace (marked "~"), for a slow baseline.
// --leitura forward|buffered|both: the summary and box lists read forward
// (as the exports and the PDF read them; the default), buffered (every row
// held, as the preview holds its summary), or each case both ways.
//
//   bench_stock_queries --plano --caso summary|detail --quebra N [--filtro F] [--db FILE]
// prints the statement the engine runs for that query as the run binds it
// (the detail: on the first summary row) and SQLite's plan of it.
#include "generated_plant.h"

#include "devdb/routines.h"
#include "platform/db/connection.h"
#include "platform/db/database.h"
#include "platform/db/parameters.h"
#include "platform/db/sqlite/sqlite_driver.h"
#include "platform/ui/message_box.h"
#include "stock/queries/consultas_estoque.h"
#include "stock/queries/execucao_relatorio.h"

#include <QCoreApplication>

#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

extern char **environ;

using namespace orven;
using namespace orven::stock;

namespace {

using Relogio = std::chrono::steady_clock;

double desde(Relogio::time_point t)
{
    return std::chrono::duration<double>(Relogio::now() - t).count();
}

// The common filters of the panel, by name; "padrão" leaves the panel as it opens.
struct Filtro {
    const char *nome;
    std::function<void(FiltroEstoque &)> ajuste;
};

const std::vector<Filtro> &filtros()
{
    static const std::vector<Filtro> todos = {
        {"default", [](FiltroEstoque &) {}},
        {"line", [](FiltroEstoque &f) { f.edLinha = "1"; }},
        {"chamber", [](FiltroEstoque &f) { f.edCamara = "1"; }},
        {"product", [](FiltroEstoque &f) { f.EdtProduto = "1001"; }},
        {"period",
         [](FiltroEstoque &f) {
             f.Chk_Periodo = true;
             f.DT_Inicial = db::encodeDate(2026, 11, 1);
             f.DT_Final = db::encodeDate(2026, 11, 30);
         }},
    };
    return todos;
}

const Filtro &filtroDeNome(const std::string &nome)
{
    for (const Filtro &f : filtros())
        if (nome == f.nome)
            return f;
    throw std::invalid_argument("unknown filter set " + nome);
}

// The plan of one statement, as "-- id parent detail" lines.
void imprimePlanoDe(sqlite3 *db, const std::string &sql)
{
    const std::string plano = "EXPLAIN QUERY PLAN " + sql;
    sqlite3_stmt *stmt = nullptr;
    if (sqlite3_prepare_v2(db, plano.c_str(), -1, &stmt, nullptr) == SQLITE_OK)
        while (sqlite3_step(stmt) == SQLITE_ROW)
            std::printf("-- %d %d %s\n", sqlite3_column_int(stmt, 0), sqlite3_column_int(stmt, 1),
                        reinterpret_cast<const char *>(sqlite3_column_text(stmt, 3)));
    sqlite3_finalize(stmt);
}

// The statement the engine runs for q as bound now, and its plan; for a
// GROUP BY in two steps also the plan of the one-step form, whose subquery
// is the query under the partial groups.
void imprimePlano(db::Connection &conn, const db::Query &q)
{
    const db::ParsedText parsed = db::parseParameters(q.sql());
    std::vector<db::Value> valores;
    for (const db::Parameter &p : q.params())
        valores.push_back(p.value);
    const auto &traducao =
        db::sqlite::translationFor(conn.driverConnection(), parsed.driverText, valores);
    sqlite3 *db = db::sqlite::rawHandle(conn.driverConnection());
    const std::string &umPasso = traducao.statements.back();
    const std::string roda = db::sqlite::statementRun(conn.driverConnection(), traducao);
    const bool emDoisPassos = roda != umPasso;
    std::printf("%s;\n-- plan\n", roda.c_str());
    imprimePlanoDe(db, roda);
    if (emDoisPassos) {
        std::printf("-- plan of the one-step form\n");
        imprimePlanoDe(db, umPasso);
    }
}

// One case, in this process: prints "rows boxes seconds factor" (factor:
// how many times the rows read the whole run has, 1 unless stopped early), or
// with plano the statement and plan of its query.
int rodaCaso(const std::string &path, const std::string &modo, int quebra,
             const std::string &filtro, double limite, bool plano, bool adiante)
{
    const double hoje = db::encodeDate(2026, 12, 15);
    if (modo == "scan" || modo == "scan-mapped") {
        sqlite3 *db = nullptr;
        sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
        if (modo == "scan-mapped")
            sqlite3_exec(db, "PRAGMA mmap_size = 1073741824", nullptr, nullptr, nullptr);
        sqlite3_stmt *stmt = nullptr;
        sqlite3_prepare_v2(db,
                           "SELECT SUM(ID_LOTE_ABATE), SUM(PESO) FROM \"ORVEN.V_POSICAO_ETIQUETA\"",
                           -1, &stmt, nullptr);
        const auto t = Relogio::now();
        while (sqlite3_step(stmt) == SQLITE_ROW) {
        }
        std::printf("1 0 %.4f\n", desde(t));
        sqlite3_finalize(stmt);
        sqlite3_close(db);
        return 0;
    }
    devdb::installDevelopmentDatabase();
    db::sqlite::setClock([hoje] { return hoje + 0.5; });
    ui::setMessageResponder([](const ui::MessageRequest &r) {
        std::fprintf(stderr, "  message: %s\n", r.text.toStdString().c_str());
        return ui::MsgButton::OK;
    });
    db::Connection conn("SQLITE", db::ParameterList({"SERVER NAME=" + path}));
    db::Database database("Data_Base");
    database.attach(conn.handle());

    FiltroEstoque f;
    filtroDeNome(filtro).ajuste(f);
    f.cmbQuebra = quebra;
    if (quebra == 11) // the slaughter classification reads the quartered carcasses only
        f.chkDesossa = f.chkMiudos = f.chkSubProduto = false;
    const bool detalhe = modo == "detail";
    f.rgTipoRelatorio = detalhe ? 0 : 1;
    ConsultasEstoque consultas([&f] { return f; });
    consultas.resumosAdiante(adiante);
    if (const char *lista = kQuebras[size_t(quebra)].detalhe)
        consultas.consulta(lista).setForwardOnly(adiante);

    const auto t = Relogio::now();
    const ResultadoExecucao r = executaRelatorio(f, consultas);
    if (!r.resumo)
        return 3;
    db::Query &resumo = *r.resumo;
    if (plano) {
        if (detalhe && r.quebra->detalhe && !resumo.eof())
            imprimePlano(conn, consultas.reabreDetalhe(r.quebra->detalhe));
        else
            imprimePlano(conn, resumo);
        return 0;
    }
    long long caixas = 0;
    double bytes = 0; // every value read as a report reads it
    auto le = [&](const db::Query &q) {
        for (int i = 0; i < q.fieldCount(); ++i)
            bytes += q.field(i).asString().size();
    };
    int linhas = 0;
    bool estimado = false;
    for (resumo.first(); !resumo.eof(); resumo.next()) {
        ++linhas;
        le(resumo);
        if (!detalhe || !r.quebra->detalhe)
            continue;
        db::Query &lista = consultas.reabreDetalhe(r.quebra->detalhe);
        for (lista.first(); !lista.eof(); lista.next()) {
            ++caixas;
            le(lista);
        }
        if (limite > 0 && desde(t) > limite) {
            estimado = true;
            break;
        }
    }
    if (estimado && resumo.forwardOnly()) // the rows left, counted
        while (!resumo.eof())
            resumo.next();
    const int total = resumo.recordCount();
    const double fator = estimado ? double(total) / linhas : 1.0;
    std::printf("%d %lld %.4f %.6f\n", total, caixas, desde(t), fator);
    return bytes >= 0 ? 0 : 1;
}

long long contaCaixas(const std::string &path)
{
    sqlite3 *db = nullptr;
    sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_stmt *stmt = nullptr;
    long long caixas = 0;
    if (sqlite3_prepare_v2(db, "SELECT COUNT(*) FROM \"ORVEN.V_POSICAO_ETIQUETA\"", -1, &stmt,
                           nullptr) == SQLITE_OK &&
        sqlite3_step(stmt) == SQLITE_ROW)
        caixas = sqlite3_column_int64(stmt, 0);
    sqlite3_finalize(stmt);
    sqlite3_close(db);
    return caixas;
}

struct Medida {
    bool ok = false;
    int linhas = 0;
    long long caixas = 0;
    double segundos = 0;
    double cpu = 0;
    double picoMiB = 0;
    bool estimado = false;
};

// Runs one case in a child process of this program and reads its figures.
Medida medeCaso(const std::string &self, const std::vector<std::string> &argumentos)
{
    int canal[2];
    if (pipe(canal) != 0)
        return {};
    posix_spawn_file_actions_t acoes;
    posix_spawn_file_actions_init(&acoes);
    posix_spawn_file_actions_adddup2(&acoes, canal[1], 1);
    posix_spawn_file_actions_addclose(&acoes, canal[0]);
    std::vector<char *> argv;
    argv.push_back(const_cast<char *>(self.c_str()));
    for (const std::string &a : argumentos)
        argv.push_back(const_cast<char *>(a.c_str()));
    argv.push_back(nullptr);
    pid_t pid = 0;
    const int rc = posix_spawn(&pid, self.c_str(), &acoes, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&acoes);
    close(canal[1]);
    std::string saida;
    char buf[256];
    ssize_t n;
    while ((n = read(canal[0], buf, sizeof buf)) > 0)
        saida.append(buf, size_t(n));
    close(canal[0]);
    if (rc != 0)
        return {};
    int status = 0;
    rusage uso{};
    wait4(pid, &status, 0, &uso);
    Medida m;
    std::istringstream in(saida);
    if (!(in >> m.linhas >> m.caixas >> m.segundos))
        return {};
    double fator = 1;
    in >> fator;
    m.estimado = fator != 1;
    m.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    m.cpu = uso.ru_utime.tv_sec + uso.ru_utime.tv_usec / 1e6 + uso.ru_stime.tv_sec +
            uso.ru_stime.tv_usec / 1e6;
    m.picoMiB = uso.ru_maxrss / 1024.0;
    // A detail run stopped early: its time, CPU and boxes at the same pace.
    m.segundos *= fator;
    m.cpu *= fator;
    m.caixas = static_cast<long long>(m.caixas * fator);
    return m;
}

Medida mediana(std::vector<Medida> v)
{
    std::sort(v.begin(), v.end(),
              [](const Medida &a, const Medida &b) { return a.segundos < b.segundos; });
    return v[v.size() / 2];
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    std::string path = (std::filesystem::temp_directory_path() / "orven_bench_stock.db").string();
    long long boxes = 1000000;
    int runs = 1;
    std::vector<int> quebras;
    bool comFiltros = true, comDetalhe = true, plano = false;
    double limite = 0;
    std::string caso, casoFiltro = "default", leitura = "forward";
    int casoQuebra = 0;
    auto plantFile = bench::PlantFile::Shared;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        auto valor = [&]() -> std::string {
            if (i + 1 >= argc)
                throw std::invalid_argument(a + " needs a value");
            return argv[++i];
        };
        if (a == "--db") {
            path = valor();
            plantFile = bench::PlantFile::Given;
        } else if (a == "--boxes")
            boxes = std::stoll(valor());
        else if (a == "--10m") {
            boxes = 10000000;
            path = (std::filesystem::temp_directory_path() / "orven_bench_stock_10m.db").string();
            comDetalhe = false;
        } else if (a == "--runs")
            runs = std::max(1, std::stoi(valor()));
        else if (a == "--quebras") {
            std::stringstream lista(valor());
            std::string q;
            while (std::getline(lista, q, ','))
                quebras.push_back(std::stoi(q));
        } else if (a == "--sem-filtros")
            comFiltros = false;
        else if (a == "--sem-detalhe")
            comDetalhe = false;
        else if (a == "--limite-detalhe")
            limite = std::stod(valor());
        else if (a == "--caso")
            caso = valor();
        else if (a == "--quebra")
            casoQuebra = std::stoi(valor());
        else if (a == "--filtro")
            casoFiltro = valor();
        else if (a == "--plano")
            plano = true;
        else if (a == "--leitura")
            leitura = valor();
    }
    if (!caso.empty())
        return rodaCaso(path, caso, casoQuebra, casoFiltro, limite, plano, leitura != "buffered");
    std::vector<std::string> leituras = {leitura};
    if (leitura == "both")
        leituras = {"buffered", "forward"};

    bench::ensureGeneratedPlant(path, boxes, db::encodeDate(2026, 12, 15), plantFile);
    if (quebras.empty())
        for (const Quebra &q : kQuebras)
            quebras.push_back(q.indice);
    const std::string self = std::filesystem::canonical("/proc/self/exe").string();
    auto mede = [&](const std::string &modo, int quebra, const std::string &filtro,
                    const std::string &como) {
        std::vector<Medida> v;
        for (int r = 0; r < runs; ++r)
            v.push_back(medeCaso(
                self, {"--db", path, "--caso", modo, "--quebra", std::to_string(quebra), "--filtro",
                       filtro, "--limite-detalhe", std::to_string(limite), "--leitura", como}));
        return mediana(v);
    };

    medeCaso(self, {"--db", path, "--caso", "scan"}); // warms the page cache
    auto varredura = [&](const char *modo) {
        std::vector<Medida> v;
        for (int r = 0; r < 3; ++r)
            v.push_back(medeCaso(self, {"--db", path, "--caso", modo}));
        return mediana(v);
    };
    const Medida scan = varredura("scan");
    const Medida mapeada = varredura("scan-mapped");
    boxes = contaCaixas(path); // a plant given by --db has its own size
    std::printf("plant %s (%lld boxes); raw scan of the stock position: %.3f s, cpu %.3f s, peak "
                "%.0f MiB (the file mapped: %.3f s)\n",
                path.c_str(), boxes, scan.segundos, scan.cpu, scan.picoMiB, mapeada.segundos);
    std::printf("%-4s %-22s %-7s %-8s %-8s %8s %9s %9s %8s %9s %8s %8s\n", "brk", "summary", "mode",
                "filters", "reading", "rows", "boxes", "seconds", "cpu s", "peak MiB", "x scan",
                "cpu x");
    auto linha = [&](int quebra, const char *modo, const std::string &filtro,
                     const std::string &como, const Medida &m) {
        if (!m.ok) {
            std::printf("%-4d %-22s %-7s %-8s %-8s   failed\n", quebra,
                        kQuebras[size_t(quebra)].resumo, modo, filtro.c_str(), como.c_str());
            return;
        }
        std::printf("%-4d %-22s %-7s %-8s %-8s %8d %9lld %8.3f%s %8.2f %9.0f %8.2f %8.2f\n", quebra,
                    kQuebras[size_t(quebra)].resumo, modo, filtro.c_str(), como.c_str(), m.linhas,
                    m.caixas, m.segundos, m.estimado ? "~" : " ", m.cpu, m.picoMiB,
                    m.segundos / scan.segundos, m.cpu / std::max(scan.cpu, 1e-6));
    };
    for (int quebra : quebras) {
        for (const Filtro &filtro : filtros()) {
            if (!comFiltros && std::string(filtro.nome) != "default")
                continue;
            for (const std::string &como : leituras)
                linha(quebra, "summary", filtro.nome, como,
                      mede("summary", quebra, filtro.nome, como));
        }
        if (comDetalhe)
            for (const std::string &como : leituras)
                linha(quebra, "detail", "default", como, mede("detail", quebra, "default", como));
    }
    return 0;
}
