#pragma once
#include <QString>

// Files that could not be written: each is reported once in the main window's error list
// (in red) until it is written again, by any writer of the program.
class WriteFailures {
public:
    void note(const QString &localPath, bool written, const QString &message);
};
