// Constructors and look-ups of the layout model.
#include "platform/report/report_layout.h"

namespace orven::report {

Element Element::label(QString name, QString caption, QRectF box)
{
    Element e;
    e.kind = ElementKind::Label;
    e.name = std::move(name);
    e.text = std::move(caption);
    e.box = box;
    return e;
}

Element Element::dataText(QString name, QString field, QRectF box, QString format)
{
    Element e;
    e.kind = ElementKind::DataText;
    e.name = std::move(name);
    e.field = std::move(field);
    e.box = box;
    e.format = std::move(format);
    return e;
}

Element Element::dataCalc(QString name, QString field, QRectF box, QString format,
                          QString resetGroup, CalcKind calc)
{
    Element e = dataText(std::move(name), std::move(field), box, std::move(format));
    e.kind = ElementKind::DataCalc;
    e.resetGroup = std::move(resetGroup);
    e.calc = calc;
    e.alignment = Qt::AlignRight;
    return e;
}

Element Element::memo(QString name, QString text, QRectF box)
{
    Element e = label(std::move(name), std::move(text), box);
    e.kind = ElementKind::Memo;
    return e;
}

Element Element::picture(QString name, QImage image, QRectF box)
{
    Element e;
    e.kind = ElementKind::Image;
    e.name = std::move(name);
    e.image = std::move(image);
    e.box = box;
    return e;
}

Element Element::systemVariable(QString name, SystemVariableKind variable, QRectF box,
                                QString format)
{
    Element e;
    e.kind = ElementKind::SystemVariable;
    e.name = std::move(name);
    e.variable = variable;
    e.box = box;
    e.format = std::move(format);
    return e;
}

Element Element::checkBox(QString name, bool checked, QRectF box)
{
    Element e;
    e.kind = ElementKind::CheckBox;
    e.name = std::move(name);
    e.checked = checked;
    e.box = box;
    return e;
}

Element Element::shape(QString name, QRectF box, QColor fill, double penWidth)
{
    Element e;
    e.kind = ElementKind::Shape;
    e.name = std::move(name);
    e.box = box;
    e.fill = fill;
    e.penWidth = penWidth;
    return e;
}

Element Element::line(QString name, QRectF box, double penWidth)
{
    Element e;
    e.kind = ElementKind::Line;
    e.name = std::move(name);
    e.box = box;
    e.penWidth = penWidth;
    return e;
}

Element &Element::font(double size, bool isBold, bool isItalic)
{
    fontSize = size;
    bold = isBold;
    italic = isItalic;
    return *this;
}

Element &Element::align(Qt::Alignment value)
{
    alignment = value;
    return *this;
}

Element &Element::showZero()
{
    blankWhenZero = false;
    return *this;
}

Element &Element::wrap()
{
    wordWrap = true;
    return *this;
}

Element &Element::fixed()
{
    fixedPosition = true;
    return *this;
}

Element &Element::readFrom(DataPipeline *source)
{
    pipeline = source;
    return *this;
}

Element &Band::add(Element element)
{
    elements.push_back(std::move(element));
    return elements.back();
}

SubReport &Band::addSubReport(SubReport subReport)
{
    subReports.push_back(std::move(subReport));
    return subReports.back();
}

Element *Band::find(const QString &elementName)
{
    for (Element &e : elements)
        if (e.name == elementName)
            return &e;
    for (SubReport &s : subReports) {
        for (Band *b : {&s.title, &s.columnHeader, &s.detail})
            if (Element *e = b->find(elementName))
                return e;
    }
    return nullptr;
}

SubReport *Band::findSubReport(const QString &subReportName)
{
    for (SubReport &s : subReports)
        if (s.name == subReportName)
            return &s;
    return nullptr;
}

double SubReport::columnLeft(int column, double availableWidth) const
{
    if (column < int(columnLefts.size()))
        return columnLefts[column];
    const int count = columns > 0 ? columns : 1;
    return column * (availableWidth / count);
}

QSizeF PageSetup::pageSize() const
{
    const QSizeF portrait = paper == PaperSize::A4 ? QSizeF(210.0, 297.0) : QSizeF(215.9, 279.4);
    return orientation == Orientation::Portrait ? portrait : portrait.transposed();
}

double PageSetup::printableWidth() const { return pageSize().width() - marginLeft - marginRight; }

double PageSetup::printableHeight() const { return pageSize().height() - marginTop - marginBottom; }

} // namespace orven::report
