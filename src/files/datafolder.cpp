/*
 * Finds the data folder among the root entries of drive C: and builds the Windows paths of files,
 * sub-folders and day-strip images under it. Paths are turned into local ones through
 * drivec::toLocal only where the file system is touched. Every path depends on M1.CheminDossier,
 * so it must be set before these functions are used.
 */
#include "files/datafolder.h"

#include "platform/clock.h"
#include "platform/drivec.h"
#include "state/module1.h"

#include <QDir>
#include <QFileInfo>

namespace datafolder {

QString findFolder(const QStringList &rootEntries, const QString &currentDirectory)
{
    QString found;
    for (const QString &entry : rootEntries) {
        const QString candidate = QStringLiteral("C:\\") + entry;
        // Later matches overwrite earlier ones. With "Data" and "Data2" and a current directory of
        // C:\Data2\bin, both match and the one listed later wins.
        if (currentDirectory.startsWith(candidate, Qt::CaseSensitive))
            found = candidate;
    }
    return found;
}

QStringList rootEntries()
{
    return QDir(drivec::root()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot, QDir::Unsorted);
}

QString findDataFolder() { return findFolder(rootEntries(), drivec::currentDirectory()); }

QString filePath(const QString &name) { return M1.CheminDossier + QLatin1Char('\\') + name; }

QString localFile(const QString &name) { return drivec::toLocal(filePath(name)); }

QString subFolderPath(const QString &sub) { return filePath(sub); }

bool createSubFolder(const QString &name)
{
    const QString local = drivec::toLocal(subFolderPath(name));
    // Any existing entry counts, a file included.
    if (QFileInfo::exists(local))
        return true;
    // Checked again after mkpath so that only an entry actually present counts as created.
    return QDir().mkpath(local) && QFileInfo::exists(local);
}

QStringList createSubFolders()
{
    QStringList missing;
    for (const QString &name : {QStringLiteral("Img"), QStringLiteral("Images_Traces")})
        if (!createSubFolder(name))
            missing << subFolderPath(name);
    return missing;
}

bool isPresent(const QString &windowsPath) { return QFileInfo(drivec::toLocal(windowsPath)).isFile(); }

namespace {
QString dayStripNamed(const QString &fileDate, int leIndex)
{
    return subFolderPath(QStringLiteral("Images_Traces")) + QLatin1Char('\\') + fileDate + QStringLiteral("_0") +
           QString::number(leIndex + 2) + QStringLiteral(".bmp");
}
} // namespace

QString dayStripImage(const QDate &date, int leIndex) { return dayStripNamed(dateForFileName(date), leIndex); }

QString dayStripImage(const QString &dateText, int leIndex)
{
    return dayStripNamed(dateForFileName(dateText), leIndex);
}

QString dayStripImageOfFileDate(const QString &fileDate, int leIndex)
{
    QString safe = fileDate;
    // Slashes and backslashes are removed so the date cannot add path levels to the name.
    safe.remove(QLatin1Char('/')).remove(QLatin1Char('\\'));
    return dayStripNamed(safe, leIndex);
}

} // namespace datafolder
