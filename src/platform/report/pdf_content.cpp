// PDF page content: operators and the graphics state they leave.
#include "platform/report/pdf_content.h"

#include <cmath>

namespace orven::report {

// Rounds to whole hundredths first and then works in integers, so 12.5 becomes 1250 and prints
// "12.5", 1.999 prints "2", and -0.004 becomes 0 and prints without a sign. The value times 100
// must fit a long long.
void appendPdfNumber(QByteArray &out, double value)
{
    long long n = std::llround(value * 100.0);
    if (n < 0) {
        out.append('-');
        n = -n;
    }
    char digits[24];
    // Digits come out lowest first and are appended in reverse; the do-while gives a zero whole
    // part its one digit, as in "0.25".
    int len = 0;
    long long whole = n / 100;
    do {
        digits[len++] = char('0' + whole % 10);
        whole /= 10;
    } while (whole > 0);
    while (len > 0)
        out.append(digits[--len]);
    const int fraction = int(n % 100);
    if (fraction != 0) {
        out.append('.');
        // The tens digit is written even when zero (3.07 keeps its "0"), while a zero in the last
        // place is dropped.
        out.append(char('0' + fraction / 10));
        if (fraction % 10 != 0)
            out.append(char('0' + fraction % 10));
    }
}

namespace {

void appendColor(QByteArray &out, const QColor &color, const char *op)
{
    appendPdfNumber(out, color.redF());
    out.append(' ');
    appendPdfNumber(out, color.greenF());
    out.append(' ');
    appendPdfNumber(out, color.blueF());
    out.append(' ');
    out.append(op);
    out.append('\n');
}

} // namespace

// Forgets the cached state, since a new content stream starts from default graphics state: unset
// colours and a width of -1 make the first setters write their operators.
void PdfContent::begin(qsizetype reserve)
{
    m_bytes.clear();
    m_bytes.reserve(reserve);
    m_inText = false;
    m_font = nullptr;
    m_fontSize = 0.0;
    m_fill.reset();
    m_stroke.reset();
    m_lineWidth = -1.0;
}

// The reference is to the internal buffer, which the next begin() clears.
const QByteArray &PdfContent::finish()
{
    endText();
    return m_bytes;
}

// Paths and images may not stand inside a text object, so their methods call this first. Font and
// colours outlast ET, so their caches stay.
void PdfContent::endText()
{
    if (m_inText) {
        m_bytes.append("ET\n");
        m_inText = false;
    }
}

void PdfContent::setFill(const QColor &color) { setColor(color, m_fill, "rg"); }

void PdfContent::setStroke(const QColor &color) { setColor(color, m_stroke, "RG"); }

// rgb() ignores alpha, as the operator does: colours differing only in alpha write nothing new.
void PdfContent::setColor(const QColor &color, std::optional<QRgb> &current, const char *op)
{
    if (current == color.rgb())
        return;
    appendColor(m_bytes, color, op);
    current = color.rgb();
}

void PdfContent::setLineWidth(double points)
{
    if (std::abs(points - m_lineWidth) < 0.005)
        return;
    appendPdfNumber(m_bytes, points);
    m_bytes.append(" w\n");
    m_lineWidth = points;
}

// The font is recognised by the address of its name, so the caller must keep one unchanging
// QByteArray per font while the content is built.
void PdfContent::text(const QByteArray &font, double size, const QColor &color, double x, double y,
                      std::span<const quint16> glyphs)
{
    // BT puts the text position back at the origin, so the first Td is absolute and later ones are
    // relative.
    if (!m_inText) {
        m_bytes.append("BT\n");
        m_inText = true;
        m_textX = m_textY = 0.0;
    }
    if (m_font != &font || m_fontSize != size) {
        m_bytes.append('/');
        m_bytes.append(font);
        m_bytes.append(' ');
        appendPdfNumber(m_bytes, size);
        m_bytes.append(" Tf\n");
        m_font = &font;
        m_fontSize = size;
    }
    setFill(color);
    // The operator is put together in a local buffer and appended once.
    thread_local QByteArray op;
    op.clear();
    // With x = 10.004 and then 20.008, this writes 10 and then 10.01: rounding errors do not add
    // up along the page.
    appendPdfNumber(op, x - m_textX);
    op.append(' ');
    appendPdfNumber(op, y - m_textY);
    op.append(" Td (", 5);
    // Rounded the way the operands were, so the next move is exact.
    m_textX += std::llround((x - m_textX) * 100.0) / 100.0;
    m_textY += std::llround((y - m_textY) * 100.0) / 100.0;
    const qsizetype start = op.size();
    // Worst case: two bytes per glyph, both escaped; the surplus is cut off below.
    op.resize(start + qsizetype(glyphs.size()) * 4);
    char *out = op.data() + start;
    for (const quint16 gid : glyphs) {
        // High byte first. A raw carriage return in a PDF string would be read as a line feed,
        // changing the glyph, hence its escape.
        for (const char byte : {char(gid >> 8), char(gid & 0xff)}) {
            switch (byte) {
            case '(':
            case ')':
            case '\\':
                *out++ = '\\';
                *out++ = byte;
                break;
            case '\r':
                *out++ = '\\';
                *out++ = 'r';
                break;
            default: *out++ = byte;
            }
        }
    }
    op.resize(out - op.data());
    op.append(") Tj\n", 5);
    m_bytes.append(op);
}

void PdfContent::rect(double x, double y, double w, double h, const QColor &fill,
                      const QColor &stroke, double lineWidth)
{
    const bool filled = fill.alpha() > 0;
    const bool framed = lineWidth > 0;
    // Returning before endText() lets an invisible rectangle leave the text object open.
    if (!filled && !framed)
        return;
    endText();
    if (filled)
        setFill(fill);
    // Colour and width must precede the path: no such operator may come between "re" and the
    // painting operator.
    if (framed) {
        setStroke(stroke);
        setLineWidth(lineWidth);
    }
    appendPdfNumber(m_bytes, x);
    m_bytes.append(' ');
    appendPdfNumber(m_bytes, y);
    m_bytes.append(' ');
    appendPdfNumber(m_bytes, w);
    m_bytes.append(' ');
    appendPdfNumber(m_bytes, h);
    m_bytes.append(filled && framed ? " re B\n" : filled ? " re f\n" : " re S\n");
}

void PdfContent::polyline(std::span<const QPointF> points, const QColor &stroke, double lineWidth)
{
    endText();
    setStroke(stroke);
    setLineWidth(lineWidth);
    for (size_t i = 0; i < points.size(); ++i) {
        appendPdfNumber(m_bytes, points[i].x());
        m_bytes.append(' ');
        appendPdfNumber(m_bytes, points[i].y());
        m_bytes.append(i == 0 ? " m " : " l ");
    }
    m_bytes.append("S\n");
}

// The matrix stretches the unit square an image fills to w by h at (x, y); q and Q confine it, so
// the cached state stays true.
void PdfContent::image(double x, double y, double w, double h, const QByteArray &name)
{
    endText();
    m_bytes.append("q ");
    appendPdfNumber(m_bytes, w);
    m_bytes.append(" 0 0 ");
    appendPdfNumber(m_bytes, h);
    m_bytes.append(' ');
    appendPdfNumber(m_bytes, x);
    m_bytes.append(' ');
    appendPdfNumber(m_bytes, y);
    m_bytes.append(" cm /" + name + " Do Q\n");
}

} // namespace orven::report
