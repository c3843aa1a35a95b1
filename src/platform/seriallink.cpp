#include "platform/seriallink.h"

#include "platform/drivec.h"

#include <QFileInfo>
#include <QPointer>

#ifdef Q_OS_UNIX
#include <sys/ioctl.h>
#include <unistd.h>

#include <cerrno>
#endif

SerialLink::SerialLink(QObject *parent) : QObject(parent)
{
    // Qt keeps everything received; the program's receive buffer limit is applied here.
    port_.setReadBufferSize(0);
    setSettings(settings_);
    connect(&port_, &QSerialPort::readyRead, this, &SerialLink::dispatchReceived);
    connect(&port_, &QSerialPort::errorOccurred, this, &SerialLink::handleError);
    pause_.setSingleShot(true);
    pause_.setTimerType(Qt::PreciseTimer);
    connect(&pause_, &QTimer::timeout, this, &SerialLink::endResynchronise);
    brokenFrame_.setSingleShot(true);
    brokenFrame_.setTimerType(Qt::PreciseTimer);
    connect(&brokenFrame_, &QTimer::timeout, this, &SerialLink::dropBrokenFrame);
    connect(&port_, &QSerialPort::bytesWritten, this, [this] {
        if (port_.bytesToWrite() == 0)
            announceSent();
    });
}

SerialLink::~SerialLink()
{
    if (port_.isOpen()) {
        port_.clear(QSerialPort::Output);
        port_.close();
    }
}

bool SerialLink::setCommPort(int number)
{
    if (number < 1 || number > 14 || port_.isOpen())
        return false;
    commPort_ = number;
    return true;
}

QString SerialLink::device() const
{
    return devicePath_.isEmpty() ? drivec::comDevice(commPort_) : devicePath_;
}

void SerialLink::setHandshaking(Handshaking h)
{
    handshaking_ = h;
    switch (h) {
    case comNone: port_.setFlowControl(QSerialPort::NoFlowControl); break;
    case comXOnXoff: port_.setFlowControl(QSerialPort::SoftwareControl); break;
    case comRTS:
    case comRTSXOnXOff: port_.setFlowControl(QSerialPort::HardwareControl); break;
    }
}

void SerialLink::setRTSEnable(bool on)
{
    rtsEnable_ = on;
    // The line can only be driven on an open port without hardware flow control; a device
    // without the line (a pseudo-terminal) simply ignores it.
    if (port_.isOpen() && port_.flowControl() != QSerialPort::HardwareControl)
        port_.setRequestToSend(on);
}

bool SerialLink::setSettings(const QString &settings)
{
    const QStringList parts = settings.split(QLatin1Char(','));
    if (parts.size() != 4)
        return false;
    bool ok = false;
    const int baud = parts[0].trimmed().toInt(&ok);
    if (!ok || baud <= 0)
        return false;
    QSerialPort::Parity parity;
    const QString p = parts[1].trimmed().toLower();
    if (p == QLatin1String("n"))
        parity = QSerialPort::NoParity;
    else if (p == QLatin1String("e"))
        parity = QSerialPort::EvenParity;
    else if (p == QLatin1String("o"))
        parity = QSerialPort::OddParity;
    else if (p == QLatin1String("m"))
        parity = QSerialPort::MarkParity;
    else if (p == QLatin1String("s"))
        parity = QSerialPort::SpaceParity;
    else
        return false;
    const int bits = parts[2].trimmed().toInt(&ok);
    if (!ok || bits < 5 || bits > 8)
        return false;
    QSerialPort::StopBits stop;
    const QString s = parts[3].trimmed();
    if (s == QLatin1String("1"))
        stop = QSerialPort::OneStop;
    else if (s == QLatin1String("1.5"))
        stop = QSerialPort::OneAndHalfStop;
    else if (s == QLatin1String("2"))
        stop = QSerialPort::TwoStop;
    else
        return false;
    port_.setBaudRate(baud);
    port_.setParity(parity);
    port_.setDataBits(QSerialPort::DataBits(bits));
    port_.setStopBits(stop);
    settings_ = settings.trimmed();
    return true;
}

bool SerialLink::setPortOpen(bool open)
{
    if (!open) {
        resyncing_ = false;
        pause_.stop();
        brokenFrame_.stop();
        if (port_.isOpen()) {
            // Drop unsent output so closing never waits on a stalled line.
            port_.clear(QSerialPort::Output);
            port_.close();
        }
        return true;
    }
    if (port_.isOpen()) {
        lastError_ = tr("%1: the port is already open").arg(device());
        return false;
    }
    port_.setPortName(device());
    if (!port_.open(QIODevice::ReadWrite)) {
        lastError_ = openFailureText();
        return false;
    }
    lastError_.clear();
    setRTSEnable(rtsEnable_);
    return true;
}

QString SerialLink::openFailureText() const
{
    const QString dev = device();
    const QString where = devicePath_.isEmpty() ? QStringLiteral("COM%1 (%2)").arg(commPort_).arg(dev) : dev;
    switch (port_.error()) {
    case QSerialPort::DeviceNotFoundError:
        return tr("%1: no such device").arg(where);
    case QSerialPort::PermissionError: {
        const QFileInfo info(dev);
        if (info.exists() && (!info.isReadable() || !info.isWritable()))
            return tr("%1: no access (permission denied)").arg(where);
        return tr("%1: busy, in use by another program").arg(where);
    }
    default:
        return tr("%1: %2").arg(where, port_.errorString());
    }
}

bool SerialLink::portOpen() const { return port_.isOpen(); }

QByteArray SerialLink::input()
{
    if (!port_.isOpen())
        return {};
    const QByteArray got = inputLen_ > 0 ? port_.read(inputLen_) : port_.readAll();
    taken_ += quint64(got.size());
    return got;
}

bool SerialLink::output(const QByteArray &bytes)
{
    if (!port_.isOpen())
        return false;
    sendPending_ = true;
    // Handed to the driver at once: Qt would write on its next event-loop turn, behind
    // whatever else waits there. What the driver does not take goes through Qt's buffer.
    qsizetype done = 0;
#ifdef Q_OS_UNIX
    if (port_.bytesToWrite() == 0 && port_.handle() >= 0) {
        while (done < bytes.size()) {
            const ssize_t n = ::write(port_.handle(), bytes.constData() + done, std::size_t(bytes.size() - done));
            if (n > 0)
                done += n;
            else if (n < 0 && errno == EINTR)
                continue;
            else
                break;
        }
    }
#endif
    if (done == bytes.size()) {
        announceSent();
        return true;
    }
    const QByteArray rest = bytes.mid(done);
    return port_.write(rest) == rest.size();
}

void SerialLink::announceSent()
{
    if (!sendPending_)
        return;
    sendPending_ = false;
    if (sThreshold_ > 0)
        emit onComm(comEvSend);
}

int SerialLink::inBufferCount() const { return port_.isOpen() ? int(port_.bytesAvailable()) : 0; }

void SerialLink::resynchronise(int pauseMs)
{
    if (!port_.isOpen())
        return;
    resyncing_ = true;
    brokenFrame_.stop();
    pause_.setInterval(qMax(1, pauseMs));
    // What waits, here and in the driver, belongs to the broken frame.
    port_.clear(QSerialPort::Input);
    dropWhileResynchronising();
}

void SerialLink::dropWhileResynchronising()
{
    const qint64 waiting = port_.bytesAvailable();
    if (waiting > 0)
        port_.skip(waiting);
    pause_.start(); // the quiet time starts again with every character
}

void SerialLink::endResynchronise()
{
    if (!resyncing_)
        return;
    resyncing_ = false;
    // Characters already here came after the quiet time: they start the next frame.
    if (port_.isOpen() && port_.bytesAvailable() > 0)
        dispatchReceived();
}

void SerialLink::dispatchReceived()
{
    // A handler that lets events run must not see a second, nested round of events.
    if (dispatching_) {
        dispatchAgain_ = true;
        return;
    }
    const QPointer<SerialLink> self(this);
    dispatching_ = true;
    do {
        dispatchAgain_ = false;
        if (!port_.isOpen())
            break;
        if (resyncing_) {
            dropWhileResynchronising();
            break;
        }
        qint64 waiting = port_.bytesAvailable();
        if (waiting > kInBufferSize) {
            // The receive buffer overflowed: what waited is lost.
            port_.skip(waiting);
            emit onComm(comEventRxOver);
            if (!self)
                return;
            continue;
        }
        while (!resyncing_ && rThreshold_ > 0 && waiting >= rThreshold_) {
            const quint64 takenBefore = taken_;
            emit onComm(comEvReceive);
            if (!self)
                return;
            if (!port_.isOpen() || taken_ == takenBefore)
                break; // not taken: announce again when more arrives
            waiting = port_.bytesAvailable();
        }
    } while (dispatchAgain_);
    dispatching_ = false;
    watchBrokenFrame();
}

void SerialLink::setBrokenFramePause(int quietMs)
{
    brokenFramePauseMs_ = qMax(0, quietMs);
    brokenFrame_.setInterval(brokenFramePauseMs_);
    watchBrokenFrame();
}

void SerialLink::watchBrokenFrame()
{
    const qint64 waiting = port_.isOpen() ? port_.bytesAvailable() : 0;
    // Started again with every arrival: the quiet time counts from the last character.
    if (brokenFramePauseMs_ > 0 && !resyncing_ && waiting > 0 && waiting < rThreshold_)
        brokenFrame_.start();
    else
        brokenFrame_.stop();
}

qint64 SerialLink::waitingInDriver() const
{
#ifdef Q_OS_UNIX
    int n = 0;
    if (port_.handle() >= 0 && ::ioctl(port_.handle(), FIONREAD, &n) == 0)
        return n;
#endif
    return 0;
}

void SerialLink::dropBrokenFrame()
{
    // A handler still at work re-arms the watch when it is done.
    if (!port_.isOpen() || resyncing_ || dispatching_)
        return;
    // Characters the event loop has not taken in yet: the line was not quiet after all.
    if (waitingInDriver() > 0) {
        brokenFrame_.start();
        return;
    }
    const qint64 waiting = port_.bytesAvailable();
    if (waiting > 0 && waiting < rThreshold_)
        port_.skip(waiting);
}

void SerialLink::handleError(QSerialPort::SerialPortError error)
{
    if (!port_.isOpen())
        return;
    // A read that ends (peer hung up) or a vanished device: the port is lost.
    if (error != QSerialPort::ResourceError && error != QSerialPort::ReadError && error != QSerialPort::WriteError)
        return;
    if (closing_)
        return;
    lastError_ = tr("%1: the device was lost (%2)").arg(device(), port_.errorString());
    closing_ = true;
    resyncing_ = false;
    pause_.stop();
    brokenFrame_.stop();
    port_.close();
    closing_ = false;
    emit closedUnexpectedly();
}
