// EsperaRelatorio: what a person sees between a click on a report button
// and the report's first page. The mouse turns busy at once; past half a
// second of database work a progress window shows the time gone by and a
// "Cancelar" button, which interrupts the statement running on the
// connection. The window lives off the database layer's statement-wait
// hook, so it stays alive while a long query blocks the screen's thread.
#pragma once

#include "platform/ui/wait_cursor.h"

#include <QElapsedTimer>
#include <QPointer>
#include <QProgressDialog>
#include <QString>

#include <functional>
#include <optional>

class QWidget;

namespace orven::reportframe {

class EsperaRelatorio {
public:
    // interrompe stops the statement running (the connection's interrupt).
    EsperaRelatorio(QWidget *dono, std::function<void()> interrompe);
    ~EsperaRelatorio();
    EsperaRelatorio(const EsperaRelatorio &) = delete;
    EsperaRelatorio &operator=(const EsperaRelatorio &) = delete;

    // The user pressed "Cancelar".
    bool cancelado() const { return m_cancelado; }
    // The wait is over (the first page is about to show, or a dialog
    // comes): the window goes, the cursor comes back, the hook is removed.
    void termina();

    // The progress window, while it is shown (tests).
    QProgressDialog *janela() const { return m_janela.data(); }

    // How long the database may work before the window shows.
    static constexpr int kAtrasoMs = 500;

private:
    void aguardando();

    QWidget *m_dono;
    std::function<void()> m_interrompe;
    std::function<void()> m_anterior; // the wait handler this one replaced
    QElapsedTimer m_relogio;
    QPointer<QProgressDialog> m_janela;
    bool m_cancelado = false;
    bool m_ativa = true;
    std::optional<ui::WaitCursor> m_cursor;
};

} // namespace orven::reportframe
