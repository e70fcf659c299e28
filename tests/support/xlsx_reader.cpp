// The test reader of xlsx files.
#include "xlsx_reader.h"

#include <QProcess>
#include <QStandardPaths>
#include <QXmlStreamReader>

#include <cmath>
#include <stdexcept>

namespace orven::testing {

namespace {

QByteArray member(const QString &path, const QString &name, bool required = true)
{
    // Found in the system's folders first: tests may narrow PATH.
    static const QString program = [] {
        const QString system = QStandardPaths::findExecutable(
            QStringLiteral("unzip"), {QStringLiteral("/usr/bin"), QStringLiteral("/bin")});
        return system.isEmpty() ? QStringLiteral("unzip") : system;
    }();
    QProcess unzip;
    unzip.start(program, {QStringLiteral("-p"), path, name});
    if (!unzip.waitForFinished(120000) || unzip.exitCode() != 0) {
        if (required)
            throw std::runtime_error("unzip could not read " + name.toStdString() + " of " +
                                     path.toStdString());
        return {};
    }
    return unzip.readAllStandardOutput();
}

// The file stores a column's width as pixels of a 7-pixel digit plus
// 5 pixels of padding, over 7; this gives back the width in characters.
double characterWidth(double stored) { return (std::round(stored * 7) - 5) / 7; }

std::pair<int, int> position(const QString &ref)
{
    int column = 0;
    int i = 0;
    for (; i < ref.size() && ref[i].isLetter(); ++i)
        column = column * 26 + (ref[i].unicode() - 'A' + 1);
    return {ref.mid(i).toInt() - 1, column - 1};
}

// Text of the current element's <t> children, up to its end.
std::string textUntilEnd(QXmlStreamReader &xml, const QString &end)
{
    QString text;
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement() && xml.name() == QLatin1String("t"))
            text += xml.readElementText();
        else if (xml.isEndElement() && xml.name() == end)
            break;
    }
    return text.toStdString();
}

std::vector<std::string> sharedStrings(const QByteArray &data)
{
    std::vector<std::string> out;
    QXmlStreamReader xml(data);
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement() && xml.name() == QLatin1String("si"))
            out.push_back(textUntilEnd(xml, QStringLiteral("si")));
    }
    return out;
}

// Format code of each cell style (index into cellXfs).
std::vector<std::string> styleFormats(const QByteArray &data)
{
    std::map<int, std::string> codes{{14, "m/d/yyyy"}, {22, "m/d/yyyy h:mm"}};
    std::vector<std::string> out;
    QXmlStreamReader xml(data);
    bool inCellXfs = false;
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement() && xml.name() == QLatin1String("numFmt"))
            codes[xml.attributes().value("numFmtId").toInt()] =
                xml.attributes().value("formatCode").toString().toStdString();
        else if (xml.isStartElement() && xml.name() == QLatin1String("cellXfs"))
            inCellXfs = true;
        else if (xml.isEndElement() && xml.name() == QLatin1String("cellXfs"))
            inCellXfs = false;
        else if (inCellXfs && xml.isStartElement() && xml.name() == QLatin1String("xf")) {
            const int id = xml.attributes().value("numFmtId").toInt();
            out.push_back(codes.count(id) ? codes[id] : std::string());
        }
    }
    return out;
}

XlsxSheet readSheet(const QByteArray &data, const std::vector<std::string> &strings,
                    const std::vector<std::string> &formats)
{
    XlsxSheet sheet;
    QXmlStreamReader xml(data);
    while (!xml.atEnd()) {
        xml.readNext();
        if (!xml.isStartElement())
            continue;
        if (xml.name() == QLatin1String("col")) {
            const auto a = xml.attributes();
            for (int c = a.value("min").toInt(); c <= a.value("max").toInt(); ++c)
                sheet.widths[c - 1] = characterWidth(a.value("width").toDouble());
        } else if (xml.name() == QLatin1String("c")) {
            const auto a = xml.attributes();
            XlsxCell cell;
            cell.type = a.hasAttribute("t") ? a.value("t").toString().toStdString() : "n";
            const int style = a.value("s").toInt();
            if (style >= 0 && style < int(formats.size()))
                cell.numberFormat = formats[size_t(style)];
            const auto at = position(a.value("r").toString());
            if (cell.type == "inlineStr") {
                cell.text = textUntilEnd(xml, QStringLiteral("c"));
            } else {
                while (!xml.atEnd()) {
                    xml.readNext();
                    if (xml.isStartElement() && xml.name() == QLatin1String("v"))
                        cell.text = xml.readElementText().toStdString();
                    else if (xml.isEndElement() && xml.name() == QLatin1String("c"))
                        break;
                }
                if (cell.type == "s")
                    cell.text = strings.at(std::stoul(cell.text));
            }
            sheet.cells[at] = cell;
        }
    }
    if (xml.hasError())
        throw std::runtime_error("bad sheet XML: " + xml.errorString().toStdString());
    return sheet;
}

} // namespace

int XlsxSheet::rowCount() const { return cells.empty() ? 0 : cells.rbegin()->first.first + 1; }

const XlsxCell *XlsxSheet::cell(int row, int column) const
{
    const auto found = cells.find({row, column});
    return found == cells.end() ? nullptr : &found->second;
}

XlsxBook readXlsx(const QString &path)
{
    const std::vector<std::string> strings =
        sharedStrings(member(path, QStringLiteral("xl/sharedStrings.xml"), false));
    const std::vector<std::string> formats =
        styleFormats(member(path, QStringLiteral("xl/styles.xml")));

    std::map<QString, QString> targets; // relationship id -> part
    QXmlStreamReader rels(member(path, QStringLiteral("xl/_rels/workbook.xml.rels")));
    while (!rels.atEnd()) {
        rels.readNext();
        if (rels.isStartElement() && rels.name() == QLatin1String("Relationship"))
            targets[rels.attributes().value("Id").toString()] =
                rels.attributes().value("Target").toString();
    }

    XlsxBook book;
    QXmlStreamReader workbook(member(path, QStringLiteral("xl/workbook.xml")));
    while (!workbook.atEnd()) {
        workbook.readNext();
        if (!workbook.isStartElement() || workbook.name() != QLatin1String("sheet"))
            continue;
        const auto a = workbook.attributes();
        const QString part = QStringLiteral("xl/") + targets[a.value("r:id").toString()];
        XlsxSheet sheet = readSheet(member(path, part), strings, formats);
        sheet.name = a.value("name").toString().toStdString();
        book.sheets.push_back(std::move(sheet));
    }
    if (book.sheets.empty())
        throw std::runtime_error("no sheets in " + path.toStdString());
    return book;
}

} // namespace orven::testing
