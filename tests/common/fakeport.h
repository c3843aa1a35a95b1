#pragma once
// A controller's line in memory, and the frames it sends.
#include "link/linkport.h"

#include <QByteArray>
#include <QList>

#include <array>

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
