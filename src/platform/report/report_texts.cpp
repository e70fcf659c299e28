// The engine's texts: one table for the process (the user interface thread).
#include "platform/report/report_texts.h"

#include <array>

namespace orven::report {

namespace {

constexpr int kTexts = 8;

const std::array<const char *, kTexts> &builtIn()
{
    static const std::array<const char *, kTexts> texts{
        "Page %1 of %2",
        "Generating...",
        "Generating... %1 pages",
        "Printing page %1 (%2 rows)",
        "Writing page %1 (%2 rows)",
        "Cancel",
        "Page %1 of %2 (incomplete report: cancelled)",
        "Waiting for the database... %1"};
    return texts;
}

std::array<QString, kTexts> &current()
{
    static std::array<QString, kTexts> texts;
    return texts;
}

} // namespace

QString reportText(ReportText text)
{
    const QString &set = current()[size_t(text)];
    return set.isEmpty() ? QString::fromUtf8(builtIn()[size_t(text)]) : set;
}

void setReportText(ReportText text, QString value) { current()[size_t(text)] = std::move(value); }

} // namespace orven::report
