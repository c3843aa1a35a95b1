#pragma once
// Stored secrets (login passwords, reset codes): a slow salted key derivation, so that a copied
// file does not give its secrets up to a quick search. The algorithm and its cost are part of
// each stored item, so that they can be raised later without breaking older items.
#include <QByteArray>
#include <QString>

inline constexpr int kSecretIterations = 600000;
// An item asking for more than this is taken as damaged rather than run for minutes.
inline constexpr int kSecretMaxIterations = 20000000;

// "pbkdf2-sha256$<iterations>$<salt hex>$<hash hex>" of the secret in upper case
QString hashSecret(const QString &secret, int iterations = kSecretIterations);
// case-blind, constant-time; accepts the pbkdf2 form, the older "sha256$salt$hash" form and
// a plain stored secret
bool secretMatches(const QString &typed, const QString &stored);
// An item that begins like a stored hash ("pbkdf2-", "sha256$") but is not a well
// formed one: it can match nothing, so its file is damaged.
bool storedSecretDamaged(const QString &stored);

namespace secrethash {
// The stored item for a given salt (hashSecret draws a fresh one).
QString itemFor(const QString &secret, const QByteArray &salt, int iterations);
// The older form "sha256$<salt hex>$<hash hex>": one SHA-256 of the salt and the secret in
// upper case as single-byte text. Still read; no longer written by the program.
QString legacyItemFor(const QString &secret, const QByteArray &salt);

// PBKDF2-HMAC-SHA256, one 32-byte block. The processor's SHA instructions are used when it
// has them; `portableOnly` forces the plain code (so both can be checked against each other).
QByteArray pbkdf2Sha256(const QByteArray &password, const QByteArray &salt, int iterations,
                        bool portableOnly = false);
} // namespace secrethash
