// The localizer of the library's own grid and editor texts (filter box,
// "no data" captions and the like). It loads an INI file whose sections are
// languages, in file order, and whose keys are the texts' resource names.
// Inactive, or with no text for a name, it gives the built-in text.
#pragma once

#include <QString>
#include <QStringList>

#include <map>
#include <vector>

namespace orven::lang {

class Localizer {
public:
    // Reads the file; a file that cannot be read raises std::runtime_error.
    void loadFromFile(const QString &path);
    int languageCount() const { return static_cast<int>(m_languages.size()); }
    QStringList languageNames() const;
    // Clamped to -1 .. languageCount() - 1.
    void setLanguageIndex(int index);
    int languageIndex() const { return m_index; }
    void setActive(bool active) { m_active = active; }
    bool isActive() const { return m_active; }

    QString text(const QString &name, const QString &builtIn) const;

private:
    struct Language {
        QString name;
        std::map<QString, QString> texts;
    };
    std::vector<Language> m_languages;
    int m_index = -1;
    bool m_active = false;
};

} // namespace orven::lang
