// TF_PesquisaGlobal.
#include "lookup/tf_pesquisaglobal.h"

#include "lookup/lookup_dialog.h"
#include "lookup/search_text.h"
#include "platform/app/application.h"
#include "platform/lang/language_dispatcher.h"
#include "platform/ui/message_box.h"
#include "platform/ui/wait_cursor.h"
#include "reportframe/form_look.h"
#include "reportframe/key_preview.h"
#include "reportframe/tool_bar_strip.h"

#include <QAction>
#include <QApplication>
#include <QFrame>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QRadioButton>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cctype>

namespace orven::lookup {

// Runs a modal search over a query whose text the caller has already set, and hands back one value
// of the row the user confirms. Showing the dialog triggers FormShow, which fills the word
// parameter and opens the query; buttons, menus and keys then end in the same few click methods.
// Query, m_model and the grid share one state, so each close, new text or opening here goes
// through m_model->reset. The chosen row is kept in m_results before the query closes, which lets
// GetResults answer after Open has returned. sortedText rewrites the SQL for title clicks.
TF_PesquisaGlobal *F_PesquisaGlobal = nullptr;

namespace {

// The cast matters: isalnum is undefined for a negative char, which a byte of an accented letter
// can be.
bool identifierChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; }

// The first occurrence of word as a whole word, ignoring case.
size_t findWord(const std::string &lower, const std::string &word, size_t from = 0)
{
    // A hit inside a longer identifier is skipped and the scan goes on one character later. In
    // "nowhere where" the hit at 2 follows an 'o' and is rejected, so the result is 8.
    for (size_t at = lower.find(word, from); at != std::string::npos;
         at = lower.find(word, at + 1)) {
        const bool startOk = at == 0 || !identifierChar(lower[at - 1]);
        const size_t end = at + word.size();
        const bool endOk = end >= lower.size() || !identifierChar(lower[end]);
        if (startOk && endOk)
            return at;
    }
    return std::string::npos;
}

// Text made up of blanks alone gives an empty string, which sortedText takes to mean that there is
// no condition.
std::string trimmed(const std::string &s)
{
    size_t b = 0, e = s.size();
    while (b < e && std::isspace(static_cast<unsigned char>(s[b])))
        ++b;
    while (e > b && std::isspace(static_cast<unsigned char>(s[e - 1])))
        --e;
    return s.substr(b, e - b);
}

// Works byte for byte, so the length stays the same and a position found in the lowered copy is
// valid in the original text too.
std::string lowerAscii(std::string s)
{
    for (char &c : s)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

} // namespace

// Splits the text into the part before the condition, the condition and the old order, then joins
// them again with a new order. "select * from T where A = 1 order by B" has "where" at 16 and
// "order by" at 28, so the condition is "A = 1" and the order B is replaced by the clicked column.
std::string sortedText(const std::string &text, const std::string &field)
{
    std::string body = text;
    while (!body.empty() && (body.back() == '\n' || body.back() == '\r'))
        body.pop_back();
    const std::string lower = lowerAscii(body);
    const size_t where = findWord(lower, "where");
    // The search for the order starts at the "where", so an "order by" standing before it is not
    // taken for the final one.
    const size_t order = findWord(lower, "order by", where == std::string::npos ? 0 : where);
    // npos is the largest size_t, so min picks whichever keyword exists; when both are missing,
    // the whole body becomes the first part.
    const size_t beforeEnd = std::min(where, order);
    const std::string before =
        body.substr(0, beforeEnd == std::string::npos ? body.size() : beforeEnd);
    std::string condition;
    // 5 is the length of "where". With positions 16 and 28, this takes 28 - 16 - 5 = 7 characters
    // from 21, " A = 1 ", and trims them.
    if (where != std::string::npos)
        condition = trimmed(body.substr(where + 5, order == std::string::npos ? std::string::npos
                                                                              : order - where - 5));
    const std::string oldOrder =
        order == std::string::npos ? std::string() : trimmed(body.substr(order + 8));

    const std::string quoted = quotedIdentifier(field);
    // The sort state is held nowhere but in the SQL text. This suffix is both written into it and
    // compared with it on the next click, so the two uses must stay identical.
    const std::string ascending = " ASC /* ORDER ASC */";
    // Ascending by an earlier click: the click reverses it. The caller's own
    // order on exactly that column is taken away, and the next click sorts
    // ascending again.
    const bool isAscending = lowerAscii(oldOrder) == lowerAscii(quoted + ascending);
    std::string result = before;
    if (!condition.empty())
        result += " where " + condition;
    // Three cases: an old order of just the quoted column leaves the text without an order, one
    // that matches the ascending suffix turns to descending, and anything else, a descending order
    // included, becomes ascending.
    if (oldOrder != quoted)
        result += " order by " + quoted + (isAscending ? " DESC /* ORDER DESC */" : ascending);
    return result;
}

// Builds the controls, then the menus, then the connections. Click handlers are wrapped in
// app::guarded, as an exception must not travel through Qt's signal delivery. The query is not
// opened here; that waits for FormShow, after the caller has set its text.
TF_PesquisaGlobal::TF_PesquisaGlobal(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("F_PesquisaGlobal"));
    reportframe::applyFormFont(this);
    // Shared, made before the language is chosen: follows the translations.
    auto *t = new lang::Translator(nullptr, this, "LookupDialog");
    // These helpers return setters that the translator can call again later, so they capture the
    // widget pointer by value; a reference to the parameter would dangle.
    auto caption = [](QAbstractButton *b) { return [b](const QString &s) { b->setText(s); }; };
    auto action = [](QAction *a) { return [a](const QString &s) { a->setText(s); }; };
    auto hint = [](QWidget *w) { return [w](const QString &s) { w->setToolTip(s); }; };
    t->add([this](const QString &s) { setWindowTitle(s); },
           QT_TRANSLATE_NOOP("LookupDialog", "Pesquisa "));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    reportframe::ToolBarStrip strip = reportframe::buildToolBarStrip(this);
    column->addWidget(strip.Panel_ToolBar);
    // The caption is empty because the translator entry below supplies it, and the glyph given
    // here is replaced by the lookup's own icon.
    B_OK = strip.addButton(QString(), QString(), reportframe::Glyph::Exit);
    t->add(caption(B_OK), QT_TRANSLATE_NOOP("LookupDialog", "&OK"));
    B_OK->setIcon(lookupIcon(LookupGlyph::OK, 12));
    B_OK->setObjectName(QStringLiteral("B_OK"));
    B_Cancela = strip.addButton(QString(), QString(), reportframe::Glyph::Exit);
    t->add(caption(B_Cancela), QT_TRANSLATE_NOOP("LookupDialog", "&Cancela"));
    B_Cancela->setIcon(lookupIcon(LookupGlyph::Cancel, 12));
    B_Cancela->setObjectName(QStringLiteral("B_Cancela"));
    strip.addDivider();
    B_Pesquisa = strip.addButton(QString(), QString(), reportframe::Glyph::Search);
    t->add(caption(B_Pesquisa), QT_TRANSLATE_NOOP("LookupDialog", "&Pesquisar"));
    B_Pesquisa->setObjectName(QStringLiteral("B_Pesquisa"));

    auto *client = new QWidget(this);
    auto *body = new QVBoxLayout(client);
    body->setContentsMargins(4, 4, 4, 4);
    column->addWidget(client, 1);
    Panel1 = new QFrame(client);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    auto *panel = new QVBoxLayout(Panel1);
    panel->setContentsMargins(0, 0, 0, 0);
    auto *modes = new QHBoxLayout;
    Label1 = new QLabel(Panel1);
    t->add([this](const QString &s) { Label1->setText(s); },
           QT_TRANSLATE_NOOP("LookupDialog", "Modo de Pesquisa:"));
    RadioButton1 = new QRadioButton(Panel1);
    RadioButton2 = new QRadioButton(Panel1);
    RadioButton3 = new QRadioButton(Panel1);
    t->add(caption(RadioButton1), QT_TRANSLATE_NOOP("LookupDialog", "Conteúdo"));
    t->add(hint(RadioButton1),
           QT_TRANSLATE_NOOP("LookupDialog",
                             "Considera o conteúdo do campo para executar a pesquisa"));
    t->add(caption(RadioButton2), QT_TRANSLATE_NOOP("LookupDialog", "Iniciado por"));
    t->add(
        hint(RadioButton2),
        QT_TRANSLATE_NOOP("LookupDialog", "Considera o início do campo para executar a pesquisa"));
    t->add(caption(RadioButton3), QT_TRANSLATE_NOOP("LookupDialog", "Finalizado por"));
    t->add(
        hint(RadioButton3),
        QT_TRANSLATE_NOOP("LookupDialog", "Considera o final do campo para executar a pesquisa"));
    // Radio buttons with the same parent exclude each other, so one mode is checked from the
    // start. FormShow does not reset it: the mode last picked applies again at the next showing.
    RadioButton1->setChecked(true);
    modes->addWidget(Label1);
    modes->addWidget(RadioButton1);
    modes->addWidget(RadioButton2);
    modes->addWidget(RadioButton3);
    modes->addStretch(1);
    panel->addLayout(modes);
    // The "%" is a mere initial text; FormShow clears the field when the dialog is shown.
    Word_Search = new QLineEdit(QStringLiteral("%"), Panel1);
    Word_Search->setObjectName(QStringLiteral("Word_Search"));
    panel->addWidget(Word_Search);
    body->addWidget(Panel1);

    DBGrid1 = new QTableView(client);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    m_model = new LookupModel(Query, this);
    DBGrid1->setModel(m_model);
    DBGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DBGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    DBGrid1->setSelectionMode(QAbstractItemView::SingleSelection);
    DBGrid1->verticalHeader()->hide();
    DBGrid1->verticalHeader()->setDefaultSectionSize(18);
    DBGrid1->horizontalHeader()->setSectionsClickable(true);
    body->addWidget(DBGrid1, 1);

    PopupMenu1 = new QMenu(this);
    Pesquisar1 = PopupMenu1->addAction(QString());
    t->add(action(Pesquisar1), QT_TRANSLATE_NOOP("LookupDialog", "&Pesquisar"));
    Pesquisar1->setShortcut(QKeySequence(Qt::Key_F3));
    PopupMenu1->addSeparator();
    OK1 = PopupMenu1->addAction(QString());
    t->add(action(OK1), QT_TRANSLATE_NOOP("LookupDialog", "OK"));
    OK1->setShortcut(QKeySequence(Qt::Key_Return));
    Cancela1 = PopupMenu1->addAction(QString());
    t->add(action(Cancela1), QT_TRANSLATE_NOOP("LookupDialog", "Cancela"));
    Cancela1->setShortcut(QKeySequence(Qt::Key_Escape));
    PopupMenu2 = new QMenu(this);
    Pesquisar2 = PopupMenu2->addAction(QString());
    t->add(action(Pesquisar2), QT_TRANSLATE_NOOP("LookupDialog", "&Localizar"));
    Pesquisar2->setShortcut(QKeySequence(Qt::Key_Return));
    // With the widget context the shortcuts are shown in the menus but do not fire for the whole
    // dialog, where handleKey deals with these keys. Return stands on both OK1 and Pesquisar2, so
    // a window-wide context would make it ambiguous.
    for (QAction *a : {Pesquisar1, OK1, Cancela1, Pesquisar2})
        a->setShortcutContext(Qt::WidgetShortcut);
    setContextMenuPolicy(Qt::CustomContextMenu);
    connect(this, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &pos) { PopupMenu1->popup(mapToGlobal(pos)); });
    // The panel has its own policy, so a right click on it brings up PopupMenu2 and does not pass
    // on to the dialog's PopupMenu1.
    Panel1->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(Panel1, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &pos) { PopupMenu2->popup(Panel1->mapToGlobal(pos)); });

    connect(B_OK, &QToolButton::clicked, this, app::guarded([this] { B_OKClick(); }));
    connect(B_Cancela, &QToolButton::clicked, this, app::guarded([this] { B_CancelaClick(); }));
    connect(B_Pesquisa, &QToolButton::clicked, this, app::guarded([this] { B_PesquisaClick(); }));
    connect(Pesquisar1, &QAction::triggered, this, app::guarded([this] { B_PesquisaClick(); }));
    connect(OK1, &QAction::triggered, this, app::guarded([this] { B_OKClick(); }));
    connect(Cancela1, &QAction::triggered, this, app::guarded([this] { B_CancelaClick(); }));
    connect(Pesquisar2, &QAction::triggered, this, app::guarded([this] { Pesquisar2Click(); }));
    connect(DBGrid1->horizontalHeader(), &QHeaderView::sectionClicked, this,
            app::guarded([this](int section) { DBGrid1TitleClick(section); }));
    connect(DBGrid1, &QAbstractItemView::doubleClicked, this,
            app::guarded([this] { B_OKClick(); }));

    // The result travels through a captured flag. If handleKey throws, the flag is still false and
    // the key does not count as handled.
    new reportframe::KeyPreview(this, [this](QKeyEvent *event) {
        bool swallowed = false;
        app::runGuarded([&] { swallowed = handleKey(event); });
        return swallowed;
    });
    resize(426, 336);
}

// Returns true when the key has been dealt with here. Shift is not among the tested modifiers, so
// Shift+Return acts like Return, while Ctrl, Alt and Meta combinations pass through.
bool TF_PesquisaGlobal::handleKey(QKeyEvent *event)
{
    if (event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
        return false;
    QWidget *focused = QApplication::focusWidget();
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // Return depends on the focus: inside the search panel it searches, elsewhere it confirms.
        // Pesquisar2Click moves the focus to the grid, so pressing Return twice in the word field
        // searches and then accepts.
        if (focused && Panel1->isAncestorOf(focused))
            Pesquisar2Click();
        else
            B_OKClick();
        return true;
    case Qt::Key_F3:
        // Pesquisar1 is enabled by FormShow according to WordSearch. F3 is swallowed even when it
        // is disabled.
        if (Pesquisar1->isEnabled())
            B_PesquisaClick();
        return true;
    case Qt::Key_Escape: B_CancelaClick(); return true;
    default: return false;
    }
}

// The old results are cleared first, so after a cancelled run GetResults gives null for every
// index instead of values from an earlier row.
db::Value TF_PesquisaGlobal::Open()
{
    m_results.clear();
    // The destructor closes the query on each way out, exceptions included. It runs after the
    // return value has been built, and closes inside reset because the model works on this query.
    struct Close {
        TF_PesquisaGlobal *dialog;
        ~Close()
        {
            dialog->m_model->reset([this] { dialog->Query.close(); });
        }
    } close{this};
    // Confirming an empty list counts as no choice and gives null, so the row access below has at
    // least one row.
    if (exec() != QDialog::Accepted || Query.recordCount() == 0)
        return db::Value::null();
    const QModelIndex current = DBGrid1->currentIndex();
    // Without a current cell the first row is taken.
    const int row = current.isValid() ? current.row() : 0;
    m_results = Query.rows().at(row);
    return GetResults(ResultField);
}

// Indexes count from 1. For a row of three values, 3 gives m_results[2], while 0 and 4 give null.
db::Value TF_PesquisaGlobal::GetResults(int index) const
{
    if (index < 1 || index > int(m_results.size()))
        return db::Value::null();
    return m_results[index - 1];
}

// Runs FormShow under runGuarded because this is called from Qt's event loop, which exceptions
// must not cross.
void TF_PesquisaGlobal::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    reportframe::centreOnScreen(this);
    app::runGuarded([this] { FormShow(); });
}

// The word is cleared before the parameter is set, so the first list is unfiltered by word: in the
// default mode the parameter becomes "%%". Without WordSearch the parameter is left as the caller
// set it.
void TF_PesquisaGlobal::FormShow()
{
    Pesquisar1->setEnabled(WordSearch);
    Word_Search->clear();
    Panel1->setVisible(WordSearch);
    // The focus set here also decides what the first Return does in handleKey: search from the
    // word field, confirm from the grid.
    if (WordSearch) {
        Word_Search->setFocus();
        setWordParameter();
    } else {
        DBGrid1->setFocus();
    }
    reopen();
}

// The word is trimmed and put in upper case before the mode adds its percent signs: " silva"
// becomes "%SILVA%", "SILVA%" or "%SILVA". Percent signs typed by the user stay in the word.
void TF_PesquisaGlobal::setWordParameter()
{
    const QString word = Word_Search->text().trimmed().toUpper();
    QString value;
    if (RadioButton2->isChecked())
        value = word + "%";
    else if (RadioButton3->isChecked())
        value = "%" + word;
    else
        value = "%" + word + "%";
    // A caller without word search need not have the parameter; "Pesquisar"
    // then only reads the rows again.
    if (Query.hasParam("WordSearch"))
        Query.setParam("WordSearch", db::Value::text(value.toStdString()));
}

// Closing and opening happen within one reset, so the model is told of the change as a whole. An
// exception from open goes to the caller, and the grid then gets no current cell.
void TF_PesquisaGlobal::reopen()
{
    m_model->reset([this] {
        Query.close();
        Query.open();
    });
    // Makes the first row current so that Open has a row to read at once. An empty result has no
    // such cell.
    if (m_model->rowCount() > 0 && m_model->columnCount() > 0)
        DBGrid1->setCurrentIndex(m_model->index(0, 0));
}

// done ends the exec call in Open, which reads the row if the code is Accepted.
void TF_PesquisaGlobal::B_OKClick() { done(QDialog::Accepted); }
void TF_PesquisaGlobal::B_CancelaClick() { done(QDialog::Rejected); }

// The parameter has to be set before reopen, since the query runs with the values it holds at that
// moment.
void TF_PesquisaGlobal::B_PesquisaClick()
{
    ui::WaitCursor wait;
    setWordParameter();
    reopen();
}

void TF_PesquisaGlobal::Pesquisar2Click()
{
    B_PesquisaClick();
    DBGrid1->setFocus();
}

// Sorts by rewriting the SQL and running it again. If the new text fails, the user gets a message
// and the earlier text is restored.
void TF_PesquisaGlobal::DBGrid1TitleClick(int column)
{
    const QString field = m_model->fieldName(column);
    if (field.isEmpty())
        return;
    ui::WaitCursor wait;
    // Saved before setSql replaces the text, as the failure branch needs the earlier lines.
    const std::vector<std::string> oldLines = Query.sqlLines();
    try {
        // Parameter values survive the new text.
        m_model->reset([&] {
            Query.setSql(sortedText(Query.sql(), field.toStdString()));
            Query.open();
        });
    } catch (const std::exception &) {
        ui::messageDlg(QCoreApplication::translate("LookupDialog", "Erro no filtro!"),
                       ui::MsgKind::Error, {ui::MsgButton::OK}, this);
        // Opens the restored text, so the list is filled again. If this fails as well, the
        // exception leaves the method and reaches the guarded slot.
        m_model->reset([&] {
            Query.setSqlLines(oldLines);
            Query.open();
        });
    }
}

} // namespace orven::lookup
