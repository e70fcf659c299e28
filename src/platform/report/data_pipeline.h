// Where a report reads its rows. The engine walks a pipeline with
// first/next/eof and reads fields by name; it never sees what is behind it,
// so layouts run the same over a database query or over a table built in
// memory (tests, the demo, snapshots of a row kept for page headers).
#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>

#include <vector>

namespace orven::report {

class DataPipeline {
public:
    virtual ~DataPipeline() = default;
    virtual void first() = 0;
    virtual void next() = 0;
    virtual bool eof() const = 0;
    // The current row's value of a field; an invalid QVariant when the
    // pipeline has no such field or stands after its last row.
    virtual QVariant value(const QString &name) const = 0;
    virtual QStringList fieldNames() const = 0;
};

// Rows held in memory. Replacing the rows (setRows) rewinds the cursor, which
// is how a test stands in for a detail query reopened for a new master row.
class TablePipeline : public DataPipeline {
public:
    TablePipeline() = default;
    TablePipeline(QStringList fields, std::vector<std::vector<QVariant>> rows);

    void setRows(std::vector<std::vector<QVariant>> rows);
    void addRow(std::vector<QVariant> row) { m_rows.push_back(std::move(row)); }
    int rowCount() const { return static_cast<int>(m_rows.size()); }
    int firstCalls() const { return m_firstCalls; }

    void first() override;
    void next() override;
    bool eof() const override;
    QVariant value(const QString &name) const override;
    QStringList fieldNames() const override { return m_fields; }

private:
    QStringList m_fields;
    std::vector<std::vector<QVariant>> m_rows;
    int m_row = 0;
    int m_firstCalls = 0;
};

// A copy of a pipeline's current row, read after the pipeline has moved on
// (the page header of a page shows the row the page started with).
TablePipeline snapshotRow(const DataPipeline &pipeline);

} // namespace orven::report
