/*
 * Builds a test world for the alarms. It sets up a data folder under C:\Lamps with a fixed time
 * and date, wires the main window, and gives each of eight LEs an in-memory port. replyByte queues
 * one status frame, runs the real frame handler on it and reads back one byte of the reply.
 * errors, histo, bytes and write let tests read the error list, the history file and data-folder
 * files.
 */
#include "alarmrig.h"

#include "alarms/alarmrelay.h"
#include "link/framehandler.h"
#include "platform/drivec.h"
#include "shell/paramlogicielvb.h"
#include "shell/wiring.h"
#include "state/module1.h"

#include <QFile>

AlarmRig::AlarmRig() : env(std::make_unique<TestEnv>())
{
    // The run hooks are cleared so that hooks left by an earlier test do not act here.
    runHooks() = {};
    M1.CheminDossier = QStringLiteral("C:\\Lamps");
    drivec::makeFolder(M1.CheminDossier);
    M1.HeureDuJour = QStringLiteral("14:05:09");
    M1.DateDuJour = QStringLiteral("03/07/2026");
    M1.NumLESel = 1;
    log = forms().get<Log>();
    wireProgram(log);
    rc = runControl();
    rc->Timer47.stop(); // the tests tick the idle clearing themselves
    sw = attachAlarmSwitches(log);
    for (std::size_t j = 0; j < 8; ++j) {
        port_[j].opened = [] { return true; };
        // std::exchange hands out the queued frame and empties it, so each frame is read only
        // once.
        port_[j].input = [this, j] { return std::exchange(pending_[j], QByteArray()); };
        port_[j].output = [this, j](const QByteArray &b) {
            written_[j] = b;
            return true;
        };
    }
}

AlarmRig::~AlarmRig()
{
    runHooks() = {};
    alarmRelay().reset();
}

int AlarmRig::replyByte(int j, int byte, int phase)
{
    // The frame is 32 numeric fields, all zero except those set below.
    std::array<int, 32> fields{};
    fields[1] = phase;
    fields[11] = 22;
    fields[30] = 123;
    QByteArray text;
    for (int v : fields)
        text += QByteArray::number(v).rightJustified(5, '0');
    pending_[std::size_t(j)] = text;
    // The output is cleared first, so only the reply to this frame is looked at.
    written_[std::size_t(j)].clear();
    ReceptionTrameLE(j, port_[std::size_t(j)], LinkPort::kReceive);
    const QByteArray &r = written_[std::size_t(j)];
    // The byte is read as unsigned, giving 0 to 255, or -1 when the reply is too short or there
    // was none.
    return r.size() > byte ? int(static_cast<unsigned char>(r[byte])) : -1;
}

void AlarmRig::activate(int j, bool on) { settings()->Check1[std::size_t(j)]->setChecked(on); }

QStringList AlarmRig::errors() const
{
    QStringList out;
    for (int i = 0; i < log->List4->count(); ++i)
        out << log->List4->item(i)->text();
    return out;
}

QStringList AlarmRig::histo() const
{
    QStringList out;
    for (QByteArray line : bytes(QStringLiteral("Histo.txt")).split('\n')) {
        if (line.endsWith('\r'))
            line.chop(1);
        if (!line.isEmpty())
            out << QString::fromLatin1(line).mid(35); // the message, after time, date and code
    }
    return out;
}

namespace {
QString local(const QString &name)
{
    // A name starting with "C:" is used as a full path, and any other name is taken inside the
    // data folder: "Histo.txt" becomes M1.CheminDossier + "\Histo.txt".
    return drivec::toLocal(name.startsWith(QLatin1String("C:")) ? name : M1.CheminDossier + QLatin1Char('\\') + name);
}
} // namespace

QByteArray AlarmRig::bytes(const QString &name) const
{
    QFile f(local(name));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void AlarmRig::write(const QString &name, const QByteArray &content) const
{
    QFile f(local(name));
    // If the file cannot be opened, nothing is written and nothing is reported.
    if (f.open(QIODevice::WriteOnly))
        f.write(content);
}
