// The PDF writer. Text is written with Identity-H encoded CID fonts whose
// glyph numbers are the TrueType font's own, so a page can be written the
// moment it is drawn; the font programs (subsets of the glyphs used, cut by
// HarfBuzz with the other glyphs left empty), their widths and ToUnicode maps
// are written at the end.
#include "platform/report/pdf_writer.h"

#include "platform/report/pdf_content.h"

#include <QFontMetricsF>
#include <QRawFont>

#include <hb-subset.h>
#include <zlib.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <stdexcept>

namespace orven::report {

namespace {

// 72 points to an inch of 25.4 mm: 210 mm are 595.28 points.
constexpr double kPointsPerMm = 72.0 / 25.4;
constexpr int kCompression = 1; // fast: most of a report's bytes are its text

// Font tables store numbers with the high byte first. A read past the end gives 0, so a table cut
// short yields zeros instead of a read outside the array; at must not be negative.
quint16 be16(const QByteArray &b, int at)
{
    if (at + 2 > b.size())
        return 0;
    return quint16((uchar(b[at]) << 8) | uchar(b[at + 1]));
}

void appendInt(QByteArray &out, long long value) { out.append(QByteArray::number(value)); }

QByteArray deflate(const QByteArray &data, int level)
{
    // compressBound gives the worst case, so the buffer is large enough for any input. compress2
    // then sets size to the bytes really used, and the array is cut to that.
    uLongf size = compressBound(uLong(data.size()));
    QByteArray out(int(size), Qt::Uninitialized);
    if (compress2(reinterpret_cast<Bytef *>(out.data()), &size,
                  reinterpret_cast<const Bytef *>(data.constData()), uLong(data.size()),
                  level) != Z_OK)
        throw std::runtime_error("the PDF stream could not be compressed");
    out.resize(int(size));
    return out;
}

QByteArray utf16Text(const QString &text)
{
    QByteArray out("<FEFF");
    // Adding 0x10000 forces five hex digits and mid(1) drops the leading 1, which keeps the zeros:
    // A is 0x41, becomes 10041 and is written as 0041. The leading FEFF marks the string as
    // UTF-16.
    for (QChar c : text)
        out.append(QByteArray::number(c.unicode() + 0x10000, 16).mid(1).toUpper());
    out.append('>');
    return out;
}

// The font's PostScript name (name record 6), Windows or Mac entry.
QString postScriptName(const QByteArray &table)
{
    const int count = be16(table, 2);
    const int strings = be16(table, 4);
    QString mac;
    for (int i = 0; i < count; ++i) {
        // Records of 12 bytes follow a header of 6. Their offsets count from the start of the
        // string area, so both are added before the bounds check.
        const int at = 6 + i * 12;
        const int platform = be16(table, at), nameId = be16(table, at + 6);
        const int length = be16(table, at + 8), offset = be16(table, at + 10);
        if (nameId != 6 || strings + offset + length > table.size())
            continue;
        const QByteArray bytes = table.mid(strings + offset, length);
        // A Windows entry, two bytes per character, ends the search. A Mac entry is only
        // remembered, and returned when no Windows one turns up; with neither the name is empty.
        if (platform == 3) {
            QString name;
            for (int c = 0; c + 1 < bytes.size(); c += 2)
                name.append(QChar(be16(bytes, c)));
            return name;
        }
        if (platform == 1)
            mac = QString::fromLatin1(bytes);
    }
    return mac;
}

// HarfBuzz objects, released by their own functions.
struct HbRelease {
    void operator()(hb_blob_t *blob) const { hb_blob_destroy(blob); }
    void operator()(hb_face_t *face) const { hb_face_destroy(face); }
    void operator()(hb_font_t *font) const { hb_font_destroy(font); }
    void operator()(hb_subset_input_t *input) const { hb_subset_input_destroy(input); }
};
template <typename T>
using Hb = std::unique_ptr<T, HbRelease>;

// A face made of the tables given (tag, data), copied.
Hb<hb_face_t> faceOf(const std::vector<std::pair<const char *, QByteArray>> &tables)
{
    Hb<hb_face_t> builder(hb_face_builder_create());
    for (const auto &[tag, table] : tables) {
        // Optional tables may be missing: a font without hinting often has no cvt, fpgm or prep.
        if (table.isEmpty())
            continue;
        const Hb<hb_blob_t> blob(hb_blob_create(table.constData(), uint(table.size()),
                                                HB_MEMORY_MODE_DUPLICATE, nullptr, nullptr));
        hb_face_builder_add_table(builder.get(), HB_TAG(tag[0], tag[1], tag[2], tag[3]),
                                  blob.get());
    }
    // The builder only collects tables. Its blob is a complete font file, which is opened again as
    // an ordinary face.
    const Hb<hb_blob_t> whole(hb_face_reference_blob(builder.get()));
    return Hb<hb_face_t>(hb_face_create(whole.get(), 0));
}

// The tables a PDF font program needs.
constexpr std::array kProgramTables{"cvt ", "fpgm", "glyf", "head", "hhea",
                                    "hmtx", "loca", "maxp", "prep"};

} // namespace

// One font of the document: the glyphs used so far and what the end of the
// file needs to embed them.
class PdfFont {
public:
    // Everything is copied out of Qt's font engine here: the engine belongs
    // to the thread that made it (FreeType's data is per thread), and the
    // font is written at the end of the file, maybe by another thread.
    PdfFont(const QFont &font, int index) : m_index(index)
    {
        const QRawFont raw = QRawFont::fromFont(font);
        for (const char *tag : kProgramTables)
            m_program.emplace_back(tag, raw.fontTable(tag));
        m_head = programTable("head");
        m_hhea = programTable("hhea");
        m_maxp = programTable("maxp");
        m_hmtx = programTable("hmtx");
        m_family = raw.familyName();
        // A small face with just the character map and the glyph count serves the lookups. The
        // font made from it holds its own reference, so the local one may go at the end of the
        // constructor.
        const Hb<hb_face_t> characters =
            faceOf({{"cmap", raw.fontTable("cmap")}, {"maxp", m_maxp}});
        m_characters.reset(hb_font_create(characters.get()));
        // The sizes cover the fixed offsets read later, such as bytes 36 to 43 of head and 34 to
        // 35 of hhea. A font with CFF outlines has no glyf table and is refused here.
        if (m_head.size() < 54 || m_hhea.size() < 36 || m_maxp.size() < 6 ||
            programTable("glyf").isEmpty())
            throw std::runtime_error("the font " + font.family().toStdString() +
                                     " has no TrueType outlines to embed in a PDF file");
        // At least 1, because widths are divided by it; the count of metrics below is at least 1
        // so that advance() never computes a negative entry.
        m_unitsPerEm = std::max<int>(1, be16(m_head, 18));
        m_hMetrics = std::max<int>(1, be16(m_hhea, 34));
        m_glyphs = be16(m_maxp, 4);
        // One slot per UTF-16 unit, 0xffff meaning not looked up yet. No glyph can have that
        // number: the count is at most 65535, so the last glyph is 65534.
        m_byChar.assign(65536, 0xffff);
        m_unicode.assign(size_t(m_glyphs), 0);
        m_used.assign(size_t(m_glyphs), false);
        // Glyph 0 stands in for characters the font lacks, so it is embedded in any case.
        m_used[0] = true;
        m_resource = "F" + QByteArray::number(index + 1);
        QString name = postScriptName(raw.fontTable("name"));
        if (name.isEmpty())
            name = raw.familyName() + QLatin1Char('-') + raw.styleName();
        name.remove(QLatin1Char(' '));
        // The name goes into the file as a PDF name without escapes, so only printable ASCII that
        // is no PDF delimiter is kept. A name wholly in another script leaves nothing, hence the
        // fallback below.
        const QByteArray delimiters("()<>[]{}/%#");
        for (QChar c : name)
            if (c.unicode() > 32 && c.unicode() < 127 && !delimiters.contains(char(c.unicode())))
                m_baseName.append(char(c.unicode()));
        if (m_baseName.isEmpty())
            m_baseName = "Font";
    }

    const QByteArray &resource() const { return m_resource; }

    // Looks a character up once and answers from m_byChar afterwards. It also records the glyph as
    // used, which decides what widths, subset and Unicode map contain, so text must get its glyph
    // numbers from here before the font is written.
    quint16 glyph(char16_t c)
    {
        quint16 &slot = m_byChar[c];
        if (slot == 0xffff) {
            hb_codepoint_t index = 0;
            if (!hb_font_get_nominal_glyph(m_characters.get(), c, &index) ||
                index >= hb_codepoint_t(m_glyphs))
                index = 0;
            slot = quint16(index);
            // When two characters share a glyph the first one seen is kept, and text copied from
            // the PDF shows that one for both.
            if (index != 0 && m_unicode[index] == 0)
                m_unicode[index] = c;
        }
        m_used[slot] = true;
        return slot;
    }

    int advance(quint16 gid) const
    {
        // Each hmtx entry has four bytes, the advance first. Glyphs beyond the last entry share
        // its advance: with 3 metrics, glyph 7 reads entry 2, at byte 8.
        const int entry = std::min<int>(gid, m_hMetrics - 1);
        return be16(m_hmtx, entry * 4);
    }

    // Width in text space units (1/1000 of the size).
    double width(QStringView text)
    {
        // Summed in whole font units and divided once, so no rounding builds up over a long text.
        long long units = 0;
        for (QChar c : text)
            units += advance(glyph(c.unicode()));
        return units * 1000.0 / m_unitsPerEm;
    }

    // Font units to thousandths of the size: with 2048 units per em, 1024 become 500.
    double scaled(int fontUnits) const { return fontUnits * 1000.0 / m_unitsPerEm; }

    // Writes the font's objects through write(number, body) / stream(number, data).
    template <typename NewObject, typename WriteObject, typename WriteStream>
    void writeObjects(int type0, NewObject newObject, WriteObject writeObject,
                      WriteStream writeStream)
    {
        // The objects name each other, so their numbers are reserved before the first is written.
        // type0 was reserved when the font was first asked for.
        const int cidFont = newObject();
        const int descriptor = newObject();
        const int file = newObject();
        const int toUnicode = newObject();
        const QByteArray name = subsetTag() + "+" + m_baseName;

        writeObject(type0, "<< /Type /Font /Subtype /Type0 /BaseFont /" + name +
                               " /Encoding /Identity-H /DescendantFonts [" + ref(cidFont) +
                               "] /ToUnicode " + ref(toUnicode) + " >>");
        QByteArray widths = "[";
        // An entry reads glyph number, then its width in brackets, such as 36 [722]. Unused glyphs
        // can be left out because no text refers to them.
        for (int g = 0; g < m_glyphs; ++g)
            if (m_used[size_t(g)]) {
                appendInt(widths, g);
                widths.append(" [");
                appendPdfNumber(widths, scaled(advance(quint16(g))));
                widths.append("] ");
            }
        widths.append(']');
        writeObject(cidFont, "<< /Type /Font /Subtype /CIDFontType2 /BaseFont /" + name +
                                 " /CIDSystemInfo << /Registry (Adobe) /Ordering (Identity)"
                                 " /Supplement 0 >> /FontDescriptor " +
                                 ref(descriptor) + " /CIDToGIDMap /Identity /W " + widths + " >>");
        // The four corners of the font's box are signed: 0xFF38 read as 65336 has to become -200.
        const auto s16 = [&](int at) { return qint16(be16(m_head, at)); };
        QByteArray bbox = "[";
        for (int at : {36, 38, 40, 42}) {
            appendPdfNumber(bbox, scaled(s16(at)));
            bbox.append(' ');
        }
        bbox.append(']');
        QByteArray d = "<< /Type /FontDescriptor /FontName /" + name + " /Flags 32 /FontBBox " +
                       bbox + " /ItalicAngle 0 /Ascent ";
        appendPdfNumber(d, scaled(qint16(be16(m_hhea, 4))));
        d.append(" /Descent ");
        appendPdfNumber(d, scaled(qint16(be16(m_hhea, 6))));
        d.append(" /CapHeight ");
        appendPdfNumber(d, scaled(qint16(be16(m_hhea, 4))));
        d.append(" /StemV 80 /FontFile2 " + ref(file) + " >>");
        writeObject(descriptor, d);
        // Length1 is the size of the program before compression, so it is taken here; writeStream
        // packs the data and adds the packed length itself.
        const QByteArray program = subset();
        writeStream(file, program, "/Length1 " + QByteArray::number(program.size()));
        writeStream(toUnicode, unicodeMap(), QByteArray());
    }

private:
    static QByteArray ref(int object) { return QByteArray::number(object) + " 0 R"; }

    QByteArray programTable(const char *tag) const // shares the copy made at construction
    {
        for (const auto &[t, table] : m_program)
            if (std::strcmp(t, tag) == 0)
                return table;
        return {};
    }

    QByteArray subsetTag() const
    {
        // The font's index in base 26, filled in from the right: 0 gives AAAAAA, 27 gives AAAABB.
        // PDF wants six capitals before the plus sign, and the index makes them differ between the
        // fonts of one file.
        QByteArray tag(6, 'A');
        int n = m_index;
        for (int i = 5; i >= 0 && n > 0; --i, n /= 26)
            tag[i] = char('A' + n % 26);
        return tag;
    }

    // The font program with the glyphs used and the parts of composite ones,
    // cut by HarfBuzz's subsetter from the tables a PDF font program needs;
    // glyph numbers stay as they are, so the pages need no renumbering.
    QByteArray subset() const
    {
        const Hb<hb_face_t> face = faceOf(m_program);
        const Hb<hb_subset_input_t> input(hb_subset_input_create_or_fail());
        if (!input)
            throw std::runtime_error("the PDF file's fonts could not be subset: out of memory");
        // The set belongs to the input and is released with it, so it is not wrapped in Hb.
        hb_set_t *glyphs = hb_subset_input_glyph_set(input.get());
        for (int g = 0; g < m_glyphs; ++g)
            if (m_used[size_t(g)])
                hb_set_add(glyphs, hb_codepoint_t(g));
        hb_subset_input_set_flags(input.get(), HB_SUBSET_FLAGS_RETAIN_GIDS);
        const Hb<hb_face_t> subset(hb_subset_or_fail(face.get(), input.get()));
        if (!subset)
            throw std::runtime_error("the font " + m_family.toStdString() +
                                     " could not be subset for the PDF file");
        const Hb<hb_blob_t> program(hb_face_reference_blob(subset.get()));
        unsigned int length = 0;
        const char *data = hb_blob_get_data(program.get(), &length);
        // Copied, because the blob and its data are released on return.
        return QByteArray(data, qsizetype(length));
    }

    // Maps glyph numbers back to characters, so that a viewer can search and copy the text. Glyph
    // 0 is left out, as it stands for no particular character.
    QByteArray unicodeMap() const
    {
        QByteArray map = "/CIDInit /ProcSet findresource begin\n12 dict begin\nbegincmap\n"
                         "/CIDSystemInfo << /Registry (Adobe) /Ordering (UCS)"
                         " /Supplement 0 >> def\n"
                         "/CMapName /Adobe-Identity-UCS def\n/CMapType 2 def\n"
                         "1 begincodespacerange\n<0000> <FFFF>\nendcodespacerange\n";
        std::vector<std::pair<int, char16_t>> pairs;
        for (int g = 1; g < m_glyphs; ++g)
            if (m_used[size_t(g)] && m_unicode[size_t(g)] != 0)
                pairs.emplace_back(g, m_unicode[size_t(g)]);
        auto hex = [](int v) { return QByteArray::number(v + 0x10000, 16).mid(1).toUpper(); };
        // A bfchar block may hold at most 100 pairs, so 250 pairs make blocks of 100, 100 and 50.
        for (size_t i = 0; i < pairs.size(); i += 100) {
            const size_t n = std::min<size_t>(100, pairs.size() - i);
            map.append(QByteArray::number(qulonglong(n)) + " beginbfchar\n");
            for (size_t j = i; j < i + n; ++j)
                map.append("<" + hex(pairs[j].first) + "> <" + hex(pairs[j].second) + ">\n");
            map.append("endbfchar\n");
        }
        map.append("endcmap\nCMapName currentdict /CMap defineresource pop\nend\nend\n");
        return map;
    }

    std::vector<std::pair<const char *, QByteArray>> m_program; // tag, table
    Hb<hb_font_t> m_characters; // the font's character map, for glyph numbers
    QString m_family;
    int m_index;
    QByteArray m_resource;
    QByteArray m_baseName;
    QByteArray m_head, m_hhea, m_maxp, m_hmtx;
    int m_unitsPerEm = 1000;
    int m_hMetrics = 1;
    int m_glyphs = 0;
    // Glyph number by UTF-16 unit; 0xffff until looked up.
    std::vector<quint16> m_byChar;
    // First character seen for each glyph; 0 when there is none.
    std::vector<char16_t> m_unicode;
    std::vector<bool> m_used;

public:
    // Number of the font's Type0 object, the one the resources point to; set by fontFor.
    int object = 0;
};

PdfWriter::PdfWriter(const QString &path, QSizeF pageSizeMm, const QString &title)
    : m_file(path), m_path(path),
      // Whole points, as paper sizes are written (A4: 595 x 842).
      m_sizePt(std::round(pageSizeMm.width() * kPointsPerMm),
               std::round(pageSizeMm.height() * kPointsPerMm)),
      m_title(title)
{
    if (!m_file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        throw std::runtime_error("the PDF file could not be written: " + path.toStdString() + " (" +
                                 m_file.errorString().toStdString() + ")");
    // The comment line with four bytes above 127 tells transfer tools that the file is binary.
    write("%PDF-1.4\n%\xe2\xe3\xcf\xd3\n");
    // Each page refers to both objects, but their content is known only at the end: the numbers
    // are reserved now and finish() writes the bodies.
    m_pagesObject = newObject();
    m_resourcesObject = newObject();
}

// An unfinished file is left to its owner, whose safe writer removes it
// (the path may be a device written in place, never to be removed).
PdfWriter::~PdfWriter() = default;

// Reserves a number without writing anything; the offset stays -1 until beginObject. Numbers start
// at 1, as PDF keeps object 0 for the head of its free list.
int PdfWriter::newObject()
{
    m_objectOffsets.push_back(-1);
    return int(m_objectOffsets.size());
}

// Notes where the object starts for the cross-reference table. The number must come from
// newObject, and the object has to be completed before another one begins.
void PdfWriter::beginObject(int number)
{
    m_objectOffsets[size_t(number - 1)] = m_offset;
    write(QByteArray::number(number) + " 0 obj\n");
}

// The offsets in the cross-reference table rest on m_offset, so each byte of the file has to pass
// through here. A short write counts as a failure.
void PdfWriter::write(const QByteArray &bytes)
{
    if (m_file.write(bytes) != bytes.size())
        throw std::runtime_error("the PDF file could not be written: " + m_path.toStdString() +
                                 " (" + m_file.errorString().toStdString() + ")");
    m_offset += bytes.size();
}

void PdfWriter::writeStream(int number, const QByteArray &content, bool compress)
{
    // Packed before the object begins, because the length stands in front of the data.
    const QByteArray data = compress ? deflate(content, kCompression) : content;
    beginObject(number);
    write("<< /Length " + QByteArray::number(data.size()) +
          (compress ? " /Filter /FlateDecode" : "") + " >>\nstream\n");
    write(data);
    write("\nendstream\nendobj\n");
}

// One map holds two kinds of key: the full font key, which includes the size, and the face key.
// The same face at 10 and at 12 points has two font keys but one PdfFont. The reference stays good
// when m_fonts grows, since the vector holds pointers.
PdfFont &PdfWriter::fontFor(const QFont &font)
{
    const QString key = font.key();
    auto found = m_fontsByKey.find(key);
    if (found != m_fontsByKey.end())
        return *found->second;
    // Fonts that resolve to the same face share one embedded program.
    const QRawFont raw = QRawFont::fromFont(font);
    const QString faceKey = QStringLiteral("%1|%2|%3|%4")
                                .arg(raw.familyName(), raw.styleName())
                                .arg(int(raw.weight()))
                                .arg(int(raw.style()));
    auto face = m_fontsByKey.find(faceKey);
    if (face == m_fontsByKey.end()) {
        m_fonts.push_back(std::make_unique<PdfFont>(font, int(m_fonts.size())));
        m_fonts.back()->object = newObject();
        face = m_fontsByKey.emplace(faceKey, m_fonts.back().get()).first;
    }
    m_fontsByKey.emplace(key, face->second);
    return *face->second;
}

// Reserves as much room as the largest page so far needed.
void PdfWriter::beginPage() { m_content.begin(m_pageBytes); }

// The handle is the font's place in m_fonts. Fonts are only appended, so a handle a caller has
// stored stays valid.
int PdfWriter::fontHandle(const QFont &font)
{
    PdfFont *wanted = &fontFor(font);
    for (size_t i = 0; i < m_fonts.size(); ++i)
        if (m_fonts[i].get() == wanted)
            return int(i);
    return 0;
}

void PdfWriter::text(int font, double size, double ascentMm, const QColor &color, double x,
                     double y, double width, Qt::Alignment alignment, QStringView text)
{
    if (text.isEmpty())
        return;
    PdfFont &pdfFont = *m_fonts[size_t(font)];
    double left = x;
    // The text is measured only when its start depends on the width. In a box at 10 mm, 50 mm
    // wide, a text of 20 mm starts at 40 when right-aligned and at 25 when centred. Centred text
    // wider than its box sticks out on both sides.
    if (alignment & (Qt::AlignRight | Qt::AlignHCenter)) {
        const double w = pdfFont.width(text) / 1000.0 * size / kPointsPerMm;
        left = (alignment & Qt::AlignRight) ? x + width - w : x + (width - w) / 2.0;
    }
    m_glyphs.resize(size_t(text.size()));
    for (qsizetype i = 0; i < text.size(); ++i)
        m_glyphs[size_t(i)] = pdfFont.glyph(text[i].unicode());
    // y runs down from the top of the page, PDF's runs up from the bottom. With a page of 842
    // points, y 20 and an ascent of 4 mm put the baseline at 842 - 68.03 = 773.97.
    m_content.text(pdfFont.resource(), size, color, left * kPointsPerMm,
                   m_sizePt.height() - (y + ascentMm) * kPointsPerMm, m_glyphs);
}

// PDF places a rectangle by its lower left corner, so the bottom edge, y + h, is turned over. The
// pen width is passed on as it is, since 0 means no frame.
void PdfWriter::rect(double x, double y, double w, double h, const QColor &fill, const QColor &pen,
                     double penWidth)
{
    m_content.rect(x * kPointsPerMm, m_sizePt.height() - (y + h) * kPointsPerMm, w * kPointsPerMm,
                   h * kPointsPerMm, fill, pen, penWidth * kPointsPerMm);
}

void PdfWriter::line(std::span<const QPointF> points, const QColor &pen, double penWidth)
{
    m_points.clear();
    for (const QPointF &p : points)
        m_points.emplace_back(p.x() * kPointsPerMm, m_sizePt.height() - p.y() * kPointsPerMm);
    // Unlike a frame, a line is meant to be seen, so a width of 0 is raised to the thinnest one.
    m_content.polyline(m_points, pen, std::max(penWidth, kThinnestLineMm) * kPointsPerMm);
}

void PdfWriter::image(double x, double y, double w, double h, const QImage &picture)
{
    if (picture.isNull())
        return;
    // An image drawn again under the same cache key reuses its object, so a logo repeated on each
    // page is stored once. A new one can be written in the middle of a page, because the page's
    // own stream is still in memory.
    auto found = m_images.find(picture.cacheKey());
    if (found == m_images.end()) {
        const QImage rgb = picture.convertToFormat(QImage::Format_RGB888);
        QByteArray pixels;
        pixels.reserve(rgb.width() * rgb.height() * 3);
        // Row by row, because QImage pads its scan lines to four bytes: 5 pixels take 15 bytes but
        // are stored as 16.
        for (int row = 0; row < rgb.height(); ++row)
            pixels.append(reinterpret_cast<const char *>(rgb.constScanLine(row)), rgb.width() * 3);
        int mask = 0;
        // PDF keeps transparency in a separate grey image. It is written as a whole object before
        // the picture, which then names it as its SMask; mask stays 0 for an opaque picture.
        if (picture.hasAlphaChannel()) {
            const QImage alpha = picture.convertToFormat(QImage::Format_Alpha8);
            QByteArray bytes;
            for (int row = 0; row < alpha.height(); ++row)
                bytes.append(reinterpret_cast<const char *>(alpha.constScanLine(row)),
                             alpha.width());
            mask = newObject();
            const QByteArray data = deflate(bytes, 6);
            beginObject(mask);
            write("<< /Type /XObject /Subtype /Image /Width " + QByteArray::number(rgb.width()) +
                  " /Height " + QByteArray::number(rgb.height()) +
                  " /ColorSpace /DeviceGray /BitsPerComponent 8 /Filter /FlateDecode /Length " +
                  QByteArray::number(data.size()) + " >>\nstream\n");
            write(data);
            write("\nendstream\nendobj\n");
        }
        ImageObject object;
        object.object = newObject();
        // Counted before the insertion, so the first image is Im1.
        object.name = QStringLiteral("Im%1").arg(m_images.size() + 1);
        const QByteArray data = deflate(pixels, 6);
        beginObject(object.object);
        write("<< /Type /XObject /Subtype /Image /Width " + QByteArray::number(rgb.width()) +
              " /Height " + QByteArray::number(rgb.height()) +
              " /ColorSpace /DeviceRGB /BitsPerComponent 8 /Filter /FlateDecode" +
              (mask ? " /SMask " + QByteArray::number(mask) + " 0 R" : QByteArray()) + " /Length " +
              QByteArray::number(data.size()) + " >>\nstream\n");
        write(data);
        write("\nendstream\nendobj\n");
        found = m_images.emplace(picture.cacheKey(), object).first;
    }
    m_content.image(x * kPointsPerMm, m_sizePt.height() - (y + h) * kPointsPerMm, w * kPointsPerMm,
                    h * kPointsPerMm, found->second.name.toLatin1());
}

// Writes the page's stream and then the page object. With deferred, a second stream is listed
// after the first, so what it draws later lies on top; it has only a number yet, which is the
// ticket. 0 means no ticket, as object numbers start at 1.
int PdfWriter::endPage(bool deferred)
{
    const QByteArray &bytes = m_content.finish();
    const int content = newObject();
    m_pageBytes = std::max(m_pageBytes, bytes.size());
    writeStream(content, bytes, true);
    int ticket = 0;
    QByteArray contents = QByteArray::number(content) + " 0 R";
    if (deferred) {
        ticket = newObject();
        m_deferredStreams.emplace(ticket, ticket);
        contents += " " + QByteArray::number(ticket) + " 0 R";
    }
    const int page = newObject();
    beginObject(page);
    QByteArray body =
        "<< /Type /Page /Parent " + QByteArray::number(m_pagesObject) + " 0 R /MediaBox [0 0 ";
    appendPdfNumber(body, m_sizePt.width());
    body.append(' ');
    appendPdfNumber(body, m_sizePt.height());
    body.append("] /Resources " + QByteArray::number(m_resourcesObject) + " 0 R /Contents [" +
                contents + "] >>\nendobj\n");
    write(body);
    m_pageObjects.push_back(page);
    return ticket;
}

// Draws into the same m_content as a page, so it must not be called between beginPage and endPage.
// A ticket works once: endDeferred removes it, and a second use throws.
void PdfWriter::beginDeferred(int ticket)
{
    if (!m_deferredStreams.count(ticket))
        throw std::logic_error("no deferred stream for this ticket");
    m_content.begin();
    m_deferredTicket = ticket;
}

void PdfWriter::endDeferred()
{
    // Left uncompressed, as is the empty stream that finish() writes for an unused ticket.
    writeStream(m_deferredTicket, m_content.finish(), false);
    m_deferredStreams.erase(m_deferredTicket);
}

void PdfWriter::finish()
{
    // Pages already written refer to these streams, so a ticket never drawn still needs its
    // object, if an empty one.
    for (const auto &[ticket, object] : m_deferredStreams)
        writeStream(object, QByteArray(), false);
    m_deferredStreams.clear();

    // The fonts come only now, when the glyphs of all pages and deferred streams are known.
    // Writing them reserves further objects, so it has to precede the cross-reference table.
    for (const auto &font : m_fonts)
        font->writeObjects(
            font->object, [this] { return newObject(); },
            [this](int number, const QByteArray &body) {
                beginObject(number);
                write(body + "\nendobj\n");
            },
            [this](int number, const QByteArray &data, const QByteArray &extra) {
                const QByteArray packed = deflate(data, 6);
                beginObject(number);
                write("<< /Length " + QByteArray::number(packed.size()) + " /Filter /FlateDecode " +
                      extra + " >>\nstream\n");
                write(packed);
                write("\nendstream\nendobj\n");
            });

    QByteArray resources = "<< /ProcSet [/PDF /Text /ImageC] /Font <<";
    for (const auto &font : m_fonts)
        resources.append(" /" + font->resource() + " " + QByteArray::number(font->object) + " 0 R");
    resources.append(" >>");
    if (!m_images.empty()) {
        resources.append(" /XObject <<");
        for (const auto &[key, image] : m_images)
            resources.append(" /" + image.name.toLatin1() + " " + QByteArray::number(image.object) +
                             " 0 R");
        resources.append(" >>");
    }
    resources.append(" >>");
    beginObject(m_resourcesObject);
    write(resources + "\nendobj\n");

    beginObject(m_pagesObject);
    QByteArray kids = "<< /Type /Pages /Count " +
                      QByteArray::number(qulonglong(m_pageObjects.size())) + " /Kids [";
    for (size_t i = 0; i < m_pageObjects.size(); ++i) {
        kids.append(QByteArray::number(m_pageObjects[i]));
        kids.append(" 0 R ");
        // Written in pieces of about 64 KB, so a long list of pages is not held as one string. The
        // object has no length entry, so it can be cut anywhere.
        if (kids.size() > 65536) {
            write(kids);
            kids.clear();
        }
    }
    kids.append("] >>\nendobj\n");
    write(kids);

    const int catalog = newObject();
    beginObject(catalog);
    write("<< /Type /Catalog /Pages " + QByteArray::number(m_pagesObject) + " 0 R >>\nendobj\n");
    const int info = newObject();
    beginObject(info);
    write("<< /Title " + utf16Text(m_title) + " /Producer (ORVEN) >>\nendobj\n");

    // Taken before the table is written, as startxref must point to its first byte. No object may
    // be begun after this.
    const qint64 xref = m_offset;
    // One more than the objects reserved, for entry 0, the head of the free list.
    QByteArray table = "xref\n0 " + QByteArray::number(qulonglong(m_objectOffsets.size() + 1)) +
                       "\n0000000000 65535 f \n";
    for (qint64 offset : m_objectOffsets) {
        // Each entry must be exactly 20 bytes, since readers compute its position: ten digits of
        // offset, then ten bytes with the generation, n and the line end. Offset 1234 becomes
        // 0000001234.
        table.append(QByteArray::number(std::max<qint64>(offset, 0)).rightJustified(10, '0'));
        table.append(" 00000 n \n");
        if (table.size() > 65536) {
            write(table);
            table.clear();
        }
    }
    write(table);
    write("trailer\n<< /Size " + QByteArray::number(qulonglong(m_objectOffsets.size() + 1)) +
          " /Root " + QByteArray::number(catalog) + " 0 R /Info " + QByteArray::number(info) +
          " 0 R >>\nstartxref\n" + QByteArray::number(xref) + "\n%%EOF\n");
    // QFile buffers what it is given, so a full disk may show only here; the file counts as
    // finished only after this.
    if (!m_file.flush())
        throw std::runtime_error("the PDF file could not be written: " + m_path.toStdString());
    m_file.close();
    m_finished = true;
}

} // namespace orven::report
