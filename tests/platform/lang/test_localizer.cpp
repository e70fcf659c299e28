// The localizer of the library's grid texts and the language dispatcher.
#include "platform/lang/language_dispatcher.h"
#include "platform/lang/localizer.h"

#include <QTemporaryDir>
#include <QTextStream>

#include <gtest/gtest.h>

using namespace orven::lang;

namespace {

// The temporary QTextStream flushes when its statement ends and the QFile closes on return, so the
// caller gets the path of a complete file. The name is fixed: a second call on the same dir
// replaces the first text.
QString writeIni(QTemporaryDir &dir, const QString &text)
{
    const QString path = dir.filePath("traducaodevexpress.ini");
    QFile file(path);
    file.open(QIODevice::WriteOnly | QIODevice::Text);
    QTextStream(&file) << text;
    return path;
}

TEST(Localizer, LanguagesCountInFileOrderAndTheIndexIsClamped)
{
    QTemporaryDir dir;
    Localizer l;
    // Zulu stands before Alpha so that a sorted list of names would fail the next check.
    l.loadFromFile(writeIni(dir, "[Zulu]\nsFind=Z\n[Alpha]\nsFind=Procurar\n"));
    EXPECT_EQ(l.languageNames(), QStringList({"Zulu", "Alpha"}));
    l.setLanguageIndex(1);
    EXPECT_EQ(l.text("sFind", "Find"), "Find"); // inactive: built-in text
    l.setActive(true);
    EXPECT_EQ(l.text("sFind", "Find"), "Procurar");
    EXPECT_EQ(l.text("sOther", "Other"), "Other");
    // Two sections make 1 the highest index, so 7 lands on 1. Below the range the stop is -1,
    // which selects no language: texts are then the built-in ones although the localizer is still
    // active.
    l.setLanguageIndex(7);
    EXPECT_EQ(l.languageIndex(), 1);
    l.setLanguageIndex(-5);
    EXPECT_EQ(l.languageIndex(), -1);
    EXPECT_EQ(l.text("sFind", "Find"), "Find");
}

TEST(Localizer, AFileWithOneLanguageTakesIndexZero)
{
    QTemporaryDir dir;
    Localizer l;
    l.loadFromFile(writeIni(dir, "[Portugues]\nsFind=Procurar\n"));
    l.setLanguageIndex(1);
    l.setActive(true);
    EXPECT_EQ(l.languageIndex(), 0);
    EXPECT_EQ(l.text("sFind", "Find"), "Procurar");
}

TEST(Localizer, AnUnreadableFileIsAnError)
{
    Localizer l;
    EXPECT_THROW(l.loadFromFile("/nonexistent/traducaodevexpress.ini"), std::runtime_error);
}

TEST(LanguageDispatcher, TranslatorsFollowTheActiveLanguage)
{
    LanguageDispatcher d({"Portuguese", "Spanish", "English"});
    QString caption;
    Translator t(&d);
    // The setter runs at once with the first language's text. Languages count from 1, so 3 picks
    // the third entry of the list.
    t.add([&](const QString &s) { caption = s; }, {"&Sair", "&Salir", "E&xit"});
    EXPECT_EQ(caption, "&Sair");
    d.setActiveLanguage(3);
    EXPECT_EQ(caption, "E&xit");
    d.setActiveLanguage(4); // no such language: nothing changes
    EXPECT_EQ(d.activeLanguage(), 3);
    EXPECT_EQ(caption, "E&xit");
}

} // namespace
