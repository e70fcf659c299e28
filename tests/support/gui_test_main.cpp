// Entry point of the widget tests: one QApplication on the offscreen platform with
// Brazilian separators, and the development database's routines.
#include "devdb/routines.h"
#include "platform/format/format_settings.h"
#include "private_settings.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLocale>

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    test_support::usePrivateSettings();
    QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
    orven::format::settings().decimalSeparator = ',';
    orven::format::settings().thousandSeparator = '.';
    orven::devdb::installDevelopmentDatabase();
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
