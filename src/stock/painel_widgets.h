// Two controls of the filter panel that Qt has no direct match for: a
// radio group whose value is its item index, and a masked date edit that
// may hold no date.
#pragma once

#include <QGroupBox>
#include <QLineEdit>
#include <QStringList>

#include <functional>
#include <optional>
#include <vector>

class QButtonGroup;
class QRadioButton;

namespace orven::stock {

class RadioGroup : public QGroupBox {
public:
    // Items laid out in `columns` columns, filled row by row; a group
    // without a frame is a plain row of buttons.
    RadioGroup(const QStringList &items, int columns, bool framed, QWidget *parent);

    int itemIndex() const;          // -1: none selected
    void setItemIndex(int index);
    QRadioButton *item(int index) const { return m_buttons.at(index); }
    int count() const { return static_cast<int>(m_buttons.size()); }
    void setItemText(int index, const QString &text);

    // Runs on a click of the user on any item.
    std::function<void()> onClick;

private:
    QButtonGroup *m_group;
    std::vector<QRadioButton *> m_buttons;
};

class DataEdit : public QLineEdit {
public:
    explicit DataEdit(QWidget *parent);

    // The date as a day number; none when the edit is empty or holds no
    // valid date.
    std::optional<double> data() const;
    void setData(std::optional<double> dia);
    void clearData();
};

} // namespace orven::stock
