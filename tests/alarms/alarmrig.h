#pragma once
// A small world for the alarm supervision: the main window wired as the program wires it,
// a data folder, and an in-memory line per light engine answered by the real frame handler.
#include "alarms/alarmswitches.h"
#include "link/linkport.h"
#include "runcontrol/runcontrol.h"
#include "shell/log.h"
#include "testenv.h"

#include <QByteArray>
#include <QStringList>

#include <array>
#include <memory>

class AlarmRig {
public:
    AlarmRig();
    ~AlarmRig();

    // The byte `byte` of the reply to one status frame of LE index j in phase `phase`.
    int replyByte(int j, int byte, int phase);
    // The activated box of LE index j in the software settings.
    void activate(int j, bool on = true);

    QStringList errors() const;
    QStringList histo() const;
    // A file of the data folder, or any "C:\..." path, as bytes; empty when missing.
    QByteArray bytes(const QString &name) const;
    void write(const QString &name, const QByteArray &content) const;

    std::unique_ptr<TestEnv> env;
    Log *log = nullptr;
    RunControl *rc = nullptr;
    AlarmSwitches *sw = nullptr;

private:
    std::array<CallbackPort, 8> port_;
    std::array<QByteArray, 8> pending_;
    std::array<QByteArray, 8> written_;
};
