// EST03's saved filters: the panel's state kept under a name the user
// gives, and one entry of "last filters", which the screen writes on every
// report run and when it closes with filters typed, so a stray Escape or a
// closed host costs one click, not the typing. Entries are per company
// (the session's) in the user's preferences file; the screen puts a state
// back through each field's exit handling, so a code that no longer exists
// meets the field's own check.
#pragma once

#include <QString>
#include <QStringList>

#include <optional>
#include <utility>
#include <vector>

namespace orven::stock {

// Field name and its text, in the order the screen puts them back.
using EstadoPainel = std::vector<std::pair<QString, QString>>;

class FiltrosSalvos {
public:
    // arquivo: the user's preferences file (empty: nothing is kept).
    FiltrosSalvos(QString arquivo, int empresa);

    // A damaged file is moved aside first (see abrePreferencias); salva and
    // exclui throw when the file cannot be written, saying why.
    QStringList nomes() const; // in alphabetical order
    std::optional<EstadoPainel> le(const QString &nome) const;
    void salva(const QString &nome, const EstadoPainel &estado);
    void exclui(const QString &nome);

    std::optional<EstadoPainel> ultimos() const;
    void salvaUltimos(const EstadoPainel &estado);

private:
    QString grupo() const;
    QString m_arquivo;
    int m_empresa;
};

} // namespace orven::stock
