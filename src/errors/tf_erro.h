// TF_Erro: the error dialog that every error escaping a library form's
// event handler reaches. An ordinary error is shown as the database's
// translation of its raw text, and the raw text is kept for "Copiar
// informações técnicas"; an error of the ERP's on-line accounting
// ("CTB_ONLINE") has the database record the pending accounting
// inconsistencies, lists them (TF_ProcessarContabilizacaoInconsistencia)
// and clears them, also when the listing fails.
#pragma once

#include <QDialog>

#include <exception>
#include <string>

class QLabel;
class QMenu;
class QPlainTextEdit;
class QToolButton;

namespace orven::errors {

class TF_Erro : public QDialog {
public:
    explicit TF_Erro(QWidget *parent = nullptr);

    // The application's exception handler. When the database's message
    // lookup fails, the dialog shows the raw text with its code and, on a
    // second line, why it could not be translated.
    void Translate(const std::exception &e);
    void Translate(const std::string &message);

    void SpeedButton1Click();
    void Copiarinformaestcnicas1Click();

    QPlainTextEdit *Memo1 = nullptr;
    QToolButton *SpeedButton1 = nullptr;
    QMenu *PopupMenu1 = nullptr;
    QAction *Copiarinformaestcnicas1 = nullptr;
    QAction *Fechar1 = nullptr;
    QLabel *Image1 = nullptr;
    QLabel *Image2 = nullptr;

    const std::string &mensagemTecnica() const { return sMensagemTecnica; }

private:
    void translate(const std::string &message, int code);
    void translateOrdinary(const std::string &message, int code);
    void translateAccounting();

    std::string sMensagemTecnica;
};

// The instance the library creates at load.
extern TF_Erro *F_Erro;

} // namespace orven::errors
