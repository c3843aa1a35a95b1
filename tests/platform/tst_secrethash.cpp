// Stored secrets: the key derivation against published and independently computed values,
// both code paths, and which stored items a typed secret matches.
#include "platform/secrethash.h"
#include "testmain.h"

#include <QTest>

// Each slot with a _data twin runs once per row that twin adds, fetching the row's columns by
// name.
class SecretHashTest : public QObject {
    Q_OBJECT
private slots:
    // Each expected value is the 32-byte derived key as 64 lower-case hex digits, which is what
    // toHex() yields.
    void derivation_data()
    {
        QTest::addColumn<QByteArray>("password");
        QTest::addColumn<QByteArray>("salt");
        QTest::addColumn<int>("iterations");
        QTest::addColumn<QByteArray>("expected");
        QTest::newRow("published, 1 round") << QByteArray("passwd") << QByteArray("salt") << 1
                                            << QByteArray("55ac046e56e3089fec1691c22544b605f94185216dde0465e68b9d57c20dacbc");
        QTest::newRow("published, 80000 rounds")
            << QByteArray("Password") << QByteArray("NaCl") << 80000
            << QByteArray("4ddcd8f60b98be21830cee5ef22701f9641a4418d04c0414aeff08876b34ab56");
        // Sixty-five bytes is one more than the 64-byte SHA-256 block, so the HMAC key must be
        // hashed down before use; the empty salt leaves only the block index as the first message.
        QTest::newRow("key longer than a block, no salt")
            << QByteArray(65, 'X') << QByteArray() << 3
            << QByteArray("8bba107c43dfeba7477a064d23fff9df90a4a067df1a8ea00cfebda450c71ef6");
        // A 64-byte key is used as it stands, and the 60-byte salt plus the 4-byte block index
        // fills exactly one 64-byte block.
        QTest::newRow("key of a whole block, salt filling the first block")
            << QByteArray(64, 'A') << QByteArray(60, 'S') << 2
            << QByteArray("239bd83bb4c9ec69fd5517b5f1a608eda9664cdc619329bbe66b20849f81f666");
        QTest::newRow("binary salt") << QByteArray("TULIPCAP") << QByteArray::fromHex("00112233445566778899aabbccddeeff")
                                     << 1000
                                     << QByteArray("3055b0fc3cea5f7c872af0b384b02b172c2b296c08e3c8b10b66b04f22c30038");
    }
    void derivation()
    {
        QFETCH(QByteArray, password);
        QFETCH(QByteArray, salt);
        QFETCH(int, iterations);
        QFETCH(QByteArray, expected);
        QCOMPARE(secrethash::pbkdf2Sha256(password, salt, iterations).toHex(), expected);
        // Both code paths, selected by the fourth argument, must give the same key for every row.
        QCOMPARE(secrethash::pbkdf2Sha256(password, salt, iterations, true).toHex(), expected);
    }

    void storedItem()
    {
        const QByteArray salt = QByteArray::fromHex("00112233445566778899aabbccddeeff");
        // The hash equals the "binary salt" row, which derives from "TULIPCAP" with the same salt
        // and cost, so itemFor upper-cases the secret before deriving.
        const QString item = secrethash::itemFor(QStringLiteral("tulipCap"), salt, 1000);
        QCOMPARE(item, QStringLiteral("pbkdf2-sha256$1000$00112233445566778899aabbccddeeff$"
                                      "3055b0fc3cea5f7c872af0b384b02b172c2b296c08e3c8b10b66b04f22c30038"));
        // A fresh salt each time: one secret never gives the same item twice.
        const QString a = hashSecret(QStringLiteral("marbled"), 10);
        const QString b = hashSecret(QStringLiteral("marbled"), 10);
        QVERIFY(a != b);
        QVERIFY(a.startsWith(QLatin1String("pbkdf2-sha256$10$")));
        // Upper-casing on both sides lets either case match.
        QVERIFY(secretMatches(QStringLiteral("MARBLED"), a) && secretMatches(QStringLiteral("marbled"), b));
        // With no cost given, the item is written with 600000 rounds.
        QVERIFY(hashSecret(QStringLiteral("x")).startsWith(QLatin1String("pbkdf2-sha256$600000$")));
    }

    void matches_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("match");
        const QByteArray salt = QByteArray::fromHex("c135e8c0342fd553020f274e06b19053");
        const QString derived = secrethash::itemFor(QStringLiteral("tulipcap"), salt, 50);
        // Section 3 is the fourth '$'-separated field, the hex hash, reused below to build damaged
        // items.
        const QString hash = derived.section(QLatin1Char('$'), 3);
        QTest::newRow("derived, same case") << derived << "tulipcap" << true;
        QTest::newRow("derived, other case") << derived << "TuLiPcAp" << true;
        QTest::newRow("derived, wrong") << derived << "tulipca" << false;
        QTest::newRow("derived, empty typed") << derived << "" << false;
        // Upper-casing the whole item and then restoring the prefix leaves the salt and hash in
        // upper-case hex, which must still match.
        QTest::newRow("derived, upper-case hex") << derived.toUpper().replace(QLatin1String("PBKDF2-SHA256"),
                                                                             QLatin1String("pbkdf2-sha256"))
                                                 << "tulipcap" << true;
        // The cost is an input to the derivation, so changing it alone must stop the match.
        QTest::newRow("derived, other cost") << QString(derived).replace(QLatin1String("$50$"), QLatin1String("$51$"))
                                             << "tulipcap" << false;
        // A damaged item matches nothing, not even its own text typed in.
        for (const char *cost : {"0", "-5", "abc", "", "99999999999", "20000001"}) {
            // The costs cover zero, negative, non-numeric, empty, too large for an int, and
            // 20000001, each of which must be refused.
            const QString bad = QStringLiteral("pbkdf2-sha256$%1$%2$%3").arg(QLatin1String(cost), QLatin1String(salt.toHex()), hash);
            QTest::newRow(qPrintable(QStringLiteral("damaged cost '%1'").arg(QLatin1String(cost)))) << bad << "tulipcap" << false;
            // Typing the damaged item itself must fail too, so an item with a broken cost is never
            // treated as plain text.
            QTest::newRow(qPrintable(QStringLiteral("damaged cost '%1', typed as is").arg(QLatin1String(cost)))) << bad << bad << false;
        }
        // Dropping two hex digits leaves a hash of the wrong length.
        QTest::newRow("damaged hash") << derived.chopped(2) << "tulipcap" << false;
        // 'x' is not a hex digit, so the salt cannot be decoded.
        QTest::newRow("damaged salt") << QString(derived).replace(QLatin1String("c135"), QLatin1String("x135")) << "tulipcap" << false;
        // The form written by earlier versions.
        const QString legacy = QStringLiteral("sha256$c135e8c0342fd553020f274e06b19053$"
                                              "6c4756918083dcf0d49dbb3758b6e059d90a2695c41df0911079802cbefdb8b9");
        // The older "sha256$salt$hash" form, which has no cost field, is matched without regard to
        // case as well.
        QTest::newRow("older form") << legacy << "TULIPCAP" << true;
        QTest::newRow("older form, lower case") << legacy << "tulipcap" << true;
        QTest::newRow("older form, wrong") << legacy << "marbled" << false;
        QTest::newRow("older form made here") << secrethash::legacyItemFor(QStringLiteral("Marbled"), salt) << "marbLED" << true;
        // In the clear, from an older installation.
        QTest::newRow("plain") << "Orbela" << "oRBELA" << true;
        QTest::newRow("plain, wrong") << "Orbela" << "Orbel" << false;
        // Unlike the "derived, empty typed" row, an empty plain item does match an empty typed
        // secret.
        QTest::newRow("plain, both empty") << "" << "" << true;
    }
    void matches()
    {
        QFETCH(QString, stored);
        QFETCH(QString, typed);
        QFETCH(bool, match);
        // The typed secret comes first and the stored item second.
        QCOMPARE(secretMatches(typed, stored), match);
    }
};

ORBELA_TEST(SecretHashTest)
#include "tst_secrethash.moc"
