// Shared set-up of the stock query tests: a development database made by
// the fixture, a connection of the database layer on it as "Data_Base", a
// fixed server clock (noon of the fixture's day unless a test says other),
// message boxes answered and recorded, and rows read by column name.
#pragma once

#include "devdb/fixture.h"
#include "devdb/generator.h"
#include "devdb/routines.h"
#include "platform/db/connection.h"
#include "platform/db/database.h"
#include "platform/db/query.h"
#include "platform/db/sqlite/sqlite_driver.h"
#include "platform/ui/message_box.h"
#include "stock/queries/consultas_estoque.h"
#include "stock/queries/execucao_relatorio.h"

#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include <unistd.h>

namespace orven::stock::testing {

// Weights 2^n make a weight total name the exact set of boxes behind it.
inline double peso(int n) { return static_cast<double>(1LL << n); }

// The boxes behind a weight total of such weights.
inline std::set<int> caixas(double total)
{
    std::set<int> ns;
    const auto bits = static_cast<long long>(total);
    for (int n = 0; n < 62; ++n)
        if (bits & (1LL << n))
            ns.insert(n);
    return ns;
}

class BancoTeste {
public:
    explicit BancoTeste(double hora = 0.5, const std::string &path = {}) : f(path)
    {
        devdb::installDevelopmentDatabase();
        agora = f.today() + hora;
        db::sqlite::setClock([this] { return agora; });
        m_conn = std::make_unique<db::Connection>("SQLITE",
                                                  db::ParameterList({"SERVER NAME=" + f.path()}));
        m_database.attach(m_conn->handle());
        ui::setMessageResponder([this](const ui::MessageRequest &r) {
            mensagens.push_back(r.text.toStdString());
            return ui::MsgButton::OK;
        });
    }
    ~BancoTeste()
    {
        ui::setMessageResponder({});
        m_database.detach();
        db::sqlite::setClock(nullptr);
    }

    devdb::Fixture f;
    double agora = 0;
    std::vector<std::string> mensagens;

private:
    std::unique_ptr<db::Connection> m_conn;
    db::Database m_database{"Data_Base"};
};

// A generated plant of the given size, today being the fixture's day
// (2026-12-15), the server clock at noon; the file is removed at the end.
class BancoGerado {
public:
    explicit BancoGerado(std::int64_t caixas, std::uint64_t semente = 1)
    {
        devdb::installDevelopmentDatabase();
        hoje = db::encodeDate(2026, 12, 15);
        agora = hoje + 0.5;
        db::sqlite::setClock([this] { return agora; });
        path = (std::filesystem::temp_directory_path() /
                ("orven_stock_" + std::to_string(caixas) + "_" + std::to_string(semente) + "_" +
                 std::to_string(::getpid()) + ".db"))
                   .string();
        devdb::GeneratorOptions options;
        options.boxes = caixas;
        options.seed = semente;
        options.today = hoje;
        devdb::createDevelopmentDatabase(path, options, std::nullopt);
        m_conn =
            std::make_unique<db::Connection>("SQLITE", db::ParameterList({"SERVER NAME=" + path}));
        m_database.attach(m_conn->handle());
        ui::setMessageResponder([this](const ui::MessageRequest &r) {
            mensagens.push_back(r.text.toStdString());
            return ui::MsgButton::OK;
        });
    }
    ~BancoGerado()
    {
        ui::setMessageResponder({});
        m_database.detach();
        m_conn.reset();
        db::sqlite::setClock(nullptr);
        std::filesystem::remove(path);
    }

    std::string path;
    double hoje = 0, agora = 0;
    std::vector<std::string> mensagens;

private:
    std::unique_ptr<db::Connection> m_conn;
    db::Database m_database{"Data_Base"};
};

using Linha = std::map<std::string, db::Value>;

inline std::vector<Linha> linhas(db::Query &q)
{
    std::vector<Linha> out;
    for (q.first(); !q.eof(); q.next()) {
        Linha l;
        for (int i = 0; i < q.fieldCount(); ++i)
            l[db::upperAscii(q.field(i).name())] = q.field(i).value();
        out.push_back(std::move(l));
    }
    return out;
}

inline double soma(const std::vector<Linha> &ls, const std::string &coluna)
{
    double s = 0;
    for (const Linha &l : ls)
        s += l.at(coluna).toNumber();
    return s;
}

// A report run on a filter value that the queries read at every open.
struct Execucao {
    FiltroEstoque f;
    ConsultasEstoque consultas{[this] { return f; }};

    db::Query &roda()
    {
        ResultadoExecucao r = executaRelatorio(f, consultas);
        return *r.resumo;
    }
    std::vector<Linha> resumo() { return linhas(roda()); }
};

} // namespace orven::stock::testing
