/*
 * Maps Windows paths on drive C: to a folder under the XDG data home, and back. It also finds the
 * serial device for a COM number. root resolves the folder once per thread and both directions
 * build on it. A path inside the root therefore goes through toLocal and back through toWindows as
 * the same "C:\" form.
 */
#include "platform/drivec.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace drivec {

QString dataHome()
{
    // An unset or empty variable falls back to ~/.local/share.
    QString base = qEnvironmentVariable("XDG_DATA_HOME");
    if (base.isEmpty())
        base = QDir::homePath() + QStringLiteral("/.local/share");
    return base + QStringLiteral("/orbela-lec");
}

QString root()
{
    // Every path goes through here: the resolved folder is kept while it stays where it
    // was, so a path costs one look at the disk rather than a walk of every link.
    thread_local QString lastHome;
    thread_local QString lastRoot;
    const QString r = dataHome() + QStringLiteral("/drive_c");
    // Reuse needs the unresolved path to be unchanged and still present. lastHome stays empty
    // after a failed resolve, so the next call tries again.
    if (r == lastHome && QFileInfo::exists(r))
        return lastRoot;
    QDir().mkpath(r);
    const QString canonical = QDir(r).canonicalPath();
    lastHome = canonical.isEmpty() ? QString() : r;
    // When the folder cannot be resolved, the unresolved path is returned.
    lastRoot = canonical.isEmpty() ? r : canonical;
    return lastRoot;
}

QString toLocal(const QString &windowsPath)
{
    QString p = windowsPath;
    p.replace(QLatin1Char('\\'), QLatin1Char('/'));
    // Only a "C:" prefix is stripped, in any case. "..\" items drop the item before them, so
    // "C:\a\..\..\b" becomes <root>/b.
    if (p.size() >= 2 && p[1] == QLatin1Char(':') && p[0].toUpper() == QLatin1Char('C'))
        p = p.mid(2);
    QStringList kept;
    for (const QString &item : p.split(QLatin1Char('/'), Qt::SkipEmptyParts)) {
        if (item == QLatin1String("."))
            continue;
        if (item == QLatin1String("..")) {
            if (!kept.isEmpty())
                kept.removeLast();
            continue;
        }
        kept << item;
    }
    return kept.isEmpty() ? root() : root() + QLatin1Char('/') + kept.join(QLatin1Char('/'));
}

QString toWindows(const QString &localPath)
{
    const QString r = root();
    QString p = QFileInfo(localPath).canonicalFilePath();
    // A missing file has no canonical path, so its cleaned absolute path is compared instead.
    if (p.isEmpty())
        p = QDir::cleanPath(QFileInfo(localPath).absoluteFilePath());
    if (p == r)
        return QStringLiteral("C:\\");
    // The added '/' keeps a sibling such as ".../drive_c2" from counting as inside the root.
    if (!p.startsWith(r + QLatin1Char('/')))
        return {};
    QString rest = p.mid(r.size() + 1);
    rest.replace(QLatin1Char('/'), QLatin1Char('\\'));
    return QStringLiteral("C:\\") + rest;
}

QString currentDirectory() { return toWindows(QDir::currentPath()); }

bool makeFolder(const QString &windowsPath) { return QDir().mkpath(toLocal(windowsPath)); }

bool exists(const QString &windowsPath) { return QFileInfo::exists(toLocal(windowsPath)); }

QString comDevice(int n)
{
    const QString link = dataHome() + QStringLiteral("/dosdevices/com") + QString::number(n);
    // isSymLink also accepts a dangling link, which exists() would report as missing.
    if (QFileInfo(link).isSymLink() || QFileInfo::exists(link))
        return link;
    // COM1 maps to /dev/ttyS0.
    return QStringLiteral("/dev/ttyS") + QString::number(n - 1);
}

} // namespace drivec
