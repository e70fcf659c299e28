// The language dispatcher: a numbered list of languages (1, 2, 3, ...) and
// the active one. Setting a language installs its translations in the
// application (the library's own, compiled from translations/*.ts, and
// Qt's for its own dialogs and buttons), so that every text made afterwards
// through QCoreApplication::translate comes out in that language, and tells
// the translators linked to it to re-translate their forms' texts.
// Language 1 is the language the texts are written in: no translation.
#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <vector>

class QTranslator;

namespace orven::lang {

class LanguageDispatcher : public QObject {
    Q_OBJECT
public:
    explicit LanguageDispatcher(QStringList languageNames, QObject *parent = nullptr);
    ~LanguageDispatcher() override;

    const QStringList &languageNames() const { return m_names; }
    int activeLanguage() const { return m_active; }
    // A number outside 1..count is ignored.
    void setActiveLanguage(int language);

signals:
    void languageChanged(int language);

private:
    void installTranslations(int language);
    void removeTranslations();

    QStringList m_names;
    int m_active = 1;
    std::vector<std::unique_ptr<QTranslator>> m_translators;
};

// The code of a language's translation files ("es" for "Spanish", "en" for
// "English"); empty for the language the texts are written in, and for a
// name without translations.
QString translationCode(const QString &languageName);

// One form's translations. Each item is a setter and either its text per
// language (by the language's number) or a text to translate in the
// translator's context (marked with QT_TRANSLATE_NOOP in that context so
// that lupdate finds it). Items are applied when added, when the
// dispatcher's language changes, and when the application's translations
// change (a translator without a dispatcher follows those alone).
class Translator : public QObject {
    Q_OBJECT
public:
    explicit Translator(LanguageDispatcher *dispatcher, QObject *parent = nullptr,
                        const char *context = nullptr);

    void add(std::function<void(const QString &)> apply, QStringList textsPerLanguage);
    void add(std::function<void(const QString &)> apply, const char *text);
    // The same with a context of the text's own (texts shared by forms).
    void add(std::function<void(const QString &)> apply, const char *context, const char *text);
    void translate(int language) const;
    LanguageDispatcher *dispatcher() const { return m_dispatcher; }

protected:
    bool event(QEvent *event) override;

private:
    struct Item {
        std::function<void(const QString &)> apply;
        QStringList texts;             // per language, or
        const char *context = nullptr; // a text to translate
        const char *text = nullptr;
    };
    void apply(const Item &item, int language) const;
    int language() const;

    LanguageDispatcher *m_dispatcher;
    const char *m_context;
    std::vector<Item> m_items;
};

} // namespace orven::lang
