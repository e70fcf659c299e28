// Saved filters in the user's preferences file. A state is stored as one
// list of alternating field names and texts, so its order survives the
// INI file (QSettings sorts keys); a name is stored percent-encoded, so any
// text the user types ('/', '=', accents) is one key.
#include "stock/filtros_salvos.h"

#include "reportframe/preferencias_usuario.h"

#include <QSettings>
#include <QUrl>

#include <algorithm>
#include <memory>

namespace orven::stock {

namespace {

QStringList comoLista(const EstadoPainel &estado)
{
    QStringList lista;
    for (const auto &[campo, valor] : estado)
        lista << campo << valor;
    return lista;
}

std::optional<EstadoPainel> comoEstado(const QVariant &valor)
{
    if (!valor.isValid())
        return std::nullopt;
    const QStringList lista = valor.toStringList();
    EstadoPainel estado;
    for (qsizetype i = 0; i + 1 < lista.size(); i += 2)
        estado.emplace_back(lista[i], lista[i + 1]);
    return estado;
}

QString chave(const QString &nome) { return QString::fromLatin1(QUrl::toPercentEncoding(nome)); }

} // namespace

FiltrosSalvos::FiltrosSalvos(QString arquivo, int empresa)
    : m_arquivo(std::move(arquivo)), m_empresa(empresa)
{}

QString FiltrosSalvos::grupo() const { return QStringLiteral("EST03_empresa_%1").arg(m_empresa); }

QStringList FiltrosSalvos::nomes() const
{
    if (m_arquivo.isEmpty())
        return {};
    const std::unique_ptr<QSettings> s = reportframe::abrePreferencias(m_arquivo);
    s->beginGroup(grupo() + QStringLiteral("/filtros"));
    QStringList nomes;
    for (const QString &k : s->childKeys())
        nomes << QUrl::fromPercentEncoding(k.toLatin1());
    std::sort(nomes.begin(), nomes.end(), [](const QString &a, const QString &b) {
        return QString::localeAwareCompare(a, b) < 0;
    });
    return nomes;
}

std::optional<EstadoPainel> FiltrosSalvos::le(const QString &nome) const
{
    if (m_arquivo.isEmpty())
        return std::nullopt;
    return comoEstado(reportframe::abrePreferencias(m_arquivo)->value(
        grupo() + QStringLiteral("/filtros/") + chave(nome)));
}

void FiltrosSalvos::salva(const QString &nome, const EstadoPainel &estado)
{
    if (m_arquivo.isEmpty())
        return;
    const std::unique_ptr<QSettings> s = reportframe::abrePreferencias(m_arquivo);
    s->setValue(grupo() + QStringLiteral("/filtros/") + chave(nome), comoLista(estado));
    reportframe::gravaPreferencias(*s);
}

void FiltrosSalvos::exclui(const QString &nome)
{
    if (m_arquivo.isEmpty())
        return;
    const std::unique_ptr<QSettings> s = reportframe::abrePreferencias(m_arquivo);
    s->remove(grupo() + QStringLiteral("/filtros/") + chave(nome));
    reportframe::gravaPreferencias(*s);
}

std::optional<EstadoPainel> FiltrosSalvos::ultimos() const
{
    if (m_arquivo.isEmpty())
        return std::nullopt;
    return comoEstado(reportframe::abrePreferencias(m_arquivo)->value(grupo() +
                                                                      QStringLiteral("/ultimos")));
}

void FiltrosSalvos::salvaUltimos(const EstadoPainel &estado)
{
    if (m_arquivo.isEmpty())
        return;
    // Kept as well as the file allows: a run never fails for its last filters.
    reportframe::abrePreferencias(m_arquivo)->setValue(grupo() + QStringLiteral("/ultimos"),
                                                       comoLista(estado));
}

} // namespace orven::stock
