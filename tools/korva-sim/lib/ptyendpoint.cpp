#include "ptyendpoint.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

namespace korva {

namespace {
QString sysError(const char *what)
{
    return QStringLiteral("%1: %2").arg(QLatin1String(what), QString::fromLocal8Bit(std::strerror(errno)));
}
} // namespace

PtyEndpoint::~PtyEndpoint()
{
    close();
}

bool PtyEndpoint::open(QString *error)
{
    close();
    const int m = ::posix_openpt(O_RDWR | O_NOCTTY);
    if (m < 0) {
        if (error)
            *error = sysError("posix_openpt");
        return false;
    }
    if (::grantpt(m) != 0 || ::unlockpt(m) != 0) {
        if (error)
            *error = sysError("grantpt/unlockpt");
        ::close(m);
        return false;
    }
    char name[128];
    if (::ptsname_r(m, name, sizeof name) != 0) {
        if (error)
            *error = sysError("ptsname");
        ::close(m);
        return false;
    }
    const int s = ::open(name, O_RDWR | O_NOCTTY | O_NONBLOCK);
    if (s < 0) {
        if (error)
            *error = sysError("open slave");
        ::close(m);
        return false;
    }
    // Raw from the start: no echo back to us, no line editing, no CR/LF translation.
    termios t{};
    if (::tcgetattr(s, &t) == 0) {
        ::cfmakeraw(&t);
        ::cfsetispeed(&t, B19200);
        ::cfsetospeed(&t, B19200);
        ::tcsetattr(s, TCSANOW, &t);
    }
    ::fcntl(m, F_SETFL, ::fcntl(m, F_GETFL) | O_NONBLOCK);
    ::fcntl(m, F_SETFD, FD_CLOEXEC);
    ::fcntl(s, F_SETFD, FD_CLOEXEC);
    master_ = m;
    slave_ = s;
    slavePath_ = QString::fromLocal8Bit(name);
    return true;
}

void PtyEndpoint::close()
{
    if (slave_ >= 0)
        ::close(slave_);
    if (master_ >= 0)
        ::close(master_);
    slave_ = master_ = -1;
    slavePath_.clear();
}

qint64 PtyEndpoint::write(const QByteArray &data)
{
    if (master_ < 0)
        return -1;
    qint64 done = 0;
    while (done < data.size()) {
        const ssize_t n = ::write(master_, data.constData() + done, std::size_t(data.size() - done));
        if (n > 0) {
            done += n;
            continue;
        }
        if (n < 0 && errno == EINTR)
            continue;
        break;
    }
    return done;
}

QByteArray PtyEndpoint::readAvailable()
{
    QByteArray out;
    if (master_ < 0)
        return out;
    char buf[512];
    for (;;) {
        const ssize_t n = ::read(master_, buf, sizeof buf);
        if (n > 0) {
            out.append(buf, qsizetype(n));
            continue;
        }
        if (n < 0 && errno == EINTR)
            continue;
        break;
    }
    return out;
}

int PtyEndpoint::unreadOnLine() const
{
    int n = 0;
    if (slave_ < 0 || ::ioctl(slave_, FIONREAD, &n) != 0)
        return 0;
    return n;
}

void PtyEndpoint::discardUnread()
{
    if (slave_ >= 0)
        ::tcflush(slave_, TCIFLUSH);
}

} // namespace korva
