// Texts fitted to their part of a line (free room beside the box, then a
// smaller size down to the floor, then cut; a figure that cannot fit shows
// as "###"), and page breaks that keep what belongs together: a header with
// its first row, a row with its list's start, a total with the row before
// it, a continued list under its row's identity and title, a group's header
// again on the pages the group goes on.
#include "platform/report/band_layout.h"
#include "platform/report/pagination.h"
#include "report_fixtures.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace orven::report;
using namespace orven::report::testing;

namespace {

struct Ink {
    double left, right;
};

Ink inkOf(const Primitive &p)
{
    const double w = textWidth(p.font, p.text);
    if (p.alignment & Qt::AlignRight)
        return {p.rect.right() - w, p.rect.right()};
    if (p.alignment & Qt::AlignHCenter)
        return {p.rect.center().x() - w / 2, p.rect.center().x() + w / 2};
    return {p.rect.left(), p.rect.left() + w};
}

// Every text inside its box, and kTextGap clear of the other texts of its line.
void expectClearTexts(const Page &page)
{
    std::vector<const Primitive *> texts;
    for (const Primitive &p : page.items)
        if (p.kind == Primitive::Kind::Text && !p.text.isEmpty())
            texts.push_back(&p);
    for (const Primitive *p : texts) {
        const Ink ink = inkOf(*p);
        EXPECT_GE(ink.left, p->rect.left() - 1e-3) << p->text.toStdString();
        EXPECT_LE(ink.right, p->rect.right() + 1e-3) << p->text.toStdString();
        EXPECT_GE(p->font.pointSizeF(), kMinFontSize - 1e-9) << p->text.toStdString();
        for (const Primitive *q : texts) {
            if (q == p || std::min(p->rect.bottom(), q->rect.bottom()) -
                                  std::max(p->rect.top(), q->rect.top()) <
                              0.3)
                continue;
            const Ink other = inkOf(*q);
            if (other.left >= ink.left) {
                EXPECT_GE(other.left - ink.right, kTextGap - 1e-3)
                    << p->text.toStdString() << " | " << q->text.toStdString();
            }
        }
    }
}

struct FitCase {
    const char *name;
    double neighbourRight; // where a text to the left ends (0: none)
    QString figure;        // right-aligned in [30, 38]
    double expectedSize;   // 7: kept; 0: smaller, not below the floor
    bool taken;            // printed left of its box
    QString printed;       // empty: as given
};

TEST(FitText, AFigureTakesFreeRoomThenShrinksThenShowsHashes)
{
    const FitCase cases[] = {
        {"fits as designed", 20.0, "1.234", 7, false, {}},
        {"free room on its left", 0.0, "12.345.678", 7, true, {}},
        {"a neighbour close by", 27.0, "12.345.678", 0, true, {}},
        {"no room even at the floor", 33.0, "123.456.789,012", 7, false, "###"},
    };
    for (const FitCase &c : cases) {
        SCOPED_TRACE(c.name);
        TablePipeline rows({"FIG", "LEFT"}, {{c.figure, "neighbour"}});
        Report report;
        basicLayout(report, &rows, 6.0);
        Band &band = report.detail();
        band.elements.clear();
        if (c.neighbourRight > 0)
            band.add(Element::dataText("left", "LEFT", {c.neighbourRight - 14, 0, 14, 3.2})
                         .font(7)
                         .align(Qt::AlignRight));
        band.add(Element::dataText("fig", "FIG", {30, 0, 8, 3.2}).font(7).align(Qt::AlignRight));
        report.generate();
        const Page &page = report.pages()[0];
        const QString expected = c.printed.isEmpty() ? c.figure : c.printed;
        const Primitive *fig = findExact(page, expected);
        ASSERT_TRUE(fig) << page.allText().toStdString();
        if (c.expectedSize > 0)
            EXPECT_NEAR(fig->font.pointSizeF(), c.expectedSize, 1e-9);
        else
            EXPECT_LT(fig->font.pointSizeF(), 7.0);
        // Page coordinates: 10 mm margin, the band below a 10 mm header.
        EXPECT_EQ(fig->rect.left() < 10 + 30 - 1e-3, c.taken);
        EXPECT_NEAR(fig->rect.right(), 10 + 38, 1e-6); // right-aligned: the edge stays
        // The baseline stays where the 7 pt text would sit.
        EXPECT_NEAR(fig->rect.top() + ascent(fig->font),
                    20 + ascent(reportFont("Arial", 7, false, false)), 1e-3);
        expectClearTexts(page);
    }
}

TEST(FitText, ACaptionAndAValueOfOneLineStayClearAndAClippedTextNeverWidens)
{
    TablePipeline rows({"VALUE"}, {{QString(60, QLatin1Char('x'))}});
    Report report;
    basicLayout(report, &rows, 6.0);
    Band &band = report.detail();
    band.elements.clear();
    band.add(Element::dataText("value", "VALUE", {0, 0, 80, 3.4})); // meets the caption
    band.add(Element::label("caption", "Mix de Produto:", {60, 0, 30, 3.4}).align(Qt::AlignRight));
    Element clipped = Element::label("clipped", QString(40, QLatin1Char('y')), {100, 0, 20, 3.4});
    clipped.clip = true;
    band.add(clipped);
    report.generate();
    const Page &page = report.pages()[0];
    expectClearTexts(page);
    const Primitive *caption = findExact(page, "Mix de Produto:");
    ASSERT_TRUE(caption);
    EXPECT_NEAR(caption->font.pointSizeF(), 8.0, 1e-9); // the caption keeps its size
    for (const Primitive &p : page.items)
        if (p.text.startsWith('y')) {
            EXPECT_NEAR(p.rect.width(), 20.0, 1e-6);
            EXPECT_NEAR(p.font.pointSizeF(), 8.0, 1e-9);
            EXPECT_LE(textWidth(p.font, p.text), 20.0 + 1e-6);
        }
}

// --- Keeping together ------------------------------------------------------

FlowBlock plainBlock(double height, bool withNext = false, bool withPrevious = false)
{
    FlowBlock b;
    b.height = height;
    b.keepWithNext = withNext;
    b.keepWithPrevious = withPrevious;
    return b;
}

FlowBlock list(int rows, double continuation = 0.0)
{
    FlowBlock b;
    b.columnFlow = true;
    b.columns = 1;
    b.titleHeight = 5.0;
    b.columnHeaderHeight = 5.0;
    b.rowHeights.assign(size_t(rows), 4.0);
    b.continuationHeight = continuation;
    return b;
}

struct KeepCase {
    const char *name;
    std::vector<FlowBlock> blocks;
    std::vector<int> startPages; // page of each block's start (its title for a list)
};

TEST(KeepTogether, HeadersRowsListsAndTotalsShareTheirPage)
{
    // A page holds 100 mm of body (no header or footer).
    const KeepCase cases[] = {
        {"a header never ends a page alone",
         {plainBlock(92), plainBlock(5, true), plainBlock(6)},
         {0, 1, 1}},
        {"a chain of headers goes along with the first row",
         {plainBlock(80), plainBlock(6, true), plainBlock(6, true), plainBlock(10)},
         {0, 1, 1, 1}},
        {"a total takes the row before it along",
         {plainBlock(85), plainBlock(8), plainBlock(8, false, true)},
         {0, 1, 1}},
        {"a row keeps its list's title, header and first box",
         {plainBlock(82), plainBlock(6, true), list(3)},
         {0, 1, 1}},
        {"what fits stays",
         {plainBlock(50), plainBlock(6, true), list(3), plainBlock(6, false, true)},
         {0, 0, 0, 0}},
        {"a group too tall for any page is not moved",
         {plainBlock(30), plainBlock(60, true), plainBlock(50)},
         {0, 0, 1}},
    };
    for (const KeepCase &c : cases) {
        SCOPED_TRACE(c.name);
        Paginator paginator(120, 10, 10, 0);
        const Pagination p = paginator.run(c.blocks);
        std::vector<int> pages;
        for (const PlacedBlock &b : p.blocks)
            pages.push_back(b.start.page);
        EXPECT_EQ(pages, c.startPages);
    }
}

TEST(KeepTogether, TheLastBoxOfAListGoesAlongWithTheTotals)
{
    // 5 + 5 + 22 * 4 = 98 mm of list on a 100 mm body: the 8 mm total does
    // not fit under it.
    Paginator paginator(120, 10, 10, 0);
    const Pagination p = paginator.run({list(22, 7.0), plainBlock(8, false, true)});
    const PlacedBlock &boxes = p.blocks[0];
    EXPECT_EQ(boxes.rows[20].page, 0);
    EXPECT_EQ(boxes.rows[21].page, 1);
    EXPECT_EQ(p.blocks[1].start.page, 1);
    // The list goes on under its continuation and its column header.
    ASSERT_EQ(boxes.headers.size(), 2u);
    EXPECT_NEAR(boxes.headers[1].y, 10 + 7.0, 1e-9);
    EXPECT_NEAR(boxes.rows[21].y, 10 + 7.0 + 5.0, 1e-9);
}

TEST(KeepTogether, AContinuedListRepeatsItsRowAndTitleAndAGroupItsHeader)
{
    TablePipeline master({"NAME", "GRP"}, {{"product 7", "A"}});
    TablePipeline boxes({"BOX"}, {});
    for (int i = 1; i <= 120; ++i)
        boxes.addRow({QStringLiteral("box %1").arg(i)});
    Report report;
    basicLayout(report, &master, 6.0);
    report.detail().find("name")->repeatWhenContinued = true;
    Group group;
    group.name = "grp";
    group.breakField = "GRP";
    group.reprintHeader = true;
    group.header.height = 6;
    group.header.add(Element::label("groupCaption", "Group A", {0, 0, 40, 4}));
    report.groups().push_back(std::move(group));
    SubReport sub;
    sub.name = "boxes";
    sub.pipeline = &boxes;
    sub.top = 5.0;
    sub.title.height = 5.0;
    sub.title.add(Element::label("subTitle", "Etiquetas", {0, 0, 40, 4}).font(7, true));
    sub.columnHeader.height = 4.8;
    sub.columnHeader.add(Element::label("boxCaption", "Etiqueta", {2, 0, 30, 4}));
    sub.detail.height = 3.4;
    sub.detail.add(Element::dataText("box", "BOX", {2, 0, 40, 3}));
    report.detail().addSubReport(std::move(sub));
    report.generate();

    ASSERT_GE(report.pageCount(), 2);
    for (int i = 0; i < report.pageCount(); ++i) {
        SCOPED_TRACE(i);
        const Page &page = report.pages()[size_t(i)];
        EXPECT_EQ(countExact(page, "Group A"), 1);
        EXPECT_EQ(countExact(page, "product 7"), 1);
        EXPECT_EQ(countExact(page, "Etiquetas"), 1);
        // In print order: group, row, title, column header, boxes.
        const double group = findExact(page, "Group A")->rect.top();
        const double row = findExact(page, "product 7")->rect.top();
        const double title = findExact(page, "Etiquetas")->rect.top();
        const double caption = findExact(page, "Etiqueta")->rect.top();
        EXPECT_LT(group, row);
        EXPECT_LT(row, title);
        EXPECT_LT(title, caption);
        for (const Primitive &p : page.items)
            if (p.text.startsWith("box ")) {
                EXPECT_GT(p.rect.top(), caption);
            }
    }
    EXPECT_EQ(pageOf(report, "box 120"), report.pageCount() - 1);
}

} // namespace
