// The layout model of a banded report: elements placed in millimetres in
// bands, groups that break on a column or on a printed value, sub-reports
// that list a child pipeline in columns. Everything here is a plain value a
// layout builds once and a band's before-print handler may change (captions,
// visibility, checked state, positions) while pages are generated.
#pragma once

#include "platform/report/data_pipeline.h"

#include <QColor>
#include <QImage>
#include <QRectF>
#include <QString>

#include <functional>
#include <vector>

namespace orven::report {

enum class ElementKind {
    Label,          // fixed text or a caption written by a handler
    DataText,       // a field of the current row, through a display format
    DataCalc,       // running sum or count of a field
    Memo,           // several lines of text that grow downward
    Image,          // a picture stretched to its box
    SystemVariable, // print time, page number, page count, "page N of M"
    CheckBox,
    Shape, // rectangle, filled and/or framed
    Line,  // along the top of its box, or its left edge when taller than wide
};

enum class SystemVariableKind { PrintDateTime, PageNumber, PageCount, PageNofM };
enum class CalcKind { Sum, Count };

struct Element {
    ElementKind kind = ElementKind::Label;
    QString name;
    QRectF box; // mm from the band's top-left corner
    bool visible = true;

    QString text;   // label caption, memo text
    QString field;  // data text and data calc
    QString format; // display format; empty prints the value plainly
    Qt::Alignment alignment = Qt::AlignLeft;
    bool blankWhenZero = true; // numeric data texts and calcs print nothing for zero
    bool wordWrap = false;     // data texts and labels: wrap to the width and grow
    bool clip = false;         // a line wider than the box is cut at its right edge
    // Elements move down when a growing element above them (overlapping
    // horizontally) grows; a fixed element stays where it was placed.
    bool fixedPosition = false;
    // Also moves down with this growing element of the band when it is not
    // below it (a caption beside a memo of the row above).
    QString shiftRelativeTo;
    // Printed again above the rest of a box list continued on a new page,
    // so the reader knows whose list it is (a row's code and description).
    bool repeatWhenContinued = false;
    DataPipeline *pipeline = nullptr; // null: the band's own pipeline

    QString fontFamily = QStringLiteral("Arial");
    double fontSize = 8.0; // points
    bool bold = false;
    bool italic = false;
    QColor color = Qt::black;

    CalcKind calc = CalcKind::Sum;
    QString resetGroup; // a group's name, or empty for never

    SystemVariableKind variable = SystemVariableKind::PrintDateTime;
    bool checked = false;

    QColor fill = Qt::transparent; // shape
    QColor penColor = Qt::black;   // shape frame, line, check box
    double penWidth = 0.2;         // mm; 0 draws no frame

    QImage image;

    static Element label(QString name, QString caption, QRectF box);
    static Element dataText(QString name, QString field, QRectF box, QString format = {});
    static Element dataCalc(QString name, QString field, QRectF box, QString format = {},
                            QString resetGroup = {}, CalcKind calc = CalcKind::Sum);
    static Element memo(QString name, QString text, QRectF box);
    static Element picture(QString name, QImage image, QRectF box);
    static Element systemVariable(QString name, SystemVariableKind variable, QRectF box,
                                  QString format = {});
    static Element checkBox(QString name, bool checked, QRectF box);
    static Element shape(QString name, QRectF box, QColor fill, double penWidth = 0.0);
    static Element line(QString name, QRectF box, double penWidth = 0.2);

    Element &font(double size, bool bold = false, bool italic = false);
    Element &align(Qt::Alignment alignment);
    Element &showZero();
    Element &wrap();
    Element &fixed();
    Element &readFrom(DataPipeline *source);

    bool stretches() const { return kind == ElementKind::Memo || wordWrap; }
};

struct SubReport;

struct Band {
    QString name;
    double height = 0.0; // design height in mm; grows with its content
    bool visible = true;
    // Hidden elements and sub-reports give their space back: the band is as
    // tall as what it prints (never less than its lowest visible element).
    bool shrinkToContent = false;
    std::vector<Element> elements;
    std::vector<SubReport> subReports;
    // Called once per generated band, before it is measured and printed.
    std::function<void(Band &)> beforePrint;

    Element &add(Element element);
    SubReport &addSubReport(SubReport subReport);
    Element *find(const QString &elementName);
    SubReport *findSubReport(const QString &subReportName);
};

// A child layout printed inside a band: its own pipeline, a title band once,
// a column header band at the top of every column, and a detail band per
// row. Rows flow down a column, then to the next column, then to the next
// page, where the column headers are printed again.
struct SubReport {
    QString name;
    DataPipeline *pipeline = nullptr;
    double top = 0.0; // mm in the holding band
    double left = 0.0;
    double width = 0.0; // 0: the holding band's full width
    bool visible = true;
    // Shifts down with a growing element above it (the default) or stays
    // at its place in the band whatever a sibling above it prints.
    bool fixedPosition = false;
    int columns = 1;
    bool balanceColumns = false;     // even columns instead of each down to the page foot
    std::vector<double> columnLefts; // mm from the sub-report's left; empty: even split
    double columnWidth = 0.0;        // 0: the even split
    Band title;
    Band columnHeader;
    Band detail;

    double columnLeft(int column, double availableWidth) const;
};

struct Group {
    QString name;
    QString breakField;           // a field of the report's pipeline ...
    QString breakElement;         // ... or the printed value of this header element
    bool keepTogether = false;    // start the group on a new page when it fits there
    bool newPage = false;         // every group after the first starts a page
    bool resetPageNumber = false; // and numbers its pages from 1
    bool reprintHeader = false;   // the header again at the top of each page the group goes on
    Band header;
    Band footer;
};

enum class PaperSize { A4, Letter };
enum class Orientation { Portrait, Landscape };

struct PageSetup {
    PaperSize paper = PaperSize::A4;
    Orientation orientation = Orientation::Portrait;
    double marginLeft = 6.35;
    double marginTop = 6.35;
    double marginRight = 6.35;
    double marginBottom = 6.35;

    QSizeF pageSize() const; // mm, oriented
    double printableWidth() const;
    double printableHeight() const;
};

} // namespace orven::report
