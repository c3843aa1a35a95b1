#pragma once
// The controller's end of a pseudo-terminal. The slave side stands for the PC's serial port:
// its path is what the program (or a test) opens. The endpoint keeps a slave descriptor of
// its own so that the line keeps its raw settings while the PC closes and reopens the port.
#include <QByteArray>
#include <QString>

namespace korva {

// A new pseudo-terminal's master (opened with `flags` added to O_RDWR | O_NOCTTY) and its
// slave's path, or -1 with the error. The system gives a slave's number out again as soon as
// the last program closes it, while a serial port closes the line first and then removes its
// lock file: a slave that a port of another process still names in a lock would be found busy.
// Such a one is kept aside while another is made.
int openPtyMaster(int flags, QString *slavePath, QString *error = nullptr);

class PtyEndpoint {
public:
    PtyEndpoint() = default;
    ~PtyEndpoint();
    PtyEndpoint(const PtyEndpoint &) = delete;
    PtyEndpoint &operator=(const PtyEndpoint &) = delete;

    bool open(QString *error = nullptr);
    void close();
    bool isOpen() const { return master_ >= 0; }

    int masterFd() const { return master_; }
    QString slavePath() const { return slavePath_; }

    // Non-blocking: returns the number of bytes the line took (less when it is full).
    qint64 write(const QByteArray &data);
    // Everything the PC has written so far.
    QByteArray readAvailable();
    // Characters sent but not yet read by whoever holds the port (a closed port reads nothing).
    int unreadOnLine() const;
    // Forgets them, as a serial line forgets what arrives at a closed port.
    void discardUnread();

private:
    int master_ = -1;
    int slave_ = -1;
    QString slavePath_;
};

} // namespace korva
