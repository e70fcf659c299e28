// The data set behind a data grid: a table model over a query's buffered
// rows, one column per field, headed by the field name unless a caption is
// given. The grid's column title click sorts through the query itself
// (TF_Consult_Form5::CliqueTitulo), so the model only shows rows.
#pragma once

#include "platform/db/query.h"

#include <QAbstractTableModel>
#include <QString>

#include <functional>
#include <map>

namespace orven::reportframe {

class QueryModel : public QAbstractTableModel {
    Q_OBJECT

public:
    explicit QueryModel(db::Query &query, QObject *parent = nullptr);

    db::Query &query() const { return m_query; }
    QString fieldName(int column) const;
    void setCaption(const QString &fieldName, const QString &caption);

    // Runs a change of the query (a new text, a reopen) and shows its rows
    // afterwards, also when the change fails.
    void reset(const std::function<void()> &change);

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;

private:
    db::Query &m_query;
    std::map<QString, QString> m_captions; // by upper-case field name
};

} // namespace orven::reportframe
