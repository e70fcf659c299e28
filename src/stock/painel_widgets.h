// Two controls of the filter panel that Qt has no direct match for: a
// radio group whose value is its item index, and a masked date edit that
// may hold no date; and the description labels beside the code fields.
#pragma once

#include <QGroupBox>
#include <QLineEdit>
#include <QStringList>

#include <functional>
#include <optional>
#include <vector>

class QButtonGroup;
class QLabel;
class QRadioButton;

namespace orven::stock {

class RadioGroup : public QGroupBox {
public:
    // Items laid out in `columns` columns, filled row by row; a group
    // without a frame is a plain row of buttons.
    RadioGroup(const QStringList &items, int columns, bool framed, QWidget *parent);

    int itemIndex() const; // -1: none selected
    void setItemIndex(int index);
    QRadioButton *item(int index) const { return m_buttons.at(index); }
    int count() const { return static_cast<int>(m_buttons.size()); }
    void setItemText(int index, const QString &text);
    // Names the items after the group ("rgTipoRelatorio_0", ...), so that
    // a script can find them as it finds the other controls.
    void nameItems();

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
    // Nothing typed ("no date"): the mask's blanks and separators only.
    bool vazia() const;
    // Something typed that is no date of the calendar (31/02/2026,
    // 00/13/2026, a half-typed date).
    bool invalida() const { return !vazia() && !data(); }
    void setData(std::optional<double> dia);
    void limpaData();
};

// A description label shows the description the panel gives beside a
// code, a placeholder ("<Todas>", " <Sem Câmara>") in the language of the
// screen. The report header prints the panel's descriptions as written, so
// the label keeps that text too: descricaoEscrita reads it back (or the
// label's text, when something else wrote it since).
void mostraDescricao(QLabel *rotulo, const QString &descricao);
QString descricaoEscrita(const QLabel *rotulo);
// The placeholders of the labels under `painel` shown again, in the
// language of the screen after a change.
void retraduzDescricoes(QWidget *painel);

} // namespace orven::stock
