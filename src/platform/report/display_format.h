// Display formats of data texts, in the notation the system's layouts are
// written in: "#,0.000;-#,0.000" for numbers (positive;negative;zero
// sections, '0' and '#' digits, ',' grouping, '.' decimal point) and
// "dd/mm/yyyy hh:nn" for dates ("nn" minutes, "mm" minutes after an hour).
// The separators written out are a setting, by default the process's, so
// the same layout prints "1.234,500" on a Brazilian desk.
#pragma once

#include <QChar>
#include <QDateTime>
#include <QString>
#include <QVariant>

namespace orven::report {

struct NumberSeparators {
    QChar decimal = QLatin1Char('.');
    QChar thousands = QLatin1Char(',');
    static NumberSeparators fromProcess(); // the default locale's
};

QString formatNumber(double value, const QString &format, NumberSeparators separators);
QString formatDateTime(const QDateTime &value, const QString &format);

// Days since 1899-12-30 with the time as the fraction, as the database
// layer hands dates over.
QDateTime dateTimeFromDays(double days);

bool isDateFormat(const QString &format);
bool isNumeric(const QVariant &value);

// A field value as a data text prints it. Null prints nothing; so does a
// numeric zero when blankWhenZero is set.
QString formatValue(const QVariant &value, const QString &format, NumberSeparators separators,
                    bool blankWhenZero);

} // namespace orven::report
