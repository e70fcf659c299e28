// Language dispatcher and per-form translators.
#include "platform/lang/language_dispatcher.h"

namespace orven::lang {

LanguageDispatcher::LanguageDispatcher(QStringList languageNames, QObject *parent)
    : QObject(parent), m_names(std::move(languageNames))
{
}

void LanguageDispatcher::setActiveLanguage(int language)
{
    if (language < 1 || language > m_names.size())
        return;
    m_active = language;
    emit languageChanged(language);
}

Translator::Translator(LanguageDispatcher *dispatcher, QObject *parent)
    : QObject(parent), m_dispatcher(dispatcher)
{
    if (m_dispatcher)
        connect(m_dispatcher, &LanguageDispatcher::languageChanged, this,
                [this](int language) { translate(language); });
}

void Translator::add(std::function<void(const QString &)> apply, QStringList textsPerLanguage)
{
    m_items.push_back({std::move(apply), std::move(textsPerLanguage)});
    if (m_dispatcher)
        translate(m_dispatcher->activeLanguage());
}

void Translator::translate(int language) const
{
    for (const Item &item : m_items) {
        const int index = language - 1;
        if (index >= 0 && index < item.texts.size())
            item.apply(item.texts[index]);
    }
}

} // namespace orven::lang
