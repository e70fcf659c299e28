// INI-file localizer. Parsed by hand because QSettings sorts sections, and
// the order of the languages in the file is what the index counts.
#include "platform/lang/localizer.h"

#include <QFile>
#include <QTextStream>

#include <algorithm>
#include <stdexcept>

namespace orven::lang {

// Reads texts grouped by language from an INI file and looks them up by name, falling back on the
// caller's built-in text. The new list is built aside and replaces the old one at the end, so a
// file that cannot be opened leaves the loaded languages in place.
void Localizer::loadFromFile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        throw std::runtime_error("Cannot open file \"" + path.toStdString() + "\". " +
                                 file.errorString().toStdString());
    std::vector<Language> languages;
    QTextStream in(&file);
    while (!in.atEnd()) {
        const QString line = in.readLine().trimmed();
        if (line.isEmpty() || line.startsWith(';'))
            continue;
        if (line.startsWith('[') && line.endsWith(']')) {
            languages.push_back({line.mid(1, line.size() - 2), {}});
            continue;
        }
        const int eq = line.indexOf('=');
        // Lines before the first section or without a key are dropped, and a repeated key keeps
        // its last text. "A = b" stores " b" under "A", because blanks after '=' are kept.
        if (eq > 0 && !languages.empty())
            languages.back().texts[line.left(eq).trimmed()] = line.mid(eq + 1);
    }
    m_languages = std::move(languages);
    // Fits the kept index to the new list: index 3 becomes 1 when the file has two languages.
    setLanguageIndex(m_index);
}

QStringList Localizer::languageNames() const
{
    QStringList names;
    for (const Language &l : m_languages)
        names << l.name;
    return names;
}

void Localizer::setLanguageIndex(int index)
{
    // With no languages loaded both bounds are -1, which text() treats as no language.
    m_index = std::clamp(index, -1, languageCount() - 1);
}

QString Localizer::text(const QString &name, const QString &builtIn) const
{
    if (!m_active || m_index < 0 || m_index >= languageCount())
        return builtIn;
    const auto &texts = m_languages[m_index].texts;
    const auto it = texts.find(name);
    return it == texts.end() ? builtIn : it->second;
}

} // namespace orven::lang
