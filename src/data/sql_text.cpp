// Reading the statement texts compiled in as resources (see sql_text.h).
#include "data/sql_text.h"

#include <QFile>

#include <stdexcept>

namespace orven::data {

std::string sqlText(const char *name)
{
    QFile file(QStringLiteral(":/data/sql/") + QString::fromUtf8(name) + QStringLiteral(".sql"));
    if (!file.open(QIODevice::ReadOnly))
        throw std::out_of_range(std::string("statement text not found: ") + name);
    std::string text = file.readAll().toStdString();
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r'))
        text.pop_back();
    return text;
}

std::vector<std::string> sqlLines(const char *name)
{
    std::vector<std::string> lines;
    const std::string text = sqlText(name);
    size_t start = 0;
    while (true) {
        const size_t end = text.find('\n', start);
        lines.push_back(text.substr(start, end == std::string::npos ? end : end - start));
        if (end == std::string::npos)
            return lines;
        start = end + 1;
    }
}

} // namespace orven::data
