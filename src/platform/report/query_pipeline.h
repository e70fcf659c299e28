// The report pipeline over the database layer's query component. It reads
// the query as it stands: a band handler that closes and reopens the query
// (a detail query bound to the master's current row) is seen by the
// sub-report that lists it, which calls first() just before it prints.
#pragma once

#include "platform/report/data_pipeline.h"

#include <cstdint>
#include <vector>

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
    void refresh() const;
    int column(const QString &name) const; // -1: no such field

    orven::db::Query &m_query;
    // The query's field names, and the column of each name asked for, as
    // of the query's field list m_fieldsVersion. A report asks for the same
    // names, the same string objects, in the same order on every row: a name
    // is found by its text's address (each kept here, so no other text can
    // take that address meanwhile), looking first after the last one found.
    struct Known {
        QString name;
        int column = -1;
    };
    mutable std::uint64_t m_fieldsVersion = ~std::uint64_t(0);
    mutable QStringList m_names;
    mutable std::vector<Known> m_known;
    mutable size_t m_next = 0;
};

} // namespace orven::report
