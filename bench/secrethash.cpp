// Cost of the stored passwords: installing the default password file and one validation at the
// login panel (both stored passwords are checked). Goal: each under half a second.
#include "platform/drivec.h"
#include "platform/secrethash.h"
#include "shell/login.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <cstdio>

int main(int argc, char *argv[])
{
    // Points XDG_DATA_HOME at an empty temporary directory before the application object exists,
    // so anything written under it lands in a fresh directory that is removed when home goes out
    // of scope.
    QTemporaryDir home;
    qputenv("XDG_DATA_HOME", home.path().toLocal8Bit());
    QCoreApplication app(argc, argv);
    bool ok = true;

    QElapsedTimer t;
    t.start();
    // Only ensurePasswordFile is timed. The read that follows is not, and a false created flag
    // ends the run with 1.
    const bool created = passwords::ensurePasswordFile().created;
    const qint64 install = t.nsecsElapsed();
    const auto stored = passwords::read();
    if (!created || !stored) {
        std::printf("default password file not installed\n");
        return 1;
    }

    t.restart();
    // Both checks are timed together. The user entry must match "tulipcap" and the service entry
    // must not, or the run exits with 1 before anything is reported.
    const bool user = secretMatches(QStringLiteral("tulipcap"), stored->user);
    const bool service = secretMatches(QStringLiteral("tulipcap"), stored->service);
    const qint64 validation = t.nsecsElapsed();
    if (!user || service) {
        std::printf("default passwords do not check as expected\n");
        return 1;
    }

    t.restart();
    const QString fresh = hashSecret(QStringLiteral("marbled"));
    const qint64 hashing = t.nsecsElapsed();

    t.restart();
    // Timed only, with the result discarded; its row carries no goal.
    secrethash::pbkdf2Sha256("MARBLED", "0123456789abcdef", kSecretIterations, true);
    const qint64 portable = t.nsecsElapsed();

    // Rows without a goal always count as within. Once any goal is missed, ok stays false. For
    // example, 432100000 ns prints as 432.1 ms.
    auto report = [&ok](const char *what, qint64 ns, bool goal) {
        const bool within = !goal || ns < 500'000'000;
        ok = ok && within;
        std::printf("%-40s %8.1f ms%s\n", what, ns / 1e6, goal ? (within ? "  (goal < 500 ms: met)" : "  (goal < 500 ms: MISSED)") : "");
    };
    report("install default password file", install, true);
    report("validation (both stored passwords)", validation, true);
    report("hash one new secret", hashing, true);
    report("one derivation, portable code only", portable, false);
    return ok ? 0 : 1;
}
