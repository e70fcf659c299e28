// Table model over a query.
#include "reportframe/query_model.h"

namespace orven::reportframe {

QueryModel::QueryModel(db::Query &query, QObject *parent)
    : QAbstractTableModel(parent), m_query(query)
{}

QString QueryModel::fieldName(int column) const
{
    if (!m_query.isOpen() || column < 0 || column >= m_query.fieldCount())
        return {};
    return QString::fromStdString(m_query.field(column).name());
}

void QueryModel::setCaption(const QString &fieldName, const QString &caption)
{
    m_captions[fieldName.toUpper()] = caption;
    if (columnCount() > 0)
        emit headerDataChanged(Qt::Horizontal, 0, columnCount() - 1);
}

void QueryModel::reset(const std::function<void()> &change)
{
    struct End {
        QueryModel *model;
        ~End() { model->endResetModel(); }
    };
    beginResetModel();
    End end{this};
    change();
}

int QueryModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() || !m_query.isOpen() ? 0 : m_query.recordCount();
}

int QueryModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() || !m_query.isOpen() ? 0 : m_query.fieldCount();
}

QVariant QueryModel::data(const QModelIndex &index, int role) const
{
    if (role != Qt::DisplayRole || !index.isValid() || index.row() >= rowCount() ||
        index.column() >= columnCount())
        return {};
    const auto &row = m_query.rows().at(index.row());
    return QString::fromStdString(row.at(index.column()).toText());
}

QVariant QueryModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole)
        return {};
    if (orientation == Qt::Vertical)
        return section + 1;
    const QString name = fieldName(section);
    const auto caption = m_captions.find(name.toUpper());
    return caption != m_captions.end() ? caption->second : name;
}

} // namespace orven::reportframe
