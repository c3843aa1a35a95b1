/*
 * Opens a pseudo-terminal pair for the simulated controller and then holds both of its ends. Slave
 * names that a live serial-port lock file still claims are skipped. PtyEndpoint reads and writes
 * through the master and keeps its own raw-configured slave descriptor, which it uses to count and
 * flush what is still unread. open must come before write or readAvailable, and those return -1 or
 * nothing while nothing is open. close releases both descriptors; open and the destructor both
 * call it, so reopening is allowed. Reads and writes are non-blocking and loop until the kernel
 * takes or gives no more.
 */
#include "ptyendpoint.h"

#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QStandardPaths>
#include <QStringList>

#include <vector>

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
    // errno is read when this runs, so call it straight after the failing call, before anything
    // else can change errno.
    return QStringLiteral("%1: %2").arg(QLatin1String(what), QString::fromLocal8Bit(std::strerror(errno)));
}
} // namespace

namespace {
// The lock file a serial port takes for a device: in the first of these folders that holds it
// or that it may write in.
QString portLockPath(const QString &device)
{
    // The list is built once, on the first call; its last entry is Qt's own temporary folder.
    static const QStringList folders = {
        QStringLiteral("/var/lock"),         QStringLiteral("/etc/locks"), QStringLiteral("/var/spool/locks"),
        QStringLiteral("/var/spool/uucp"),   QStringLiteral("/tmp"),       QStringLiteral("/var/tmp"),
        QStringLiteral("/var/lock/lockdev"), QStringLiteral("/run/lock"),
        QStandardPaths::writableLocation(QStandardPaths::TempLocation)};
    // For example "/dev/pts/3" becomes "pts/3", then "pts_3", then "/LCK..pts_3".
    QString name = device.startsWith(QLatin1String("/dev/")) ? device.mid(5) : device;
    name.replace(QLatin1Char('/'), QLatin1Char('_'));
    name.prepend(QLatin1String("/LCK.."));
    for (const QString &folder : folders) {
        const QFileInfo info(folder);
        // The order of the list matters: the first folder that is readable and either already
        // holds the lock file or can be written in wins.
        if (info.isReadable() && (QFile::exists(folder + name) || info.isWritable()))
            return folder + name;
    }
    // An empty path means no folder fits, and lockedByAPort then treats the device as free.
    return {};
}

// A live lock of a port names the device (a stale one, of a process gone, does not count).
bool lockedByAPort(const QString &device)
{
    const QString path = portLockPath(device);
    if (path.isEmpty())
        return false;
    QLockFile lock(path);
    // A zero timeout means no waiting. If the lock can be taken, nobody holds it, and it is
    // released at once so a real port can still take it.
    if (lock.tryLock(0)) {
        lock.unlock();
        return false;
    }
    // Only a lock held by someone else counts; permission or other errors count as free.
    return lock.error() == QLockFile::LockFailedError;
}
} // namespace

int openPtyMaster(int flags, QString *slavePath, QString *error)
{
    constexpr int kTries = 32;
    // Locked masters stay open here so the system cannot give out the same slave number on the
    // next try.
    std::vector<int> aside;
    int master = -1;
    for (int t = 0; t < kTries && master < 0; ++t) {
        // If making a pseudo-terminal fails, the loop ends at once with that error.
        const int m = ::posix_openpt(O_RDWR | O_NOCTTY | flags);
        if (m < 0) {
            if (error)
                *error = sysError("posix_openpt");
            break;
        }
        char name[128];
        if (::grantpt(m) != 0 || ::unlockpt(m) != 0 || ::ptsname_r(m, name, sizeof name) != 0) {
            if (error)
                *error = sysError("grantpt/unlockpt/ptsname");
            ::close(m);
            break;
        }
        *slavePath = QString::fromLocal8Bit(name);
        // slavePath is overwritten on each try; on success it names the slave of the master that
        // is returned.
        if (lockedByAPort(*slavePath)) {
            aside.push_back(m); // held, so that the next one gets another number
            continue;
        }
        master = m;
    }
    // These are closed only after the loop, so their numbers become free again only when the
    // search is over.
    for (int m : aside)
        ::close(m);
    // An earlier, more specific error is kept; this message appears only when all 32 tries hit
    // locked slaves.
    if (master < 0 && error && error->isEmpty())
        *error = QStringLiteral("every pseudo-terminal made was locked by a serial port");
    return master;
}

PtyEndpoint::~PtyEndpoint()
{
    close();
}

bool PtyEndpoint::open(QString *error)
{
    close();
    QString slave;
    // No extra flags are passed; the master is made non-blocking further down, once the slave has
    // opened.
    const int m = openPtyMaster(0, &slave, error);
    if (m < 0)
        return false;
    const QByteArray name = slave.toLocal8Bit();
    // O_NOCTTY keeps the slave from becoming this process's controlling terminal.
    const int s = ::open(name.constData(), O_RDWR | O_NOCTTY | O_NONBLOCK);
    if (s < 0) {
        if (error)
            *error = sysError("open slave");
        ::close(m);
        return false;
    }
    // Raw from the start: no echo back to us, no line editing, no CR/LF translation.
    termios t{};
    // If the settings cannot be read, the line keeps its defaults and open still succeeds. The
    // line runs at 19200 baud.
    if (::tcgetattr(s, &t) == 0) {
        ::cfmakeraw(&t);
        ::cfsetispeed(&t, B19200);
        ::cfsetospeed(&t, B19200);
        ::tcsetattr(s, TCSANOW, &t);
    }
    ::fcntl(m, F_SETFL, ::fcntl(m, F_GETFL) | O_NONBLOCK);
    ::fcntl(m, F_SETFD, FD_CLOEXEC);
    ::fcntl(s, F_SETFD, FD_CLOEXEC);
    // The descriptors are stored only after every earlier step has succeeded.
    master_ = m;
    slave_ = s;
    slavePath_ = slave;
    return true;
}

void PtyEndpoint::close()
{
    if (slave_ >= 0)
        ::close(slave_);
    if (master_ >= 0)
        ::close(master_);
    // The reset makes a second close do nothing.
    slave_ = master_ = -1;
    slavePath_.clear();
}

qint64 PtyEndpoint::write(const QByteArray &data)
{
    if (master_ < 0)
        return -1;
    qint64 done = 0;
    // The loop ends on a zero result or on any error other than EINTR, such as EAGAIN when the
    // line is full, and returns the count written so far.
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
        // Reads in 512-byte chunks until the non-blocking read reports no more data, an error or
        // end of file.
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
    // FIONREAD on the slave counts bytes the master wrote that nobody has read from the slave; a
    // closed slave or a failed call gives 0.
    if (slave_ < 0 || ::ioctl(slave_, FIONREAD, &n) != 0)
        return 0;
    return n;
}

void PtyEndpoint::discardUnread()
{
    // TCIFLUSH drops only the slave's input queue, which holds what the controller sent.
    if (slave_ >= 0)
        ::tcflush(slave_, TCIFLUSH);
}

} // namespace korva
