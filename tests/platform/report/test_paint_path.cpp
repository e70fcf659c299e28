// The one paint path: each item of a compact page reaches the device in
// millimetres, with its alignment decoded, the check mark's geometry and the
// page variables' texts; a device that defers page variables gets them back
// to draw later and they are left out of this drawing.
#include "platform/report/report_layout.h"
#include "platform/report/report_page.h"

#include <gtest/gtest.h>

#include <QStringList>

using namespace orven::report;

namespace {

// arg() writes a double with six significant digits by default, which hides rounding noise and
// lets the tests compare positions as plain strings.
QString mm(const QRectF &r)
{
    return QStringLiteral("%1,%2 %3x%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
}

QString mm(QPointF p) { return QStringLiteral("%1,%2").arg(p.x()).arg(p.y()); }

// Turns each drawing call into one line of text, so that a test can compare a whole page, order
// included, with a list of strings.
class RecordingDevice : public PageDevice {
public:
    bool deferVariables = false;
    // Holds copies of the items, so they can be put on another page and painted after the first
    // drawing is over.
    std::vector<PageItem> deferred;
    QStringList calls;

    // Gives the same answer whatever the item is; choosing which items to offer is left to
    // paintPage().
    bool defers(const PageItem &item) override
    {
        if (deferVariables)
            deferred.push_back(item);
        return deferVariables;
    }
    void text(const QRectF &box, const PageStyle &, quint32 styleIndex, Qt::Alignment alignment,
              QStringView text) override
    {
        // Compares the whole value, so an alignment combined with a vertical flag would be
        // recorded as left.
        const char *align = alignment == Qt::AlignRight     ? "right"
                            : alignment == Qt::AlignHCenter ? "center"
                                                            : "left";
        // The text goes in last, so a percent sign and digit inside it cannot be taken for a
        // placeholder.
        calls << QStringLiteral("text %1 %2 style %3 '%4'")
                     .arg(mm(box), align)
                     .arg(styleIndex)
                     .arg(text.toString());
    }
    void rect(const QRectF &box, const PageStyle &) override { calls << "rect " + mm(box); }
    void line(QPointF from, QPointF to, const PageStyle &) override
    {
        calls << "line " + mm(from) + " to " + mm(to);
    }
    void image(const QRectF &box, const QImage &image) override
    {
        // The pixel width shows which picture arrived, as the box only gives its size on paper.
        calls << QStringLiteral("image %1 %2px").arg(mm(box)).arg(image.width());
    }
    void checkBox(const CheckMark &mark, const PageStyle &) override
    {
        QString call = "checkBox " + mm(mark.square);
        // The tick's points and width are recorded only for a checked mark, so an unchecked one
        // shows as its square alone.
        if (mark.checked)
            call += QStringLiteral(" tick %1 %2 %3 width %4")
                        .arg(mm(mark.tick[0]), mm(mark.tick[1]), mm(mark.tick[2]))
                        .arg(mark.tickWidth);
        calls << call;
    }
};

PageItem item(Primitive::Kind kind, QRectF box, quint8 flags = 0, quint32 style = 0)
{
    PageItem i;
    i.x = box.x();
    i.y = box.y();
    i.w = box.width();
    i.h = box.height();
    i.kind = quint8(kind);
    i.flags = flags;
    i.style = style;
    return i;
}

quint8 variable(SystemVariableKind kind)
{
    // One is added so that the first kind does not encode as 0, which is what the flags of an
    // ordinary item hold in these bits.
    return quint8((int(kind) + 1) << PageItem::VariableShift);
}

struct Fixture {
    PageResources resources;
    CompactPage page;

    Fixture()
    {
        // Styles are numbered in the order they are added: plain is 0 and bold is 1, the numbers
        // the items below use.
        resources.addStyle("plain", PageStyle{});
        resources.addStyle("bold", PageStyle{});
        QImage logo(8, 4, QImage::Format_RGB32);
        // A new QImage has uninitialised pixels, so it is filled before use.
        logo.fill(Qt::red);
        const quint32 image = resources.addImage(logo);
        page.number = 2;
        page.count = 3;
        // All texts share one string and each item holds an offset and a length: 0 and 4 give
        // Left, 4 and 5 give Right, 9 and 3 give Mid.
        page.texts = QStringLiteral("LeftRightMid");
        auto text = [&](QRectF box, int from, int length, quint8 flags, quint32 style) {
            PageItem i = item(Primitive::Kind::Text, box, flags, style);
            i.text = quint32(from);
            i.length = quint16(length);
            page.items.push_back(i);
        };
        text({10, 20, 30, 5}, 0, 4, 0, 0);
        text({10, 25, 30, 5}, 4, 5, PageItem::AlignRightFlag, 1);
        text({10, 30, 30, 5}, 9, 3, PageItem::AlignCenterFlag, 0);
        // Has no characters of its own; its words come from the description, filled with the
        // page's number and count.
        text({150, 280, 40, 4}, 0, 0,
             PageItem::AlignRightFlag | variable(SystemVariableKind::PageNofM), 1);
        page.items.push_back(item(Primitive::Kind::Rect, {5, 5, 200, 10}));
        // A line's box is its start and extent: x 5 and width 190 at y 40 run from 5,40 to 195,40.
        page.items.push_back(item(Primitive::Kind::Line, {5, 40, 190, 0}));
        PageItem picture = item(Primitive::Kind::Image, {0, 0, 20, 10});
        // For an image the text field carries the index in the resources, not an offset into the
        // page's string.
        picture.text = image;
        page.items.push_back(picture);
        // Neither box is square, one being too tall and the next too wide; both must give a 4 by 4
        // mark, the shorter side, at the box's top left corner.
        page.items.push_back(item(Primitive::Kind::CheckBox, {100, 50, 4, 5}));
        page.items.push_back(
            item(Primitive::Kind::CheckBox, {110, 50, 5, 4}, PageItem::CheckedFlag));
    }
};

const QString kDescription = QStringLiteral("Page %1 of %2");

TEST(PaintPath, EachItemReachesTheDeviceInMillimetres)
{
    Fixture f;
    RecordingDevice device;
    paintPage(f.page, f.resources, kDescription, device);
    // The tick scales with the square. With side 4 at 110,50 its first point is 0.2 and 0.55 of
    // the side in, giving 110.8,52.2, and its width is 0.12 of the side, giving 0.48.
    const QStringList expected{
        "text 10,20 30x5 left style 0 'Left'",
        "text 10,25 30x5 right style 1 'Right'",
        "text 10,30 30x5 center style 0 'Mid'",
        "text 150,280 40x4 right style 1 'Page 2 of 3'",
        "rect 5,5 200x10",
        "line 5,40 to 195,40",
        "image 0,0 20x10 8px",
        "checkBox 100,50 4x4",
        "checkBox 110,50 4x4 tick 110.8,52.2 111.68,53.12 113.28,50.88 width 0.48",
    };
    EXPECT_EQ(device.calls, expected);
}

TEST(PaintPath, ADeferringDeviceGetsThePageVariablesToDrawLater)
{
    Fixture f;
    f.page.count = 0; // not known while the page is drawn
    RecordingDevice device;
    device.deferVariables = true;
    paintPage(f.page, f.resources, kDescription, device);
    ASSERT_EQ(device.deferred.size(), 1u);
    EXPECT_FALSE(device.calls.join('\n').contains("Page 2"))
        << device.calls.join('\n').toStdString();
    // Nine items less the one deferred.
    EXPECT_EQ(device.calls.size(), 8);

    // Drawn again once the count is known: only the variable, with its count.
    CompactPage later;
    // The item does not carry the page number, so the new page must be given it. The shared string
    // can stay empty, as a variable takes nothing from it.
    later.number = f.page.number;
    later.count = 7;
    later.items = device.deferred;
    RecordingDevice again;
    paintPage(later, f.resources, kDescription, again);
    EXPECT_EQ(again.calls, QStringList{"text 150,280 40x4 right style 1 'Page 2 of 7'"});
}

TEST(PaintPath, ACountNotKnownYetPrintsAsDots)
{
    Fixture f;
    // A count of 0 stands for unknown. This device defers nothing, so the variable has to be drawn
    // now, with dots in place of the count.
    f.page.count = 0;
    RecordingDevice device;
    paintPage(f.page, f.resources, kDescription, device);
    EXPECT_TRUE(device.calls.contains("text 150,280 40x4 right style 1 'Page 2 of ...'"))
        << device.calls.join('\n').toStdString();
}

} // namespace
