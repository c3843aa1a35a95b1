#pragma once
// A small world for the frame handler: in-memory ports for the eight light engines,
// recorded hooks and a data folder.
#include "link/framehandler.h"
#include "testenv.h"

#include <QByteArray>
#include <QList>
#include <QStringList>

#include <map>
#include <memory>

// A port whose line is modelled as bursts: the controller sends one frame per burst and
// pauses between bursts. Resynchronising drops what waits, so the next read starts with
// the next burst.
class FakePort : public LinkPort {
public:
    bool open = true;
    bool refuseWrites = false;
    QByteArray waiting;
    QList<QByteArray> writes;
    int resyncs = 0;

    bool isOpen() const override { return open; }
    QByteArray read() override
    {
        const QByteArray r = waiting.left(160);
        waiting.remove(0, r.size());
        return r;
    }
    bool write(const QByteArray &bytes) override
    {
        writes << bytes;
        return !refuseWrites;
    }
    void resynchronise() override
    {
        waiting.clear();
        ++resyncs;
    }
};

// Frame texts: 32 fields of five characters.
struct FrameText {
    std::array<int, 32> field{};
    FrameText() { field[30] = 123; }
    FrameText &set(int i, int v)
    {
        field[std::size_t(i)] = v;
        return *this;
    }
    QByteArray text() const
    {
        QByteArray out;
        for (int v : field)
            out += QByteArray::number(v).rightJustified(5, '0');
        return out;
    }
};

class LinkRig {
public:
    LinkRig();
    ~LinkRig();

    // The controller of LE index j sends one frame; the port raises its receive event
    // for every 160 characters waiting, as SerialLink does.
    void send(int j, const QByteArray &burst);
    void send(int j, const FrameText &f) { send(j, f.text()); }
    // The last reply sent to LE index j, as bytes.
    QList<int> lastReply(int j) const;
    int replies(int j) const { return int(port[std::size_t(j)].writes.size()); }
    QStringList logLines() const;
    QStringList errorList() const;
    void writeSetpoints(const QStringList &lines);

    std::unique_ptr<TestEnv> env;
    std::array<FakePort, 8> port;
    std::array<std::unique_ptr<FrameHandler>, 8> handler;

    // Recorded hooks
    std::map<LinkAlarm, bool> switches{{LinkAlarm::SHT, false}, {LinkAlarm::LFC, false}};
    QStringList captions;
    QList<int> restArmed;
    int stopAllArmed = 0;
    int transferNotes = 0;
    QList<int> traced;
    QList<int> wearRead;
    QList<int> parametersRead;
    codec::Fields lastParameters{};
};
