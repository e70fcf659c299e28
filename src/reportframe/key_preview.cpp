// Key preview through an application event filter: key events reach the
// application's filters before the focused widget's own handlers, which is
// the order a form with key preview needs.
#include "reportframe/key_preview.h"

#include <QApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QTableView>
#include <QTextEdit>

#include <vector>

namespace orven::reportframe {

KeyPreview::KeyPreview(QWidget *form, std::function<bool(QKeyEvent *)> handler)
    : QObject(form), m_form(form), m_handler(std::move(handler))
{
    qApp->installEventFilter(this);
}

bool KeyPreview::eventFilter(QObject *watched, QEvent *event)
{
    if (!m_enabled || event->type() != QEvent::KeyPress)
        return false;
    // Only the first delivery, to the focused control: a key the control
    // ignores travels up to its parents and must not be previewed again.
    QWidget *focused = QApplication::focusWidget();
    if (watched != focused || !focused || focused->window() != m_form)
        return false;
    return m_handler(static_cast<QKeyEvent *>(event));
}

bool isEnterChar(const QKeyEvent *event)
{
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    const auto blocking = Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier;
    return enter && !(event->modifiers() & blocking);
}

namespace {

template <typename T>
T *selfOrAncestor(QWidget *w)
{
    for (; w; w = w->parentWidget()) {
        if (auto *t = qobject_cast<T *>(w))
            return t;
        if (w->isWindow())
            break;
    }
    return nullptr;
}

void selectNextColumn(QTableView *grid)
{
    const QAbstractItemModel *model = grid->model();
    if (!model || model->columnCount() == 0 || model->rowCount() == 0)
        return;
    const QModelIndex current = grid->currentIndex();
    const int row = current.isValid() ? current.row() : 0;
    // Columns in the order they are shown, hidden ones left out.
    const QHeaderView *header = grid->horizontalHeader();
    std::vector<int> shown;
    for (int visual = 0; visual < header->count(); ++visual) {
        const int logical = header->logicalIndex(visual);
        if (!grid->isColumnHidden(logical))
            shown.push_back(logical);
    }
    if (shown.empty())
        return;
    int next = shown.front();
    if (current.isValid()) {
        const int visual = header->visualIndex(current.column());
        for (int candidate : shown)
            if (header->visualIndex(candidate) > visual) {
                next = candidate;
                break;
            }
    }
    grid->setCurrentIndex(model->index(row, next));
}

} // namespace

bool applyEnterRule(QWidget *focused, const std::function<void()> &moveNext)
{
    if (!focused)
        return false;
    if (auto *grid = selfOrAncestor<QTableView>(focused)) {
        selectNextColumn(grid);
        // The grid gets the key; an in-place editor is closed by the move.
        return focused != grid;
    }
    if (selfOrAncestor<QPlainTextEdit>(focused) || selfOrAncestor<QTextEdit>(focused))
        return false;
    moveNext();
    return true;
}

} // namespace orven::reportframe
