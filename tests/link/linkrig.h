#pragma once
// A small world for the frame handler: in-memory ports for the eight light engines,
// recorded hooks and a data folder.
#include "fakeport.h"
#include "link/framehandler.h"
#include "testenv.h"

#include <QByteArray>
#include <QList>
#include <QStringList>

#include <map>
#include <memory>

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
    // The main window and the settings as the handlers see them.
    TestMainView &view() { return env->view; }
    TestSoftwareSettings &settingsValues() { return env->settingsValues; }
    std::array<FakePort, 8> port;
    std::array<std::unique_ptr<FrameHandler>, 8> handler;

    // Recorded hooks
    std::map<LinkAlarm, bool> switches{{LinkAlarm::SHT, false}, {LinkAlarm::LFC, false}};
    QStringList captions;
    QList<int> restArmed;
    int stopAllArmed = 0;
    // The transfers the handler told, each with its LE index.
    QList<std::pair<int, Transfer>> transferNotes;
    QList<int> traced;
    QList<int> wearRead;
    QList<int> parametersRead;
    codec::Fields lastParameters{};
};
