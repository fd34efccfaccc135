/*
 * Turns an access password into a self-describing text record and checks passwords against such
 * records. hash draws a new salt for each call, so the same password gives different texts and
 * records cannot be compared directly. verify has parse split the record, derives a key again with
 * the record's own salt and count, and compares the two keys.
 */
#include "prefs/PasswordHash.h"

#include "platform/Text.h"

#include <QByteArray>
#include <QCryptographicHash>
#include <QPasswordDigestor>
#include <QRandomGenerator>
#include <QStringList>

#include <array>

namespace ambrel::init {

namespace {

const QString kScheme = QStringLiteral("pbkdf2-sha256");
constexpr int kIterations = 100000;
constexpr int kSaltBytes = 16;
constexpr int kKeyBytes = 32;

std::optional<int>& iterationsOverride() {
    static std::optional<int> iterations;
    return iterations;
}

// Folding happens here, for hash and verify alike, so "Abc" and "aBC" give the same key. A change
// to the folding would stop stored records from matching.
QByteArray derive(const QString& password, const QByteArray& salt, int iterations, int keyBytes) {
    return QPasswordDigestor::deriveKeyPbkdf2(QCryptographicHash::Sha256, platform::foldedText(password).toUtf8(), salt,
                                              iterations, static_cast<quint64>(keyBytes));
}

struct Parsed {
    int iterations = 0;
    QByteArray salt;
    QByteArray key;
};

std::optional<Parsed> parse(const QString& stored) {
    const QStringList parts = stored.split(u'$');
    if (parts.size() != 4 || parts[0] != kScheme) return std::nullopt;
    bool ok = false;
    const int iterations = parts[1].toInt(&ok);
    // Only what the program writes: a record that asks for more rounds or a longer key would make
    // every log-on wait for it, and is taken as damage.
    if (!ok || iterations < 1 || iterations > kIterations) return std::nullopt;
    // Decoding is strict, and the sizes must be exactly 16 and 32 bytes, so a cut or altered part
    // rejects the whole record.
    const auto salt = QByteArray::fromBase64Encoding(parts[2].toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    const auto key = QByteArray::fromBase64Encoding(parts[3].toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    if (!salt || !key || salt.decoded.size() != kSaltBytes || key.decoded.size() != kKeyBytes) return std::nullopt;
    return Parsed{iterations, salt.decoded, key.decoded};
}

// Compares in time that does not depend on where the texts differ.
bool sameBytes(const QByteArray& a, const QByteArray& b) {
    if (a.size() != b.size()) return false;
    unsigned char difference = 0;
    // Differences are gathered over the full length; an early exit would reveal the first
    // mismatch.
    for (qsizetype i = 0; i < a.size(); ++i) difference |= static_cast<unsigned char>(a[i] ^ b[i]);
    return difference == 0;
}

}  // namespace

int PasswordHash::iterations() { return iterationsOverride().value_or(kIterations); }

// A count outside 1 to 100000 makes hash write records that parse refuses.
void PasswordHash::setIterationsForTests(std::optional<int> iterations) { iterationsOverride() = iterations; }

QString PasswordHash::hash(const QString& password) {
    QByteArray salt(kSaltBytes, Qt::Uninitialized);
    // The buffer starts uninitialized, so it must be filled before derive reads it.
    QRandomGenerator::system()->generate(salt.begin(), salt.end());
    const int rounds = iterations();
    const QByteArray key = derive(password, salt, rounds, kKeyBytes);
    return kScheme + u'$' + QString::number(rounds) + u'$' + QString::fromLatin1(salt.toBase64()) + u'$' +
           QString::fromLatin1(key.toBase64());
}

bool PasswordHash::verify(const QString& password, const QString& stored) {
    // hash accepts an empty password, but its record never verifies.
    if (password.isEmpty()) return false;
    const auto parsed = parse(stored);
    if (!parsed) return false;
    return sameBytes(derive(password, parsed->salt, parsed->iterations, static_cast<int>(parsed->key.size())),
                     parsed->key);
}

bool PasswordHash::isHash(const QString& text) { return parse(text).has_value(); }

}  // namespace ambrel::init
