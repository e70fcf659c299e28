// The user's preferences file and the print dialog's memory.
#include "reportframe/preferencias_usuario.h"

#include "platform/db/connection.h"
#include "platform/db/database.h"
#include "platform/report/report.h"
#include "platform/settings/settings.h"

#include <QSettings>

namespace orven::reportframe {

QString arquivoPreferencias()
{
    db::Database *base = db::Database::find("Data_Base");
    db::Connection *conexao = base ? base->connectionOrNull() : nullptr;
    if (!conexao)
        return {};
    return QString::fromStdString(settings::userFilePath(conexao->userName()));
}

void lembraImpressoraDoUsuario()
{
    report::PrinterMemory memoria;
    memoria.load = [] {
        report::PrinterChoice escolha;
        const QString arquivo = arquivoPreferencias();
        if (arquivo.isEmpty())
            return escolha;
        const QSettings s(arquivo, QSettings::IniFormat);
        escolha.printerName = s.value(QStringLiteral("impressao/impressora")).toString();
        escolha.outputFile = s.value(QStringLiteral("impressao/arquivo")).toString();
        return escolha;
    };
    memoria.save = [](const report::PrinterChoice &escolha) {
        const QString arquivo = arquivoPreferencias();
        if (arquivo.isEmpty())
            return;
        QSettings s(arquivo, QSettings::IniFormat);
        s.setValue(QStringLiteral("impressao/impressora"), escolha.printerName);
        s.setValue(QStringLiteral("impressao/arquivo"), escolha.outputFile);
    };
    report::setPrinterMemory(std::move(memoria));
}

} // namespace orven::reportframe
