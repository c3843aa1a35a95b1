#pragma once
// A data folder for the fuzz targets that read files: drive C: in a fresh temporary folder,
// the data folder C:\Lamps in it, and the bytes of one input written as one of its files.
#include "platform/drivec.h"
#include "state/module1.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

inline void fuzzDataFolder()
{
    // In memory where there is such a folder: a file written whole is synced to its disk.
    const QString tmp = QDir(QStringLiteral("/dev/shm")).exists() ? QStringLiteral("/dev/shm") : QDir::tempPath();
    static QByteArray base = tmp.toLocal8Bit() + "/orbela-fuzz-XXXXXX";
    if (!mkdtemp(base.data()))
        std::abort();
    qputenv("XDG_DATA_HOME", base);
    M1.CheminDossier = QStringLiteral("C:\\Lamps");
    drivec::makeFolder(M1.CheminDossier);
    drivec::makeFolder(QStringLiteral("C:\\WINDOWS\\system32"));
}

inline void fuzzWrite(const QString &localPath, const QByteArray &bytes)
{
    QFile f(localPath);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(bytes) != bytes.size())
        std::abort();
}

inline QByteArray fuzzRead(const QString &localPath)
{
    QFile f(localPath);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Each target that reads files runs in its own data folder.
extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    fuzzDataFolder();
    return 0;
}
