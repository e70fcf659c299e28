// The user's preferences file and the print dialog's memory.
#include "reportframe/preferencias_usuario.h"

#include "platform/db/connection.h"
#include "platform/db/database.h"
#include "platform/report/report.h"
#include "platform/settings/settings.h"

#include "platform/ui/message_box.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QStringDecoder>

#include <stdexcept>

namespace orven::reportframe {

namespace {

QString traduz(const char *text) { return QCoreApplication::translate("Preferencias", text); }

// The INI reader skips what it cannot read, so a damaged file reads as
// fewer entries (or none) and the next write would make the loss final.
// The program writes UTF-8 text: control bytes (the NULs of a crash among
// them) or bytes that are no UTF-8 were not written by it or by an editor.
bool danificado(const QString &arquivo)
{
    QFile f(arquivo);
    if (!f.open(QIODevice::ReadOnly))
        return false; // not there yet, or unreadable: nothing to move aside
    const QByteArray bytes = f.readAll();
    for (const char c : bytes)
        if (static_cast<unsigned char>(c) < 0x20 && c != '\t' && c != '\n' && c != '\r')
            return true;
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString texto = utf8(bytes);
    if (utf8.hasError())
        return true;
    return QSettings(arquivo, QSettings::IniFormat).status() == QSettings::FormatError;
}

// Why the file at arquivo cannot be written, in the user's words.
QString motivoDaFalha(const QString &arquivo)
{
    const QFileInfo info(arquivo);
    const QFileInfo pasta(info.absolutePath());
    if (info.fileName().toUtf8().size() > 255)
        return traduz(QT_TRANSLATE_NOOP("Preferencias", "o nome do arquivo é longo demais"));
    if (!pasta.exists())
        return traduz(QT_TRANSLATE_NOOP("Preferencias", "a pasta não existe e não pôde ser criada"));
    if (!pasta.isWritable() || (info.exists() && !info.isWritable()))
        return traduz(QT_TRANSLATE_NOOP("Preferencias", "não há permissão de escrita"));
    return traduz(QT_TRANSLATE_NOOP("Preferencias", "o disco recusou a gravação"));
}

} // namespace

std::unique_ptr<QSettings> abrePreferencias(const QString &arquivo)
{
    if (danificado(arquivo)) {
        const QString guardado =
            arquivo + QStringLiteral(".damaged-") +
            QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-hhmmss"));
        if (QFile::rename(arquivo, guardado)) {
            const QSettings antigo(guardado, QSettings::IniFormat);
            auto novo = std::make_unique<QSettings>(arquivo, QSettings::IniFormat);
            for (const QString &chave : antigo.allKeys())
                novo->setValue(chave, antigo.value(chave));
            novo->sync();
            ui::messageDlg(
                traduz(QT_TRANSLATE_NOOP("Preferencias",
                                         "O arquivo de preferências %1 estava danificado e foi "
                                         "guardado como %2. As preferências que puderam ser lidas "
                                         "foram mantidas."))
                    .arg(QDir::toNativeSeparators(arquivo), QDir::toNativeSeparators(guardado)),
                ui::MsgKind::Warning, {ui::MsgButton::OK});
            return novo;
        }
    }
    return std::make_unique<QSettings>(arquivo, QSettings::IniFormat);
}

void gravaPreferencias(QSettings &preferencias)
{
    preferencias.sync();
    if (preferencias.status() != QSettings::NoError)
        throw std::runtime_error(
            traduz(QT_TRANSLATE_NOOP("Preferencias",
                                     "Não foi possível gravar as preferências em %1: %2."))
                .arg(QDir::toNativeSeparators(preferencias.fileName()),
                     motivoDaFalha(preferencias.fileName()))
                .toStdString());
}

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
        const std::unique_ptr<QSettings> s = abrePreferencias(arquivo);
        escolha.printerName = s->value(QStringLiteral("impressao/impressora")).toString();
        escolha.outputFile = s->value(QStringLiteral("impressao/arquivo")).toString();
        return escolha;
    };
    memoria.save = [](const report::PrinterChoice &escolha) {
        const QString arquivo = arquivoPreferencias();
        if (arquivo.isEmpty())
            return;
        const std::unique_ptr<QSettings> s = abrePreferencias(arquivo);
        s->setValue(QStringLiteral("impressao/impressora"), escolha.printerName);
        s->setValue(QStringLiteral("impressao/arquivo"), escolha.outputFile);
    };
    report::setPrinterMemory(std::move(memoria));
}

} // namespace orven::reportframe
