// The content stream of one PDF page: the operators that draw text runs,
// rectangles, lines and placed images, in points from the page's
// bottom-left corner as PDF has them, with the graphics state (text object,
// font, colours, line width) kept so that nothing is set twice in a row.
// It knows no objects or files: PdfWriter names the fonts and images and
// writes the finished stream.
#pragma once

#include <QByteArray>
#include <QColor>
#include <QPointF>

#include <cstdint>
#include <optional>
#include <span>

namespace orven::report {

// A number with at most two decimals, without trailing zeros: cheap, and
// enough for a hundredth of a point.
void appendPdfNumber(QByteArray &out, double value);

class PdfContent {
public:
    // Starts an empty stream, with room for reserve bytes.
    void begin(qsizetype reserve = 0);
    // The stream drawn since begin, its text object closed.
    const QByteArray &finish();

    // One run of glyphs (two bytes each, Identity-H) from (x, y) on the
    // baseline. font is its resource name, kept by the caller while the
    // stream is drawn.
    void text(const QByteArray &font, double size, const QColor &color, double x, double y,
              std::span<const quint16> glyphs);
    // Filled unless fill is transparent, framed when lineWidth > 0.
    void rect(double x, double y, double w, double h, const QColor &fill, const QColor &stroke,
              double lineWidth);
    void polyline(std::span<const QPointF> points, const QColor &stroke, double lineWidth);
    // The image named name, scaled into the rectangle.
    void image(double x, double y, double w, double h, const QByteArray &name);

private:
    void endText();
    void setFill(const QColor &color);
    void setStroke(const QColor &color);
    void setColor(const QColor &color, std::optional<QRgb> &current, const char *op);
    void setLineWidth(double points);

    QByteArray m_bytes;
    bool m_inText = false;
    const QByteArray *m_font = nullptr;
    double m_fontSize = 0.0;
    double m_textX = 0.0, m_textY = 0.0;  // start of the current text line
    std::optional<QRgb> m_fill, m_stroke; // none until set in this stream
    double m_lineWidth = -1.0;
};

} // namespace orven::report
