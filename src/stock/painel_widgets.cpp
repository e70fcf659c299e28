// Radio group, masked date edit and description labels of the filter panel.
#include "stock/painel_widgets.h"

#include "lookup/lookup_model.h"
#include "platform/format/format_settings.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QLabel>
#include <QRadioButton>

namespace orven::stock {

RadioGroup::RadioGroup(const QStringList &items, int columns, bool framed, QWidget *parent)
    : QGroupBox(parent), m_group(new QButtonGroup(this))
{
    setFlat(!framed);
    if (!framed)
        setStyleSheet(QStringLiteral("QGroupBox { border: none; margin: 0; padding: 0; }"));
    auto *grid = new QGridLayout(this);
    grid->setContentsMargins(framed ? 8 : 0, framed ? 4 : 0, framed ? 8 : 0, framed ? 4 : 0);
    grid->setHorizontalSpacing(12);
    grid->setVerticalSpacing(2);
    for (int i = 0; i < items.size(); ++i) {
        auto *b = new QRadioButton(items[i], this);
        m_group->addButton(b, i);
        m_buttons.push_back(b);
        grid->addWidget(b, i / columns, i % columns);
    }
    connect(m_group, &QButtonGroup::idClicked, this, [this](int) {
        if (onClick)
            onClick();
    });
}

int RadioGroup::itemIndex() const { return m_group->checkedId(); }

void RadioGroup::setItemIndex(int index)
{
    if (index >= 0 && index < count())
        m_buttons[index]->setChecked(true);
}

void RadioGroup::setItemText(int index, const QString &text) { m_buttons.at(index)->setText(text); }

void RadioGroup::nameItems()
{
    for (int i = 0; i < count(); ++i)
        m_buttons[i]->setObjectName(objectName() + QStringLiteral("_%1").arg(i));
}

DataEdit::DataEdit(QWidget *parent) : QLineEdit(parent)
{
    setInputMask(QStringLiteral("99/99/9999;_"));
}

bool DataEdit::vazia() const
{
    QString digits = text();
    digits.remove(QLatin1Char('/'));
    return digits.trimmed().isEmpty();
}

std::optional<double> DataEdit::data() const
{
    if (vazia())
        return std::nullopt;
    try {
        return format::strToDate(text().toStdString());
    } catch (const std::exception &) {
        return std::nullopt;
    }
}

void DataEdit::setData(std::optional<double> dia)
{
    if (dia)
        setText(QString::fromStdString(format::dateToStr(*dia)));
    else
        clear();
}

void DataEdit::limpaData() { clear(); }

namespace {
constexpr const char *kDescricaoEscrita = "descricaoEscrita";
}

void mostraDescricao(QLabel *rotulo, const QString &descricao)
{
    rotulo->setProperty(kDescricaoEscrita, descricao);
    // The lookups show the same placeholders in their fixed rows.
    rotulo->setText(lookup::cellText(descricao));
}

QString descricaoEscrita(const QLabel *rotulo)
{
    const QVariant escrita = rotulo->property(kDescricaoEscrita);
    if (escrita.isValid() && lookup::cellText(escrita.toString()) == rotulo->text())
        return escrita.toString();
    return rotulo->text();
}

void retraduzDescricoes(QWidget *painel)
{
    for (QLabel *rotulo : painel->findChildren<QLabel *>()) {
        const QVariant escrita = rotulo->property(kDescricaoEscrita);
        if (escrita.isValid())
            rotulo->setText(lookup::cellText(escrita.toString()));
    }
}

} // namespace orven::stock
