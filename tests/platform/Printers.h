/*
 * gtest picks these PrintTo overloads by argument type, so failing checks on QString and
 * QByteArray show quoted text instead of raw objects.
 */
#pragma once
// Readable QString and QByteArray values in failure messages of the platform tests.
#include <QByteArray>
#include <QString>
#include <ostream>

inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }
// Backslash, CR and LF are escaped, printable ASCII is printed as it is, and every other byte
// becomes \x and two uppercase hex digits.
inline void PrintTo(const QByteArray& b, std::ostream* os) {
    *os << '"';
    for (const char c : b) {
        const auto u = static_cast<unsigned char>(c);
        if (u == '\\') *os << "\\\\";
        else if (u == '\r') *os << "\\r";
        else if (u == '\n') *os << "\\n";
        else if (u >= 0x20 && u < 0x7F) *os << c;
        else *os << "\\x" << "0123456789ABCDEF"[u >> 4] << "0123456789ABCDEF"[u & 15];
    }
    *os << '"';
}
