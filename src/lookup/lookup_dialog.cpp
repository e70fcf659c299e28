// The common body of the word-search lookups.
#include "lookup/lookup_dialog.h"

#include "lookup/column_widths.h"

#include "platform/app/application.h"
#include "platform/db/parameters.h"
#include "platform/lang/language_dispatcher.h"
#include "platform/ui/wait_cursor.h"
#include "reportframe/form_look.h"
#include "reportframe/key_preview.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QPainterPath>
#include <QRadioButton>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QToolButton>
#include <QToolTip>
#include <QVBoxLayout>

#include <algorithm>
#include <stdexcept>

namespace orven::lookup {

QIcon lookupIcon(LookupGlyph glyph, int size)
{
    QPixmap pixmap(size * 4, size * 4);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.scale(size * 4 / 16.0, size * 4 / 16.0);
    const QPen navy(QColor(0, 0, 128), 1.2);
    auto box = [&](bool checked) {
        p.setPen(navy);
        p.setBrush(Qt::white);
        p.drawRect(QRectF(2.5, 2.5, 11, 11));
        if (checked) {
            p.setPen(QPen(QColor(0, 120, 0), 2.0, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
            p.drawPolyline(QPolygonF({QPointF(5, 8), QPointF(7.2, 10.5), QPointF(11, 5)}));
        }
    };
    switch (glyph) {
    case LookupGlyph::OK:
        p.setPen(QPen(QColor(0, 140, 0), 2.6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.drawPolyline(QPolygonF({QPointF(2.5, 8.5), QPointF(6.5, 12.5), QPointF(13.5, 3.5)}));
        break;
    case LookupGlyph::Cancel:
        p.setPen(QPen(QColor(200, 0, 0), 2.6, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(3.5, 3.5), QPointF(12.5, 12.5));
        p.drawLine(QPointF(12.5, 3.5), QPointF(3.5, 12.5));
        break;
    case LookupGlyph::SelectAll: box(true); break;
    case LookupGlyph::SelectNone: box(false); break;
    case LookupGlyph::Invert: {
        box(false);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0, 0, 128));
        QPainterPath half;
        half.addPolygon(QPolygonF({QPointF(2.5, 13.5), QPointF(13.5, 2.5), QPointF(13.5, 13.5)}));
        p.drawPath(half);
        break;
    }
    }
    p.end();
    return QIcon(pixmap);
}

namespace {

// A cell cut by its column shows its whole text as a tooltip; a cell
// that fits shows none.
class CutCellTips : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    bool helpEvent(QHelpEvent *event, QAbstractItemView *view, const QStyleOptionViewItem &option,
                   const QModelIndex &index) override
    {
        if (event->type() != QEvent::ToolTip)
            return QStyledItemDelegate::helpEvent(event, view, option, index);
        const QString text = index.data(Qt::DisplayRole).toString();
        // The text's own width and the cell's margins (the style's size hint
        // would wrap the text into the cell's width).
        const int margins =
            2 * (view->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, &option, view) + 1);
        if (!text.isEmpty() &&
            view->fontMetrics().horizontalAdvance(text) + margins > option.rect.width()) {
            QToolTip::showText(event->globalPos(), text, view->viewport(), option.rect);
            return true;
        }
        QToolTip::hideText();
        event->ignore();
        return true;
    }
};

} // namespace

LookupDialog::LookupDialog(LookupLook look, QWidget *parent)
    : QDialog(parent), m_look(std::move(look))
{
    reportframe::applyFormFont(this);
    // A shared dialog, made before the language is chosen: it follows the
    // application's translations.
    auto *t = new lang::Translator(nullptr, this, "LookupDialog");
    auto caption = [](QAbstractButton *b) { return [b](const QString &s) { b->setText(s); }; };
    auto action = [](QAction *a) { return [a](const QString &s) { a->setText(s); }; };
    t->add([this](const QString &s) { setWindowTitle(s); },
           QT_TRANSLATE_NOOP("LookupDialog", "Pesquisa "));

    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    m_strip = reportframe::buildToolBarStrip(this);
    column->addWidget(m_strip.Panel_ToolBar);
    B_OK = m_strip.addButton(QString(), QString(), reportframe::Glyph::Exit);
    t->add(caption(B_OK), QT_TRANSLATE_NOOP("LookupDialog", "&OK"));
    B_OK->setIcon(lookupIcon(LookupGlyph::OK, 12));
    B_OK->setObjectName(QStringLiteral("B_OK"));
    B_Cancela = m_strip.addButton(QString(), QString(), reportframe::Glyph::Exit);
    t->add(caption(B_Cancela), QT_TRANSLATE_NOOP("LookupDialog", "&Cancela"));
    B_Cancela->setIcon(lookupIcon(LookupGlyph::Cancel, 12));
    B_Cancela->setObjectName(QStringLiteral("B_Cancela"));
    m_strip.addDivider();
    B_Localiza = m_strip.addButton(QString(), QString(), reportframe::Glyph::Search);
    t->add(caption(B_Localiza), m_look.searchCaption);
    t->add([this](const QString &s) { B_Localiza->setToolTip(s); },
           QT_TRANSLATE_NOOP("LookupDialog", "Localiza um registro"));
    B_Localiza->setObjectName(m_look.searchButtonName);
    B_Localiza->setEnabled(!m_look.searchNeedsWord);

    auto *client = new QWidget(this);
    m_body = new QVBoxLayout(client);
    m_body->setContentsMargins(4, 4, 4, 4);
    m_body->setSpacing(4);
    column->addWidget(client, 1);

    Panel1 = new QFrame(client);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    auto *panelRow = new QHBoxLayout(Panel1);
    panelRow->setContentsMargins(0, 0, 0, 0);
    m_searchColumn = new QVBoxLayout;
    auto *fields = new QHBoxLayout;
    ComboBox1 = new QComboBox(Panel1); // a drop-down list: no free text
    ComboBox1->setObjectName(QStringLiteral("ComboBox1"));
    ComboBox1->setMinimumWidth(110);
    ComboBox2 = new QComboBox(Panel1);
    ComboBox2->setObjectName(QStringLiteral("ComboBox2"));
    // Shown translated; the operator itself is the item's data.
    m_operatorTexts.reserve(m_look.operators.size());
    for (int i = 0; i < m_look.operators.size(); ++i) {
        ComboBox2->addItem(QString(), m_look.operators[i]);
        t->add([this, i](const QString &s) { ComboBox2->setItemText(i, s); }, "LookupDialog",
               m_operatorTexts.emplace_back(m_look.operators[i].toUtf8()).constData());
    }
    Word_Search = new QLineEdit(Panel1);
    Word_Search->setObjectName(QStringLiteral("Word_Search"));
    fields->addWidget(ComboBox1);
    fields->addWidget(ComboBox2);
    fields->addWidget(Word_Search, 1);
    m_searchColumn->addLayout(fields);
    panelRow->addLayout(m_searchColumn, 1);
    auto *radios = new QVBoxLayout;
    radios->setSpacing(0);
    RadioMaiuscula = new QRadioButton(Panel1);
    RadioMinuscula = new QRadioButton(Panel1);
    RadioIdentico = new QRadioButton(Panel1);
    t->add(caption(RadioMaiuscula), QT_TRANSLATE_NOOP("LookupDialog", "&Maiúsculas"));
    t->add(caption(RadioMinuscula), QT_TRANSLATE_NOOP("LookupDialog", "Mi&núsculas"));
    t->add(caption(RadioIdentico), QT_TRANSLATE_NOOP("LookupDialog", "&Idêntico"));
    RadioMaiuscula->setObjectName(QStringLiteral("RadioMaiuscula"));
    RadioMinuscula->setObjectName(QStringLiteral("RadioMinuscula"));
    RadioIdentico->setObjectName(QStringLiteral("RadioIdentico"));
    RadioMaiuscula->setChecked(true);
    radios->addWidget(RadioMaiuscula);
    radios->addWidget(RadioMinuscula);
    radios->addWidget(RadioIdentico);
    panelRow->addLayout(radios);
    m_body->addWidget(Panel1);

    DBGrid1 = new QTableView(client);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    m_model = new LookupModel(Query, this);
    DBGrid1->setModel(m_model);
    DBGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DBGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    DBGrid1->setSelectionMode(QAbstractItemView::SingleSelection);
    DBGrid1->setAlternatingRowColors(false);
    DBGrid1->verticalHeader()->setDefaultSectionSize(18);
    DBGrid1->verticalHeader()->hide();
    DBGrid1->horizontalHeader()->setSectionsClickable(true);
    DBGrid1->horizontalHeader()->setHighlightSections(false);
    DBGrid1->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    QPalette pal = DBGrid1->palette();
    for (auto group : {QPalette::Active, QPalette::Inactive}) {
        pal.setColor(group, QPalette::Highlight, QColor(10, 36, 106));
        pal.setColor(group, QPalette::HighlightedText, Qt::white);
    }
    DBGrid1->setPalette(pal);
    DBGrid1->setItemDelegate(new CutCellTips(DBGrid1));
    DBGrid1->setWordWrap(false); // one line a row; a cut text ends in "..."
    m_body->addWidget(DBGrid1, 1);

    PopupMenu1 = new QMenu(this);
    Pesquisar1 = PopupMenu1->addAction(QString());
    t->add(action(Pesquisar1), m_look.pesquisarCaption);
    Pesquisar1->setShortcut(QKeySequence(Qt::Key_F3));
    PopupMenu1->addSeparator();
    OK1 = PopupMenu1->addAction(QString());
    t->add(action(OK1), QT_TRANSLATE_NOOP("LookupDialog", "OK"));
    OK1->setShortcut(QKeySequence(Qt::Key_Return));
    Cancela1 = PopupMenu1->addAction(QString());
    t->add(action(Cancela1), QT_TRANSLATE_NOOP("LookupDialog", "Cancela"));
    Cancela1->setShortcut(QKeySequence(Qt::Key_Escape));
    PopupMenu2 = new QMenu(this);
    Localizar1 = PopupMenu2->addAction(QString());
    t->add(action(Localizar1), m_look.localizarCaption);
    Localizar1->setShortcut(QKeySequence(Qt::Key_Return));
    // The shortcuts are shown in the menus; the keys themselves are read
    // by the form's key preview (handleKey), which knows where Enter was typed.
    for (QAction *a : {Pesquisar1, OK1, Cancela1, Localizar1})
        a->setShortcutContext(Qt::WidgetShortcut);

    setContextMenuPolicy(Qt::CustomContextMenu);
    DBGrid1->setContextMenuPolicy(Qt::CustomContextMenu);
    Word_Search->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(this, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &pos) { PopupMenu1->popup(mapToGlobal(pos)); });
    connect(DBGrid1, &QWidget::customContextMenuRequested, this, [this](const QPoint &pos) {
        PopupMenu1->popup(DBGrid1->viewport()->mapToGlobal(pos));
    });
    connect(Word_Search, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &pos) { PopupMenu2->popup(Word_Search->mapToGlobal(pos)); });

    connect(B_OK, &QToolButton::clicked, this, app::guarded([this] { B_OKClick(); }));
    connect(B_Cancela, &QToolButton::clicked, this, app::guarded([this] { B_CancelaClick(); }));
    connect(B_Localiza, &QToolButton::clicked, this, app::guarded([this] { B_LocalizaClick(); }));
    connect(Word_Search, &QLineEdit::textChanged, this,
            app::guarded([this] { Word_SearchChange(); }));
    connect(Pesquisar1, &QAction::triggered, this, app::guarded([this] { Pesquisar1Click(); }));
    connect(OK1, &QAction::triggered, this, app::guarded([this] { OK1Click(); }));
    connect(Cancela1, &QAction::triggered, this, app::guarded([this] { Cancela1Click(); }));
    connect(Localizar1, &QAction::triggered, this, app::guarded([this] { Localizar1Click(); }));
    connect(DBGrid1->horizontalHeader(), &QHeaderView::sectionClicked, this,
            app::guarded([this](int section) { DBGrid1TitleClick(section); }));
    connect(DBGrid1, &QAbstractItemView::doubleClicked, this,
            app::guarded([this] { DBGrid1DblClick(); }));

    m_keys = new reportframe::KeyPreview(this, [this](QKeyEvent *event) {
        bool swallowed = false;
        app::runGuarded([&] { swallowed = handleKey(event); });
        return swallowed;
    });

    resize(m_look.clientSize);
    Word_Search->setFocus();
}

LookupDialog::~LookupDialog() = default;

bool LookupDialog::handleKey(QKeyEvent *event)
{
    if (event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
        return false;
    QWidget *focused = QApplication::focusWidget();
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (focused == Word_Search ||
            (m_look.enterSearchesInPanel && focused && Panel1->isAncestorOf(focused)))
            Localizar1Click();
        else
            OK1Click();
        return true;
    case Qt::Key_F3:
        if (Pesquisar1->isEnabled())
            Pesquisar1Click();
        return true;
    case Qt::Key_Escape: Cancela1Click(); return true;
    default: return false;
    }
}

void LookupDialog::B_OKClick() { done(QDialog::Accepted); }
void LookupDialog::B_CancelaClick() { done(QDialog::Rejected); }
void LookupDialog::B_LocalizaClick() { runSearch(false); }

void LookupDialog::Word_SearchChange()
{
    if (m_look.searchNeedsWord)
        B_Localiza->setEnabled(!Word_Search->text().isEmpty());
}

void LookupDialog::Pesquisar1Click() { B_LocalizaClick(); }
void LookupDialog::OK1Click() { B_OKClick(); }
void LookupDialog::Cancela1Click() { B_CancelaClick(); }

void LookupDialog::Localizar1Click()
{
    B_LocalizaClick();
    DBGrid1->setFocus();
}

void LookupDialog::DBGrid1DblClick() { B_OKClick(); }

void LookupDialog::DBGrid1TitleClick(int column)
{
    const QString field = m_model->fieldName(column);
    if (field.isEmpty() || m_model->isSelectionColumn(column))
        return;
    ui::WaitCursor wait;
    m_orderLine = orderByLine(field.toStdString());
    reopen();
}

CaseRule LookupDialog::caseRule() const
{
    if (RadioMinuscula->isChecked())
        return CaseRule::Minusculas;
    if (RadioIdentico->isChecked())
        return CaseRule::Identico;
    return CaseRule::Maiusculas;
}

int LookupDialog::currentRow() const
{
    const int rows = m_model->rowCount();
    if (rows == 0)
        return -1;
    const QModelIndex current = DBGrid1->currentIndex();
    return current.isValid() && current.row() < rows ? current.row() : 0;
}

void LookupDialog::setCallerText(const std::string &sql, ParamValues params)
{
    m_callerLines = splitLines(sql);
    m_params = std::move(params);
    m_whereLines.clear();
    m_searchValue = db::Value::null();
    m_orderLine.clear();
}

void LookupDialog::reopen()
{
    std::vector<std::string> lines;
    lines.push_back(m_look.head);
    lines.insert(lines.end(), m_callerLines.begin(), m_callerLines.end());
    lines.push_back(m_look.tail);
    lines.push_back(kWhereMarker);
    lines.insert(lines.end(), m_whereLines.begin(), m_whereLines.end());
    lines.push_back(kOrderByMarker);
    if (!m_orderLine.empty())
        lines.push_back(m_orderLine);
    m_model->reset([&] {
        Query.setSqlLines(std::move(lines)); // closes the query
        bindParams(Query, m_params);
        if (Query.hasParam(kSearchParam))
            Query.setParam(kSearchParam, m_searchValue);
        Query.open();
    });
    QueryAfterOpen();
}

void LookupDialog::closeQuery()
{
    m_model->reset([this] { Query.close(); });
}

void LookupDialog::QueryAfterOpen()
{
    int firstShown = -1;
    for (int c = 0; c < m_model->columnCount(); ++c) {
        const bool rowid = m_look.treatRowid && m_model->fieldName(c).toUpper() == "ROWID";
        DBGrid1->setColumnHidden(c, rowid);
        if (!rowid && firstShown < 0)
            firstShown = c;
    }
    fitColumns();
    if (m_model->rowCount() > 0 && firstShown >= 0)
        DBGrid1->setCurrentIndex(m_model->index(0, firstShown));
}

void LookupDialog::fitColumns()
{
    // The grid laid out at the dialog's size, also before the first show.
    if (layout())
        layout()->activate();
    QHeaderView *header = DBGrid1->horizontalHeader();
    const QFontMetrics metrics(DBGrid1->font());
    constexpr int kRowsMeasured = 500; // enough to see a column's texts
    const int rows = std::min(m_model->rowCount(), kRowsMeasured);
    std::vector<int> columns, content;
    int available = DBGrid1->viewport()->width();
    for (int c = 0; c < m_model->columnCount(); ++c) {
        if (DBGrid1->isColumnHidden(c))
            continue;
        header->setSectionResizeMode(c, QHeaderView::Interactive);
        if (m_model->isSelectionColumn(c)) { // the check box column
            header->resizeSection(c, 41);
            available -= 41;
            continue;
        }
        int width = header->sectionSizeHint(c);
        for (int r = 0; r < rows; ++r)
            width = std::max(width, metrics.horizontalAdvance(
                                        m_model->index(r, c).data(Qt::DisplayRole).toString()) +
                                        12);
        columns.push_back(c);
        content.push_back(width);
    }
    const std::vector<int> widths = columnWidths(content, available);
    for (size_t i = 0; i < columns.size(); ++i)
        header->resizeSection(columns[i], widths[i]);
}

void LookupDialog::fillSearchColumns(const std::vector<int> &excluded, int defaultField,
                                     int defaultOperator)
{
    ComboBox1->clear();
    m_searchColumns.clear();
    for (int i = 0; i < Query.fieldCount(); ++i) {
        const std::string &name = Query.field(i).name();
        if (std::find(excluded.begin(), excluded.end(), i) != excluded.end())
            continue;
        if (m_look.treatRowid && db::upperAscii(name) == "ROWID")
            continue;
        m_searchColumns.push_back(name);
        ComboBox1->addItem(columnTitle(QString::fromStdString(name)));
    }
    // An index past the list falls back to the first item.
    const auto pick = [](QComboBox *box, int oneBased) {
        box->setCurrentIndex(oneBased >= 1 && oneBased <= box->count() ? oneBased - 1
                                                                       : (box->count() ? 0 : -1));
    };
    pick(ComboBox1, defaultField);
    pick(ComboBox2, defaultOperator);
}

void LookupDialog::showSearchPanel(bool on)
{
    B_Localiza->setVisible(on);
    Panel1->setVisible(on);
    Pesquisar1->setEnabled(on);
    m_focusWord = on;
}

void LookupDialog::runSearch(bool showing)
{
    if (!searchAllowed())
        return;
    const int column = ComboBox1->currentIndex();
    if (column < 0 || column >= int(m_searchColumns.size()))
        return;
    {
        ui::WaitCursor wait;
        const SearchCondition condition =
            searchCondition(m_searchColumns[column], caseRule(),
                            ComboBox2->currentData().toString(), Word_Search->text());
        m_whereLines = {condition.line};
        for (std::string &line : extraConditionLines())
            m_whereLines.push_back(std::move(line));
        m_searchValue = condition.value;
        reopen();
    }
    if (m_look.autoConfirm && !showing && Query.recordCount() == 1)
        confirmSingleRow();
}

void LookupDialog::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Over the form that opened it (the shared dialogs have no parent); the
    // dialog is not yet the active window here.
    if (QWidget *active = QApplication::activeWindow(); active && active != this)
        m_opener = active;
    reportframe::centreOver(this, m_opener.data());
    fitColumns(); // now at its final size
    app::runGuarded([this] { FormShow(); });
}

void LookupDialog::FormShow()
{
    if (m_focusWord && Panel1->isVisibleTo(this)) {
        Word_Search->setFocus();
        Word_Search->selectAll();
    } else {
        DBGrid1->setFocus();
    }
}

} // namespace orven::lookup
