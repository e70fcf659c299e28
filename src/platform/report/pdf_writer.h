// A PDF file written page by page: its objects and cross-reference table,
// the fonts and images, and the pages, whose content streams PdfContent
// puts together (text, rectangles, lines, images). Each font the
// layout uses embedded as a TrueType subset taken from the very font Qt
// measures with, so the file matches the screen and its text can be
// selected and extracted (a ToUnicode map goes with every font). A page is
// written as soon as it is complete; what is only known later (the page
// count of "page N of M") goes into a small second content stream of the
// page that is written when it is known. Nothing else of a page is kept, so
// the memory of a run does not grow with its page count.
#pragma once

#include "platform/report/pdf_content.h"

#include <QByteArray>
#include <QColor>
#include <QFile>
#include <QFont>
#include <QImage>
#include <QPointF>
#include <QSizeF>
#include <QString>

#include <cstdint>
#include <map>
#include <memory>
#include <span>
#include <vector>

namespace orven::report {

class PdfFont;

class PdfWriter {
public:
    // Opens path for writing; throws std::runtime_error when it cannot.
    PdfWriter(const QString &path, QSizeF pageSizeMm, const QString &title);
    ~PdfWriter(); // an unfinished file is removed
    PdfWriter(const PdfWriter &) = delete;
    PdfWriter &operator=(const PdfWriter &) = delete;

    // The thinnest line drawn: a printer's dot at 1200 dpi.
    static constexpr double kThinnestLineMm = 25.4 / 1200.0;

    // Drawing, in millimetres from the page's top-left corner, into the
    // page being written (beginPage) or a deferred stream (beginDeferred).
    void beginPage();
    // Text on one line with its top at y, aligned in [x, x + width], in a
    // font looked up once (fontHandle).
    int fontHandle(const QFont &font);
    void text(int font, double pointSize, double ascentMm, const QColor &color, double x, double y,
              double width, Qt::Alignment alignment, QStringView text);
    void rect(double x, double y, double w, double h, const QColor &fill, const QColor &pen,
              double penWidth);
    // A line through points, never thinner than kThinnestLineMm.
    void line(std::span<const QPointF> points, const QColor &pen, double penWidth);
    void image(double x, double y, double w, double h, const QImage &image);
    // Ends the page. With deferred, the page gets a second content stream,
    // returned as a ticket to fill later with beginDeferred/endDeferred.
    int endPage(bool deferred);
    void beginDeferred(int ticket);
    void endDeferred();

    // Writes fonts, page tree and trailer; the file is complete after this.
    void finish();
    qint64 bytesWritten() const { return m_offset; }

private:
    int newObject(); // reserves a number
    void beginObject(int number);
    void write(const QByteArray &bytes);
    void writeStream(int number, const QByteArray &content, bool compress);
    PdfFont &fontFor(const QFont &font);

    QFile m_file;
    QString m_path;
    QSizeF m_sizePt;
    QString m_title;
    bool m_finished = false;
    qint64 m_offset = 0;
    std::vector<qint64> m_objectOffsets; // by object number - 1
    int m_pagesObject = 0;
    int m_resourcesObject = 0;
    std::vector<int> m_pageObjects;
    std::map<int, int> m_deferredStreams; // ticket -> stream object

    std::vector<std::unique_ptr<PdfFont>> m_fonts;
    std::map<QString, PdfFont *> m_fontsByKey;
    struct ImageObject {
        int object = 0;
        QString name;
    };
    std::map<qint64, ImageObject> m_images;

    PdfContent m_content;          // the stream being drawn
    qsizetype m_pageBytes = 4096;  // the largest page so far, to reserve for the next
    int m_deferredTicket = 0;      // the deferred stream being drawn
    std::vector<quint16> m_glyphs; // a text's glyphs, reused
    std::vector<QPointF> m_points; // a line's points, reused
};

} // namespace orven::report
