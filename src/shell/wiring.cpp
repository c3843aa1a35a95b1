#include "shell/wiring.h"

#include "link/framehandler.h"
#include "link/trace.h"
#include "shell/log.h"
#include "shell/tracepanes.h"

#include <QPointer>

void wireProgram(Log *log)
{
    const QPointer<Log> w(log);

    tracePanes().attach(log->Picture13, log->paneMenu, {[w](int le, bool visible) {
                            if (w)
                                w->Picture4[std::size_t(le)]->setVisible(visible);
                        }});
    TraceSources sources;
    sources.shtCaption = [w](int le) { return w ? w->Label41[std::size_t(le)]->text() : QString(); };
    sources.reportError = [w](const QString &line) {
        if (w)
            w->List4->addItem(line);
    };
    liveTrace().setSources(sources);

    LinkHooks &link = linkHooks();
    link.traceStep = [](int j) { liveTrace().TracerPanneauLE(j); };
    link.phaseDecoded = [](int j) { liveTrace().afterDecode(j); };
    link.alarmSwitchOn = [w](LinkAlarm kind) {
        if (!w)
            return false;
        return (kind == LinkAlarm::SHT ? w->mnuAlarmPlateau : w->mnuAlarmLFC)->isChecked();
    };
    link.setAlarmSwitchCaption = [w](LinkAlarm kind, const QString &caption) {
        if (w)
            (kind == LinkAlarm::SHT ? w->mnuAlarmPlateau : w->mnuAlarmLFC)->setText(caption);
    };
    wireReadyTimeouts(log);
}
