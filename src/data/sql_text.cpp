// Reading the statement texts compiled in as resources (see sql_text.h).
#include "data/sql_text.h"

#include <QDir>
#include <QFile>

#include <stdexcept>

namespace orven::data {

// Turns compiled-in files into statement texts, reading the resource again on each call.
// sqlResource returns the whole file or throws; sqlText fixes the folder to the data layer's and
// trims the end, and sqlLines splits that trimmed text.
std::string sqlResource(const char *folder, const char *name)
{
    QFile file(QString::fromUtf8(folder) + QLatin1Char('/') + QString::fromUtf8(name) +
               QStringLiteral(".sql"));
    if (!file.open(QIODevice::ReadOnly))
        throw std::out_of_range(std::string("statement text not found: ") + folder + "/" + name);
    return file.readAll().toStdString();
}

std::vector<std::string> sqlResourceNames(const char *folder)
{
    const QStringList files = QDir(QString::fromUtf8(folder))
                                  .entryList({QStringLiteral("*.sql")}, QDir::Files, QDir::Name);
    std::vector<std::string> names;
    names.reserve(files.size());
    // The four characters dropped are ".sql": "set_role.sql" becomes "set_role".
    for (const QString &file : files)
        names.push_back(file.chopped(4).toStdString());
    return names;
}

std::string sqlText(const char *name)
{
    std::string text = sqlResource(":/data/sql", name);
    // Breaks inside the text stay: "A\nB\r\n" becomes "A\nB".
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r'))
        text.pop_back();
    return text;
}

// Blank lines are kept, so "A\n\nB" gives three entries, and an empty text gives one empty entry.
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
