// The accounting-inconsistency list shown for an error of the ERP's
// on-line accounting: the dialog is created, shown only when the list has
// rows, and released.
#pragma once

namespace orven::errors {

void MostraInconsistencias();

} // namespace orven::errors
