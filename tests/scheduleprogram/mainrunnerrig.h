#pragma once
// The schedule rigs on the main window, wired as the program wires it: its clock step, its
// row refresh and its error list.
#include "runmoderig.h"
#include "runnerrig.h"
#include "shell/log.h"
#include "shell/wiring.h"
#include "windowrig.h"
#include "windows/forms.h"

class MainRunnerRig : public RunnerRig {
public:
    explicit MainRunnerRig(const QDateTime &now = QDateTime(QDate(2026, 7, 3), QTime(14, 5, 9)))
        : RunnerRig(now, [] { wireProgram(forms().get<Log>()); })
    {
        log->Timer8_Timer();
        // The main window's row refresh runs once, as at its start, and then only when a test
        // calls it: as a real timer it fell due inside some tick's event pass or other, and
        // turned a row just made green back to grey.
        log->Timer3_Timer();
        log->Timer3.stop();
    }

    void pasDHorloge() override { log->Timer8_Timer(); }
    QStringList errors() const override
    {
        QStringList out;
        for (int i = 0; i < log->List4->count(); ++i)
            out << log->List4->item(i)->text();
        return out;
    }

    Log *log = forms().get<Log>();
};

struct MainRunModeRig : RunModeRig {
    MainRunModeRig() : RunModeRig([] { wireProgram(forms().get<Log>()); }) {}
    Log *log = forms().get<Log>();
};

using MainWindowRig = WindowRigOn<MainRunnerRig>;
