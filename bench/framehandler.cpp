// Time of one frame: the codec alone (decode + reply) and the whole handler with the
// update of the light engine's row. Goal: the handler under 50 us a frame.
#include "link/framecodec.h"
#include "link/framehandler.h"
#include "windows/forms.h"
#include "shell/log.h"
#include "shell/logview.h"
#include "shell/paramlogicielvb.h"
#include "state/module1.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <cstdio>

namespace {

// A port that is always open, hands back the same stored frame on every read and only counts the
// bytes written, so the handler runs with no real line.
class LoopPort : public LinkPort {
public:
    QByteArray frame;
    qint64 bytesOut = 0;
    bool isOpen() const override { return true; }
    QByteArray read() override { return frame; }
    bool write(const QByteArray &b) override
    {
        bytesOut += b.size();
        return true;
    }
    void resynchronise() override {}
};

// Builds 32 fields of five characters (160 bytes) that vary with n; fields 0, 9 and 31 are forced
// to 0, field 1 to 5 and field 30 to 123. Odd fields are padded with spaces, even ones with zeros:
// for n = 0, field 2 is 74, giving "00074", and field 3 is 111, giving "  111".
QByteArray frameText(int n)
{
    QByteArray out;
    for (int i = 0; i < 32; ++i) {
        int v = (i * 37 + n) % 256;
        if (i == 0)
            v = 0;
        if (i == 1)
            v = 5;
        if (i == 9 || i == 31)
            v = 0;
        if (i == 30)
            v = 123;
        out += QByteArray::number(v).rightJustified(5, i % 2 ? ' ' : '0');
    }
    return out;
}

} // namespace

int main(int argc, char *argv[])
{
    // Uses the offscreen platform unless the caller set one, so the bench runs without a display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir home;
    // The program's data files go to the temporary folder, which is removed at exit.
    qputenv("XDG_DATA_HOME", home.path().toLocal8Bit());
    QApplication app(argc, argv);

    constexpr int kFrames = 20000;
    std::vector<QByteArray> frames;
    for (int n = 0; n < 64; ++n)
        frames.push_back(frameText(n));

    // Codec alone.
    QElapsedTimer t;
    unsigned checksum = 0;
    t.start();
    for (int n = 0; n < kFrames; ++n) {
        const auto f = codec::decodeFrame(frames[std::size_t(n % 64)]);
        codec::Commands c;
        c.phase = 5;
        c.cdeMarche = 1;
        const auto r = codec::lineBytes(codec::patchReply(*f, c));
        // Adds one reply byte per frame, so the printed sum depends on every reply.
        checksum += r[n % 34];
    }
    const double codecUs = double(t.nsecsElapsed()) / 1000.0 / kFrames;

    // Whole handler: decode, row cells, reply, ready timer.
    installMainView();
    installSoftwareSettings();
    Log *log = forms().get<Log>();
    log->show();
    LoopPort port;
    FrameHandler handler(3, port);
    port.frame = frames[0];
    handler.OnComm(LinkPort::kReceive); // first frame loads the windows and reads the setpoints
    // The restart leaves the first frame's loading out of the timing.
    t.restart();
    for (int n = 0; n < kFrames; ++n) {
        port.frame = frames[std::size_t(n % 64)];
        handler.OnComm(LinkPort::kReceive);
        // Lets queued window work run every 256 frames, so it is counted in the handler's time.
        if (n % 256 == 0)
            app.processEvents();
    }
    const double handlerUs = double(t.nsecsElapsed()) / 1000.0 / kFrames;

    std::printf("frames: %d (checksum %u, %lld bytes sent)\n", kFrames, checksum, port.bytesOut);
    std::printf("decode + reply:            %8.3f us per frame\n", codecUs);
    std::printf("handler with row update:   %8.3f us per frame (goal < 50 us)\n", handlerUs);
    forms().destroyAll();
    // The exit code is 0 only when the handler meets the 50 us goal.
    return handlerUs < 50.0 ? 0 : 1;
}
