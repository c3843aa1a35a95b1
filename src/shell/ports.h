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

// Feeds one port's receive events to its frame handler. After the handler lost step with
// the controller (resynchronise), what waits is dropped and so is everything until the
// line has paused, so the next read starts at a frame's first character.
class PortFeed : public QObject, public LinkPort {
    Q_OBJECT
public:
    // Quiet time on the line that ends a resynchronisation.
    static constexpr int kPauseMs = 20;

    PortFeed(SerialLink &link, QObject *parent = nullptr);

    // Receives the port's events while the feed is in step.
    std::function<void(int commEvent)> handler;

    bool isOpen() const override { return link_.portOpen(); }
    QByteArray read() override { return link_.input(); }
    bool write(const QByteArray &bytes) override { return link_.output(bytes); }
    void resynchronise() override;
    bool resynchronising() const { return resync_; }
    // The line has been quiet for kPauseMs: the next character starts a frame.
    void linePaused();

private:
    void onComm(int commEvent);
    void dropWaiting();

    SerialLink &link_;
    QTimer pause_;
    bool resync_ = false;
};
