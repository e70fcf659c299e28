// Every text a person reads in a window: its title, and for each control
// shown in it the caption, tool tip, group title, combo box items, place
// holder, column titles of a list and the items of its menus. Each text
// comes with where it was found, so that two walks of the same window in
// two languages can be compared place by place.
#pragma once

#include <QAbstractButton>
#include <QAbstractItemModel>
#include <QAbstractItemView>
#include <QAction>
#include <QComboBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QRegularExpression>
#include <QString>
#include <QStringList>
#include <QTableView>
#include <QWidget>

#include <set>
#include <string>
#include <utility>
#include <vector>

namespace test_support {

struct TextoTela {
    QString onde; // "B_Sair.text", "cmbQuebra.item3", ...
    QString texto;
};

inline QString nomeDe(const QObject *o, int ordem)
{
    return o->objectName().isEmpty() ? QString::fromLatin1(o->metaObject()->className()) +
                                           QLatin1Char('#') + QString::number(ordem)
                                     : o->objectName();
}

inline std::vector<TextoTela> textosDaTela(QWidget *janela)
{
    std::vector<TextoTela> out;
    auto junta = [&](const QString &onde, const QString &texto) {
        if (!texto.trimmed().isEmpty())
            out.push_back({onde, texto});
    };
    junta(QStringLiteral("janela.title"), janela->windowTitle());
    auto acoes = [&](const QString &dono, const QList<QAction *> &lista) {
        int i = 0;
        for (QAction *a : lista) {
            if (!a->isSeparator())
                junta(dono + QStringLiteral(".action") + QString::number(i), a->text());
            ++i;
        }
    };
    acoes(QStringLiteral("janela"), janela->actions());
    int ordem = 0;
    for (QWidget *w : janela->findChildren<QWidget *>()) {
        ++ordem;
        const QString nome = nomeDe(w, ordem);
        if (auto *menu = qobject_cast<QMenu *>(w)) { // menus count while closed
            acoes(nome, menu->actions());
            continue;
        }
        if (!w->isVisibleTo(janela))
            continue;
        junta(nome + QStringLiteral(".tip"), w->toolTip());
        if (auto *l = qobject_cast<QLabel *>(w))
            junta(nome + QStringLiteral(".text"), l->text());
        else if (auto *b = qobject_cast<QAbstractButton *>(w))
            junta(nome + QStringLiteral(".text"), b->text());
        else if (auto *g = qobject_cast<QGroupBox *>(w))
            junta(nome + QStringLiteral(".title"), g->title());
        else if (auto *c = qobject_cast<QComboBox *>(w)) {
            for (int i = 0; i < c->count(); ++i)
                junta(nome + QStringLiteral(".item") + QString::number(i), c->itemText(i));
        } else if (auto *e = qobject_cast<QLineEdit *>(w))
            junta(nome + QStringLiteral(".placeholder"), e->placeholderText());
        else if (auto *v = qobject_cast<QTableView *>(w); v && v->model()) {
            for (int c = 0; c < v->model()->columnCount(); ++c)
                if (!v->isColumnHidden(c))
                    junta(nome + QStringLiteral(".column") + QString::number(c),
                          v->model()->headerData(c, Qt::Horizontal).toString());
        }
        acoes(nome, w->actions());
    }
    return out;
}

// The words of a text, lower case, without the accelerator marks.
inline QStringList palavras(QString texto)
{
    texto.remove(QLatin1Char('&'));
    return texto.toLower().split(QRegularExpression(QStringLiteral("[^\\p{L}]+")),
                                 Qt::SkipEmptyParts);
}

// The texts that hold one of the words (given in lower case).
inline std::vector<std::string> comPalavras(const std::vector<TextoTela> &textos,
                                            const std::set<QString> &proibidas)
{
    std::vector<std::string> achados;
    for (const TextoTela &t : textos)
        for (const QString &p : palavras(t.texto))
            if (proibidas.count(p)) {
                achados.push_back((t.onde + QStringLiteral(": ") + t.texto).toStdString());
                break;
            }
    return achados;
}

// The places whose text did not change from one walk to the other (the
// walks of the same window in two languages), leaving out the texts given
// and the data shown (names and codes, written in capitals or digits).
inline std::vector<std::string> iguais(const std::vector<TextoTela> &antes,
                                       const std::vector<TextoTela> &depois,
                                       const std::set<QString> &podemFicar)
{
    auto dado = [](const QString &t) { return t == t.toUpper(); };
    std::vector<std::string> achados;
    for (const TextoTela &a : antes)
        for (const TextoTela &d : depois)
            if (a.onde == d.onde && a.texto == d.texto && !podemFicar.count(a.texto) &&
                !dado(a.texto))
                achados.push_back((a.onde + QStringLiteral(": ") + a.texto).toStdString());
    return achados;
}

} // namespace test_support
