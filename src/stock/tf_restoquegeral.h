// TF_REstoqueGeral: the EST03 report form, "EST03 - Estoque Físico de
// Produto Acabado". Each call of the library's entry point creates one.
#pragma once

#include <QDialog>

namespace orven::stock {

class TF_REstoqueGeral : public QDialog {
public:
    explicit TF_REstoqueGeral(QWidget *parent = nullptr);
};

} // namespace orven::stock
