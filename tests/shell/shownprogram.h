#pragma once
// The whole program wired on a rig's in-memory lines, its main window shown.
#include "runnerrig.h"
#include "shell/log.h"
#include "shell/wiring.h"

#include <QTest>

struct ShownProgram : RunnerRig {
    Log *log = nullptr;
    ShownProgram() : RunnerRig(QDateTime(QDate(2026, 7, 3), QTime(9, 30, 0)), [] { wireProgram(forms().get<Log>()); })
    {
        log = forms().get<Log>();
        log->show();
        QVERIFY(QTest::qWaitForWindowExposed(log));
    }
    ~ShownProgram() { log->hide(); }
};
