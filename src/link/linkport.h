#pragma once
// What the frame handler needs of a serial port. The program adapts its SerialLink to
// it; tests use an in-memory port.

#include <QByteArray>

#include <functional>

class LinkPort {
public:
    // Receive events of the port.
    static constexpr int kReceive = 2;     // 160 characters are waiting
    static constexpr int kOverflow = 1008; // the receive buffer overflowed

    virtual ~LinkPort() = default;
    virtual bool isOpen() const = 0;
    // One read: the 160 characters of one frame (fewer when fewer wait).
    virtual QByteArray read() = 0;
    // One write of the whole reply. False when the port refused it.
    virtual bool write(const QByteArray &bytes) = 0;
    // Lost step with the controller: drop what waits and take the next frame as starting
    // after the next pause in the line.
    virtual void resynchronise() = 0;
};

// A port made of four functions: adapts a serial link without a class of its own.
// A missing function reads as a closed port that delivers nothing.
class CallbackPort : public LinkPort {
public:
    std::function<bool()> opened;
    std::function<QByteArray()> input;
    std::function<bool(const QByteArray &)> output;
    std::function<void()> resync;

    bool isOpen() const override { return opened && opened(); }
    QByteArray read() override { return input ? input() : QByteArray(); }
    bool write(const QByteArray &bytes) override { return output && output(bytes); }
    void resynchronise() override
    {
        if (resync)
            resync();
    }
};
