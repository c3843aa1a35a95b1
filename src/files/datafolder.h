#pragma once
// The data folder CheminDossier: every settings file lies directly in it, images and
// datalogger files in its sub-folders. Paths are Windows paths on drive C:
// (drivec::toLocal turns them into local ones).

#include <QDate>
#include <QString>
#include <QStringList>

namespace datafolder {

// The rule itself: "C:\" followed by the last entry N of the root of drive C: for which
// the current directory begins with "C:\" & N (exact, case-sensitive); empty when none.
QString findFolder(const QStringList &rootEntries, const QString &currentDirectory);
// The entries of the root of drive C: (folders and files, no hidden ones), in the order
// the file system returns them.
QStringList rootEntries();
// The data folder for the program's current directory (empty outside drive C:).
QString findDataFolder();

// CheminDossier & "\" & name, and its local path. With an empty CheminDossier the path
// starts with the backslash: the root of the drive.
QString filePath(const QString &name);
QString localFile(const QString &name);
// A sub-folder of the data folder: CheminDossier & "\" & sub.
QString subFolderPath(const QString &sub);

// Creates CheminDossier & "\" & name unless an entry (folder or file) of exactly that
// name is there. False when it is still missing afterwards.
bool createSubFolder(const QString &name);
// "Img", then "Images_Traces". The ones that could not be created, as paths.
QStringList createSubFolders();

// A file counts as present when a listing of its exact path finds it (a folder does not).
bool isPresent(const QString &windowsPath);

// The saved day strip of one light engine: Images_Traces\DD.MM.YYYY_0n.bmp, n = 2..9 for
// LE1..LE8.
QString dayStripImage(const QDate &date, int leIndex);
// The same for a date text in the system's short form (read in that form, never guessed).
QString dayStripImage(const QString &dateText, int leIndex);
// The same for a date already in the names' form DD.MM.YYYY, taken as it stands.
QString dayStripImageOfFileDate(const QString &fileDate, int leIndex);

} // namespace datafolder
