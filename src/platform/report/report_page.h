// A generated page: drawing primitives in millimetres from the paper's
// top-left corner. One paint routine draws them on any device (the viewer's
// widget, a printer, an image, the PDF writer); fonts are in points and are
// scaled by the device's resolution, so what is printed matches the screen.
//
// Pages are kept compact (CompactPage): an item is a few numbers, its font,
// colours and pen shared by index in the generation's PageResources, its
// text packed with the page's other texts, an image or an element's name an
// index too. Page and Primitive are the readable form of one page, made on
// request for tests and tools.
#pragma once

#include <QColor>
#include <QFont>
#include <QImage>
#include <QRectF>
#include <QSizeF>
#include <QString>

#include <QHash>
#include <QPointF>
#include <QStringView>

#include <array>
#include <cstdint>
#include <vector>

class QPainter;

namespace orven::report {

struct Primitive {
    enum class Kind { Text, Rect, Line, Image, CheckBox };
    Kind kind = Kind::Text;
    QRectF rect; // mm; a text primitive is one line of text
    QString text;
    QFont font;
    QColor color = Qt::black;
    QColor fill = Qt::transparent;
    double penWidth = 0.0; // mm
    Qt::Alignment alignment = Qt::AlignLeft;
    bool checked = false;
    QImage image;
    QString element; // name of the element it came from, for tests and tools
};

struct Page {
    QSizeF size;    // mm
    int number = 1; // as printed: restarts where a group asks
    int count = 1;  // pages of its numbering run
    std::vector<Primitive> items;

    // Text primitives whose text contains what (for tests and tools).
    std::vector<const Primitive *> findText(const QString &what) const;
    QString allText() const; // text primitives, top to bottom, one per line
};

// What a page's items share, by index: one table per generation.
struct PageStyle {
    QFont font;                    // text
    QColor color = Qt::black;      // text, frame, line, check box
    QColor fill = Qt::transparent; // shape
    double penWidth = 0.0;         // mm
    double ascent = 0.0;           // mm above the baseline, text
};

class PageResources {
public:
    quint32 addStyle(const QString &key, const PageStyle &style); // the key names it
    const PageStyle &style(quint32 index) const { return m_styles[index]; }
    quint32 addImage(const QImage &image);
    const QImage &image(quint32 index) const { return m_images[index]; }
    quint32 addName(const QString &name);
    const QString &name(quint32 index) const { return m_names[index]; }
    void clear();

    // Handing the table to another thread piece by piece: the entries added
    // after a mark, as copies that share nothing with this table (fonts and
    // pictures detached), appended in order to that thread's own table, which
    // is then read by index only.
    struct Mark {
        size_t styles = 0;
        size_t images = 0;
        size_t names = 0;
    };
    struct Tail {
        std::vector<PageStyle> styles;
        std::vector<QImage> images;
        std::vector<QString> names;
    };
    Mark mark() const { return {m_styles.size(), m_images.size(), m_names.size()}; }
    Tail tailAfter(const Mark &mark) const;
    void append(Tail &&tail);

private:
    std::vector<PageStyle> m_styles;
    QHash<QString, quint32> m_styleIndex;
    std::vector<QImage> m_images;
    QHash<qint64, quint32> m_imageIndex;         // by QImage::cacheKey
    QMultiHash<size_t, quint32> m_imageByPixels; // by size, format and pixels
    std::vector<QString> m_names;
    QHash<QString, quint32> m_nameIndex;
};

struct PageItem {
    double x = 0, y = 0, w = 0, h = 0; // mm (exact: layouts compare positions)
    quint32 text = 0;                  // offset in the page's texts; an image's index
    quint16 length = 0;
    quint8 kind = 0;  // Primitive::Kind
    quint8 flags = 0; // alignment, checked, page variable
    quint32 style = 0;
    quint32 element = 0; // the element's name in the resources

    enum : quint8 {
        AlignRightFlag = 1,
        AlignCenterFlag = 2,
        CheckedFlag = 4,
        VariableShift = 3, // 3 bits: 0 none, else SystemVariableKind + 1
    };
    int variable() const { return (flags >> VariableShift) & 7; }
};

struct CompactPage {
    int number = 1; // as printed: restarts where a group asks
    int count = 0;  // pages of its numbering run; 0 while not known
    std::vector<PageItem> items;
    QString texts;
};

// The text of a page variable (page number, count, "page N of M"); a count
// not known yet prints as "...".
QString pageVariableText(int variableKind, int number, int count, const QString &pageDescription);

// The readable form of a compact page.
Page expandPage(const CompactPage &page, const PageResources &resources, QSizeF size,
                const QString &pageDescription);

// A check box drawn in a box of its element: the square at the box's
// top-left corner and, when checked, a tick of three points, all in mm.
struct CheckMark {
    QRectF square;
    bool checked = false;
    std::array<QPointF, 3> tick;
    double tickWidth = 0.0;
};
CheckMark checkMarkIn(const QRectF &box, bool checked);

// What a page is drawn on: the screen and printer (through QPainter) and
// the PDF writer. Positions in millimetres from the paper's top-left corner;
// each device turns them into its own units and keeps its own thinnest line.
class PageDevice {
public:
    virtual ~PageDevice() = default;
    // A page variable the device draws later itself (a PDF page whose
    // count is not known yet); it is then left out of this drawing.
    virtual bool defers(const PageItem &) { return false; }
    // One line of text with its top at box's top, aligned in its width.
    // styleIndex names style in the generation's resources.
    virtual void text(const QRectF &box, const PageStyle &style, quint32 styleIndex,
                      Qt::Alignment alignment, QStringView text) = 0;
    virtual void rect(const QRectF &box, const PageStyle &style) = 0;
    virtual void line(QPointF from, QPointF to, const PageStyle &style) = 0;
    virtual void image(const QRectF &box, const QImage &image) = 0;
    virtual void checkBox(const CheckMark &mark, const PageStyle &style) = 0;
};

// Draws each item of a page on a device, page variables with the page's
// number and count.
void paintPage(const CompactPage &page, const PageResources &resources,
               const QString &pageDescription, PageDevice &device);

// Draws a page with its top-left corner at the painter's origin, one
// millimetre being the device's resolution / 25.4 pixels before any world
// transform the caller set (the viewer's zoom).
void paintPage(const CompactPage &page, const PageResources &resources, QPainter &painter,
               const QString &pageDescription);

// The font a layout asks for, with Arial taken from a metric-compatible
// family when the system has no Arial.
QFont reportFont(const QString &family, double pointSize, bool bold, bool italic);

} // namespace orven::report
