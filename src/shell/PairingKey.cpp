/*
 * Stores pairing secrets as PBKDF2-SHA256 keys and checks proofs made with them. HashPairingSecret
 * draws a 16-byte system-random salt and writes "pbkdf2-sha256$iterations$salt-hex$key-hex". parse
 * reads that form back into a PairingKey. PairingProof is an HMAC-SHA256 of a nonce under the
 * 32-byte key, and SameBytes compares two byte arrays.
 */
#include "shell/PairingKey.h"

#include <QCryptographicHash>
#include <QMessageAuthenticationCode>
#include <QPasswordDigestor>
#include <QRandomGenerator>
#include <QStringList>

namespace pellorin {

std::optional<PairingKey> PairingKey::parse(const QString& stored) {
    const QStringList f = stored.trimmed().split(QLatin1Char('$'));
    // Exactly four '$'-separated fields are accepted, and the first must name the scheme.
    if (f.size() != 4 || f.at(0) != QLatin1String("pbkdf2-sha256")) return std::nullopt;
    bool ok = false;
    PairingKey k;
    k.iterations = f.at(1).toInt(&ok);
    // Iteration counts are accepted from 1 to 10,000,000.
    if (!ok || k.iterations < 1 || k.iterations > 10'000'000) return std::nullopt;
    k.salt = QByteArray::fromHex(f.at(2).toLatin1());
    k.key = QByteArray::fromHex(f.at(3).toLatin1());
    // fromHex skips characters that are not hex, so the length check (32 bytes, 64 hex digits) is
    // what rejects a damaged key.
    if (k.salt.isEmpty() || k.key.size() != 32) return std::nullopt;
    return k;
}

QByteArray PairingKeyFromSecret(const QString& secret, const QByteArray& salt, int iterations) {
    return QPasswordDigestor::deriveKeyPbkdf2(QCryptographicHash::Sha256, secret.toUtf8(), salt,
                                              iterations, 32);
}

QString HashPairingSecret(const QString& secret, int iterations) {
    QByteArray salt(16, '\0');
    QRandomGenerator::system()->generate(salt.begin(), salt.end());
    const QByteArray key = PairingKeyFromSecret(secret, salt, iterations);
    return QStringLiteral("pbkdf2-sha256$%1$%2$%3")
        .arg(iterations)
        .arg(QString::fromLatin1(salt.toHex()), QString::fromLatin1(key.toHex()));
}

QByteArray PairingProof(const QByteArray& key, const QByteArray& nonce) {
    return QMessageAuthenticationCode::hash(nonce, key, QCryptographicHash::Sha256);
}

bool SameBytes(const QByteArray& a, const QByteArray& b) {
    if (a.size() != b.size()) return false;
    unsigned char diff = 0;
    // Differences are ORed together with no early exit, so for equal lengths the time does not
    // depend on where the first mismatch is; different lengths return at once.
    for (qsizetype i = 0; i < a.size(); ++i) diff |= static_cast<unsigned char>(a.at(i) ^ b.at(i));
    return diff == 0;
}

}  // namespace pellorin
