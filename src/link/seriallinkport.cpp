/*
 * Adapts a SerialLink to the LinkPort interface and owns the LE's FrameHandler, which the link's
 * receive events drive through a connection kept from construction until destruction.
 */
#include "link/seriallinkport.h"

#include "platform/seriallink.h"

const int SerialLinkPort::kDefaultPauseMs = SerialLink::kFramePauseMs;

SerialLinkPort::SerialLinkPort(int j, SerialLink &link, int pauseMs)
    : link_(&link), pauseMs_(pauseMs), handler_(j, *this)
{
    // The link is the connection's context, so the connection also ends if the link is destroyed
    // first.
    connection_ = QObject::connect(&link, &SerialLink::onComm, &link, [this](int code) { handler_.OnComm(code); });
}

SerialLinkPort::~SerialLinkPort() { QObject::disconnect(connection_); }

bool SerialLinkPort::isOpen() const { return link_->portOpen(); }

QByteArray SerialLinkPort::read() { return link_->input(); }

bool SerialLinkPort::write(const QByteArray &bytes) { return link_->output(bytes); }

void SerialLinkPort::resynchronise() { link_->resynchronise(pauseMs_); }
