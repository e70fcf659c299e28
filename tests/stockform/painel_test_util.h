// What the form tests share: the panel's plant on a development database
// attached as "Data_Base", the shared lookup dialogs, message boxes and
// escaped errors recorded instead of shown, and a shown, active EST03 form
// driven by keys and clicks.
#pragma once

#include "lookup/lookup_test_util.h"
#include "stock/painel_fixture.h"

#include "lookup/tf_pesquisaglobal5.h"
#include "lookup/tf_pesquisaglobal5report.h"
#include "platform/app/application.h"
#include "platform/ui/message_box.h"
#include "stock/painel_widgets.h"
#include "stock/tf_restoquegeral.h"

#include <QCheckBox>
#include <QComboBox>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPointer>
#include <QRadioButton>
#include <QToolButton>

#include <memory>
#include <string>
#include <vector>

namespace painel_test {

using namespace orven;
using namespace lookup_test;

class PainelEst03 : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!lookup::F_PesquisaGlobal5)
            lookup::F_PesquisaGlobal5 = new lookup::TF_PesquisaGlobal5();
        if (!lookup::F_PesquisaGlobal5Report)
            lookup::F_PesquisaGlobal5Report = new lookup::TF_PesquisaGlobal5Report();
        stock::testing::plantaDoPainel(db.fixture);
        stock::testing::empresaAtual(1);
        ui::setMessageResponder([this](const ui::MessageRequest &r) {
            mensagens.push_back(r);
            return ui::MsgButton::OK;
        });
        app::Application::instance().setExceptionHandler(
            [this](const std::exception &e) { erros.push_back(e.what()); });
        form = std::make_unique<stock::TF_REstoqueGeral>();
        form->show();
        ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    }

    void TearDown() override
    {
        form.reset();
        ui::setMessageResponder({});
        app::Application::instance().setExceptionHandler({});
    }

    // Puts the focus in a field, replaces its text by typing, and leaves
    // it with Tab (the exit handling runs).
    void digita(QWidget *campo, const QString &texto)
    {
        campo->setFocus(Qt::MouseFocusReason);
        QTest::keyClick(campo, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(campo, Qt::Key_Backspace);
        type(texto);
        key(Qt::Key_Tab);
    }

    std::vector<std::string> textos() const
    {
        std::vector<std::string> out;
        for (const ui::MessageRequest &m : mensagens)
            out.push_back(m.text.toStdString());
        return out;
    }

    DevDatabase db;
    std::vector<ui::MessageRequest> mensagens;
    std::vector<std::string> erros;
    std::unique_ptr<stock::TF_REstoqueGeral> form;
};

// Runs steps on the next modal dialog once it is shown; a dialog the steps
// leave open is cancelled, so a failing test never hangs.
inline void quandoAbrir(std::function<void(QDialog &)> passos)
{
    QTimer::singleShot(0, [passos = std::move(passos)] {
        QDialog *d = nullptr;
        const bool shown = QTest::qWaitFor(
            [&] {
                d = qobject_cast<QDialog *>(QApplication::activeModalWidget());
                return d && d->isVisible();
            },
            3000);
        if (!shown) {
            ADD_FAILURE() << "no dialog was shown";
            return;
        }
        if (!QTest::qWaitForWindowActive(d))
            ADD_FAILURE() << "the dialog was not activated";
        passos(*d);
        if (d->isVisible())
            d->reject();
    });
}

// As quandoAbrir, for a dialog opened over another modal window or from a
// menu: it looks every 20 ms without waiting in between, so the click that
// opens the dialog is never held up by it, and it skips the modal window
// already open when called.
inline void quandoAbrirOutro(std::function<void(QDialog &)> passos)
{
    QPointer<QWidget> aberto = QApplication::activeModalWidget();
    auto *vigia = new QTimer;
    auto inicio = std::make_shared<QElapsedTimer>();
    inicio->start();
    QObject::connect(vigia, &QTimer::timeout, [vigia, inicio, aberto, passos = std::move(passos)] {
        auto *d = qobject_cast<QDialog *>(QApplication::activeModalWidget());
        if (!d || d == aberto || !d->isVisible()) {
            if (inicio->elapsed() > 5000) {
                vigia->stop();
                vigia->deleteLater();
                ADD_FAILURE() << "no dialog was shown";
            }
            return;
        }
        vigia->stop();
        vigia->deleteLater();
        if (!QTest::qWaitForWindowActive(d))
            ADD_FAILURE() << "the dialog was not activated";
        passos(*d);
        if (d->isVisible())
            d->reject();
    });
    vigia->start(20);
}

// The pop-up menu once it is open (a menu button's), or null after 3 s.
inline QMenu *menuAberto()
{
    QMenu *menu = nullptr;
    const bool aberto = QTest::qWaitFor(
        [&] {
            menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
            return menu && menu->isVisible();
        },
        3000);
    return aberto ? menu : nullptr;
}

// A table of 2,048 rows on "Data_Base" whose self-join of billions of rows
// ends only when interrupted: a statement that keeps a run waiting.
inline void preparaConsultaLonga()
{
    orven::db::Query q("Data_Base");
    q.setSql("CREATE TABLE LONGA (N NUMBER)");
    q.execute();
    q.setSql("INSERT INTO LONGA VALUES (1)");
    q.execute();
    for (int i = 0; i < 11; ++i) {
        q.setSql("INSERT INTO LONGA SELECT N + 1 FROM LONGA");
        q.execute();
    }
}

// Clicks a check box or radio button on its box, where a person clicks.
inline void marca(QAbstractButton *b)
{
    QTest::mouseClick(b, Qt::LeftButton, Qt::NoModifier, QPoint(7, b->height() / 2));
}

// Waits until the form is active again after a dialog closed.
// (The offscreen platform does not hand the activation back by itself.)
inline void volta(QWidget *form)
{
    QApplication::processEvents();
    form->activateWindow();
    if (!QTest::qWaitForWindowActive(form))
        ADD_FAILURE() << "the form was not activated again";
}

// Marks the row of the lookup whose column holds the text and confirms it.
inline void escolhe(orven::lookup::LookupDialog &d, int coluna, const std::string &texto)
{
    const auto valores = columnTexts(d.DBGrid1, coluna);
    const auto it = std::find(valores.begin(), valores.end(), texto);
    ASSERT_NE(it, valores.end()) << texto;
    clickCell(d.DBGrid1, static_cast<int>(it - valores.begin()), coluna);
    QTest::mouseClick(d.B_OK, Qt::LeftButton);
}

} // namespace painel_test
