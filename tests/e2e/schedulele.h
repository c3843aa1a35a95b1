#pragma once
// LE3 on a simulated controller for the schedule runner's end-to-end tests: a short start,
// a short rest, the program's windows and runner at hand, the phases LE3 went through.
#include "link/framehandler.h"
#include "platform/drivec.h"
#include "schedule/runmode.h"
#include "schedule/runner.h"
#include "schedule/selectionstart.h"
#include "shell/log.h"
#include "simulatedle.h"
#include "state/module1.h"

#include <QSet>

#include <memory>

struct ScheduleLE {
    static constexpr int kLE = 3;
    static constexpr int kJ = kLE - 1;

    ScheduleLE() : le(std::make_unique<SimulatedLE>(kJ))
    {
        if (!le->ready())
            return;
        drivec::makeFolder(M1.CheminDossier + QStringLiteral("\\Img"));
        drivec::makeFolder(M1.CheminDossier + QStringLiteral("\\Images_Traces"));
        korva::Controller &c = sim()->controller();
        c.setParameter(18, 1); // short start: z1, z2, z3
        c.setParameter(19, 1);
        c.setParameter(20, 1);
        c.setRestSteps(3);
        log = forms().get<Log>();
        w = forms().get<SelectionStart>();
        r = runner();
        log->Timer8_Timer();
        linkHooks().phaseDecoded = [this, program = linkHooks().phaseDecoded](int j) {
            if (program)
                program(j);
            if (j == kJ)
                phasesSeen << M1.PhaseLE[kJ];
        };
        le->startDriving();
    }

    korva::Simulator *sim() const { return le->sim.get(); }

    // Run commands carried by the replies since `from`.
    QList<int> commandes(qsizetype from) const
    {
        QList<int> out;
        const auto &replies = sim()->replies();
        for (qsizetype i = from; i < replies.size(); ++i)
            if (replies[i].wellFormed)
                out << replyByte(replies[i], korva::FRunCommand);
        return out;
    }

    // The run-mode menu's item of `mode` for LE3, the window's captions written.
    void armer(int mode)
    {
        M1.NumLESel = kLE;
        MListeMode_Click(mode);
        w->Timer1_Timer();
    }

    std::unique_ptr<SimulatedLE> le;
    Log *log = nullptr;
    SelectionStart *w = nullptr;
    Runner *r = nullptr;
    QSet<int> phasesSeen;
};
