// Values that travel between the query component and a driver: bound
// parameters and fetched fields. Dates are days since 1899-12-30 with the
// time of day as the fraction, the representation the system's screens use,
// so date arithmetic in the query texts works on plain numbers.
#pragma once

#include <cstdint>
#include <string>
#include <variant>
#include <vector>

namespace orven::db {

enum class ValueType { Null, Integer, Number, Text, Date, DateTime, Blob };

struct Blob {
    std::vector<unsigned char> bytes;
    bool operator==(const Blob &) const = default;
};

class Value {
public:
    Value() = default;
    static Value null() { return {}; }
    static Value integer(std::int64_t v);
    static Value number(double v);
    static Value text(std::string v);
    static Value date(double days); // whole days; a fraction is dropped
    static Value dateTime(double days);
    static Value blob(Blob v);

    ValueType type() const { return m_type; }
    bool isNull() const { return m_type == ValueType::Null; }

    // Conversions raise ConversionError when the value cannot be read so.
    std::int64_t toInteger() const;
    double toNumber() const;
    double toDateTime() const;  // days since 1899-12-30
    std::string toText() const; // null gives ""; dates as dd/mm/yyyy[ hh:nn:ss]
    const Blob &toBlob() const;

    bool operator==(const Value &) const = default;

private:
    ValueType m_type = ValueType::Null;
    std::variant<std::monostate, std::int64_t, double, std::string, Blob> m_data;
};

// A number as a person writes it: at most 15 significant digits (what a
// double stands for), never an exponent ("100000000000000000000",
// "0.00001"); whole numbers that fit 64 bits as all their digits.
std::string decimalText(double v);

// Calendar helpers for the day-number representation.
double encodeDate(int year, int month, int day);
double encodeDateTime(int year, int month, int day, int hour, int minute, double second);
struct CalendarDate {
    int year, month, day, hour, minute, second, millisecond;
};
CalendarDate decodeDateTime(double days);
std::string formatDateTime(double days, bool withTime); // dd/mm/yyyy[ hh:nn:ss]
// The machine's local clock as a day number, to the second (as SYSDATE reads it).
double localNow();

} // namespace orven::db
