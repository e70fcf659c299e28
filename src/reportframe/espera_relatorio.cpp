// The report run's wait: busy cursor, delayed progress window, cancel.
#include "reportframe/espera_relatorio.h"

#include "platform/db/statement_wait.h"
#include "platform/report/report_texts.h"

#include <QApplication>
#include <QProgressDialog>

namespace orven::reportframe {

EsperaRelatorio::EsperaRelatorio(QWidget *dono, std::function<void()> interrompe)
    : m_dono(dono), m_interrompe(std::move(interrompe))
{
    m_relogio.start();
    m_cursor.emplace();
    m_anterior = db::setStatementWaitHandler([this] { aguardando(); });
}

EsperaRelatorio::~EsperaRelatorio() { termina(); }

void EsperaRelatorio::termina()
{
    if (!m_ativa)
        return;
    m_ativa = false;
    db::setStatementWaitHandler(std::move(m_anterior));
    delete m_janela.data();
    m_cursor.reset();
}

void EsperaRelatorio::aguardando()
{
    if (!m_ativa || m_cancelado)
        return;
    const qint64 decorrido = m_relogio.elapsed();
    if (!m_janela && decorrido >= kAtrasoMs) {
        m_janela = new QProgressDialog(m_dono);
        m_janela->setObjectName(QStringLiteral("EsperaRelatorio"));
        m_janela->setWindowTitle(m_dono ? m_dono->windowTitle() : QString());
        m_janela->setWindowModality(Qt::ApplicationModal);
        m_janela->setRange(0, 0);
        m_janela->setMinimumDuration(0);
        m_janela->setAutoClose(false);
        m_janela->setAutoReset(false);
        m_janela->setCancelButtonText(report::reportText(report::ReportText::Cancel));
        QObject::connect(m_janela.data(), &QProgressDialog::canceled, m_janela.data(), [this] {
            m_cancelado = true;
            if (m_interrompe)
                m_interrompe();
        });
        // The window takes clicks: an arrow with the hourglass over it.
        QApplication::changeOverrideCursor(Qt::BusyCursor);
        m_janela->show();
    }
    if (m_janela) {
        const qint64 s = decorrido / 1000;
        m_janela->setLabelText(
            report::reportText(report::ReportText::Waiting)
                .arg(QStringLiteral("%1:%2").arg(s / 60).arg(s % 60, 2, 10, QLatin1Char('0'))));
    }
    // Until the (application modal) window is up, the user's input waits.
    QCoreApplication::processEvents(m_janela ? QEventLoop::AllEvents
                                             : QEventLoop::ExcludeUserInputEvents);
}

} // namespace orven::reportframe
