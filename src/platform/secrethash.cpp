/*
 * Derives and checks stored secrets. `hashSecret` draws a 16-byte salt and builds a
 * "pbkdf2-sha256$iterations$salt$hash" item through `itemFor`. `secretMatches` splits a stored
 * item on '$', sorts it with `storedForm` and recomputes the matching digest, then compares it
 * with `sameBytes`. `pbkdf2Sha256` does the HMAC steps itself over a block compress function
 * chosen per call: the processor's SHA instructions when present, else the portable code. Both
 * take state and message words in host order. Secrets are upper-cased before hashing, so matching
 * ignores case.
 */
#include "platform/secrethash.h"

#include "platform/textfile.h"

#include <QCryptographicHash>
#include <QRandomGenerator>
#include <QStringList>

#include <array>
#include <cstdint>
#include <cstring>

#if (defined(__x86_64__) || defined(__i386__)) && !defined(ORBELA_SHA_PORTABLE_ONLY)
#include <cpuid.h>
#include <immintrin.h>
// Set only on x86 builds not limited to the portable code; it gates `compressSha` and
// `hasShaInstructions`.
#define ORBELA_SHA_X86 1
#endif

namespace {

using State = std::array<std::uint32_t, 8>;
using Block = std::array<std::uint32_t, 16>; // message words, already in host order

// The state every hash in this file starts from, before the first compress call.
constexpr State kInit = {0x6a09e667, 0xbb67ae85, 0x3c6ef372, 0xa54ff53a,
                         0x510e527f, 0x9b05688c, 0x1f83d9ab, 0x5be0cd19};

// One constant per round, added in `compressPortable` and four at a time in `compressSha`; aligned
// to 16 because `compressSha` reads them with an aligned load.
alignas(16) constexpr std::uint32_t kRound[64] = {
    0x428a2f98, 0x71374491, 0xb5c0fbcf, 0xe9b5dba5, 0x3956c25b, 0x59f111f1, 0x923f82a4, 0xab1c5ed5,
    0xd807aa98, 0x12835b01, 0x243185be, 0x550c7dc3, 0x72be5d74, 0x80deb1fe, 0x9bdc06a7, 0xc19bf174,
    0xe49b69c1, 0xefbe4786, 0x0fc19dc6, 0x240ca1cc, 0x2de92c6f, 0x4a7484aa, 0x5cb0a9dc, 0x76f988da,
    0x983e5152, 0xa831c66d, 0xb00327c8, 0xbf597fc7, 0xc6e00bf3, 0xd5a79147, 0x06ca6351, 0x14292967,
    0x27b70a85, 0x2e1b2138, 0x4d2c6dfc, 0x53380d13, 0x650a7354, 0x766a0abb, 0x81c2c92e, 0x92722c85,
    0xa2bfe8a1, 0xa81a664b, 0xc24b8b70, 0xc76c51a3, 0xd192e819, 0xd6990624, 0xf40e3585, 0x106aa070,
    0x19a4c116, 0x1e376c08, 0x2748774c, 0x34b0bcb5, 0x391c0cb3, 0x4ed8aa4a, 0x5b9cca4f, 0x682e6ff3,
    0x748f82ee, 0x78a5636f, 0x84c87814, 0x8cc70208, 0x90befffa, 0xa4506ceb, 0xbef9a3f7, 0xc67178f2};

// Every call here passes n between 1 and 31, so neither shift reaches 32.
constexpr std::uint32_t rotr(std::uint32_t x, int n) { return (x >> n) | (x << (32 - n)); }

void compressPortable(State &s, const Block &m)
{
    // The first 16 schedule words are the block itself; the other 48 are derived from earlier
    // ones.
    std::uint32_t w[64];
    for (int i = 0; i < 16; ++i)
        w[i] = m[i];
    for (int i = 16; i < 64; ++i) {
        const std::uint32_t s0 = rotr(w[i - 15], 7) ^ rotr(w[i - 15], 18) ^ (w[i - 15] >> 3);
        const std::uint32_t s1 = rotr(w[i - 2], 17) ^ rotr(w[i - 2], 19) ^ (w[i - 2] >> 10);
        w[i] = w[i - 16] + s0 + w[i - 7] + s1;
    }
    // Each round shifts the working words down by one place and computes new values for a and e.
    std::uint32_t a = s[0], b = s[1], c = s[2], d = s[3], e = s[4], f = s[5], g = s[6], h = s[7];
    for (int i = 0; i < 64; ++i) {
        const std::uint32_t t1 = h + (rotr(e, 6) ^ rotr(e, 11) ^ rotr(e, 25)) + ((e & f) ^ (~e & g)) + kRound[i] + w[i];
        const std::uint32_t t2 = (rotr(a, 2) ^ rotr(a, 13) ^ rotr(a, 22)) + ((a & b) ^ (a & c) ^ (b & c));
        h = g;
        g = f;
        f = e;
        e = d + t1;
        d = c;
        c = b;
        b = a;
        a = t1 + t2;
    }
    // The round results are added into the chaining state, so `s` carries over into the next
    // block.
    s[0] += a;
    s[1] += b;
    s[2] += c;
    s[3] += d;
    s[4] += e;
    s[5] += f;
    s[6] += g;
    s[7] += h;
}

#ifdef ORBELA_SHA_X86
// The target attribute allows SHA and SSE4.1 instructions in this one function; `pickCompress`
// returns it only when `hasShaInstructions` says the processor has them.
__attribute__((target("sha,sse4.1"))) void compressSha(State &s, const Block &m)
{
    // The instructions want the state as ABEF and CDGH lanes; these shuffles rearrange the
    // ABCD/EFGH order of `State`.
    __m128i tmp = _mm_loadu_si128(reinterpret_cast<const __m128i *>(&s[0]));
    __m128i state1 = _mm_loadu_si128(reinterpret_cast<const __m128i *>(&s[4]));
    tmp = _mm_shuffle_epi32(tmp, 0xB1);          // CDAB
    state1 = _mm_shuffle_epi32(state1, 0x1B);    // EFGH
    __m128i state0 = _mm_alignr_epi8(tmp, state1, 8); // ABEF
    state1 = _mm_blend_epi16(state1, tmp, 0xF0);      // CDGH
    const __m128i abef = state0;
    const __m128i cdgh = state1;

    // Each pass does four rounds, so sixteen passes make 64. Passes 0-3 load message words; later
    // ones derive theirs from the previous four with msg1 and msg2.
    __m128i w[16];
    for (int g = 0; g < 16; ++g) {
        if (g < 4) {
            w[g] = _mm_loadu_si128(reinterpret_cast<const __m128i *>(&m[4 * g]));
        } else {
            const __m128i t = _mm_add_epi32(_mm_sha256msg1_epu32(w[g - 4], w[g - 3]), _mm_alignr_epi8(w[g - 1], w[g - 2], 4));
            w[g] = _mm_sha256msg2_epu32(t, w[g - 1]);
        }
        __m128i msg = _mm_add_epi32(w[g], _mm_load_si128(reinterpret_cast<const __m128i *>(&kRound[4 * g])));
        state1 = _mm_sha256rnds2_epu32(state1, state0, msg);
        // Each rnds2 call does two rounds from the low two words; this shuffle brings the upper
        // two down for the next pair.
        msg = _mm_shuffle_epi32(msg, 0x0E);
        state0 = _mm_sha256rnds2_epu32(state0, state1, msg);
    }
    state0 = _mm_add_epi32(state0, abef);
    state1 = _mm_add_epi32(state1, cdgh);

    // The lanes go back into `State` order before the two stores.
    tmp = _mm_shuffle_epi32(state0, 0x1B);       // FEBA
    state1 = _mm_shuffle_epi32(state1, 0xB1);    // DCHG
    state0 = _mm_blend_epi16(tmp, state1, 0xF0); // DCBA
    state1 = _mm_alignr_epi8(state1, tmp, 8);    // HGFE
    _mm_storeu_si128(reinterpret_cast<__m128i *>(&s[0]), state0);
    _mm_storeu_si128(reinterpret_cast<__m128i *>(&s[4]), state1);
}

// Asked of the processor itself: clang's __builtin_cpu_supports knows no "sha".
bool hasShaInstructions()
{
    // Being a static, it runs the cpuid queries once per process.
    static const bool has = [] {
        unsigned a = 0, b = 0, c = 0, d = 0;
        // SSE4.1 is required too, because `compressSha` also uses blend and alignr.
        const bool sse41 = __get_cpuid(1, &a, &b, &c, &d) && (c & bit_SSE4_1);
        return sse41 && __get_cpuid_count(7, 0, &a, &b, &c, &d) && (b & bit_SHA);
    }();
    return has;
}
#endif

using Compress = void (*)(State &, const Block &);

// A true `portableOnly` always gives `compressPortable`; otherwise the hardware path is used
// whenever it is available.
Compress pickCompress(bool portableOnly)
{
#ifdef ORBELA_SHA_X86
    if (!portableOnly && hasShaInstructions())
        return compressSha;
#endif
    (void)portableOnly;
    return compressPortable;
}

// Reads four bytes from i as a big-endian word; the caller keeps i+3 inside `bytes`.
std::uint32_t wordAt(const QByteArray &bytes, qsizetype i)
{
    return std::uint32_t(std::uint8_t(bytes[i])) << 24 | std::uint32_t(std::uint8_t(bytes[i + 1])) << 16 |
           std::uint32_t(std::uint8_t(bytes[i + 2])) << 8 | std::uint32_t(std::uint8_t(bytes[i + 3]));
}

// SHA-256 of `data`, continuing from `state` after `before` bytes already hashed.
State finish(State state, const QByteArray &data, quint64 before, Compress compress)
{
    // The padding is 0x80, then zeros up to 56 mod 64, then the 8-byte big-endian bit length
    // including `before`. For example, 20 bytes after 64 already hashed fill one block with the
    // length 84*8 = 672.
    QByteArray padded = data;
    padded.append(char(0x80));
    while (padded.size() % 64 != 56)
        padded.append(char(0));
    const quint64 bits = (before + quint64(data.size())) * 8;
    for (int i = 7; i >= 0; --i)
        padded.append(char((bits >> (8 * i)) & 0xFF));
    for (qsizetype off = 0; off < padded.size(); off += 64) {
        Block b;
        for (int i = 0; i < 16; ++i)
            b[i] = wordAt(padded, off + 4 * i);
        compress(state, b);
    }
    return state;
}

// A block holding a 32-byte digest after a 64-byte key block: the padding is fixed.
Block digestBlock(const State &digest)
{
    // Digest words go in 0-7, then the 0x80 marker, with words 9-14 zero; the last word holds the
    // total of 96 bytes as 768 bits.
    Block b{};
    for (int i = 0; i < 8; ++i)
        b[i] = digest[i];
    b[8] = 0x80000000u;
    b[15] = (64 + 32) * 8;
    return b;
}

QByteArray bytesOf(const State &s)
{
    // Each state word is written big-endian, giving the usual 32-byte digest.
    QByteArray out(32, Qt::Uninitialized);
    for (int i = 0; i < 8; ++i)
        for (int k = 0; k < 4; ++k)
            out[4 * i + k] = char((s[i] >> (24 - 8 * k)) & 0xFF);
    return out;
}

// Equal length compare that does not stop at the first difference.
bool sameBytes(const QByteArray &a, const QByteArray &b)
{
    // Only the contents are compared without early exit; a length difference returns at once.
    if (a.size() != b.size())
        return false;
    unsigned char diff = 0;
    for (qsizetype i = 0; i < a.size(); ++i)
        diff |= static_cast<unsigned char>(a[i] ^ b[i]);
    return diff == 0;
}

// Requires a non-empty, even-length run of hex digits, so `fromHex` yields whole bytes.
bool isHex(const QString &s)
{
    if (s.isEmpty() || s.size() % 2 != 0)
        return false;
    for (QChar c : s)
        if (!(c >= QLatin1Char('0') && c <= QLatin1Char('9')) && !(c.toLower() >= QLatin1Char('a') && c.toLower() <= QLatin1Char('f')))
            return false;
    return true;
}

QByteArray fromHex(const QString &s) { return QByteArray::fromHex(s.toLatin1()); }

const QString kPbkdf2 = QStringLiteral("pbkdf2-sha256");
const QString kLegacy = QStringLiteral("sha256");

// Upper case makes matching case-blind; the pbkdf2 form then takes the UTF-8 bytes.
QByteArray secretBytes(const QString &secret) { return secret.toUpper().toUtf8(); }

// Salt bytes, then the upper-cased secret as `textfile::encode1252` encodes it.
QByteArray legacyDigest(const QByteArray &salt, const QString &secret)
{
    QCryptographicHash h(QCryptographicHash::Sha256);
    h.addData(salt);
    h.addData(textfile::encode1252(secret.toUpper()));
    return h.result();
}

QByteArray sha256(const QByteArray &b) { return QCryptographicHash::hash(b, QCryptographicHash::Sha256); }

} // namespace

namespace secrethash {

QByteArray pbkdf2Sha256(const QByteArray &password, const QByteArray &salt, int iterations, bool portableOnly)
{
    const Compress compress = pickCompress(portableOnly);
    // A key over 64 bytes is hashed first, then zero-padded to one 64-byte block.
    QByteArray key = password.size() > 64 ? sha256(password) : password;
    key.resize(64, '\0');
    Block inner, outer;
    for (int i = 0; i < 16; ++i) {
        const std::uint32_t k = wordAt(key, 4 * i);
        inner[i] = k ^ 0x36363636u;
        outer[i] = k ^ 0x5c5c5c5cu;
    }
    // The keyed states are worked out once; each round then costs two blocks.
    State innerState = kInit, outerState = kInit;
    // These states cover the key block of the inner and outer hash, so every HMAC after this needs
    // only its message blocks.
    compress(innerState, inner);
    compress(outerState, outer);

    // The first U is the HMAC of the salt followed by the big-endian block number 1; `finish` is
    // told 64 bytes, the key block, are already hashed.
    QByteArray first = salt;
    first.append(QByteArray("\0\0\0\1", 4));
    State u = finish(innerState, first, 64, compress);
    Block b = digestBlock(u);
    u = outerState;
    compress(u, b);
    State t = u;
    // Each later round takes the HMAC of the previous U, one inner and one outer block, and XORs
    // it into t. With an iterations value of 1 or less, t is just the first U.
    for (int round = 1; round < iterations; ++round) {
        b = digestBlock(u);
        u = innerState;
        compress(u, b);
        b = digestBlock(u);
        u = outerState;
        compress(u, b);
        for (int i = 0; i < 8; ++i)
            t[i] ^= u[i];
    }
    return bytesOf(t);
}

// Four fields joined by '$': the name, the iteration count, the salt in hex and the 32-byte key in
// hex.
QString itemFor(const QString &secret, const QByteArray &salt, int iterations)
{
    return kPbkdf2 + QLatin1Char('$') + QString::number(iterations) + QLatin1Char('$') +
           QString::fromLatin1(salt.toHex()) + QLatin1Char('$') +
           QString::fromLatin1(pbkdf2Sha256(secretBytes(secret), salt, iterations).toHex());
}

QString legacyItemFor(const QString &secret, const QByteArray &salt)
{
    return kLegacy + QLatin1Char('$') + QString::fromLatin1(salt.toHex()) + QLatin1Char('$') +
           QString::fromLatin1(legacyDigest(salt, secret).toHex());
}

} // namespace secrethash

// The salt is 16 bytes, filled as four 32-bit words from the system generator.
QString hashSecret(const QString &secret, int iterations)
{
    QByteArray salt(16, Qt::Uninitialized);
    QRandomGenerator::system()->fillRange(reinterpret_cast<quint32 *>(salt.data()), salt.size() / 4);
    return secrethash::itemFor(secret, salt, iterations);
}

namespace {
enum class StoredForm { Pbkdf2, Legacy, Clear, Damaged };

// `split` always gives at least one part, so parts[0] exists. For example, "1234" is Clear,
// "sha256$ab" is Damaged because it has two parts, and "pbkdf2-md5$1$aa$bb" is Damaged because of
// its name.
StoredForm storedForm(const QStringList &parts)
{
    // A code in the clear never begins with "pbkdf2-" or "sha256$" (the program wrote digits).
    const bool pbkdf2 = parts[0].startsWith(QStringLiteral("pbkdf2-"));
    if (!pbkdf2 && (parts.size() < 2 || parts[0] != kLegacy))
        return StoredForm::Clear;
    if (pbkdf2) {
        if (parts[0] != kPbkdf2)
            return StoredForm::Damaged;
        bool ok = false;
        // The count is parsed only when there are exactly four parts; otherwise ok stays false and
        // the item is Damaged.
        const int iterations = parts.size() == 4 ? parts[1].toInt(&ok) : 0;
        return ok && iterations >= 1 && iterations <= kSecretMaxIterations && isHex(parts[2]) && isHex(parts[3]) &&
                       parts[3].size() == 64
                   ? StoredForm::Pbkdf2
                   : StoredForm::Damaged;
    }
    // The stored hash must be 64 hex digits, the 32 bytes of a SHA-256 digest.
    return parts.size() == 3 && isHex(parts[1]) && isHex(parts[2]) && parts[2].size() == 64 ? StoredForm::Legacy
                                                                                            : StoredForm::Damaged;
}
} // namespace

bool storedSecretDamaged(const QString &stored)
{
    return storedForm(stored.split(QLatin1Char('$'))) == StoredForm::Damaged;
}

// The stored item's form decides which digest is recomputed from the typed secret.
bool secretMatches(const QString &typed, const QString &stored)
{
    const QStringList parts = stored.split(QLatin1Char('$'));
    switch (storedForm(parts)) {
    case StoredForm::Pbkdf2:
        // `toInt` cannot fail here: `storedForm` has already checked the count and its range.
        return sameBytes(secrethash::pbkdf2Sha256(secretBytes(typed), fromHex(parts[2]), parts[1].toInt()),
                         fromHex(parts[3]));
    case StoredForm::Legacy:
        return sameBytes(legacyDigest(fromHex(parts[1]), typed), fromHex(parts[2]));
    case StoredForm::Damaged:
        // A damaged item matches nothing rather than being read as a password in the clear.
        return false;
    case StoredForm::Clear:
        break;
    }
    // A secret in the clear, written by an older installation; compared through digests so that
    // neither a length nor a first difference shows in the time taken.
    return sameBytes(sha256(secretBytes(typed)), sha256(secretBytes(stored)));
}
