// The EST03 report form. Its filter panel takes the client area under the
// printable form's tool bar.
#include "stock/tf_restoquegeral.h"

#include <QLabel>
#include <QVBoxLayout>

namespace orven::stock {

TF_REstoqueGeral::TF_REstoqueGeral(QWidget *parent) : TF_Print_Form5(parent)
{
    setObjectName("F_REstoqueGeral");
    const QString caption = QString::fromUtf8("EST03 - Estoque Físico de Produto Acabado");
    setCaptionTranslations({caption, caption, caption});
    auto *layout = new QVBoxLayout(clientArea());
    auto *title = new QLabel(QString::fromUtf8("Estoque Físico de Produto Acabado"), clientArea());
    title->setAlignment(Qt::AlignCenter);
    layout->addWidget(title);
    clientArea()->setMinimumSize(626, 420);
}

} // namespace orven::stock
