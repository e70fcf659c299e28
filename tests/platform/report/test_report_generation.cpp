// Generation of reports into pages: page numbers, groups (totals, breaks,
// keep-together, numbering restart), before-print handlers, stretching
// memos, and sub-reports reopened per master row and flowing in columns.
#include "report_fixtures.h"

#include <gtest/gtest.h>

using namespace orven::report;
using namespace orven::report::testing;

namespace {

// The total "of 3" is known only once the last page is made, so finding it on page 0 shows that
// the count also reaches pages laid out earlier.
TEST(Generation, PageDescriptionIsRightOnEveryPage)
{
    TablePipeline rows = numberedRows(60); // 25 rows of 10 mm per page: 3 pages
    Report report;
    basicLayout(report, &rows);
    report.generate();
    // Stops the test on a wrong count, since the loop below indexes three pages without checking.
    ASSERT_EQ(report.pageCount(), 3);
    for (int i = 0; i < 3; ++i) {
        const Page &page = report.pages()[i];
        EXPECT_TRUE(findExact(page, QStringLiteral("Page %1 of 3").arg(i + 1))) << "page " << i;
        EXPECT_TRUE(findExact(page, QStringLiteral("Stock report")));
    }
    // Page indices start at 0: rows 1 to 25 fill page 0, row 26 opens page 1, and page 2 holds the
    // last ten, 51 to 60.
    EXPECT_EQ(pageOf(report, "row 25"), 0);
    EXPECT_EQ(pageOf(report, "row 26"), 1);
    EXPECT_EQ(pageOf(report, "row 60"), 2);
}

// With no rows there is no detail band to start a page, yet the title, the page description and
// the summary must still appear on a single page.
TEST(Generation, AnEmptyPipelinePrintsOnePageWithTitleAndSummary)
{
    TablePipeline rows = numberedRows(0);
    Report report;
    basicLayout(report, &rows);
    report.title().height = 5;
    report.title().add(Element::label("t", "Title band", {0, 0, 50, 4}));
    report.summary().height = 5;
    // The sum over no rows is 0 and the test looks for the text "0", so the element is told to
    // print a zero.
    report.summary().add(Element::dataCalc("total", "QTY", {0, 0, 30, 4}, "#,0").showZero());
    report.generate();
    ASSERT_EQ(report.pageCount(), 1);
    EXPECT_TRUE(findExact(report.pages()[0], "Title band"));
    EXPECT_TRUE(findExact(report.pages()[0], "0"));
    EXPECT_TRUE(findExact(report.pages()[0], "Page 1 of 1"));
}

// Rows of three groups: A has 30 rows, B 10, C 30, column GRP.
TablePipeline groupedRows()
{
    std::vector<std::vector<QVariant>> rows;
    // QTY starts again at 1 in each group, so a group of n rows sums to n(n+1)/2: 465 for 30 rows
    // and 55 for 10. The totals test relies on these numbers.
    auto add = [&](const QString &group, int count) {
        for (int i = 1; i <= count; ++i)
            rows.push_back({group + QString::number(i), QVariant(qlonglong(i)), group});
    };
    // Each group's rows are added in one run, so GRP changes just twice over the 70 rows and gives
    // three groups.
    add("A", 30);
    add("B", 10);
    add("C", 30);
    return TablePipeline({"NAME", "QTY", "GRP"}, std::move(rows));
}

// At 25 rows a page, A and C need two pages each and B one. As each group starts its own page,
// that makes five pages, not the three that 70 rows would fill without a break.
TEST(Generation, GroupThatRestartsNumberingStartsPagesAndCountsItsOwn)
{
    TablePipeline rows = groupedRows();
    Report report;
    basicLayout(report, &rows);
    Group group;
    group.name = "byGroup";
    group.breakField = "GRP";
    group.resetPageNumber = true;
    group.header.height = 5;
    group.header.add(Element::dataText("groupName", "GRP", {0, 0, 30, 4}));
    // The group is handed over by move, so everything is set on it first; the local object is not
    // to be used after this call.
    report.addGroup(std::move(group));
    report.generate();

    std::vector<QString> descriptions;
    // at(0) throws when a page carries no description, so a missing one fails the test instead of
    // reading past the end of an empty result.
    for (const Page &page : report.pages())
        descriptions.push_back(page.findText("Page ").at(0)->text);
    EXPECT_EQ(descriptions, (std::vector<QString>{"Page 1 of 2", "Page 2 of 2", "Page 1 of 1",
                                                  "Page 1 of 2", "Page 2 of 2"}));
    // pageOf counts pages through the whole report, not by their printed numbers: B1 is at index 2
    // although that page reads "Page 1 of 1".
    EXPECT_EQ(pageOf(report, "B1"), 2);
    EXPECT_EQ(pageOf(report, "C1"), 3);
}

TEST(Generation, KeepTogetherMovesAGroupThatWouldStraddleAPage)
{
    // A: 5 mm header + 20 rows; B needs 5 + 10 rows = 105 mm and does not
    // fit in the 54 mm left, so it starts page 2; without keep-together it
    // starts on page 1.
    for (bool keep : {true, false}) {
        // Only the column names of this pipeline are used here; its rows are replaced below.
        TablePipeline rows = groupedRows();
        Report report;
        basicLayout(report, &rows);
        // The layout was given the pipeline's address, so the rows can still be changed inside the
        // same object before generate() reads them.
        rows.setRows({});
        for (int i = 1; i <= 20; ++i)
            rows.addRow({"A" + QString::number(i), qlonglong(1), "A"});
        for (int i = 1; i <= 10; ++i)
            rows.addRow({"B" + QString::number(i), qlonglong(1), "B"});
        Group group;
        group.name = "g";
        group.breakField = "GRP";
        // Without the option, the 54 mm left take B's header and four rows (5 + 40 mm), and a
        // fifth row would need 55 mm. So B starts on page 0 and breaks across to the next.
        group.keepTogether = keep;
        group.header.height = 5;
        group.header.add(Element::dataText("groupName", "GRP", {0, 0, 30, 4}));
        report.addGroup(std::move(group));
        report.generate();
        // The text "B" is the group's header and "B1" its first row. Checking both makes sure the
        // header moves with its rows and is not left alone at the foot of page 0.
        EXPECT_EQ(pageOf(report, "B"), keep ? 1 : 0) << "keep together " << keep;
        EXPECT_EQ(pageOf(report, "B1"), keep ? 1 : 0);
        // Moving B must not drag the group before it along: the last row of A stays on page 0
        // either way.
        EXPECT_EQ(pageOf(report, "A20"), 0);
    }
}

TEST(Generation, GroupTotalsResetAtEachBreakAndGrandTotalsNever)
{
    TablePipeline rows = groupedRows();
    Report report;
    basicLayout(report, &rows, 2.0);
    Group group;
    group.name = "byGroup";
    group.breakField = "GRP";
    group.footer.height = 5;
    group.footer.add(Element::dataText("footerName", "GRP", {0, 0, 20, 4}));
    // The last argument names the group whose break resets the sum, so it has to match group.name
    // above.
    group.footer.add(Element::dataCalc("groupSum", "QTY", {20, 0, 30, 4}, "#,0;-#,0", "byGroup"));
    group.footer.add(
        Element::dataCalc("groupCount", "QTY", {50, 0, 30, 4}, "#,0", "byGroup", CalcKind::Count));
    report.addGroup(std::move(group));
    report.summary().height = 5;
    // With no group named, the sum runs on over all the rows: 465 + 55 + 465 = 985.
    report.summary().add(Element::dataCalc("grand", "QTY", {20, 0, 30, 4}, "#,0;-#,0"));
    report.generate();

    // Footers: (footer label, sum, count) top to bottom.
    std::vector<QString> sums, counts, names;
    std::vector<const Primitive *> sorted;
    // The texts are gathered in the order the pages hold them, so the comparisons below check the
    // order of the footers as well as their values.
    for (const Page &page : report.pages())
        for (const Primitive &p : page.items)
            if (p.element == "groupSum")
                sums.push_back(p.text);
            else if (p.element == "groupCount")
                counts.push_back(p.text);
            else if (p.element == "footerName")
                names.push_back(p.text);
    EXPECT_EQ(names, (std::vector<QString>{"A", "B", "C"})); // the group's own last row
    EXPECT_EQ(sums, (std::vector<QString>{"465", "55", "465"}));
    EXPECT_EQ(counts, (std::vector<QString>{"30", "10", "30"}));
    EXPECT_EQ(pageOf(report, "985"), report.pageCount() - 1);
}

TEST(Generation, GroupBreaksOnThePrintedValueOfAHeaderText)
{
    // Times differ within a day; the header prints the date only, so the
    // group breaks per day, not per row.
    const QDate day(2026, 12, 1);
    TablePipeline rows({"WHEN", "QTY"}, {{QDateTime(day, QTime(8, 0)), 1},
                                         {QDateTime(day, QTime(17, 0)), 2},
                                         {QDateTime(day.addDays(1), QTime(8, 0)), 4}});
    Report report;
    basicLayout(report, &rows, 5.0);
    // The detail texts are removed so that the quantities on the page come from the footers alone.
    // The third row's own 4, if printed, would also match the search for the second day's total.
    report.detail().elements.clear();
    Group group;
    group.name = "byDay";
    // Names the header element whose formatted text decides the break, where the other tests name
    // a field. With "dd/mm/yyyy", 8:00 and 17:00 of the first day both give 01/12/2026 and stay in
    // one group.
    group.breakElement = "day";
    group.header.height = 5;
    group.header.add(Element::dataText("day", "WHEN", {0, 0, 30, 4}, "dd/mm/yyyy"));
    group.footer.height = 5;
    group.footer.add(Element::dataCalc("daySum", "QTY", {0, 0, 30, 4}, "#,0", "byDay"));
    report.addGroup(std::move(group));
    report.generate();
    const Page &page = report.pages()[0];
    // A break on the raw time would open a second group for 17:00 and print this date twice.
    EXPECT_EQ(countExact(page, "01/12/2026"), 1);
    EXPECT_EQ(countExact(page, "02/12/2026"), 1);
    // The first day adds its two rows, 1 + 2 = 3; the second has the single row of 4.
    EXPECT_TRUE(findExact(page, "3"));
    EXPECT_TRUE(findExact(page, "4"));
}

TEST(Generation, BeforePrintRunsOncePerGeneratedBandAndItsChangesPrint)
{
    TablePipeline rows = numberedRows(60);
    Report report;
    basicLayout(report, &rows);
    report.detail().add(Element::label("even", "even", {100, 0, 20, 4}));
    report.pageHeader().add(Element::checkBox("firstPage", false, {150, 0, 3, 3}));
    int headerCalls = 0;
    int detailCalls = 0;
    // The handlers change the band's own elements, which serve again for the next page or row. So
    // each call sets the value it needs outright, as with checked, which goes back to false from
    // the second page on.
    report.pageHeader().beforePrint = [&](Band &band) {
        ++headerCalls;
        // find() gives a pointer that is used unchecked, so the layout's page header must have an
        // element named "title".
        band.find("title")->text = QStringLiteral("Header call %1").arg(headerCalls);
        band.find("firstPage")->checked = headerCalls == 1;
    };
    report.detail().beforePrint = [&](Band &band) {
        ++detailCalls;
        // Reads the pipeline's current row, so the generator must have moved to the row being
        // printed before it calls the handler.
        band.find("even")->visible = rows.value("QTY").toInt() % 2 == 0;
    };
    report.generate();
    // A measuring pass that ran the handlers again would raise these counts and, through
    // headerCalls, shift the header texts checked below.
    EXPECT_EQ(headerCalls, 3);
    EXPECT_EQ(detailCalls, 60);
    for (int i = 0; i < 3; ++i) {
        const Page &page = report.pages()[i];
        EXPECT_TRUE(findExact(page, QStringLiteral("Header call %1").arg(i + 1)));
        int checked = 0;
        for (const Primitive &p : page.items)
            if (p.kind == Primitive::Kind::CheckBox)
                checked += p.checked;
        EXPECT_EQ(checked, i == 0 ? 1 : 0);
    }
    int evens = 0;
    for (const Page &page : report.pages())
        evens += countExact(page, "even");
    EXPECT_EQ(evens, 30);
}

// A page header is printed above its page's first row, so the pipeline must already stand on that
// row when the header is filled.
TEST(Generation, HeaderDataTextShowsTheRowThePageStartsWith)
{
    TablePipeline rows = numberedRows(60);
    Report report;
    basicLayout(report, &rows);
    report.pageHeader().add(Element::dataText("firstRow", "NAME", {100, 0, 40, 4}));
    report.generate();
    ASSERT_EQ(report.pageCount(), 3);
    // A header still showing the previous row would print "row 25" and leave a single match here.
    EXPECT_EQ(countExact(report.pages()[1], "row 26"), 2); // header and detail
    EXPECT_EQ(countExact(report.pages()[2], "row 51"), 2);
}

// A master pipeline of three rows and a detail pipeline that the master's
// detail handler refills for the current master row, as a detail query is
// reopened with the master row bound.
struct MasterDetail {
    TablePipeline master{{"ID", "NAME"}, {{1, "alpha"}, {2, "beta"}, {3, "gamma"}}};
    TablePipeline boxes{{"BOX"}, {}};
    // Declared after the pipelines it points to, so it is destroyed before them.
    Report report;
    int reopened = 0;

    // The report keeps the addresses of master and boxes, and the handler captures this, so an
    // object must stay where it was built: a copy would still work on the original. A memoWidth of
    // 0 leaves the memo out.
    explicit MasterDetail(double memoWidth = 0.0, const QString &memoText = {},
                          bool fixedSubReport = false)
    {
        basicLayout(report, &master, 6.0);
        report.detail().height = 6.0;
        if (memoWidth > 0)
            report.detail().add(Element::memo("memo", memoText, {80, 0, memoWidth, 4}));
        SubReport sub;
        sub.name = "boxes";
        sub.pipeline = &boxes;
        // The list starts 5 mm down the band and each box takes 4 mm, so alpha with one box ends
        // at 9 mm, past the band's design height of 6 mm.
        sub.top = 5.0;
        sub.fixedPosition = fixedSubReport;
        sub.columns = 1;
        sub.detail.height = 4.0;
        sub.detail.add(Element::dataText("box", "BOX", {5, 0, 40, 4}));
        report.detail().addSubReport(std::move(sub));
        // Has to run before the sub-report is laid out, as it supplies the rows the sub-report
        // then reads.
        report.detail().beforePrint = [this](Band &) {
            ++reopened;
            // The ID doubles as the number of boxes: beta, with ID 2, gets beta-box-1 and
            // beta-box-2.
            const int id = master.value("ID").toInt();
            std::vector<std::vector<QVariant>> rows;
            for (int i = 1; i <= id; ++i)
                rows.push_back({master.value("NAME").toString() + "-box-" + QString::number(i)});
            // Replaces the whole set, so no box of the previous master row stays in the list.
            boxes.setRows(std::move(rows));
        };
    }
};

TEST(SubReports, DetailReopenedPerMasterRowListsThatRowsBoxes)
{
    MasterDetail md;
    md.report.generate();
    ASSERT_EQ(md.report.pageCount(), 1);
    EXPECT_EQ(md.reopened, 3);
    const Page &page = md.report.pages()[0];
    // Top to bottom: each master row, then its own boxes only.
    const QStringList expected{"alpha", "alpha-box-1", "beta",        "beta-box-1", "beta-box-2",
                               "gamma", "gamma-box-1", "gamma-box-2", "gamma-box-3"};
    double lastY = -1;
    for (const QString &text : expected) {
        const Primitive *p = findExact(page, text);
        ASSERT_TRUE(p) << text.toStdString();
        // Strictly increasing tops prove the order, whatever order the page stores its items in.
        EXPECT_GT(p->rect.top(), lastY) << text.toStdString();
        lastY = p->rect.top();
    }
    EXPECT_TRUE(page.findText("alpha-box-2").empty());
    // The band grows with its sub-report: the next master row follows the
    // last box of the previous one.
    EXPECT_NEAR(findExact(page, "beta")->rect.top(),
                findExact(page, "alpha-box-1")->rect.top() + 4.0, 1e-6);
}

TEST(SubReports, StretchingMemoPushesAShiftingSubReportButNotAFixedOne)
{
    const QString longText = "one two three four five six seven eight nine ten eleven twelve";
    for (bool fixed : {false, true}) {
        MasterDetail md(20.0, longText, fixed);
        // Cuts the master to one row after the report was built; that row's ID of 1 gives the
        // single box looked up below.
        md.master.setRows({{1, "alpha"}});
        md.report.generate();
        const Page &page = md.report.pages()[0];
        double memoBottom = 0;
        int memoLines = 0;
        for (const Primitive &p : page.items)
            if (p.element == "memo") {
                // The memo is printed as one item per line, so its bottom is the lowest bottom
                // among them.
                memoBottom = std::max(memoBottom, p.rect.bottom());
                ++memoLines;
            }
        EXPECT_GE(memoLines, 4) << "the memo wraps in a 20 mm box";
        const Primitive *box = findExact(page, "alpha-box-1");
        ASSERT_TRUE(box);
        const double bandTop = findExact(page, "alpha")->rect.top();
        // The fixed list stays at its designed 5 mm even where the memo reaches further down; the
        // shifting one starts no higher than the memo's end. The 1e-6 only absorbs rounding.
        if (fixed)
            EXPECT_NEAR(box->rect.top(), bandTop + 5.0, 1e-6);
        else
            EXPECT_GE(box->rect.top(), memoBottom - 1e-6);
    }
}

TEST(SubReports, HiddenSubReportPrintsNothingAndTheBandKeepsItsHeight)
{
    MasterDetail md;
    md.report.detail().beforePrint = [&](Band &band) {
        band.findSubReport("boxes")->visible = false;
    };
    md.report.generate();
    const Page &page = md.report.pages()[0];
    EXPECT_TRUE(page.findText("-box-").empty());
    // The distance from one master row to the next is the detail band's design height, with
    // nothing added for the hidden list.
    EXPECT_NEAR(findExact(page, "beta")->rect.top() - findExact(page, "alpha")->rect.top(), 6.0,
                1e-6);
}

TEST(SubReports, ThreeColumnsFlowToASecondPageWithHeadersRepeated)
{
    TablePipeline master({"NAME"}, {{"only master row"}});
    TablePipeline boxes({"BOX"}, {});
    // 250 rows of 3.4 mm make 850 mm, over 283 mm for each of three columns, which is more than a
    // page holds.
    for (int i = 1; i <= 250; ++i)
        boxes.addRow({QStringLiteral("box %1").arg(i)});
    Report report;
    basicLayout(report, &master, 6.0);
    SubReport sub;
    sub.name = "boxes";
    sub.pipeline = &boxes;
    sub.top = 5.0;
    sub.columns = 3;
    sub.title.height = 5.0;
    sub.title.add(Element::label("subTitle", "Etiquetas", {0, 0, 40, 4}).font(7, true));
    sub.columnHeader.height = 4.8;
    sub.columnHeader.add(Element::label("boxCaption", "Etiqueta", {2, 0, 30, 4}));
    sub.detail.height = 3.4;
    sub.detail.add(Element::dataText("box", "BOX", {2, 0, 40, 3}));
    report.detail().addSubReport(std::move(sub));
    report.summary().height = 5;
    report.summary().add(Element::label("end", "end of report", {0, 0, 40, 4}));
    report.generate();

    ASSERT_EQ(report.pageCount(), 2);
    const Page &first = report.pages()[0];
    const Page &second = report.pages()[1];
    EXPECT_EQ(countExact(first, "Etiquetas"), 1);
    EXPECT_EQ(countExact(second, "Etiquetas"), 1); // the list's title again where it goes on
    // The column header is repeated over each of the three columns. The match is exact, so the
    // title "Etiquetas" is not counted.
    EXPECT_EQ(countExact(first, "Etiqueta"), 3);
    EXPECT_GE(countExact(second, "Etiqueta"), 1);

    // Down the first column, then across: box 2 under box 1, and the first
    // box of the second column at the top of it, one third of the width on.
    const Primitive *box1 = findExact(first, "box 1");
    const Primitive *box2 = findExact(first, "box 2");
    ASSERT_TRUE(box1 && box2);
    EXPECT_DOUBLE_EQ(box2->rect.left(), box1->rect.left());
    EXPECT_NEAR(box2->rect.top() - box1->rect.top(), 3.4, 1e-6);
    const double columnWidth = report.pageSetup().printableWidth() / 3;
    int secondColumnFirst = 0;
    // Finds the first box that lies more than 1 mm to the right of box 1; 0 means none was found.
    // Boxes that went to page 2 give a null pointer and are passed over.
    for (int i = 2; i <= 250 && !secondColumnFirst; ++i) {
        const Primitive *p = findExact(first, QStringLiteral("box %1").arg(i));
        if (p && p->rect.left() > box1->rect.left() + 1)
            secondColumnFirst = i;
    }
    ASSERT_GT(secondColumnFirst, 0);
    const Primitive *top2 = findExact(first, QStringLiteral("box %1").arg(secondColumnFirst));
    // The box element has the same 2 mm offset in each column, so the distance between the two
    // boxes is exactly one column width.
    EXPECT_NEAR(top2->rect.left() - box1->rect.left(), columnWidth, 1e-6);
    EXPECT_NEAR(top2->rect.top(), box1->rect.top(), 1e-6);

    // Every box is printed exactly once, the overflow on page 2 starting at
    // its first column under the repeated header, and the summary after it.
    int printed = 0;
    for (int i = 1; i <= 250; ++i)
        printed += countExact(first, QStringLiteral("box %1").arg(i)) +
                   countExact(second, QStringLiteral("box %1").arg(i));
    EXPECT_EQ(printed, 250);
    const Primitive *header2 = findExact(second, "Etiqueta");
    const Primitive *box250 = findExact(second, "box 250");
    ASSERT_TRUE(header2 && box250);
    EXPECT_LT(header2->rect.top(), box250->rect.top());
    EXPECT_GT(findExact(second, "end of report")->rect.top(), box250->rect.top());
}

// No generate() is called: the lookups work on the layout alone, and reach into a group's footer
// and into the detail of a sub-report nested in a band.
TEST(Layout, LookupsFindElementsAndSubReportsInAnyBand)
{
    TablePipeline rows = numberedRows(1);
    Report report;
    basicLayout(report, &rows);
    Group group;
    group.name = "g";
    group.footer.add(Element::label("inFooter", "x", {0, 0, 5, 5}));
    report.addGroup(std::move(group));
    SubReport sub;
    sub.name = "child";
    sub.detail.add(Element::label("inChild", "y", {0, 0, 5, 5}));
    report.detail().addSubReport(std::move(sub));
    EXPECT_EQ(report.element("inFooter").text, "x");
    EXPECT_EQ(report.element("inChild").text, "y");
    EXPECT_EQ(report.subReport("child").name, "child");
    // These lookups return references, so an unknown name can only be reported by throwing, unlike
    // a band's find(), which gives a pointer.
    EXPECT_THROW(report.element("missing"), std::out_of_range);
}

} // namespace
