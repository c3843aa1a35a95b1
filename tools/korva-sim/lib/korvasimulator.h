#pragma once
// One simulated controller on a pseudo-terminal: it sends the model's frames at a set pace,
// reads the PC's replies and hands them to the model, records them, and misbehaves on demand.
#include "korvacontroller.h"
#include "ptyendpoint.h"

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QTimer>

class QSocketNotifier;

namespace korva {

// One reply as it came off the line.
struct RecordedReply {
    QByteArray bytes;          // 34 bytes when well formed
    int answeredFrame = -1;    // serial number of the last frame sent before it arrived
    FrameKind answeredKind = FrameKind::Status;
    bool wellFormed = false;   // 34 bytes, CR LF at the end, 123 in byte 30
    bool applied = false;      // the model acted on it
};

struct SentFrame {
    int serial = 0;
    FrameKind kind = FrameKind::Status;
    QByteArray bytes;          // as written, faults included
};

class Simulator : public QObject {
    Q_OBJECT
public:
    explicit Simulator(QObject *parent = nullptr);
    ~Simulator() override;

    // Creates the pseudo-terminal; the PC side opens slavePath().
    bool open(QString *error = nullptr);
    void close();
    bool isOpen() const { return pty_.isOpen(); }
    QString slavePath() const { return pty_.slavePath(); }

    Controller &controller() { return controller_; }
    const Controller &controller() const { return controller_; }

    // Frames are sent every pace milliseconds while running; the controller's step clock
    // moves one step every framesPerStep frames.
    void setPace(int ms);
    int pace() const { return timer_.interval(); }
    void setFramesPerStep(int n) { framesPerStep_ = n < 1 ? 1 : n; }
    int framesPerStep() const { return framesPerStep_; }
    void start();
    void stop();
    bool isRunning() const { return timer_.isActive(); }
    // What one pace tick does: send the next frame (unless silent), then move the clock.
    void tick();
    // Sends the next frame now without moving the clock.
    void sendFrame();

    // ---- faults ----
    void injectDropByte() { dropByte_ = true; }   // the next frame loses its last character
    void injectExtraByte() { extraByte_ = true; } // the next frame gets one more character
    void sendGarbage(int n);                       // n letters at once, outside any frame
    void sendRaw(const QByteArray &bytes);         // anything, as it is
    void setSilent(bool silent) { silent_ = silent; } // no frames while silent; the clock runs on
    bool isSilent() const { return silent_; }
    void setStopCode(int code) { controller_.setStopCode(std::uint8_t(code)); }

    // ---- records ----
    const QList<RecordedReply> &replies() const { return replies_; }
    int replyCount() const { return replyTotal_; }
    const QList<SentFrame> &frames() const { return frames_; }
    int framesSent() const { return serial_; }
    // Characters on the line that nobody has read yet (what the pty has handed over so far).
    int unreadOnLine() const { return pty_.unreadOnLine(); }
    void clearRecords();
    // Records kept at most (the oldest go first); counts go on.
    void setHistoryLimit(int n) { historyLimit_ = n < 1 ? 1 : n; }

signals:
    void frameSent(int serial);
    void replyReceived(int total);

private:
    void onReadable();
    void takeReplies();
    void record(const QByteArray &bytes);

    Controller controller_;
    PtyEndpoint pty_;
    QSocketNotifier *notifier_ = nullptr;
    QTimer timer_;
    int framesPerStep_ = 1;
    int ticks_ = 0;

    bool dropByte_ = false;
    bool extraByte_ = false;
    bool silent_ = false;
    quint32 garbageSeed_ = 12345u;

    int serial_ = 0;
    FrameKind lastKind_ = FrameKind::Status;
    QByteArray rx_;
    int rxAnswered_ = -1;
    FrameKind rxAnsweredKind_ = FrameKind::Status;

    QList<RecordedReply> replies_;
    QList<SentFrame> frames_;
    int replyTotal_ = 0;
    int historyLimit_ = 10000;
};

} // namespace korva
