// Field values of the query component as the engine's QVariants: numbers
// stay numbers, dates (day numbers) become QDateTime, text is UTF-8.
#include "platform/report/query_pipeline.h"

#include "platform/report/display_format.h"

#include "platform/db/query.h"

#include <algorithm>

namespace orven::report {

namespace {

constexpr size_t kKnownNames = 256;

} // namespace

void QueryPipeline::first()
{
    if (m_query.isOpen())
        m_query.first();
}

void QueryPipeline::next()
{
    if (m_query.isOpen())
        m_query.next();
}

bool QueryPipeline::eof() const { return !m_query.isOpen() || m_query.eof(); }

QVariant QueryPipeline::value(const QString &name) const
{
    if (eof())
        return {};
    const int index = column(name);
    if (index < 0)
        return {};
    const orven::db::Field *field = &m_query.field(index);
    const orven::db::Value &value = field->value();
    using orven::db::ValueType;
    if (value.isNull())
        return field->type() == orven::db::FieldType::Text
                   ? QVariant(QMetaType::fromType<QString>())
                   : QVariant(QMetaType::fromType<double>());
    // A date column may hand its day number over as a plain number.
    if (field->type() == orven::db::FieldType::DateTime)
        return QVariant(dateTimeFromDays(value.toDateTime()));
    switch (value.type()) {
    case ValueType::Null: return {};
    case ValueType::Integer: return QVariant(qlonglong(value.toInteger()));
    case ValueType::Number: return QVariant(value.toNumber());
    case ValueType::Text: return QVariant(QString::fromStdString(value.toText()));
    case ValueType::Date:
    case ValueType::DateTime: return QVariant(dateTimeFromDays(value.toDateTime()));
    case ValueType::Blob: {
        const auto &bytes = value.toBlob().bytes;
        return QVariant(
            QByteArray(reinterpret_cast<const char *>(bytes.data()), qsizetype(bytes.size())));
    }
    }
    return {};
}

QStringList QueryPipeline::fieldNames() const
{
    refresh();
    return m_names;
}

void QueryPipeline::refresh() const
{
    if (m_fieldsVersion == m_query.fieldsVersion())
        return;
    m_fieldsVersion = m_query.fieldsVersion();
    m_names.clear();
    for (int i = 0; i < m_query.fieldCount(); ++i)
        m_names << QString::fromStdString(m_query.field(i).name());
    m_known.clear();
    m_next = 0;
}

int QueryPipeline::column(const QString &name) const
{
    refresh();
    const size_t known = m_known.size();
    for (size_t k = 0; k < known; ++k) {
        const size_t i = (m_next + k) % known;
        const QString &seen = m_known[i].name;
        if (seen.constData() == name.constData() && seen.size() == name.size()) {
            m_next = i + 1;
            return m_known[i].column;
        }
    }
    int found = -1;
    const auto same = std::find_if(m_known.begin(), m_known.end(),
                                   [&name](const Known &k) { return k.name == name; });
    if (same != m_known.end())
        found = same->column;
    else if (const orven::db::Field *field = m_query.findField(name.toStdString()))
        found = field->index();
    // The same text in another string is kept too (the snapshot's names and
    // the elements' are other strings), but not without end: a caller making
    // its name afresh for each call would fill the list.
    if (m_known.size() < kKnownNames)
        m_known.push_back({name, found});
    return found;
}

} // namespace orven::report
