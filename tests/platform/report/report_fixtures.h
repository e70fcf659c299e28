// Small layouts shared by the report tests: a page with a header and a
// "page N of M" footer, rows of a fixed height, and look-ups of what was
// printed where.
#pragma once

#include "platform/report/report.h"

#include <QDateTime>

#include <vector>

namespace orven::report::testing {

// One text column NAME and one number column QTY, n rows "row 1".. with QTY 1..
inline TablePipeline numberedRows(int count, const QString &prefix = QStringLiteral("row "))
{
    std::vector<std::vector<QVariant>> rows;
    for (int i = 1; i <= count; ++i)
        rows.push_back({prefix + QString::number(i), QVariant(qlonglong(i))});
    return TablePipeline({QStringLiteral("NAME"), QStringLiteral("QTY")}, std::move(rows));
}

// A4 portrait, 10 mm margins, a 10 mm header, an 8 mm footer with the page
// description, a detail band of rowHeight printing NAME; fixed print time.
inline void basicLayout(Report &report, DataPipeline *pipeline, double rowHeight = 10.0)
{
    PageSetup &setup = report.pageSetup();
    setup.marginLeft = setup.marginTop = setup.marginRight = setup.marginBottom = 10.0;
    report.setPipeline(pipeline);
    report.setSeparators({QLatin1Char(','), QLatin1Char('.')});
    report.setPrintTime(QDateTime(QDate(2026, 12, 15), QTime(9, 30)));
    report.pageHeader().height = 10.0;
    report.pageHeader().add(Element::label("title", "Stock report", {0, 0, 100, 5}));
    report.pageFooter().height = 8.0;
    report.pageFooter().add(
        Element::systemVariable("pageDescription", SystemVariableKind::PageNofM, {150, 1, 40, 4})
            .align(Qt::AlignRight));
    report.detail().height = rowHeight;
    report.detail().add(Element::dataText("name", "NAME", {0, 0, 60, 4}));
}

inline const Primitive *findExact(const Page &page, const QString &text)
{
    for (const Primitive &p : page.items)
        if (p.kind == Primitive::Kind::Text && p.text == text)
            return &p;
    return nullptr;
}

// Index of the page that prints text exactly, or -1.
inline int pageOf(const Report &report, const QString &text)
{
    for (int i = 0; i < report.pageCount(); ++i)
        if (findExact(report.pages()[i], text))
            return i;
    return -1;
}

inline int countExact(const Page &page, const QString &text)
{
    int n = 0;
    for (const Primitive &p : page.items)
        n += p.kind == Primitive::Kind::Text && p.text == text;
    return n;
}

} // namespace orven::report::testing
