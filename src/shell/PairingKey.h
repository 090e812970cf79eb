#pragma once
// Pairing of a tablet. The lane keeps only a salted key derived from the pairing secret:
//   "pbkdf2-sha256$<iterations>$<salt hex>$<key hex>"
// The secret itself never crosses the network. The link sends a challenge
//   "PAIR|CHALLENGE|<iterations>|<salt hex>|<nonce hex>"
// and the tablet answers "PAIR|" + hex of HMAC-SHA256(key, nonce), where key is
// PBKDF2-SHA256(secret, salt, iterations, 32 bytes). The link answers "PAIR|OK" or
// "PAIR|REFUSED" and closes.
#include <QByteArray>
#include <QString>
#include <optional>

namespace pellorin {

struct PairingKey {
    int iterations = 0;
    QByteArray salt;
    QByteArray key;  // 32 bytes
    // nullopt for an empty or malformed text.
    static std::optional<PairingKey> parse(const QString& stored);
};

// A new stored form of secret, with a random salt.
QString HashPairingSecret(const QString& secret, int iterations = 20000);
// The key a tablet derives from the secret and the challenge's salt and iterations.
QByteArray PairingKeyFromSecret(const QString& secret, const QByteArray& salt, int iterations);
// HMAC-SHA256 of the nonce under key.
QByteArray PairingProof(const QByteArray& key, const QByteArray& nonce);
// Equality that takes the same time wherever the first difference lies.
bool SameBytes(const QByteArray& a, const QByteArray& b);

}  // namespace pellorin
