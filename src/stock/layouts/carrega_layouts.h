// Builds a report layout from its definition, a JSON resource under
// :/stock/layouts/. The fifteen EST03 layouts are data, as a designer's
// layout file would be: page, bands, groups, elements with their positions,
// fonts and formats, sub-reports with their pipelines, and the names of the
// band handlers. The code here only reads that data into report::Report.
//
// Definitions share pieces (the header rows, the count columns, the box
// lists) through fragments: an object {"use": "_name", "with": {...}} in a
// list is replaced by the fragment in _name.json, with "${KEY}" replaced by
// the value given for KEY (a whole-string "${KEY}" takes the value's JSON
// type, so numbers and booleans pass as such) and, with "dx", every element
// moved right by dx mm. "${W}" is always the printable width.
#pragma once

#include "platform/report/report.h"

#include <QString>

#include <functional>

namespace orven::stock {

struct FontesLayout {
    // The pipeline that reads the query of that name (main and sub-reports).
    std::function<report::DataPipeline *(const QString &consulta)> pipeline;
    // The band handler of that name; an empty function when none.
    std::function<std::function<void(report::Band &)>(const QString &handler)> handler;
};

// Fills an empty report with the layout of that name (ppReport_Linha, ...).
// Throws std::runtime_error for an unknown layout or a malformed definition.
void carregaLayout(report::Report &report, const QString &nome, const FontesLayout &fontes);

// Every layout of the catalogue, by name.
QStringList nomesLayouts();

} // namespace orven::stock
