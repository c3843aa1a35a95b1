#pragma once
// One LE (LE3 unless told) on a simulated controller for the schedule runner's end-to-end
// tests: a short start, a short rest, the program's windows and runner at hand, the phases
// the LE went through.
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

    explicit ScheduleLE(int index = kJ) : j(index), le(std::make_unique<SimulatedLE>(index))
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
        linkHooks().phaseDecoded = [this, program = linkHooks().phaseDecoded](int k) {
            if (program)
                program(k);
            if (k == j)
                phasesSeen << M1.PhaseLE[std::size_t(j)];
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

    // The run-mode menu's item of `mode` for the LE, the window's captions written.
    void armer(int mode)
    {
        M1.NumLESel = j + 1;
        MListeMode_Click(mode);
        w->Timer1_Timer();
    }

    const int j;
    std::unique_ptr<SimulatedLE> le;
    Log *log = nullptr;
    SelectionStart *w = nullptr;
    Runner *r = nullptr;
    QSet<int> phasesSeen;
};
