#pragma once
#include <QString>

// Drive C: on Linux: $XDG_DATA_HOME/orbela-lec/drive_c stands for "C:\", and
// $XDG_DATA_HOME/orbela-lec/dosdevices/comN may link to the serial device of COMN.
namespace drivec {

// The folder that holds drive_c/ and dosdevices/.
QString dataHome();
// The local folder that stands for "C:\" (created when missing).
QString root();
// "C:\WINDOWS\system32\Name.inc" -> <root>/WINDOWS/system32/Name.inc. A path that does not
// start with "C:\" (any case) is taken as relative to the root. ".." items never climb
// above the root.
QString toLocal(const QString &windowsPath);
// The reverse: a local path inside the root as "C:\...", or an empty text outside it.
QString toWindows(const QString &localPath);
// The current directory as a "C:\..." path (empty when outside drive C:).
QString currentDirectory();
// Create a folder given as a Windows path (and its parents). True when it exists afterwards.
bool makeFolder(const QString &windowsPath);
// True when the file exists.
bool exists(const QString &windowsPath);
// The device of serial port COMn (1..14): dosdevices/comn when that link exists,
// else /dev/ttyS(n-1).
QString comDevice(int n);

} // namespace drivec
