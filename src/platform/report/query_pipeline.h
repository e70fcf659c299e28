// The report pipeline over the database layer's query component. It reads
// the query as it stands: a band handler that closes and reopens the query
// (a detail query bound to the master's current row) is seen by the
// sub-report that lists it, which calls first() just before it prints.
#pragma once

#include "platform/report/data_pipeline.h"

namespace orven::db {
class Query;
}

namespace orven::report {

class QueryPipeline : public DataPipeline {
public:
    explicit QueryPipeline(orven::db::Query &query) : m_query(query) {}

    void first() override;
    void next() override;
    bool eof() const override;
    QVariant value(const QString &name) const override;
    QStringList fieldNames() const override;

private:
    orven::db::Query &m_query;
};

} // namespace orven::report
