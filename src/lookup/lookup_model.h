// The rows of a lookup's grid: a table model over the dialog's query that
// can show the query's first column as a column of check marks (the
// multiple-choice lookups keep the marks in a local copy of the rows, never
// in the database), leave out the active/inactive flag column and paint
// inactive rows in red.
#pragma once

#include "platform/db/query.h"

#include <QAbstractTableModel>

#include <functional>
#include <vector>

namespace orven::lookup {

// A column's title as shown: the query's field name translated in the
// context "LookupColumns" (the callers mark their titles there).
QString columnTitle(const QString &fieldName);
// A cell's text as shown: a placeholder row's text ("<Todas>", " <Sem
// Câmara>") translated in the context "LookupValues", any other as it is.
QString cellText(const QString &value);

class LookupModel : public QAbstractTableModel {
    Q_OBJECT

public:
    explicit LookupModel(db::Query &query, QObject *parent = nullptr);

    db::Query &query() const { return m_query; }

    // The query's first column is the selection column (values "1" / "0").
    void setSelectionColumn(bool on) { m_selectionColumn = on; }
    bool hasSelectionColumn() const { return m_selectionColumn; }
    // The query column that holds 1 for an active row; -1 for none. It is
    // never shown; with markInactive its rows other than "1" are red.
    void setActiveColumn(int queryColumn, bool markInactive);
    // At most this many data columns are shown (0: all).
    void setMaxDataColumns(int count) { m_maxDataColumns = count; }

    // Runs a change of the query and shows its rows afterwards, also when
    // the change fails; the marks are read again from the query.
    void reset(const std::function<void()> &change);

    int queryColumn(int viewColumn) const; // -1 when out of range
    bool isSelectionColumn(int viewColumn) const { return m_selectionColumn && viewColumn == 0; }
    QString fieldName(int viewColumn) const;

    bool marked(int row) const;
    void setMarked(int row, bool on);
    void toggleMarked(int row) { setMarked(row, !marked(row)); }
    bool isInactive(int row) const;

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;

private:
    void remap();

    db::Query &m_query;
    bool m_selectionColumn = false;
    int m_activeColumn = -1;
    bool m_markInactive = false;
    int m_maxDataColumns = 0;
    std::vector<int> m_columns; // view column -> query column
    std::vector<char> m_marks;  // the local copy of the selection column
};

} // namespace orven::lookup
