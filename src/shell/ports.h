#pragma once
// Opening the serial ports of the light engines and watching their links. The ports
// themselves are MSComm1..MSComm8 of the main window; the watchdog timers are its
// Timer57..Timer60, the menu enabling its Timer46.

#include "link/linkport.h"
#include "platform/seriallink.h"

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QTimer>

#include <functional>
#include <optional>

namespace ports {

// Receive-event threshold and read length of every port, and its line settings.
constexpr int kFrameChars = 160;
inline const char *const kLineSettings = "19200,n,8,1";
// Silent checks counted before a light engine is given up.
constexpr int kSilentChecks = 11;

// The port number a port-table entry stands for: the whole text as a number, halves to
// the even number; nothing when it is no number or outside 1..14.
std::optional<int> portNumber(const QString &text);

// One line of the link check's list.
QString linkCheckLine(int identTrame, bool tested, int leNumber, bool silent);

// The open state of LE index j's port (false before the main window exists).
bool portOpen(int j);

} // namespace ports

