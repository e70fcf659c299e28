// Test entry point: a core application (the reader runs unzip as a
// process) and Brazilian separators.
#include "platform/format/format_settings.h"

#include <gtest/gtest.h>

#include <QCoreApplication>

int main(int argc, char **argv)
{
    orven::format::settings().decimalSeparator = ',';
    orven::format::settings().thousandSeparator = '.';
    QCoreApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
