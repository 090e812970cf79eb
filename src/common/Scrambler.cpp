/*
 * Implements the header's byte scrambler and its wrappers. The text, file and QString-key forms
 * all end in the byte-key Scramble, which only XORs each byte with a key-driven stream, so running
 * it twice with the same key gives the input back.
 */
#include "common/Scrambler.h"

#include <QFile>
#include <QSaveFile>
#include <QStringDecoder>

namespace pellorin {

QByteArray Scramble(const QByteArray& data, const QByteArray& key) {
    // An empty key becomes one zero byte so n is never 0 and i % n stays defined.
    const QByteArray k = key.isEmpty() ? QByteArray(1, '\0') : key;
    const qsizetype n = k.size();
    QByteArray out(data.size(), Qt::Uninitialized);
    unsigned r = 0xA5u ^ (static_cast<unsigned>(n) & 0xFFu);
    for (qsizetype i = 0; i < data.size(); ++i) {
        // Each step of the stream depends on every earlier one. With key "A" (65, n = 1), r starts
        // at 0xA5 ^ 1 = 164, then (164*167 + 65 + 0) & 255 = 61, so byte 0 is XORed with 61.
        r = (r * 167u + static_cast<unsigned char>(k[i % n]) + static_cast<unsigned>(i)) & 0xFFu;
        out[i] = static_cast<char>(static_cast<unsigned char>(data[i]) ^ r);
    }
    return out;
}

QByteArray Scramble(const QByteArray& data, const QString& key) { return Scramble(data, key.toUtf8()); }

QString ScrambleText(const QString& text, const QString& key) {
    return QString::fromLatin1(Scramble(text.toUtf8(), key).toHex().toUpper());
}

std::optional<QString> UnscrambleText(const QString& hex, const QString& key) {
    const QString h = hex.trimmed();
    // The text is checked here because QByteArray::fromHex would silently skip non-hex characters.
    if (h.size() % 2 != 0) return std::nullopt;
    for (QChar c : h)
        if (!c.isDigit() && !(c.toUpper() >= u'A' && c.toUpper() <= u'F')) return std::nullopt;
    const QByteArray bytes = Unscramble(QByteArray::fromHex(h.toLatin1()), key);
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = utf8(bytes);
    if (utf8.hasError()) return std::nullopt;
    return text;
}

std::optional<QByteArray> ReadScrambledFile(const QString& path, const QString& key) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return std::nullopt;
    const QByteArray data = f.readAll();
    if (f.error() != QFileDevice::NoError) return std::nullopt;
    return Unscramble(data, key);
}

bool WriteScrambledFile(const QString& path, const QByteArray& data, const QString& key) {
    QSaveFile f(path);
    if (!f.open(QIODevice::WriteOnly)) return false;
    if (f.write(Scramble(data, key)) != data.size()) {
        f.cancelWriting();
        return false;
    }
    return f.commit();
}

}  // namespace pellorin
