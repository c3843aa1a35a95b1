#pragma once
// A pseudo-terminal pair for tests: the program opens the slave path as its serial port,
// the test plays the device on the master side. The line is raw: no byte is translated.
#include "ptyendpoint.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QString>

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

class PtyPair {
public:
    PtyPair()
    {
        fd_ = korva::openPtyMaster(O_NONBLOCK, &slave_);
        if (fd_ < 0)
            return;
        termios t{};
        if (::tcgetattr(fd_, &t) == 0) {
            ::cfmakeraw(&t);
            ::tcsetattr(fd_, TCSANOW, &t);
        }
    }
    ~PtyPair() { closeMaster(); }
    PtyPair(const PtyPair &) = delete;
    PtyPair &operator=(const PtyPair &) = delete;

    bool isOpen() const { return fd_ >= 0; }
    int masterFd() const { return fd_; }
    QString slavePath() const { return slave_; }

    // Writes all bytes, letting events run while the line is full. False on error or
    // when the time is up.
    bool write(const QByteArray &bytes, int timeoutMs = 2000)
    {
        QDeadlineTimer deadline(timeoutMs);
        qsizetype done = 0;
        while (done < bytes.size() && fd_ >= 0) {
            const ssize_t n = ::write(fd_, bytes.constData() + done, size_t(bytes.size() - done));
            if (n > 0) {
                done += n;
                continue;
            }
            if (n < 0 && errno != EAGAIN && errno != EINTR)
                return false;
            if (deadline.hasExpired())
                return false;
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
            pollFor(POLLOUT, 5);
        }
        return done == bytes.size();
    }

    // Reads until n bytes came or the time is up, letting events run meanwhile (the
    // program's side writes from the event loop). Returns what came.
    QByteArray read(int n, int timeoutMs = 2000)
    {
        QByteArray got;
        QDeadlineTimer deadline(timeoutMs);
        while (got.size() < n && fd_ >= 0) {
            char buf[4096];
            const ssize_t r = ::read(fd_, buf, size_t(qMin<qsizetype>(sizeof buf, n - got.size())));
            if (r > 0) {
                got.append(buf, r);
                continue;
            }
            if (deadline.hasExpired())
                break;
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
            pollFor(POLLIN, 5);
        }
        return got;
    }

    // Hangs up the line, as a device that goes away.
    void closeMaster()
    {
        if (fd_ >= 0)
            ::close(fd_);
        fd_ = -1;
    }

private:
    void pollFor(short events, int ms)
    {
        pollfd p{fd_, events, 0};
        ::poll(&p, 1, ms);
    }

    int fd_ = -1;
    QString slave_;
};
