// Benchmark: AtivaBlocosSQL on the Q_Linha text, switching all its blocks
// off in one call and back on one call per block, as a handler does.
// Prints microseconds per call; checks nothing.
#include "data/u_orven.h"
#include "platform/db/query.h"
#include "stock/queries/eventos_consultas.h"

#include <chrono>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

using namespace orven;

int main(int argc, char **argv)
{
    const std::string path = argc > 1 ? argv[1] : ORVEN_SOURCE_DIR "/src/stock/sql/Q_Linha.sql";
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    // Every block of the text: the filters and the two orderings.
    std::vector<std::string> blocks = stock::blocosFiltro();
    blocks.insert(blocks.end(), {"P_ORDER_CODIGO", "P_ORDER_DESCRICAO"});
    db::Query q;
    q.setSql(text.str());
    const int rounds = 2000;
    using Clock = std::chrono::steady_clock;
    double offSeconds = 0, onSeconds = 0;
    for (int r = 0; r < rounds; ++r) {
        auto t0 = Clock::now();
        data::AtivaBlocosSQL(q, blocks, false);
        auto t1 = Clock::now();
        for (const std::string &b : blocks)
            data::AtivaBlocosSQL(q, {b}, true);
        auto t2 = Clock::now();
        offSeconds += std::chrono::duration<double>(t1 - t0).count();
        onSeconds += std::chrono::duration<double>(t2 - t1).count();
    }
    std::printf("AtivaBlocosSQL on Q_Linha (%zu characters, %zu blocks, %d rounds)\n",
                text.str().size(), blocks.size(), rounds);
    std::printf("  all blocks off, one call          %8.1f us per call\n",
                1e6 * offSeconds / rounds);
    std::printf("  one block on, one call per block  %8.1f us per call\n",
                1e6 * onSeconds / (rounds * double(blocks.size())));
    std::printf("  text after the round trip is %s\n",
                q.sql() == text.str() ? "identical" : "DIFFERENT");
    return 0;
}
