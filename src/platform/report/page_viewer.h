// The on-screen viewer of a report: one page at a time on a dark background
// with a margin of dead space, paging, zoom by setting or percentage, and
// scroll bars a preview window can drive key by key. The report is
// generated on demand (generate()); painting only shows what is there. While
// a report is generated the viewer keeps the screen alive: the first page
// shows as soon as it is made, and cancelGeneration() (a button of the
// window around it) stops the run with the pages made so far.
#pragma once

#include <QAbstractScrollArea>
#include <QString>

namespace orven::report {

class Report;

enum class ZoomSetting { PageWidth, WholePage, Percentage };

class PageViewer : public QAbstractScrollArea {
    Q_OBJECT

public:
    explicit PageViewer(QWidget *parent = nullptr);

    void setReport(Report *report); // attaches; does not generate
    Report *report() const { return m_report; }
    // (Re)generates the report's pages. A failure leaves the viewer empty and
    // is thrown on to the caller; a cancelled run keeps the pages made.
    void generate();
    bool isGenerating() const { return m_generating; }
    // The last generation was cancelled: the pages shown are not all.
    bool isIncomplete() const { return m_incomplete; }
    void cancelGeneration();
    int pageCount() const;

    int currentPage() const { return m_page; } // absolute page, from 1; 0 before generation
    void firstPage();
    void priorPage();
    void nextPage();
    void lastPage();
    void gotoPage(int page); // clamped to the report's pages

    void setZoomSetting(ZoomSetting setting);
    ZoomSetting zoomSetting() const { return m_zoomSetting; }
    void setZoomPercentage(int percent); // also sets the setting to Percentage
    int zoomPercentage() const;          // the zoom in effect, whatever the setting

    // Scroll bars as a preview window drives them: range is the content's
    // size in pixels, so the last position is range - client size.
    int verticalPosition() const;
    void setVerticalPosition(int position);
    int verticalRange() const;
    int verticalIncrement() const;
    int clientHeight() const;
    int horizontalPosition() const;
    void setHorizontalPosition(int position);
    int horizontalRange() const;
    int horizontalIncrement() const;
    int clientWidth() const;

    bool print(); // the report's own printing, on its device settings
    QString statusText() const { return m_status; }

    static constexpr int deadSpace = 30; // pixels around the page

signals:
    void pageChanged(int page);
    void statusChanged(const QString &text);
    void generatingChanged(bool generating);

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void scrollContentsBy(int dx, int dy) override;

private:
    double scale() const; // zoom as a factor of the page's real size
    QSize pagePixels() const;
    void updateScrollBars();
    void setPage(int page);
    void setStatus(const QString &text);

    void generationProgress();
    void refreshStatus();

    Report *m_report = nullptr;
    int m_page = 0;
    bool m_generating = false;
    bool m_incomplete = false; // the last generation was cancelled
    qint64 m_lastPump = 0;
    ZoomSetting m_zoomSetting = ZoomSetting::PageWidth;
    int m_percent = 100;
    QString m_status;
};

} // namespace orven::report
