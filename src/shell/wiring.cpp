/*
 * Ties the main window to the subsystems that serve it. It puts the views in place, attaches the
 * trace panes to Picture13 and the pane menu, and gives the live trace its caption and error
 * sources. It fills the link hooks, runs each subsystem's own wiring, then sets the login and quit
 * hooks. The window is reached through a QPointer, so a hook called once the window is gone does
 * nothing or returns false or empty text.
 */
#include "shell/wiring.h"

#include "alarms/wirealarms.h"
#include "link/framehandler.h"
#include "shell/trace.h"
#include "maintenance/calibrationwiring.h"
#include "maintenance/hardwaretestswiring.h"
#include "maintenance/parametereditorwiring.h"
#include "records/datalog2.h"
#include "records/viewers.h"
#include "runcontrol/runcontrol.h"
#include "schedule/selectionstart.h"
#include "schedule/wireschedule.h"
#include "shell/configurationrs232.h"
#include "windows/forms.h"
#include "shell/log.h"
#include "windows/loghooks.h"
#include "shell/login.h"
#include "shell/logview.h"
#include "shell/paramlogicielvb.h"
#include "shell/quit.h"
#include "shell/startup.h"
#include "shell/tracepanes.h"

#include <QPointer>

void wireProgram(Log *log)
{
    const QPointer<Log> w(log);
    installMainView();
    installSoftwareSettings();

    // The pane's LE index is used directly as the index into Picture4.
    tracePanes().attach(log->Picture13, log->paneMenu, {[w](int le, bool visible) {
                            if (w)
                                w->Picture4[std::size_t(le)]->setVisible(visible);
                        }});
    TraceSources sources;
    sources.shtCaption = [w](int le) { return w ? w->Label41[std::size_t(le)]->text() : QString(); };
    sources.modeCaption = modeLabelCaption;
    sources.reportError = [w](const QString &line) {
        if (w)
            w->List4->addItem(line);
    };
    liveTrace().setSources(sources);

    LinkHooks &link = linkHooks();
    // The link hands over the LE index j, and the live trace draws or updates that LE's pane.
    link.traceStep = [](int j) { liveTrace().TracerPanneauLE(j); };
    link.phaseDecoded = [](int j) { liveTrace().afterDecode(j); };
    link.alarmSwitchOn = [w](LinkAlarm kind) {
        if (!w)
            return false;
        // Without a window no alarm switch counts as on; SHT reads the plateau item, anything else
        // the LFC item.
        return (kind == LinkAlarm::SHT ? w->mnuAlarmPlateau : w->mnuAlarmLFC)->isChecked();
    };
    link.setAlarmSwitchCaption = [w](LinkAlarm kind, const QString &caption) {
        if (w)
            (kind == LinkAlarm::SHT ? w->mnuAlarmPlateau : w->mnuAlarmLFC)->setText(caption);
    };
    wireRunControl();
    wireSchedule(log);
    wireAlarms(log);
    wireRecorder();
    wireViewers();
    wireCalibration();
    wireParameterEditor();
    wireHardwareTests();

    // The login shows the port boxes, which loads the port window so it sees the new mode.
    loginHooks().showPortBoxes = [] {
        ConfigurationRS232 *ports = forms().get<ConfigurationRS232>();
        ports->Label8->show();
        for (std::size_t k = 0; k < 6; ++k)
            ports->Text1[k]->show();
    };

    QuitHooks &quit = quitHooks();
    // The quit logic finds this closer by the form's name and unloads the port window through it.
    quit.closers[QStringLiteral("ConfigurationRS232")] = [] { forms().unload<ConfigurationRS232>(); };
}

Log *createMainWindow()
{
    // The main window's load step already reaches the subsystems, which reach it back
    // through the views.
    installMainView();
    installSoftwareSettings();
    Log *log = forms().get<Log>();
    wireProgram(log);
    return log;
}
