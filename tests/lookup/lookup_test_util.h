// What the lookup tests share: a development database attached as
// "Data_Base" with only the rows a test writes, and real key and mouse
// events for a dialog that runs its own modal loop.
#pragma once

#include "devdb/fixture.h"
#include "devdb/routines.h"
#include "platform/db/connection.h"
#include "platform/db/database.h"
#include "platform/db/sqlite/sqlite_driver.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QHeaderView>
#include <QTableView>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace lookup_test {

// The fixture's plant on "Data_Base", the server clock at noon of the
// fixture's day: what depends on the date (days in stock, validity) reads
// the plant as it was made, whatever day the tests run.
struct DevDatabase {
    DevDatabase()
    {
        orven::db::sqlite::setClock([today = fixture.today()] { return today + 0.5; });
        database.attach(connection.handle());
    }
    ~DevDatabase() { orven::db::sqlite::setClock(nullptr); }
    DevDatabase(const DevDatabase &) = delete;
    DevDatabase &operator=(const DevDatabase &) = delete;
    orven::devdb::Fixture fixture;
    orven::db::Connection connection{"SQLITE",
                                     orven::db::ParameterList({"SERVER NAME=" + fixture.path()})};
    orven::db::Database database{"Data_Base"};
};

// Runs steps once the dialog is shown and active; a dialog the steps leave
// open is cancelled afterwards, so a failing test never hangs.
inline void whenShown(QDialog &dialog, std::function<void()> steps)
{
    QTimer::singleShot(0, &dialog, [&dialog, steps = std::move(steps)] {
        if (QTest::qWaitForWindowActive(&dialog))
            steps();
        else
            ADD_FAILURE() << "the dialog was not shown";
        if (dialog.isVisible())
            dialog.reject();
    });
}

inline QWidget *focused() { return QApplication::focusWidget(); }

inline void key(Qt::Key k, Qt::KeyboardModifiers mods = Qt::NoModifier)
{
    QTest::keyClick(focused(), k, mods);
}

// Types text into the focused control; letters outside ASCII arrive as
// the keyboard sends them, as text with no key code of their own.
inline void type(const QString &text)
{
    for (const QChar ch : text) {
        if (ch.unicode() < 0x80)
            QTest::keyClick(focused(), ch.toLatin1());
        else
            QTest::sendKeyEvent(QTest::Click, focused(), Qt::Key_unknown, QString(ch),
                                Qt::NoModifier);
    }
}

inline void clickTitle(QTableView *grid, int column)
{
    QHeaderView *header = grid->horizontalHeader();
    const QPoint at(header->sectionViewportPosition(column) + header->sectionSize(column) / 2,
                    header->height() / 2);
    QTest::mouseClick(header->viewport(), Qt::LeftButton, Qt::NoModifier, at);
}

inline QPoint cellCentre(QTableView *grid, int row, int column)
{
    return grid->visualRect(grid->model()->index(row, column)).center();
}

inline void clickCell(QTableView *grid, int row, int column,
                      Qt::KeyboardModifiers mods = Qt::NoModifier)
{
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, mods, cellCentre(grid, row, column));
}

// What a person's double-click delivers: press, release, double-click, release.
inline void doubleClickCell(QTableView *grid, int row, int column)
{
    const QPoint at = cellCentre(grid, row, column);
    QTest::mousePress(grid->viewport(), Qt::LeftButton, Qt::NoModifier, at);
    QTest::mouseRelease(grid->viewport(), Qt::LeftButton, Qt::NoModifier, at);
    QTest::mouseDClick(grid->viewport(), Qt::LeftButton, Qt::NoModifier, at);
    if (grid->isVisible())
        QTest::mouseRelease(grid->viewport(), Qt::LeftButton, Qt::NoModifier, at);
}

// Opens the drop-down list with the mouse and clicks the item.
inline void choose(QComboBox *box, const QString &item)
{
    QTest::mouseClick(box, Qt::LeftButton);
    QAbstractItemView *list = box->view();
    const int row = box->findText(item);
    ASSERT_GE(row, 0) << item.toStdString();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(list->window()));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier,
                      list->visualRect(list->model()->index(row, 0)).center());
    if (list->window()->isVisible())
        key(Qt::Key_Return);
}

// The texts of one column of the grid, top to bottom.
inline std::vector<std::string> columnTexts(QTableView *grid, int column)
{
    std::vector<std::string> texts;
    for (int r = 0; r < grid->model()->rowCount(); ++r)
        texts.push_back(grid->model()->index(r, column).data().toString().toStdString());
    return texts;
}

inline std::vector<std::string> comboItems(QComboBox *box)
{
    std::vector<std::string> items;
    for (int i = 0; i < box->count(); ++i)
        items.push_back(box->itemText(i).toStdString());
    return items;
}

} // namespace lookup_test
