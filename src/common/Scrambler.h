#pragma once
// The program's own reversible scrambler, for the channel file, the pictures of a picture set
// and the scrambled registry values. It hides the bytes from casual reading; it is not
// encryption, and its keys are settings ([SCRAMBLER]), not secrets.
//
// Algorithm (one pass, the same for both directions):
//   k = the key's UTF-8 bytes (an empty key is taken as the single byte 0), n = their count
//   r = 0xA5 XOR (n mod 256)
//   for each byte i = 0, 1, ...:
//       r = (r * 167 + k[i mod n] + i) mod 256
//       out[i] = in[i] XOR r
// Text form (registry values): the scrambled UTF-8 bytes as upper-case hex digits.
#include <QByteArray>
#include <QString>
#include <optional>

namespace pellorin {

// Scrambles or unscrambles (the same operation).
QByteArray Scramble(const QByteArray& data, const QByteArray& key);
inline QByteArray Unscramble(const QByteArray& data, const QByteArray& key) { return Scramble(data, key); }
QByteArray Scramble(const QByteArray& data, const QString& key);
inline QByteArray Unscramble(const QByteArray& data, const QString& key) { return Scramble(data, key); }

// Text form: scrambled UTF-8 as hex, and back. Unscrambling text that is not an even run of hex
// digits, or whose bytes are not UTF-8, gives no value.
QString ScrambleText(const QString& text, const QString& key);
std::optional<QString> UnscrambleText(const QString& hex, const QString& key);

// Reads a scrambled file whole and unscrambles it; no value when it cannot be read.
std::optional<QByteArray> ReadScrambledFile(const QString& path, const QString& key);
// Scrambles data and writes it (temporary file and rename); false on failure.
bool WriteScrambledFile(const QString& path, const QByteArray& data, const QString& key);

}  // namespace pellorin
