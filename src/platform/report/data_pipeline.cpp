// In-memory pipeline and row snapshots.
#include "platform/report/data_pipeline.h"

namespace orven::report {

// Walks rows held in memory with an index that runs from 0 to rowCount(), where the last value
// means the end. value() reads the row at that index, and snapshotRow() builds a table of the same
// kind from another pipeline's current row.
TablePipeline::TablePipeline(QStringList fields, std::vector<std::vector<QVariant>> rows)
    : m_fields(std::move(fields)), m_rows(std::move(rows))
{}

void TablePipeline::setRows(std::vector<std::vector<QVariant>> rows)
{
    m_rows = std::move(rows);
    m_row = 0;
}

void TablePipeline::first()
{
    m_row = 0;
    ++m_firstCalls;
}

void TablePipeline::next()
{
    // Stops at rowCount(), so a further next() at the end leaves eof() true.
    if (m_row < rowCount())
        ++m_row;
}

bool TablePipeline::eof() const { return m_row >= rowCount(); }

QVariant TablePipeline::value(const QString &name) const
{
    if (eof())
        return {};
    const int column = m_fields.indexOf(name, 0);
    if (column < 0) {
        // Field names match without regard to case, as the query component's do.
        for (int i = 0; i < m_fields.size(); ++i)
            if (m_fields[i].compare(name, Qt::CaseInsensitive) == 0)
                return i < int(m_rows[m_row].size()) ? m_rows[m_row][i] : QVariant();
        return {};
    }
    const auto &row = m_rows[m_row];
    // A row may be shorter than the field list; its missing columns read as invalid.
    return column < int(row.size()) ? row[column] : QVariant();
}

TablePipeline snapshotRow(const DataPipeline &pipeline)
{
    const QStringList fields = pipeline.fieldNames();
    std::vector<QVariant> row;
    row.reserve(fields.size());
    for (const QString &field : fields)
        row.push_back(pipeline.value(field));
    std::vector<std::vector<QVariant>> rows;
    // At the end no row is stored, so the snapshot stands at its end too.
    if (!pipeline.eof())
        rows.push_back(std::move(row));
    return TablePipeline(fields, std::move(rows));
}

} // namespace orven::report
