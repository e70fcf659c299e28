// Table model of the lookup grids.
#include "lookup/lookup_model.h"

#include <QColor>
#include <QCoreApplication>

namespace orven::lookup {

// Maps the grid's columns and check marks onto the rows of a query that it holds by reference, so
// the query must outlive the model. Cell texts are read from the query on demand, while the column
// map and the marks are copies that remap() builds at the end of reset(). A change of the query
// therefore has to run inside reset(), or the copies no longer match its rows. The selection and
// column limit settings also reach the grid only at the next reset().
LookupModel::LookupModel(db::Query &query, QObject *parent)
    : QAbstractTableModel(parent), m_query(query)
{}

void LookupModel::setActiveColumn(int queryColumn, bool markInactive)
{
    m_activeColumn = queryColumn;
    m_markInactive = markInactive;
}

void LookupModel::reset(const std::function<void()> &change)
{
    // The destructor ends the reset even when change() throws, so views are not left in a
    // half-finished reset. It remaps first because views read the new columns as soon as
    // endResetModel() signals them.
    struct End {
        LookupModel *model;
        ~End()
        {
            model->remap();
            model->endResetModel();
        }
    };
    beginResetModel();
    End end{this};
    change();
}

// A closed query leaves no columns and no marks. With a selection column, five fields, active
// column 2 and a limit of 2, the map becomes {0, 1, 3}.
void LookupModel::remap()
{
    m_columns.clear();
    m_marks.clear();
    if (!m_query.isOpen())
        return;
    if (m_selectionColumn && m_query.fieldCount() > 0)
        m_columns.push_back(0);
    int data = 0;
    for (int c = m_selectionColumn ? 1 : 0; c < m_query.fieldCount(); ++c) {
        if (c == m_activeColumn)
            continue;
        // Tested after the active column is skipped, and the selection column is not counted, so
        // neither uses up a place in the limit.
        if (m_maxDataColumns > 0 && data == m_maxDataColumns)
            break;
        m_columns.push_back(c);
        ++data;
    }
    if (m_selectionColumn && m_query.fieldCount() > 0) {
        for (const auto &row : m_query.rows())
            m_marks.push_back(row.at(0).toText() == "1");
    }
}

int LookupModel::queryColumn(int viewColumn) const
{
    return viewColumn >= 0 && viewColumn < int(m_columns.size()) ? m_columns[viewColumn] : -1;
}

QString LookupModel::fieldName(int viewColumn) const
{
    const int c = queryColumn(viewColumn);
    return c < 0 ? QString() : QString::fromStdString(m_query.field(c).name());
}

bool LookupModel::marked(int row) const
{
    return row >= 0 && row < int(m_marks.size()) && m_marks[row];
}

void LookupModel::setMarked(int row, bool on)
{
    // The range test comes before the element is read, and an unchanged mark sends no signal.
    if (row < 0 || row >= int(m_marks.size()) || bool(m_marks[row]) == on)
        return;
    // Only the local copy changes; the next reset() replaces it with the query's values.
    m_marks[row] = on;
    emit dataChanged(index(row, 0), index(row, 0), {Qt::CheckStateRole});
}

bool LookupModel::isInactive(int row) const
{
    if (m_activeColumn < 0 || !m_query.isOpen() || row < 0 || row >= m_query.recordCount())
        return false;
    return m_query.rows().at(row).at(m_activeColumn).toText() != "1";
}

int LookupModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() || !m_query.isOpen() ? 0 : m_query.recordCount();
}

int LookupModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_columns.size());
}

QVariant LookupModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= rowCount() || index.column() >= columnCount())
        return {};
    if (isSelectionColumn(index.column())) {
        if (role == Qt::CheckStateRole)
            return marked(index.row()) ? Qt::Checked : Qt::Unchecked;
        return {};
    }
    switch (role) {
    case Qt::DisplayRole:
        return cellText(QString::fromStdString(
            m_query.rows().at(index.row()).at(m_columns[index.column()]).toText()));
    case Qt::ForegroundRole:
        return QColor(m_markInactive && isInactive(index.row()) ? Qt::red : Qt::black);
    default: return {};
    }
}

QVariant LookupModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal)
        return role == Qt::DisplayRole ? QVariant(section + 1) : QVariant();
    if (role == Qt::TextAlignmentRole)
        return int(Qt::AlignCenter);
    if (role != Qt::DisplayRole || isSelectionColumn(section))
        return {};
    return columnTitle(fieldName(section));
}

QString columnTitle(const QString &fieldName)
{
    return QCoreApplication::translate("LookupColumns", fieldName.toUtf8().constData());
}

QString cellText(const QString &value)
{
    // " <X>" gives start 1, so "<X>" is translated and the blank is put back; "A <X>" has text
    // before the bracket and is returned unchanged.
    const qsizetype start = value.indexOf(QLatin1Char('<'));
    if (start < 0 || !value.left(start).trimmed().isEmpty())
        return value;
    // The leading blanks sort the row first; the shown text keeps them.
    return value.left(start) +
           QCoreApplication::translate("LookupValues", value.mid(start).toUtf8().constData());
}

Qt::ItemFlags LookupModel::flags(const QModelIndex &index) const
{
    // Read-only cells; a mark changes through the grid's click handler.
    return index.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable : Qt::NoItemFlags;
}

} // namespace orven::lookup
