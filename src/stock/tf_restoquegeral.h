// TF_REstoqueGeral: the EST03 report form, "EST03 - Estoque Físico de
// Produto Acabado", a printable report form. Each call of the library's
// entry point creates one.
#pragma once

#include "reportframe/tf_print_form5.h"

namespace orven::stock {

class TF_REstoqueGeral : public reportframe::TF_Print_Form5 {
public:
    explicit TF_REstoqueGeral(QWidget *parent = nullptr);
};

} // namespace orven::stock
