// The language dispatcher: a numbered list of languages (1, 2, 3, ...) and
// the active one. Translators linked to it re-translate their form's texts
// whenever the active language changes.
#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

namespace orven::lang {

class LanguageDispatcher : public QObject {
    Q_OBJECT
public:
    explicit LanguageDispatcher(QStringList languageNames, QObject *parent = nullptr);

    const QStringList &languageNames() const { return m_names; }
    int activeLanguage() const { return m_active; }
    // A number outside 1..count is ignored.
    void setActiveLanguage(int language);

signals:
    void languageChanged(int language);

private:
    QStringList m_names;
    int m_active = 1;
};

// One form's translations: each item is a setter and its text per language.
class Translator : public QObject {
    Q_OBJECT
public:
    explicit Translator(LanguageDispatcher *dispatcher, QObject *parent = nullptr);

    void add(std::function<void(const QString &)> apply, QStringList textsPerLanguage);
    void translate(int language) const;
    LanguageDispatcher *dispatcher() const { return m_dispatcher; }

private:
    struct Item {
        std::function<void(const QString &)> apply;
        QStringList texts;
    };
    LanguageDispatcher *m_dispatcher;
    std::vector<Item> m_items;
};

} // namespace orven::lang
