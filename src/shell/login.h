#pragma once
// Login and access levels: the password file Name.inc and how a typed password is checked.
// The main window's login panel, its timers and its layout after a login are in login.cpp.
#include "files/startupfiles.h"

#include <QByteArray>
#include <QString>

#include <functional>
#include <optional>

namespace passwords {

// The password file, outside the data folder.
QString passwordFile();

// Each stored password is an item of hashSecret (platform/secrethash.h); the typed one is
// checked with secretMatches, which also accepts the older hashed form and a password in the
// clear written by an older installation.

// The two stored passwords: line 1 User Mode, line 2 Service Mode.
struct Stored {
    QString user;
    QString service;
};
// Reads Name.inc; nothing when it is missing, cannot be read or holds fewer than two items.
std::optional<Stored> read();

// The password file installed with the program, holding the first passwords as hashes.
QByteArray defaultFile();
// The start-up's step for Name.inc: when it is missing, the installed default file is
// copied there; a present file is left untouched.
startupfiles::FileStep ensurePasswordFile();

} // namespace passwords

// What the login does to windows of other subsystems (unset: nothing).
struct LoginHooks {
    // Shows the port window's Label8 and port boxes Text1(0..5), loading it hidden so that
    // its load step sees the new ModeLogin.
    std::function<void()> showPortBoxes;
};
LoginHooks &loginHooks();
