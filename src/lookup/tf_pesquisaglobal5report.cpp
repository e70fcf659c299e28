// TF_PesquisaGlobal5Report.
#include "lookup/tf_pesquisaglobal5report.h"

#include "lookup/tf_pesquisaglobal5.h"
#include "platform/app/application.h"
#include "platform/db/errors.h"
#include "platform/db/parameters.h"
#include "platform/lang/language_dispatcher.h"
#include "platform/ui/message_box.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QFrame>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

namespace orven::lookup {

// Offers a filtered list to a report and returns the chosen values as text, from one row or from
// several marked ones. The caller fills parametrosPesquisa, and Open sets up the model and panels
// from it, opens the query once to learn its columns, and then shows the dialog. FormShow runs the
// first real search, for which extraConditionLines supplies the active or inactive filter. The
// click methods change the marks that resultList reads after confirmation. The parameters last for
// a single Open, so they must be filled again before the next one.
TF_PesquisaGlobal5Report *F_PesquisaGlobal5Report = nullptr;

namespace {

// head and tail are the two halves of a SELECT around the caller's text, which becomes a subquery
// named T.
LookupLook lookReport()
{
    LookupLook look;
    look.operators = operadores5();
    look.treatRowid = false;
    look.head = "SELECT T.*  FROM (";
    look.tail = ") T ";
    look.clientSize = {526, 380};
    return look;
}

// The button takes no focus, so a click on it leaves the keyboard where it was. The hint may be
// empty when a translator supplies it later, as for the three buttons here.
QToolButton *flatGlyphButton(QWidget *parent, const char *name, const QString &hint,
                             LookupGlyph glyph)
{
    auto *button = new QToolButton(parent);
    button->setObjectName(QLatin1String(name));
    button->setToolTip(hint);
    button->setIcon(lookupIcon(glyph, 16));
    button->setIconSize(QSize(16, 16));
    button->setAutoRaise(true);
    button->setFixedSize(23, 22);
    button->setFocusPolicy(Qt::NoFocus);
    return button;
}

} // namespace

// The base constructor has already built Panel1, the search column and the grid, to which the
// extra controls are added. Both extra panels start hidden, and Open decides at each run which of
// them to show.
TF_PesquisaGlobal5Report::TF_PesquisaGlobal5Report(QWidget *parent)
    : LookupDialog(lookReport(), parent)
{
    setObjectName(QStringLiteral("F_PesquisaGlobal5Report"));

    pnlAtivo = new QFrame(Panel1);
    pnlAtivo->setObjectName(QStringLiteral("pnlAtivo"));
    auto *ativoRow = new QHBoxLayout(pnlAtivo);
    ativoRow->setContentsMargins(0, 0, 0, 0);
    auto *t = new lang::Translator(nullptr, this, "LookupDialog");
    auto caption = [](QAbstractButton *b) { return [b](const QString &s) { b->setText(s); }; };
    auto hint = [](QWidget *w) { return [w](const QString &s) { w->setToolTip(s); }; };
    chkAtivos = new QCheckBox(pnlAtivo);
    t->add(caption(chkAtivos), QT_TRANSLATE_NOOP("LookupDialog", "Ativos"));
    chkAtivos->setObjectName(QStringLiteral("chkAtivos"));
    chkAtivos->setChecked(true);
    chkInativos = new QCheckBox(pnlAtivo);
    t->add(caption(chkInativos), QT_TRANSLATE_NOOP("LookupDialog", "Inativos"));
    chkInativos->setObjectName(QStringLiteral("chkInativos"));
    ativoRow->addWidget(chkAtivos);
    ativoRow->addWidget(chkInativos);
    ativoRow->addStretch(1);
    searchColumn()->addWidget(pnlAtivo);
    pnlAtivo->hide();

    pnlMultiplasSelecao = new QFrame(this);
    pnlMultiplasSelecao->setObjectName(QStringLiteral("pnlMultiplasSelecao"));
    pnlMultiplasSelecao->setFixedHeight(25);
    auto *marks = new QHBoxLayout(pnlMultiplasSelecao);
    marks->setContentsMargins(2, 0, 2, 0);
    marks->setSpacing(2);
    b_SelecionarTodos = flatGlyphButton(pnlMultiplasSelecao, "b_SelecionarTodos", QString(),
                                        LookupGlyph::SelectAll);
    b_DesmarcarTodos = flatGlyphButton(pnlMultiplasSelecao, "b_DesmarcarTodos", QString(),
                                       LookupGlyph::SelectNone);
    b_InverterSelecao =
        flatGlyphButton(pnlMultiplasSelecao, "b_InverterSelecao", QString(), LookupGlyph::Invert);
    t->add(hint(b_SelecionarTodos), QT_TRANSLATE_NOOP("LookupDialog", "Selecionar Todos"));
    t->add(hint(b_DesmarcarTodos), QT_TRANSLATE_NOOP("LookupDialog", "Desmarcar Todos"));
    t->add(hint(b_InverterSelecao), QT_TRANSLATE_NOOP("LookupDialog", "Inverter Seleção"));
    marks->addWidget(b_SelecionarTodos);
    marks->addWidget(b_DesmarcarTodos);
    marks->addWidget(b_InverterSelecao);
    marks->addStretch(1);
    body()->addWidget(pnlMultiplasSelecao);
    pnlMultiplasSelecao->hide();

    // clicked is used rather than toggled because setChecked does not emit it, so FormShow can
    // reset the boxes without starting searches.
    connect(chkAtivos, &QCheckBox::clicked, this, app::guarded([this] { chkAtivosClick(); }));
    connect(chkInativos, &QCheckBox::clicked, this, app::guarded([this] { chkInativosClick(); }));
    connect(b_SelecionarTodos, &QToolButton::clicked, this,
            app::guarded([this] { b_SelecionarTodosClick(); }));
    connect(b_DesmarcarTodos, &QToolButton::clicked, this,
            app::guarded([this] { b_DesmarcarTodosClick(); }));
    connect(b_InverterSelecao, &QToolButton::clicked, this,
            app::guarded([this] { b_InverterSelecaoClick(); }));
    connect(DBGrid1, &QAbstractItemView::clicked, this,
            app::guarded([this](const QModelIndex &index) { gridClicked(index); }));
}

// No list means cancelled or failed. An empty list is a different answer: the user confirmed, but
// no row was marked or present.
std::optional<std::vector<std::string>> TF_PesquisaGlobal5Report::Open()
{
    // Every way out puts the parameters back to their defaults and closes
    // the query; a failure outside the shown dialog ends without a list.
    struct End {
        TF_PesquisaGlobal5Report *dialog;
        ~End()
        {
            dialog->InicializaParametros();
            dialog->closeQuery();
        }
    } end{this};
    try {
        // A reference to the member, not a copy. It stays usable to the end because the guard
        // resets the parameters after the return value is built.
        const TParametrosPesquisa &p = parametrosPesquisa;
        const bool multi = p.utilizaMultiplasSelecao;
        pnlMultiplasSelecao->setVisible(multi);
        model().setSelectionColumn(multi);
        // The active column and its name may be left from an earlier Open of the same instance, so
        // both are cleared before the new text is opened.
        model().setActiveColumn(-1, false);
        model().setMaxDataColumns(9);
        m_activeName.clear();

        closeQuery();
        setCallerText(p.Sql, p.Parametros);
        MontaConsulta();

        // The active column: the one named by the caller, or ATIVO when the
        // text mentions it and the query has such a column (a text that
        // only mentions the word, say in INATIVO, gets no filter). A named
        // column the result lacks makes the search at showing fail, which
        // reports it.
        int active = -1;
        if (!p.nomeCampoAtivo.empty()) {
            active = findFieldIndex(Query, p.nomeCampoAtivo);
            // Takes the spelling of the result's own column when it is found, because the name is
            // later quoted in the condition.
            m_activeName =
                active >= 0 ? Query.field(active).name() : db::upperAscii(p.nomeCampoAtivo);
        } else if (db::upperAscii(p.Sql).find("ATIVO") != std::string::npos) {
            active = findFieldIndex(Query, "ATIVO");
            if (active >= 0)
                m_activeName = Query.field(active).name();
        }
        // The rows were loaded before the active column was known. The empty action leaves the
        // query untouched; the reset is for the changed column setup.
        if (active >= 0) {
            model().setActiveColumn(active, true);
            model().reset([] {});
        }
        // Depends on the name and not on the index, so the panel also shows for a named column
        // that the result lacks.
        pnlAtivo->setVisible(!m_activeName.empty());

        showSearchPanel(true);
        std::vector<int> excluded;
        if (active >= 0)
            excluded.push_back(active);
        // With several choices, column 0 of the query is not offered for searching; resultList
        // steps over the same column.
        if (multi)
            excluded.push_back(0);
        fillSearchColumns(excluded, p.DefaultField, p.DefaultOperator);
        QueryAfterOpen();
    } catch (...) {
        return std::nullopt;
    }
    if (exec() != QDialog::Accepted)
        return std::nullopt;
    // A ResultField outside the query's columns makes rowValue throw, which ends here without a
    // list.
    try {
        return resultList();
    } catch (...) {
        return std::nullopt;
    }
}

// The condition is cleared first, so one left from an earlier search does not narrow the new text.
// Open needs this opening to look up the active column among the fields.
void TF_PesquisaGlobal5Report::MontaConsulta()
{
    clearCondition();
    reopen();
}

// ResultField counts from 1 and, with several choices, leaves out the query's first column:
// ResultField 1 reads column 0 in single choice and column 1 in multiple choice.
std::vector<std::string> TF_PesquisaGlobal5Report::resultList()
{
    const bool multi = parametrosPesquisa.utilizaMultiplasSelecao;
    const int column = parametrosPesquisa.ResultField - 1 + (multi ? 1 : 0);
    std::vector<std::string> values;
    const int rows = Query.recordCount();
    if (multi) {
        // A lone row is returned even if it is not marked. With more rows the marks alone decide,
        // so confirming without a mark gives an empty list.
        if (rows == 1) {
            values.push_back(rowValue(Query, 0, column).toText());
        } else {
            for (int row = 0; row < rows; ++row)
                if (model().marked(row))
                    values.push_back(rowValue(Query, row, column).toText());
        }
    } else if (rows > 0) {
        values.push_back(rowValue(Query, currentRow(), column).toText());
    }
    return values;
}

// Open loaded the list without the state filter. This search applies the default state, so a query
// with an active column starts with the active rows.
void TF_PesquisaGlobal5Report::FormShow()
{
    Word_Search->setFocus();
    Word_Search->selectAll();
    // Set before the search: resetting them runs no search of its own.
    chkAtivos->setChecked(true);
    chkInativos->setChecked(false);
    runSearch(true);
}

// Both boxes off would give no condition in extraConditionLines, just like both on, so that case
// is refused here with a message. Without an active column the boxes do not count.
bool TF_PesquisaGlobal5Report::searchAllowed()
{
    if (!m_activeName.empty() && !chkAtivos->isChecked() && !chkInativos->isChecked()) {
        ui::messageDlg(QCoreApplication::translate(
                           "LookupDialog", "Informe uma das situações, \"Ativo\" ou \"Inativo\" !"),
                       ui::MsgKind::Information, {ui::MsgButton::OK}, this);
        return false;
    }
    return true;
}

// Equal boxes add nothing. Otherwise one line is returned: = 1 when chkAtivos is checked, = 0 when
// chkInativos is. It begins with AND, so it has to follow an existing condition.
std::vector<std::string> TF_PesquisaGlobal5Report::extraConditionLines()
{
    if (m_activeName.empty() || chkAtivos->isChecked() == chkInativos->isChecked())
        return {};
    return {" AND " + quotedIdentifier(m_activeName) +
            (chkAtivos->isChecked() ? " = 1 " : " = 0 ")};
}

// A changed box goes through the same handler as the search button, so the list follows at once.
void TF_PesquisaGlobal5Report::chkAtivosClick() { B_LocalizaClick(); }
void TF_PesquisaGlobal5Report::chkInativosClick() { B_LocalizaClick(); }

// Clicks outside the selection column leave the marks alone.
void TF_PesquisaGlobal5Report::gridClicked(const QModelIndex &index)
{
    if (index.isValid() && model().isSelectionColumn(index.column()))
        model().toggleMarked(index.row());
}

// Marks the row before confirming, as resultList would otherwise leave it out of a list of several
// rows. Rows marked earlier are returned along with it.
void TF_PesquisaGlobal5Report::cxGrid1DBTableView1DblClick()
{
    if (model().rowCount() == 0)
        return;
    if (model().hasSelectionColumn())
        model().setMarked(currentRow(), true);
    B_OKClick();
}

// how is 1 to mark, 0 to unmark and negative to invert. Inverting reads each row's own mark just
// before setting it, so rows do not affect each other.
void TF_PesquisaGlobal5Report::markAll(int how)
{
    if (model().rowCount() == 0)
        return;
    const QModelIndex current = DBGrid1->currentIndex();
    for (int row = 0; row < model().rowCount(); ++row)
        model().setMarked(row, how < 0 ? !model().marked(row) : how == 1);
    // Puts the cell that was current before the loop back, so that the user's place in the list is
    // kept.
    if (current.isValid())
        DBGrid1->setCurrentIndex(current);
}

void TF_PesquisaGlobal5Report::b_SelecionarTodosClick() { markAll(1); }
void TF_PesquisaGlobal5Report::b_DesmarcarTodosClick() { markAll(0); }
void TF_PesquisaGlobal5Report::b_InverterSelecaoClick() { markAll(-1); }

} // namespace orven::lookup
