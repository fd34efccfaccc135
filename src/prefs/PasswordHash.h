#pragma once

#include <QString>

#include <optional>

namespace ambrel::init {

// Salted slow hashes of access passwords (PBKDF2 with HMAC-SHA-256, RFC 8018 section 5.2), kept
// as one text: "pbkdf2-sha256$<iterations>$<salt, base64>$<key, base64>". Passwords compare
// under the program's one text comparison, which ignores letter case, so the hash is taken of
// the case-folded password.
class PasswordHash {
public:
    static QString hash(const QString& password);
    // True when the password hashes to the stored text. An empty password never matches.
    static bool verify(const QString& password, const QString& stored);
    // True when the text has the form of a stored hash (rather than a password in clear).
    static bool isHash(const QString& text);

    // Test seam: fewer rounds, so that tests do not spend their time hashing. nullopt restores
    // the real count. Stored hashes carry their own count and verify either way.
    static void setIterationsForTests(std::optional<int> iterations);
    static int iterations();
};

}  // namespace ambrel::init
