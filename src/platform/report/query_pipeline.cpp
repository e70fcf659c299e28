// Field values of the query component as the engine's QVariants: numbers
// stay numbers, dates (day numbers) become QDateTime, text is UTF-8.
#include "platform/report/query_pipeline.h"

#include "platform/report/display_format.h"

#include "platform/db/query.h"

namespace orven::report {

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
    const orven::db::Field *field = m_query.findField(name.toStdString());
    if (!field)
        return {};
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
    QStringList names;
    for (int i = 0; i < m_query.fieldCount(); ++i)
        names << QString::fromStdString(m_query.field(i).name());
    return names;
}

} // namespace orven::report
