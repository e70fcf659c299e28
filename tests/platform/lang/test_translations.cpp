// The screens' translations: the dispatcher installs the library's own and
// Qt's for languages 2 and 3 and removes them for 1, so that a text made
// afterwards comes out in the chosen language; and every text of the
// translation sources has a translation that keeps its place markers
// (%1, %2), its accelerator mark and its line breaks.
#include "platform/lang/language_dispatcher.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QFile>
#include <QRegularExpression>
#include <QXmlStreamReader>

#include <memory>

namespace {

using orven::lang::LanguageDispatcher;
using orven::lang::Translator;

// QCoreApplication keeps references to argc and argv for as long as it lives, so all three are
// static. An instance that already exists is used as it is, since a process may hold just one; one
// made here is not deleted.
QCoreApplication &application()
{
    static int argc = 1;
    static char name[] = "orven_lang_tests";
    static char *argv[] = {name, nullptr};
    static QCoreApplication *app = QCoreApplication::instance() ? QCoreApplication::instance()
                                                                : new QCoreApplication(argc, argv);
    return *app;
}

// The lookup happens at the call, among the translators installed at that moment, so a text
// fetched before a change of language keeps its old wording.
QString tr(const char *context, const char *text)
{
    return QCoreApplication::translate(context, text);
}

TEST(Translations, TheDispatcherInstallsTheChosenLanguage)
{
    application();
    LanguageDispatcher d({"Portuguese", "Spanish", "English"});
    QString caption;
    Translator t(&d, nullptr, "TF_Print_Form5");
    // QT_TRANSLATE_NOOP yields the source text unchanged and marks it for the translation tools.
    // Just the Portuguese text is given here; the other languages are looked up under the context
    // passed to the Translator.
    t.add([&](const QString &s) { caption = s; }, QT_TRANSLATE_NOOP("TF_Print_Form5", "&Sair"));
    struct Case {
        int language;
        const char *sair, *status, *qtCancel;
    };
    // The order matters: 3 follows 2 to show one language replacing another, 1 shows the removal,
    // and the last 2 shows that a language can be installed again. The Spanish status equals the
    // source text, so for language 2 it is the caption and the Cancel button that prove the
    // translation is there.
    const Case cases[] = {
        {2, "&Salir", "Página 3 de 7", "Cancelar"},
        {3, "E&xit", "Page 3 of 7", "Cancel"},
        {1, "&Sair", "Página 3 de 7", "Cancel"}, // no translation: the texts as written
        {2, "&Salir", "Página 3 de 7", "Cancelar"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.language);
        d.setActiveLanguage(c.language);
        EXPECT_EQ(caption, QString::fromUtf8(c.sair));
        EXPECT_EQ(tr("ReportTexts", "Página %1 de %2").arg(3).arg(7), QString::fromUtf8(c.status));
        // Qt's own texts (the standard buttons of its dialogs).
        EXPECT_EQ(tr("QPlatformTheme", "Cancel"), QString::fromUtf8(c.qtCancel));
    }
    // Translators belong to the application, which outlives this test, so the test ends on the
    // language that has none installed.
    d.setActiveLanguage(1);
}

TEST(Translations, ADispatcherGoneLeavesNoTranslationBehind)
{
    application();
    {
        // The inner block destroys the dispatcher while English is still active, so its destructor
        // has to take the translators out of the application.
        LanguageDispatcher d({"Portuguese", "Spanish", "English"});
        d.setActiveLanguage(3);
        EXPECT_EQ(tr("TF_Preview", "Visualização"), "Preview");
    }
    EXPECT_EQ(tr("TF_Preview", "Visualização"), QString::fromUtf8("Visualização"));
}

TEST(Translations, OnlySpanishAndEnglishHaveTranslations)
{
    EXPECT_EQ(orven::lang::translationCode("Spanish"), "es");
    EXPECT_EQ(orven::lang::translationCode("English"), "en");
    // Portuguese is the language the sources are written in, so it gets the same empty code as a
    // name nobody knows.
    EXPECT_EQ(orven::lang::translationCode("Portuguese"), "");
    EXPECT_EQ(orven::lang::translationCode("Klingon"), "");
}

// A message of a translation source: its context, source and translation
// (line breaks written as <byte value="xd"/> read back as "\r").
struct Message {
    QString context, source, translation;
    bool finished = true;
};

// Reads the messages in file order, with one Message filled as its elements come by and copied out
// at its end tag. A file that cannot be opened gives an empty list, which the caller has to check
// for.
std::vector<Message> readTs(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    std::vector<Message> out;
    QXmlStreamReader xml(&file);
    QString context;
    Message m;
    // Points at the field of m that takes the characters being read, and is null outside source
    // and translation, so indentation and other elements' text are dropped. It stays valid because
    // m is assigned in place.
    QString *into = nullptr;
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement()) {
            const auto name = xml.name();
            if (name == QLatin1String("name")) {
                // readElementText also consumes the closing tag. The context then holds for the
                // messages that follow, until the next name element.
                context = xml.readElementText();
            } else if (name == QLatin1String("message")) {
                m = Message{context, {}, {}, true};
            } else if (name == QLatin1String("source")) {
                into = &m.source;
            } else if (name == QLatin1String("translation")) {
                into = &m.translation;
                // A translation still to be done carries a type such as "unfinished"; one without
                // the attribute counts as finished.
                m.finished = xml.attributes().value(QLatin1String("type")).isEmpty();
            } else if (name == QLatin1String("byte") && into) {
                *into +=
                    QChar(xml.attributes().value(QLatin1String("value")).mid(1).toInt(nullptr, 16));
            }
        } else if (xml.isCharacters() && into) {
            *into += xml.text();
        } else if (xml.isEndElement()) {
            // The end of a byte element leaves the target alone, so "a", a byte of "xd" and "b"
            // inside one source are joined to "a\rb".
            const auto name = xml.name();
            if (name == QLatin1String("source") || name == QLatin1String("translation"))
                into = nullptr;
            if (name == QLatin1String("message"))
                out.push_back(m);
        }
    }
    // atEnd() is also true after a parse error, so a malformed file ends the loop early and is
    // reported here instead of passing as a short one.
    EXPECT_FALSE(xml.hasError()) << xml.errorString().toStdString();
    return out;
}

// Sorted, because a translation may put its markers in another order; repeats are kept, so a
// marker used twice must appear twice in both texts. "Página %1 de %2" gives "%1", "%2".
QStringList markers(const QString &text)
{
    QStringList found;
    auto it = QRegularExpression(QStringLiteral("%\\d")).globalMatch(text);
    while (it.hasNext())
        found << it.next().captured();
    found.sort();
    return found;
}

TEST(Translations, EveryTextIsTranslatedAndKeepsItsMarks)
{
    for (const char *code : {"es", "en"}) {
        SCOPED_TRACE(code);
        const auto messages =
            readTs(QStringLiteral(ORVEN_TRANSLATIONS_DIR "/orven_%1.ts").arg(code));
        // Stops the test when the file is missing or nearly empty, as the loop below would
        // otherwise have nothing to check and pass.
        ASSERT_GT(messages.size(), 100u);
        for (const Message &m : messages) {
            const std::string where = (m.context + QStringLiteral(": ") + m.source).toStdString();
            EXPECT_TRUE(m.finished) << where;
            EXPECT_FALSE(m.translation.trimmed().isEmpty()) << where;
            EXPECT_EQ(markers(m.translation), markers(m.source)) << where;
            // Compares whether there is a mark, not how many or on which letter: "&Sair" and
            // "E&xit" agree.
            EXPECT_EQ(m.translation.count(QLatin1Char('&')) > 0,
                      m.source.count(QLatin1Char('&')) > 0)
                << where;
            EXPECT_EQ(m.translation.count(QLatin1Char('\n')), m.source.count(QLatin1Char('\n')))
                << where;
            // The blanks a text starts with place it (placeholders first in
            // a lookup's order, check box captions in line).
            if (!m.source.startsWith(QStringLiteral("   "))) {
                EXPECT_EQ(m.translation.startsWith(QLatin1Char(' ')),
                          m.source.startsWith(QLatin1Char(' ')))
                    << where;
            }
        }
    }
}

} // namespace
