#pragma once
#include <QByteArray>
#include <QObject>
#include <QSerialPort>
#include <QString>
#include <QTimer>

// One serial port as the program drives it: line settings are set first, then the port is
// opened; received characters are announced by receive events once a threshold of them
// waits, and read a fixed number at a time. Characters are single bytes (Latin-1).
class SerialLink : public QObject {
    Q_OBJECT
public:
    // Event codes passed with onComm.
    static constexpr int comEvSend = 1;
    static constexpr int comEvReceive = 2;
    static constexpr int comEventRxOver = 1008;
    // Characters the receive buffer holds; more waiting means it overflowed.
    static constexpr int kInBufferSize = 1024;
    // Quiet time that marks the end of a frame. A controller sends a frame in one go: at
    // 19200 baud 8N1 a character takes ~0.5 ms and the characters of a frame follow each
    // other without a gap, while between two frames the line rests for tens of
    // milliseconds (our 34-character reply alone takes ~18 ms to come back). 5 ms is ten
    // character times: not fooled by a character or two of jitter or by the event loop
    // being busy a moment, and still below the gap of a link run at ten times its rate
    // (a frame every 8 ms).
    static constexpr int kFramePauseMs = 5;
    // Quiet time after which fewer characters than a frame are taken for a frame that lost
    // characters on the way. Longer than the gaps a USB serial adapter leaves inside a frame
    // (16 ms latency timers are common): dropping a good frame's head costs that frame,
    // while waiting too long only leaves the broken frame to the reader, as without it.
    static constexpr int kBrokenFramePauseMs = 25;

    enum Handshaking { comNone = 0, comXOnXoff = 1, comRTS = 2, comRTSXOnXOff = 3 };

    explicit SerialLink(QObject *parent = nullptr);
    ~SerialLink() override;

    // Port number 1..14, its device found through drive C:'s dosdevices. False (number
    // unchanged) when out of range or while the port is open.
    bool setCommPort(int number);
    int commPort() const { return commPort_; }
    // Open this device instead of the port number's (pseudo-terminals, tests). An empty
    // path goes back to the port number.
    void setDevicePath(const QString &path) { devicePath_ = path; }
    // The device the next open uses.
    QString device() const;

    void setHandshaking(Handshaking h);
    Handshaking handshaking() const { return handshaking_; }
    // Receive event once this many characters wait; 0 = no receive events.
    void setRThreshold(int n) { rThreshold_ = qMax(0, n); }
    int rThreshold() const { return rThreshold_; }
    // Most characters one input() takes; 0 = all that wait.
    void setInputLen(int n) { inputLen_ = qMax(0, n); }
    int inputLen() const { return inputLen_; }
    void setRTSEnable(bool on);
    bool rtsEnable() const { return rtsEnable_; }
    // "baud,parity,data bits,stop bits", e.g. "19200,n,8,1". False (settings unchanged)
    // when the text is not a valid setting.
    bool setSettings(const QString &settings);
    QString settings() const { return settings_; }
    // Send event once the output has gone out; 0 = no send events.
    void setSThreshold(int n) { sThreshold_ = qMax(0, n); }
    int sThreshold() const { return sThreshold_; }

    // Open or close the port. Opening never waits for the device; a failed open leaves the
    // port closed and its reason in lastError().
    bool setPortOpen(bool open);
    bool portOpen() const;
    QString lastError() const { return lastError_; }

    // Up to inputLen() waiting characters (removed from the buffer).
    QByteArray input();
    // Sends the bytes unchanged, handed to the driver before it returns (a reply never waits
    // for the event loop). False when the port is closed or the write failed.
    bool output(const QByteArray &bytes);
    int inBufferCount() const;

    // The reader lost step with the sender: drops what waits, then every character that
    // arrives until the line has been quiet for pauseMs; the first character after that
    // quiet time starts the next frame. No receive event is raised meanwhile.
    void resynchronise(int pauseMs = kFramePauseMs);
    bool resynchronising() const { return resyncing_; }

    // Fewer characters than the receive threshold that wait while the line stays quiet for
    // quietMs are the rest of a broken frame: they are dropped, so that they do not join
    // the head of the next frame in one read. 0 (the default) keeps them.
    void setBrokenFramePause(int quietMs);

signals:
    void onComm(int commEvent);
    // The device went away while open (unplugged, peer closed); the port is now closed.
    void closedUnexpectedly();

private:
    void dispatchReceived();
    void handleError(QSerialPort::SerialPortError error);
    QString openFailureText() const;
    void dropWhileResynchronising();
    void endResynchronise();
    void watchBrokenFrame();
    void dropBrokenFrame();
    qint64 waitingInDriver() const;
    void announceSent();

    QSerialPort port_;
    int commPort_ = 1;
    QString devicePath_;
    Handshaking handshaking_ = comNone;
    int rThreshold_ = 0;
    int inputLen_ = 0;
    bool rtsEnable_ = false;
    QString settings_ = QStringLiteral("9600,n,8,1");
    int sThreshold_ = 0;
    bool sendPending_ = false; // output not yet announced by a send event
    QString lastError_;
    bool dispatching_ = false;
    bool dispatchAgain_ = false;
    bool closing_ = false;
    quint64 taken_ = 0; // characters read by input(), to see whether a handler read
    bool resyncing_ = false;
    QTimer pause_; // runs while resynchronising: fires after pauseMs without a character
    int brokenFramePauseMs_ = 0;
    QTimer brokenFrame_; // runs while part of a frame waits: fires after that quiet time
};
