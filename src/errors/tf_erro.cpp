// The error dialog and the exception translation.
#include "errors/tf_erro.h"

#include "data/sql_text.h"

#include "errors/tf_processarcontabilizacaoinconsistencia.h"
#include "platform/app/application.h"
#include "platform/db/errors.h"
#include "platform/db/query.h"
#include "platform/lang/language_dispatcher.h"

#include <QApplication>
#include <QClipboard>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLinearGradient>
#include <QMenu>
#include <QPainter>
#include <QPlainTextEdit>
#include <QScreen>
#include <QToolButton>

#include <memory>

namespace orven::errors {

// Shows an error to the user in a frameless modal dialog, or as a list of accounting
// inconsistencies. Both Translate overloads lead to translate, which chooses the path by looking
// for CTB_ONLINE in the message. The ordinary path asks the database for a readable text, fills
// Memo1 and blocks until the dialog closes; the accounting path opens a separate dialog and then
// runs a clean-up statement. The raw message stays in sMensagemTecnica, so the copy command can
// give both texts.
TF_Erro *F_Erro = nullptr;

namespace {

QPixmap backgroundPicture(QSize size)
{
    QPixmap pixmap(size);
    QPainter p(&pixmap);
    QLinearGradient g(0, 0, 0, size.height());
    g.setColorAt(0, QColor(235, 241, 250));
    g.setColorAt(1, Qt::white);
    p.fillRect(pixmap.rect(), g);
    p.setPen(QColor(0, 0, 128));
    // A one-pixel outline covers one pixel more than the rectangle's width and height. Without the
    // -1, the right and bottom edges would fall outside the pixmap.
    p.drawRect(pixmap.rect().adjusted(0, 0, -1, -1));
    return pixmap;
}

QPixmap errorIcon(QSize size)
{
    QPixmap pixmap(size);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setBrush(QColor(200, 30, 30));
    p.setPen(Qt::NoPen);
    // For the 53 by 57 icon d is 47, which puts the circle at (3, 5) with an equal margin on
    // opposite sides.
    const int d = std::min(size.width(), size.height()) - 6;
    const QRect circle((size.width() - d) / 2, (size.height() - d) / 2, d, d);
    p.drawEllipse(circle);
    QPen pen(Qt::white, 6, Qt::SolidLine, Qt::RoundCap);
    p.setPen(pen);
    // In that icon the stroke of the exclamation mark runs from y 15 to 31 at x 26. The point at y
    // 41 becomes a round dot through the six-pixel pen with round caps.
    p.drawLine(circle.center().x(), circle.top() + 10, circle.center().x(), circle.bottom() - 20);
    p.drawPoint(circle.center().x(), circle.bottom() - 10);
    return pixmap;
}

} // namespace

TF_Erro::TF_Erro(QWidget *parent) : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint)
{
    setObjectName("F_Erro");
    // Made at load, before the language is chosen: follows the translations.
    auto *t = new lang::Translator(nullptr, this, "TF_Erro");
    t->add([this](const QString &s) { setWindowTitle(s); },
           QT_TRANSLATE_NOOP("TF_Erro", "Mensagem"));
    setFixedSize(479, 208);
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::white);
    setPalette(pal);

    // Created first, so the later siblings lie above it; Memo1's transparent background lets the
    // gradient show through.
    Image1 = new QLabel(this);
    Image1->setGeometry(rect());
    Image1->setPixmap(backgroundPicture(size()));

    Image2 = new QLabel(this);
    Image2->setGeometry(16, 16, 53, 57);
    Image2->setPixmap(errorIcon(QSize(53, 57)));

    Memo1 = new QPlainTextEdit(this);
    Memo1->setObjectName("Memo1");
    Memo1->setReadOnly(true);
    Memo1->setFrameShape(QFrame::NoFrame);
    Memo1->setGeometry(84, 16, 379, 140);
    Memo1->setStyleSheet("QPlainTextEdit { color: navy; background: transparent; }");
    Memo1->setContextMenuPolicy(Qt::CustomContextMenu);
    Memo1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    Memo1->setLineWrapMode(QPlainTextEdit::WidgetWidth);

    SpeedButton1 = new QToolButton(this);
    SpeedButton1->setObjectName("SpeedButton1");
    t->add([this](const QString &s) { SpeedButton1->setText(s); },
           QT_TRANSLATE_NOOP("TF_Erro", "&OK"));
    SpeedButton1->setAutoRaise(true);
    SpeedButton1->setCursor(Qt::PointingHandCursor);
    // Clicking the button does not take the focus from the message.
    SpeedButton1->setFocusPolicy(Qt::NoFocus);
    SpeedButton1->setStyleSheet("QToolButton { color: navy; font-weight: bold; }");
    SpeedButton1->setGeometry(384, 168, 80, 28);

    PopupMenu1 = new QMenu(this);
    // The actions start without text; the callbacks registered with the translator supply it.
    Copiarinformaestcnicas1 = PopupMenu1->addAction(QString());
    Fechar1 = PopupMenu1->addAction(QString());
    t->add([this](const QString &s) { Copiarinformaestcnicas1->setText(s); },
           QT_TRANSLATE_NOOP("TF_Erro", "Copiar informações técnicas"));
    t->add([this](const QString &s) { Fechar1->setText(s); },
           QT_TRANSLATE_NOOP("TF_Erro", "Fechar"));
    // Either Enter key (the main one or the keypad's) closes the dialog
    // whatever has the focus (the message, as a rule).
    Fechar1->setShortcuts({QKeySequence(Qt::Key_Return), QKeySequence(Qt::Key_Enter)});
    Fechar1->setShortcutContext(Qt::WindowShortcut);
    // Adding the action to the dialog as well makes its shortcuts work while the popup menu is
    // closed.
    addAction(Fechar1);

    connect(SpeedButton1, &QToolButton::clicked, this,
            app::guarded([this] { SpeedButton1Click(); }));
    connect(Fechar1, &QAction::triggered, this, app::guarded([this] { SpeedButton1Click(); }));
    connect(Copiarinformaestcnicas1, &QAction::triggered, this,
            app::guarded([this] { Copiarinformaestcnicas1Click(); }));
    connect(Memo1, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &pos) { PopupMenu1->popup(Memo1->mapToGlobal(pos)); });
}

// Only a DatabaseError carries a code; for other exceptions 0 stands for "no code".
void TF_Erro::Translate(const std::exception &e)
{
    const auto *database = dynamic_cast<const db::DatabaseError *>(&e);
    translate(e.what(), database ? database->code() : 0);
}

void TF_Erro::Translate(const std::string &message) { translate(message, 0); }

void TF_Erro::translate(const std::string &message, int code)
{
    if (message.find("CTB_ONLINE") == std::string::npos)
        translateOrdinary(message, code);
    else
        translateAccounting();
}

void TF_Erro::translateOrdinary(const std::string &message, int code)
{
    // Stored before the lookup, so the copy command has the original message whether or not the
    // lookup succeeds.
    sMensagemTecnica = message;
    QString text;
    try {
        db::Query q;
        q.setSql(data::sqlText("mensagem_erro"));
        q.setParam("1", db::Value::text(message));
        q.open();
        text = QString::fromStdString(q.fieldByName("mensagem").asString());
    } catch (const std::exception &lookup) {
        // The lookup runs on the connection that just failed, which may be
        // gone: the user still sees the error itself, and why it is raw.
        std::string original = message;
        // The code is added only when its digits are not already in the message: "ORA-00942"
        // contains 942 and stays as it is, while "timeout" with code 12170 gains " (código
        // 12170)".
        if (code != 0 && original.find(std::to_string(code)) == std::string::npos)
            original +=
                QCoreApplication::translate("TF_Erro", " (código %1)").arg(code).toStdString();
        text = QString::fromStdString(original) + QLatin1Char('\n') +
               QCoreApplication::translate(
                   "TF_Erro", "Não foi possível obter a mensagem do banco de dados: ") +
               QString::fromStdString(lookup.what());
    }
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    Memo1->setPlainText(text);
    // Moves the top left corner so that the centres meet: on a 1920 by 1080 screen at the origin,
    // (959, 539) minus (239, 103) gives (720, 436).
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        move(screen->geometry().center() - rect().center());
    // Must come before exec, which returns only once the dialog is closed.
    Memo1->setFocus();
    exec();
}

void TF_Erro::translateAccounting()
{
    {
        // If this statement fails, its exception leaves at once, with neither list nor clean-up.
        // The inner scope releases the query before the list opens.
        db::Query q;
        q.setSql(data::sqlText("grava_inconsistencia"));
        q.execute();
    }
    // The list and the clean-up run even when one of them fails; the first
    // failure goes on after the clean-up.
    std::exception_ptr failure;
    try {
        // The dialog belongs to this try block, so it is destroyed before the clean-up statement
        // runs, also after an exception.
        auto dialog = std::make_unique<TF_ProcessarContabilizacaoInconsistencia>();
        dialog->reabreInconsistencias();
        if (dialog->Q_Inconsistencia.recordCount() > 0)
            dialog->exec();
    } catch (...) {
        failure = std::current_exception();
    }
    try {
        db::Query q;
        q.setSql(data::sqlText("zera_inconsistencia"));
        q.execute();
    } catch (...) {
        // A failure of the list takes precedence; one from the clean-up is kept only when the list
        // succeeded.
        if (!failure)
            failure = std::current_exception();
    }
    if (failure)
        std::rethrow_exception(failure);
}

// The button, the menu entry and both Enter keys end here. Closing ends exec but keeps the object
// for the next error.
void TF_Erro::SpeedButton1Click() { done(QDialog::Accepted); }

void TF_Erro::Copiarinformaestcnicas1Click()
{
    QStringList lines;
    lines << "****** Mensagem Exibida ******";
    // Splitting gives each displayed line its own CRLF in the loop below; the technical message is
    // added as one entry, with its inner breaks unchanged.
    lines << Memo1->toPlainText().split('\n');
    lines << "";
    lines << QString::fromUtf8("****** Mensagem Técnica ******");
    lines << QString::fromStdString(sMensagemTecnica);
    QString text;
    for (const QString &line : lines)
        text += line + "\r\n";
    QGuiApplication::clipboard()->setText(text);
}

} // namespace orven::errors
