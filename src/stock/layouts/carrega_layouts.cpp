// Reading a layout definition: first the fragments are expanded on the JSON
// tree (so the builder below never sees "use"), then the tree becomes
// bands, groups, elements and sub-reports. Unknown keys are errors, so a
// typing slip in a definition fails the test that loads every layout.
#include "stock/layouts/carrega_layouts.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>

#include <stdexcept>

namespace orven::stock {

using report::Band;
using report::Element;
using report::ElementKind;
using report::Group;
using report::SubReport;

namespace {

// The ":/" prefix is Qt's resource system, so definitions come from inside the program. File names
// are appended directly, which is why the slash at the end is needed.
const QString kPasta = QStringLiteral(":/stock/layouts/");

// Errors found here end as a std::runtime_error reading "layout <onde>: <oque>", where onde is the
// definition or fragment being read. Being noreturn, it can close a branch that has no value to
// give, as the last else in elemento does.
[[noreturn]] void falha(const QString &onde, const QString &oque)
{
    throw std::runtime_error(("layout " + onde + ": " + oque).toStdString());
}

// The top level may be an object or an array: a layout is an object, while a fragment may also be
// a list, which expande then splices into the list that used it.
QJsonValue leJson(const QString &arquivo)
{
    QFile file(kPasta + arquivo + QStringLiteral(".json"));
    if (!file.open(QIODevice::ReadOnly))
        falha(arquivo, QStringLiteral("no such definition"));
    QJsonParseError erro;
    const QJsonDocument doc = QJsonDocument::fromJson(file.readAll(), &erro);
    // Qt gives a null document when the text does not parse, and the offset in erro then tells
    // where it stopped.
    if (doc.isNull())
        falha(arquivo, erro.errorString() + " at offset " + QString::number(erro.offset));
    return doc.isArray() ? QJsonValue(doc.array()) : QJsonValue(doc.object());
}

// ---- fragments ------------------------------------------------------------

QJsonValue substitui(const QString &texto, const QJsonObject &params, const QString &onde)
{
    // Keys are capitals, digits and underscores only, so something like "${w}" is no placeholder
    // and stays in the text as it stands.
    static const QRegularExpression chave(QStringLiteral("\\$\\{([A-Z_0-9]+)\\}"));
    const QRegularExpressionMatch inteiro = chave.match(texto);
    // The match must cover the whole string for the value to keep its type: "${W}" is 4 characters
    // matched out of 4 and returns the number itself, while "${W} mm" matches 4 out of 7 and is
    // built as text below.
    if (inteiro.hasMatch() && inteiro.capturedLength() == texto.size()) {
        if (!params.contains(inteiro.captured(1)))
            falha(onde, "no value for " + inteiro.captured(1));
        return params.value(inteiro.captured(1));
    }
    QString out;
    qsizetype desde = 0;
    // desde is the end of the last placeholder, so each turn copies the plain text before the
    // match and then the value. With X = 3, "a${X}b" matches from 1 to 5: out becomes "a", then
    // "a3", and the return adds the "b" left from 5 on.
    for (auto it = chave.globalMatch(texto); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        if (!params.contains(m.captured(1)))
            falha(onde, "no value for " + m.captured(1));
        const QJsonValue v = params.value(m.captured(1));
        out += texto.mid(desde, m.capturedStart() - desde);
        // Numbers need their own conversion because QJsonValue::toString gives an empty text for a
        // value that is not a string.
        out += v.isDouble() ? QString::number(v.toDouble()) : v.toString();
        desde = m.capturedEnd();
    }
    return out + texto.mid(desde);
}

// Declared ahead because expande and usaFragmento call each other: a fragment may itself use
// further fragments.
QJsonValue expande(const QJsonValue &valor, const QJsonObject &params, const QString &onde);

// Moves every element of an expanded fragment right by dx mm.
QJsonValue desloca(const QJsonValue &valor, double dx)
{
    // A list is shifted item by item. In an object only its own "at" changes, so with dx 25 the
    // box [10, 5, 30, 4] becomes [35, 5, 30, 4]; objects nested inside it keep their positions,
    // and one without "at" comes back unchanged.
    if (valor.isArray()) {
        QJsonArray out;
        for (const QJsonValue &v : valor.toArray())
            out.append(desloca(v, dx));
        return out;
    }
    QJsonObject o = valor.toObject();
    if (o.contains("at")) {
        QJsonArray at = o.value("at").toArray();
        at[0] = at[0].toDouble() + dx;
        o["at"] = at;
    }
    return o;
}

// A fragment sees the parameters of the place that uses it, overlaid with those of its "with".
// That is how "W" reaches fragments at any depth without being passed on by hand.
QJsonValue usaFragmento(const QJsonObject &uso, const QJsonObject &params, const QString &onde)
{
    const QString nome = uso.value("use").toString();
    QJsonObject juntos = params;
    // The values in "with" are expanded with the caller's parameters before they are merged, so
    // {"X": "${W}"} hands the width on as a number. Without "with" this is an empty object and the
    // fragment gets the caller's parameters alone.
    const QJsonObject com = expande(uso.value("with"), params, onde).toObject();
    for (auto it = com.begin(); it != com.end(); ++it)
        juntos[it.key()] = it.value();
    for (const QString &k : uso.keys())
        if (k != "use" && k != "with" && k != "dx")
            falha(onde, "unknown key " + k + " beside use " + nome);
    // From here on errors name the fragment instead of the definition that uses it, since the slip
    // is in the fragment's file.
    QJsonValue out = expande(leJson(nome), juntos, nome);
    // The shift comes after the expansion because desloca needs numbers in "at", not placeholders.
    // dx itself is read from the unexpanded object, so it has to be a plain number.
    if (uso.contains("dx"))
        out = desloca(out, uso.value("dx").toDouble());
    return out;
}

// Walks the tree and returns an expanded copy: strings go through substitui, lists and objects are
// rebuilt from their expanded parts. Only values are expanded; the keys of an object stay as
// written.
QJsonValue expande(const QJsonValue &valor, const QJsonObject &params, const QString &onde)
{
    if (valor.isString())
        return substitui(valor.toString(), params, onde);
    if (valor.isArray()) {
        QJsonArray out;
        for (const QJsonValue &item : valor.toArray()) {
            // Uses inside a list are caught here and not left to the recursive call, which would
            // put a list fragment in as one nested array. Here a fragment of three elements adds
            // three items to the surrounding list.
            if (item.isObject() && item.toObject().contains("use")) {
                const QJsonValue parte = usaFragmento(item.toObject(), params, onde);
                if (parte.isArray())
                    for (const QJsonValue &p : parte.toArray())
                        out.append(p);
                else
                    out.append(parte);
            } else {
                out.append(expande(item, params, onde));
            }
        }
        return out;
    }
    if (valor.isObject()) {
        const QJsonObject o = valor.toObject();
        // Outside a list, as when a whole band is a fragment, the result simply takes the place of
        // the object.
        if (o.contains("use"))
            return usaFragmento(o, params, onde);
        QJsonObject out;
        for (auto it = o.begin(); it != o.end(); ++it)
            out[it.key()] = expande(it.value(), params, onde);
        return out;
    }
    // Numbers, booleans and null hold no placeholder and pass through.
    return valor;
}

// ---- building -------------------------------------------------------------

class Construtor {
public:
    // The report and fontes are kept by reference, so both must outlive the builder; carregaLayout
    // uses it as a temporary within one statement.
    Construtor(report::Report &r, QString nome, const FontesLayout &fontes)
        : m_report(r), m_nome(std::move(nome)), m_fontes(fontes)
    {}

    void layout(const QJsonObject &o);

private:
    void confere(const QJsonObject &o, std::initializer_list<const char *> chaves);
    void banda(Band &band, const QJsonValue &valor);
    Element elemento(const QJsonObject &o);
    SubReport subRelatorio(const QJsonObject &o);
    Group grupo(const QJsonObject &o);
    report::DataPipeline *pipeline(const QString &consulta);

    report::Report &m_report;
    QString m_nome;
    const FontesLayout &m_fontes;
    // One counter serves the whole layout, sub-reports included, so the names made up for unnamed
    // elements do not repeat: "_e1", "_e2" and so on.
    int m_anonimos = 0;
};

// Each caller passes the complete list of keys it reads, so a new key must be added there too or
// definitions using it are refused. The message carries the whole object in compact form, because
// many elements have no name to find them by.
void Construtor::confere(const QJsonObject &o, std::initializer_list<const char *> chaves)
{
    for (const QString &k : o.keys()) {
        bool conhecida = false;
        for (const char *c : chaves)
            conhecida = conhecida || k == QLatin1String(c);
        if (!conhecida)
            falha(m_nome, "unknown key " + k + " in " +
                              QString::fromUtf8(QJsonDocument(o).toJson(QJsonDocument::Compact)));
    }
}

// A missing callback and a callback that returns null are refused alike, so the report and its
// sub-reports are not built with a null pipeline.
report::DataPipeline *Construtor::pipeline(const QString &consulta)
{
    report::DataPipeline *p = m_fontes.pipeline ? m_fontes.pipeline(consulta) : nullptr;
    if (!p)
        falha(m_nome, "no pipeline for " + consulta);
    return p;
}

// The four numbers are left, top, width and height. Entries that are missing count as 0, so an
// element without "at" gets an empty box at the origin.
QRectF caixa(const QJsonValue &at)
{
    const QJsonArray a = at.toArray();
    return {a.at(0).toDouble(), a.at(1).toDouble(), a.at(2).toDouble(), a.at(3).toDouble()};
}

Element Construtor::elemento(const QJsonObject &o)
{
    confere(o, {"n",     "at",     "label", "text",  "calc",      "memo", "image", "var",   "check",
                "shape", "line",   "font",  "align", "fmt",       "zero", "wrap",  "fixed", "reset",
                "count", "hidden", "pen",   "color", "shiftWith", "clip", "repeat"});
    // Band handlers find elements by name, so only elements that no handler touches can go without
    // "n".
    QString nome = o.value("n").toString();
    if (nome.isEmpty())
        nome = QStringLiteral("_e%1").arg(++m_anonimos);
    const QRectF at = caixa(o.value("at"));
    Element e;
    // The first kind key found in this order decides: an object with both "label" and "text"
    // becomes a label.
    if (o.contains("label")) {
        e = Element::label(nome, o.value("label").toString(), at);
    } else if (o.contains("text")) {
        e = Element::dataText(nome, o.value("text").toString(), at, o.value("fmt").toString());
    } else if (o.contains("calc")) {
        e = Element::dataCalc(nome, o.value("calc").toString(), at, o.value("fmt").toString(),
                              o.value("reset").toString(),
                              o.value("count").toBool() ? report::CalcKind::Count
                                                        : report::CalcKind::Sum);
    } else if (o.contains("memo")) {
        e = Element::memo(nome, o.value("memo").toString(), at);
    } else if (o.contains("image")) {
        // The picture starts empty and is filled when the band prints, as preencheCabecalho does
        // with the logo in ppImage2.
        e = Element::picture(nome, QImage(), at);
    } else if (o.contains("var")) {
        const QString v = o.value("var").toString();
        // Texts other than these three give the print date and time.
        const auto kind = v == "page"       ? report::SystemVariableKind::PageNumber
                          : v == "pages"    ? report::SystemVariableKind::PageCount
                          : v == "pageNofM" ? report::SystemVariableKind::PageNofM
                                            : report::SystemVariableKind::PrintDateTime;
        e = Element::systemVariable(nome, kind, at, o.value("fmt").toString());
    } else if (o.contains("check")) {
        e = Element::checkBox(nome, o.value("check").toBool(), at);
    } else if (o.contains("shape")) {
        e = Element::shape(nome, at, QColor(o.value("shape").toString()),
                           o.value("pen").toDouble(0.0));
    } else if (o.contains("line")) {
        e = Element::line(nome, at, o.value("pen").toDouble(0.2));
    } else {
        falha(m_nome, "element " + nome + " has no kind");
    }
    if (o.contains("font")) {
        const QString f = o.value("font").toString();
        // Size first, then an optional b for bold and an optional i for italic, in that order:
        // "8.5bi" is 8.5 bold italic and "10i" is 10 italic, while "8ib" is refused.
        static const QRegularExpression fonte(QStringLiteral("^([0-9.]+)(b?)(i?)$"));
        const QRegularExpressionMatch m = fonte.match(f);
        if (!m.hasMatch())
            falha(m_nome, "bad font " + f + " of " + nome);
        e.font(m.captured(1).toDouble(), !m.captured(2).isEmpty(), !m.captured(3).isEmpty());
    }
    const QString a = o.value("align").toString();
    // Without "align", or with "l", the element keeps the alignment it was created with.
    if (a == "r")
        e.align(Qt::AlignRight);
    else if (a == "c")
        e.align(Qt::AlignHCenter);
    else if (!a.isEmpty() && a != "l")
        falha(m_nome, "bad alignment " + a + " of " + nome);
    if (o.value("zero").toBool())
        e.showZero();
    if (o.value("wrap").toBool())
        e.wrap();
    if (o.value("fixed").toBool())
        e.fixed();
    e.clip = o.value("clip").toBool();
    e.repeatWhenContinued = o.value("repeat").toBool();
    // A hidden element is still built, so that a band handler can find it by name and show it
    // later.
    if (o.value("hidden").toBool())
        e.visible = false;
    e.shiftRelativeTo = o.value("shiftWith").toString();
    if (o.contains("color"))
        e.color = QColor(o.value("color").toString());
    return e;
}

// The title, column header and detail go through banda like the report's own bands, so they may
// have handlers and further sub-reports. Without "columns" there is one column.
SubReport Construtor::subRelatorio(const QJsonObject &o)
{
    confere(o, {"n", "pipeline", "top", "left", "width", "fixed", "hidden", "columns", "balance",
                "columnLefts", "columnWidth", "title", "columnHeader", "detail"});
    SubReport s;
    s.name = o.value("n").toString();
    s.pipeline = pipeline(o.value("pipeline").toString());
    s.top = o.value("top").toDouble();
    s.left = o.value("left").toDouble();
    s.width = o.value("width").toDouble();
    s.fixedPosition = o.value("fixed").toBool();
    s.visible = !o.value("hidden").toBool();
    s.columns = o.value("columns").toInt(1);
    s.balanceColumns = o.value("balance").toBool();
    for (const QJsonValue &v : o.value("columnLefts").toArray())
        s.columnLefts.push_back(v.toDouble());
    s.columnWidth = o.value("columnWidth").toDouble();
    banda(s.title, o.value("title"));
    banda(s.columnHeader, o.value("columnHeader"));
    banda(s.detail, o.value("detail"));
    return s;
}

void Construtor::banda(Band &band, const QJsonValue &valor)
{
    // A band absent from the definition is only switched off; its name, height and contents stay
    // as the report created them.
    if (valor.isUndefined() || valor.isNull()) {
        band.visible = false;
        return;
    }
    const QJsonObject o = valor.toObject();
    confere(o, {"n", "height", "shrink", "hidden", "handler", "elements", "subReports"});
    band.name = o.value("n").toString();
    band.height = o.value("height").toDouble();
    band.shrinkToContent = o.value("shrink").toBool();
    band.visible = !o.value("hidden").toBool();
    for (const QJsonValue &e : o.value("elements").toArray())
        band.add(elemento(e.toObject()));
    for (const QJsonValue &s : o.value("subReports").toArray())
        band.addSubReport(subRelatorio(s.toObject()));
    const QString handler = o.value("handler").toString();
    if (!handler.isEmpty()) {
        // Handler names are resolved while loading, so a wrong name fails here at once and not
        // when the band first prints.
        band.beforePrint = m_fontes.handler ? m_fontes.handler(handler) : nullptr;
        if (!band.beforePrint)
            falha(m_nome, "no band handler " + handler);
    }
}

Group Construtor::grupo(const QJsonObject &o)
{
    confere(o, {"n", "breakField", "breakElement", "keepTogether", "newPage", "resetPageNumber",
                "reprint", "header", "footer"});
    Group g;
    g.name = o.value("n").toString();
    g.breakField = o.value("breakField").toString();
    g.breakElement = o.value("breakElement").toString();
    g.keepTogether = o.value("keepTogether").toBool();
    g.newPage = o.value("newPage").toBool();
    g.resetPageNumber = o.value("resetPageNumber").toBool();
    g.reprintHeader = o.value("reprint").toBool();
    // banda hides a header or footer that is absent or marked "hidden"; the two assignments below
    // come after it because they undo that.
    banda(g.header, o.value("header"));
    banda(g.footer, o.value("footer"));
    g.header.visible = true; // an absent header is an empty one: the break still happens
    g.footer.visible = true;
    return g;
}

void Construtor::layout(const QJsonObject &o)
{
    confere(o, {"page", "pipeline", "documentName", "pageDescription", "title", "header", "detail",
                "summary", "footer", "groups"});
    const QJsonObject page = o.value("page").toObject();
    // Paper other than "Letter" means A4, and an orientation other than "landscape" means
    // portrait. larguraUtil makes the same two choices, and they must change together, or "${W}"
    // would no longer be the width of the page that is set here.
    m_report.pageSetup().paper = page.value("paper").toString() == "Letter"
                                     ? report::PaperSize::Letter
                                     : report::PaperSize::A4;
    m_report.pageSetup().orientation = page.value("orientation").toString() == "landscape"
                                           ? report::Orientation::Landscape
                                           : report::Orientation::Portrait;
    m_report.setPipeline(pipeline(o.value("pipeline").toString()));
    m_report.setDocumentName(o.value("documentName").toString(QStringLiteral("Report")));
    if (o.contains("pageDescription"))
        m_report.setPageDescription(o.value("pageDescription").toString());
    banda(m_report.title(), o.value("title"));
    banda(m_report.pageHeader(), o.value("header"));
    banda(m_report.detail(), o.value("detail"));
    banda(m_report.summary(), o.value("summary"));
    banda(m_report.pageFooter(), o.value("footer"));
    // Groups are added in the order the definition lists them.
    for (const QJsonValue &g : o.value("groups").toArray())
        m_report.addGroup(grupo(g.toObject()));
}

// The printable width of a definition's page, before anything is built.
double larguraUtil(const QJsonObject &definicao)
{
    // Runs on the definition before expansion, since its result is the first parameter of that
    // expansion. The "page" object must therefore hold plain values, without placeholders or
    // fragments.
    report::PageSetup setup;
    const QJsonObject page = definicao.value("page").toObject();
    setup.paper = page.value("paper").toString() == "Letter" ? report::PaperSize::Letter
                                                             : report::PaperSize::A4;
    setup.orientation = page.value("orientation").toString() == "landscape"
                            ? report::Orientation::Landscape
                            : report::Orientation::Portrait;
    return setup.printableWidth();
}

} // namespace

// The order is fixed: read, work out "W", expand with it, build. Errors in reading or expanding
// leave the report untouched, but one found while building leaves in it whatever was set up to
// then.
void carregaLayout(report::Report &report, const QString &nome, const FontesLayout &fontes)
{
    const QJsonObject bruto = leJson(nome).toObject();
    QJsonObject params;
    params["W"] = larguraUtil(bruto);
    const QJsonObject definicao = expande(bruto, params, nome).toObject();
    Construtor(report, nome, fontes).layout(definicao);
}

QStringList nomesLayouts()
{
    QStringList out;
    // Fragment names begin with an underscore, so the "pp" filter leaves them out. Cutting 5
    // characters removes ".json": "ppReport_Linha.json" gives "ppReport_Linha", the name
    // carregaLayout takes.
    for (const QString &f : QDir(kPasta).entryList({QStringLiteral("pp*.json")}, QDir::Files))
        out << f.chopped(5);
    return out;
}

} // namespace orven::stock
