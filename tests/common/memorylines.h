#pragma once
// Eight in-memory lines in place of the serial ports, answered by the real frame handler:
// what a controller sends waits in `waitingFrames`, the replies are kept in `writtenReplies`, and `lineOpen`
// says which port is open.
#include "link/framehandler.h"
#include "link/linkport.h"
#include "portsview.h"
#include "runcontrol/runcontrol.h"

#include <QByteArray>
#include <QList>

#include <array>
#include <memory>

struct MemoryLines {
    std::array<bool, 8> lineOpen{};
    std::array<QList<QByteArray>, 8> waitingFrames{};
    std::array<QList<QByteArray>, 8> writtenReplies{};
    std::array<CallbackPort, 8> port;
    std::unique_ptr<PortsView> portsView;

    MemoryLines() = default;
    MemoryLines(const MemoryLines &) = delete; // the ports' callbacks hold this address
    MemoryLines &operator=(const MemoryLines &) = delete;

    // The run control sees these ports as open or not; call once the program is wired.
    void brancher()
    {
        portsView.reset();
        portsView = std::make_unique<PortsView>([this](int j) { return lineOpen[std::size_t(j)]; });
        for (std::size_t j = 0; j < 8; ++j) {
            CallbackPort &p = port[j];
            p.opened = [this, j] { return lineOpen[j]; };
            p.input = [this, j] { return waitingFrames[j].isEmpty() ? QByteArray() : waitingFrames[j].takeFirst(); };
            p.output = [this, j](const QByteArray &b) {
                writtenReplies[j] << b;
                return true;
            };
        }
    }

    // The controller of LE index j sends a frame; the frame handler answers it.
    void sendToProgram(int j, const QByteArray &frame)
    {
        waitingFrames[std::size_t(j)] << frame;
        ReceptionTrameLE(j, port[std::size_t(j)], LinkPort::kReceive);
    }
};
