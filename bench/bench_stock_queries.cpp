// Benchmark: open time of every EST03 summary query (through the report
// run: staging, handler, statement and fetch) with no filter and with a
// typical filter set, and of one detail query per summary row, over a
// generated plant (default 1,000,000 boxes). Prints figures; checks nothing.
//
//   bench_stock_queries [--db FILE] [--boxes N] [--runs N]
#include "generated_plant.h"

#include "devdb/routines.h"
#include "platform/db/connection.h"
#include "platform/db/database.h"
#include "platform/db/sqlite/sqlite_driver.h"
#include "platform/ui/message_box.h"
#include "stock/queries/consultas_estoque.h"
#include "stock/queries/report_run.h"

#include <QCoreApplication>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

using namespace orven;
using namespace orven::stock;

namespace {

double segundos(const std::function<void()> &f, int runs)
{
    std::vector<double> t;
    for (int i = 0; i < runs; ++i) {
        const auto a = std::chrono::steady_clock::now();
        f();
        t.push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - a).count());
    }
    std::sort(t.begin(), t.end());
    return t[t.size() / 2];   // median
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    std::string path = (std::filesystem::temp_directory_path() / "orven_bench_stock.db").string();
    long long boxes = 1000000;
    int runs = 3;
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string a = argv[i];
        if (a == "--db") path = argv[i + 1];
        else if (a == "--boxes") boxes = std::stoll(argv[i + 1]);
        else if (a == "--runs") runs = std::stoi(argv[i + 1]);
    }
    const double hoje = db::encodeDate(2026, 12, 15);
    bench::ensureGeneratedPlant(path, boxes, hoje);
    devdb::installDevelopmentDatabase();
    db::sqlite::setClock([hoje] { return hoje + 0.5; });
    ui::setMessageResponder([](const ui::MessageRequest &r) {
        std::printf("  message: %s\n", r.text.toStdString().c_str());
        return ui::MsgButton::OK;
    });
    db::Connection conn("SQLITE", db::ParameterList({"SERVER NAME=" + path}));
    db::Database database("Data_Base");
    database.attach(conn.handle());

    struct Conjunto { const char *nome; std::function<void(FiltroEstoque &)> ajuste; };
    const Conjunto conjuntos[] = {
        {"no filter", [](FiltroEstoque &) {}},
        {"typical", [](FiltroEstoque &f) {
             f.edt_empresa = "1";
             f.EdtDiasEstoqueFim = "60";
             f.grpbxProducaoBloqueada = 1;
             f.edtEspecieMovimento = "PRD";
             f.chkListarSomenteCaixasDisponivel = true;
         }},
    };
    std::printf("%-22s %-10s %8s %10s %12s %12s\n", "breakdown", "filters", "rows", "open s",
                "detail ms", "detail rows");
    for (const Quebra &q : kQuebras) {
        if (q.indice == 7 || q.indice == 8)
            continue;   // the same query as breakdown 4
        for (const Conjunto &c : conjuntos) {
            FiltroEstoque f;
            c.ajuste(f);
            f.cmbQuebra = q.indice;
            if (q.indice == 11)
                f.chkDesossa = f.chkMiudos = f.chkSubProduto = false;
            ConsultasEstoque consultas([&f] { return f; });
            db::Query *resumo = nullptr;
            // The handlers read the panel the run has just set (its flags),
            // so the run works on the same value the queries read.
            const double s = segundos([&] { resumo = executaRelatorio(f, consultas).resumo; }, runs);
            double detalheMs = 0;
            int detalheLinhas = 0;
            if (q.detalhe && resumo && !resumo->eof()) {
                f.rgTipoRelatorio = 0;
                resumo->first();
                detalheMs = 1000 * segundos([&] { consultas.reabreDetalhe(q.detalhe); }, runs * 3);
                detalheLinhas = consultas.consulta(q.detalhe).recordCount();
            }
            std::printf("%-22s %-10s %8d %10.3f %12.2f %12d\n", q.resumo, c.nome,
                        resumo ? resumo->recordCount() : 0, s, detalheMs, detalheLinhas);
        }
    }
    return 0;
}
