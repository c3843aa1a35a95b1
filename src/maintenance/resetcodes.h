#pragma once
// The wear-counter reset codes and their file SWord.inx, outside the data folder.
#include <QByteArray>
#include <QString>

#include <array>
#include <functional>
#include <optional>

namespace resetcodes {

// The codes file, outside the data folder.
QString codesFile();

// The three codes in force (S-lamp, H-lamp, magnetron): each a stored secret (hash) or, from
// an older installation, the code itself. Nothing where the file holds no entry.
struct Codes {
    std::array<std::optional<QString>, 3> code{};
    bool damaged = false; // an entry missing or not well formed, or the file unreadable
};

// The codes a file holds (a local path).
Codes readCodes(const QString &localPath);
// The loading of the codes: reads the file; when it is missing, copies the installed
// default file there and uses that one (also when the copy cannot be written, which is
// told once through tellUnwritten: the caller owns the window to tell it in).
Codes load(const std::function<void(const QString &)> &tellUnwritten = {});
// The default codes file installed with the program.
QByteArray defaultFile();

// How a typed code is checked against a stored one: the slow key derivation of the stored
// secrets. It runs away from the user-interface thread; tests put a check of their own here.
using Matcher = std::function<bool(const QString &typed, const QString &stored)>;
Matcher &matcher();

} // namespace resetcodes
