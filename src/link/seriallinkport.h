#pragma once
// The frame handler of one light engine on a real serial link: the link's receive events
// run the handler, and the handler reads, answers and regains step through the link.

#include "link/framehandler.h"
#include "link/linkport.h"

#include <QMetaObject>

class SerialLink;

class SerialLinkPort : public LinkPort {
public:
    // Binds the handler of LE index j to the link. pauseMs: the quiet time on the line that
    // ends a frame, used when the handler has to regain step.
    SerialLinkPort(int j, SerialLink &link, int pauseMs = kDefaultPauseMs);
    ~SerialLinkPort() override;
    SerialLinkPort(const SerialLinkPort &) = delete;
    SerialLinkPort &operator=(const SerialLinkPort &) = delete;

    bool isOpen() const override;
    QByteArray read() override;
    bool write(const QByteArray &bytes) override;
    void resynchronise() override;

    SerialLink &link() { return *link_; }
    FrameHandler &handler() { return handler_; }

    static const int kDefaultPauseMs;

private:
    SerialLink *link_;
    int pauseMs_;
    FrameHandler handler_;
    QMetaObject::Connection connection_;
};
