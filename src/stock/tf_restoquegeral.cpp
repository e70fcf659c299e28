// The EST03 report form.
#include "stock/tf_restoquegeral.h"

#include <QLabel>
#include <QVBoxLayout>

namespace orven::stock {

TF_REstoqueGeral::TF_REstoqueGeral(QWidget *parent) : QDialog(parent)
{
    setObjectName("F_REstoqueGeral");
    setWindowTitle(QString::fromUtf8("EST03 - Estoque Físico de Produto Acabado"));
    resize(760, 560);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QString::fromUtf8("Estoque Físico de Produto Acabado"), this));
}

} // namespace orven::stock
