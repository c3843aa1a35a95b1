#include "korvasimulator.h"

#include <QSocketNotifier>

namespace korva {

namespace {
// More than this many unread characters means nobody holds the port: drop them, as a
// serial line drops what reaches a closed port (and the pty buffer never fills up).
constexpr int UnreadLimit = 4 * FrameLength;
} // namespace

Simulator::Simulator(QObject *parent)
    : QObject(parent)
{
    timer_.setTimerType(Qt::PreciseTimer);
    timer_.setInterval(100);
    connect(&timer_, &QTimer::timeout, this, &Simulator::tick);
}

Simulator::~Simulator()
{
    close();
}

bool Simulator::open(QString *error)
{
    close();
    if (!pty_.open(error))
        return false;
    notifier_ = new QSocketNotifier(pty_.masterFd(), QSocketNotifier::Read, this);
    connect(notifier_, &QSocketNotifier::activated, this, &Simulator::onReadable);
    return true;
}

void Simulator::close()
{
    timer_.stop();
    delete notifier_;
    notifier_ = nullptr;
    pty_.close();
    rx_.clear();
}

void Simulator::setPace(int ms)
{
    timer_.setInterval(ms < 1 ? 1 : ms);
}

void Simulator::start()
{
    if (pty_.isOpen())
        timer_.start();
}

void Simulator::stop()
{
    timer_.stop();
}

void Simulator::tick()
{
    ++ticks_;
    if (!silent_)
        sendFrame();
    if (ticks_ % framesPerStep_ == 0)
        controller_.advance();
}

void Simulator::sendFrame()
{
    if (!pty_.isOpen())
        return;
    if (pty_.unreadOnLine() > UnreadLimit)
        pty_.discardUnread();
    FrameKind kind = FrameKind::Status;
    QByteArray frame = controller_.nextFrame(&kind);
    if (dropByte_) {
        frame.chop(1);
        dropByte_ = false;
    }
    if (extraByte_) {
        frame.append('0');
        extraByte_ = false;
    }
    pty_.write(frame);
    lastKind_ = kind;
    frames_.append({serial_, kind, frame});
    while (frames_.size() > historyLimit_)
        frames_.removeFirst();
    ++serial_;
    emit frameSent(serial_ - 1);
}

void Simulator::sendGarbage(int n)
{
    QByteArray junk;
    junk.reserve(n);
    for (int i = 0; i < n; ++i) {
        // Letters only: never a digit that could pass for a field, never XON or XOFF.
        garbageSeed_ = garbageSeed_ * 1103515245u + 12345u;
        junk.append(char('A' + (garbageSeed_ >> 16) % 26));
    }
    sendRaw(junk);
}

void Simulator::sendRaw(const QByteArray &bytes)
{
    pty_.write(bytes);
}

void Simulator::onReadable()
{
    const QByteArray data = pty_.readAvailable();
    if (data.isEmpty())
        return;
    if (rx_.isEmpty()) {
        // A reply answers the last frame sent before its first byte arrived.
        rxAnswered_ = serial_ - 1;
        rxAnsweredKind_ = lastKind_;
    }
    rx_ += data;
    takeReplies();
}

void Simulator::takeReplies()
{
    while (rx_.size() >= ReplyLength) {
        if (rx_.at(ReplyLength - 2) == '\r' && rx_.at(ReplyLength - 1) == '\n') {
            record(rx_.left(ReplyLength));
            rx_.remove(0, ReplyLength);
            continue;
        }
        // Out of step: give up everything up to the next CR LF and count it as one bad reply.
        const qsizetype end = rx_.indexOf("\r\n");
        if (end < 0) {
            record(rx_);
            rx_.clear();
            break;
        }
        record(rx_.left(end + 2));
        rx_.remove(0, end + 2);
    }
}

void Simulator::record(const QByteArray &bytes)
{
    RecordedReply r;
    r.bytes = bytes;
    r.answeredFrame = rxAnswered_;
    r.answeredKind = rxAnsweredKind_;
    r.wellFormed = parseReply(bytes).has_value();
    r.applied = controller_.takeReply(bytes, rxAnsweredKind_);
    replies_.append(r);
    while (replies_.size() > historyLimit_)
        replies_.removeFirst();
    ++replyTotal_;
    emit replyReceived(replyTotal_);
}

void Simulator::clearRecords()
{
    replies_.clear();
    frames_.clear();
}

} // namespace korva
