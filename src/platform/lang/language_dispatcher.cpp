// Language dispatcher and per-form translators.
#include "platform/lang/language_dispatcher.h"

#include <QCoreApplication>
#include <QEvent>
#include <QLibraryInfo>
#include <QTranslator>

namespace orven::lang {

// Swaps the application's Qt translators when the language changes and sets the forms' texts
// again. LanguageDispatcher records the number, replaces the installed translators and then
// signals; each linked Translator answers by running its stored setters. A Translator also reacts
// to Qt's LanguageChange event, so one switch can run a setter more than once, and setters must
// bear repetition. Language names are matched without regard to case, and an empty code means that
// no translator is installed.
QString translationCode(const QString &languageName)
{
    if (languageName.compare(QLatin1String("Spanish"), Qt::CaseInsensitive) == 0)
        return QStringLiteral("es");
    if (languageName.compare(QLatin1String("English"), Qt::CaseInsensitive) == 0)
        return QStringLiteral("en");
    return {};
}

LanguageDispatcher::LanguageDispatcher(QStringList languageNames, QObject *parent)
    : QObject(parent), m_names(std::move(languageNames))
{}

LanguageDispatcher::~LanguageDispatcher() { removeTranslations(); }

void LanguageDispatcher::setActiveLanguage(int language)
{
    // Languages count from 1, so 0 is refused too; a refused number changes nothing and sends no
    // signal.
    if (language < 1 || language > m_names.size())
        return;
    // Must be set before the translators are installed: the events delivered in that call make
    // Translator::event read activeLanguage().
    m_active = language;
    installTranslations(language);
    emit languageChanged(language);
}

void LanguageDispatcher::removeTranslations()
{
    for (const auto &translator : m_translators)
        QCoreApplication::removeTranslator(translator.get());
    m_translators.clear();
}

void LanguageDispatcher::installTranslations(int language)
{
    // The old translators go first, so a language without a code ends up with none and shows the
    // source texts.
    removeTranslations();
    const QString code = translationCode(m_names[language - 1]);
    if (!code.isEmpty() && QCoreApplication::instance()) {
        // Qt's own first: translators installed later are asked first, and
        // the library's texts never share a context with Qt's.
        auto qt = std::make_unique<QTranslator>();
        // A file that does not load is skipped, and its texts stay as written in the source.
        if (qt->load(QLatin1String("qtbase_") + code,
                     QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
            m_translators.push_back(std::move(qt));
        auto own = std::make_unique<QTranslator>();
        if (own->load(QLatin1String(":/i18n/orven_") + code))
            m_translators.push_back(std::move(own));
        for (const auto &translator : m_translators)
            QCoreApplication::installTranslator(translator.get());
    }
    // Qt tells its windows of the change by posted events; forms re-translate
    // before this call returns.
    if (QCoreApplication::instance())
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LanguageChange);
}

Translator::Translator(LanguageDispatcher *dispatcher, QObject *parent, const char *context)
    : QObject(parent), m_dispatcher(dispatcher), m_context(context)
{
    // Passing this as the context object ends the connection with the translator, so the lambda
    // cannot run on a destroyed one.
    if (m_dispatcher)
        connect(m_dispatcher, &LanguageDispatcher::languageChanged, this,
                [this](int language) { translate(language); });
}

void Translator::add(std::function<void(const QString &)> apply, QStringList textsPerLanguage)
{
    m_items.push_back({std::move(apply), std::move(textsPerLanguage)});
    // The parameter apply hides the method of that name, hence this->; it has also been moved
    // from, so the stored item is used.
    this->apply(m_items.back(), language());
}

void Translator::add(std::function<void(const QString &)> apply, const char *text)
{
    add(std::move(apply), m_context, text);
}

void Translator::add(std::function<void(const QString &)> apply, const char *context,
                     const char *text)
{
    // The item keeps the bare context and text pointers, so both must outlive the translator, as
    // string literals do.
    m_items.push_back({std::move(apply), {}, context, text});
    this->apply(m_items.back(), language());
}

int Translator::language() const { return m_dispatcher ? m_dispatcher->activeLanguage() : 0; }

void Translator::apply(const Item &item, int language) const
{
    // A non-null text marks an item translated by Qt, for which the language number plays no part.
    if (item.text) {
        item.apply(QCoreApplication::translate(item.context, item.text));
        return;
    }
    // Language 2 takes texts[1]. With no dispatcher the number is 0 and the index -1, so the
    // setter is not called; the same holds for a language beyond the list.
    const int index = language - 1;
    if (index >= 0 && index < item.texts.size())
        item.apply(item.texts[index]);
}

void Translator::translate(int language) const
{
    // Setters run while the list is being walked, so a setter must not call add() on the same
    // translator.
    for (const Item &item : m_items)
        apply(item, language);
}

bool Translator::event(QEvent *event)
{
    // A widget passes the application's LanguageChange on to its children.
    if (event->type() == QEvent::LanguageChange)
        translate(language());
    return QObject::event(event);
}

} // namespace orven::lang
