#pragma once
// The run control and the schedule window on the main window as the subsystems see it, in a
// data folder of its own; ports are open or closed as the test says.
#include "platform/drivec.h"
#include "platform/textfile.h"
#include "runcontrol/runcontrol.h"
#include "schedule/runmode.h"
#include "schedule/selectionstart.h"
#include "files/datafolder.h"
#include "windows/forms.h"
#include "portsview.h"
#include "runnerrig.h"
#include "state/module1.h"
#include "testenv.h"

#include <QStringList>

#include <array>
#include <functional>
#include <memory>

struct RunModeRig {
    std::unique_ptr<TestEnv> env = std::make_unique<TestEnv>();
    RunControl *rc = nullptr;
    SelectionStart *s = nullptr;
    std::array<bool, 8> lineOpen{};
    std::unique_ptr<PortsView> ports;

    // `wire` wires the program the rig runs on; without it, the run control and the schedule
    // wire themselves against the test's views.
    explicit RunModeRig(const std::function<void()> &wire = {})
    {
        runHooks() = {};
        runModeHooks() = {};
        scheduleHooks() = {};
        M1.CheminDossier = QStringLiteral("C:\\Lamps");
        drivec::makeFolder(M1.CheminDossier);
        ecrire("ConsignePW2.ini", {" 50 ", " 50 ", " 50 ", " 50 ", " 50 ", " 50 ", " 50 ", " 50 "});
        (wire ? wire : wireRunAndSchedule)();
        rc = runControl();
        ports = std::make_unique<PortsView>([this](int j) { return lineOpen[std::size_t(j)]; });
        s = forms().get<SelectionStart>();
    }
    ~RunModeRig()
    {
        runHooks() = {};
        runModeHooks() = {};
        scheduleHooks() = {};
    }

    static QStringList lire(const char *nom)
    {
        return textfile::readLines(datafolder::localFile(QString::fromLatin1(nom))).value_or(QStringList());
    }
    static void ecrire(const char *nom, const QStringList &lignes)
    {
        textfile::writeWhole(datafolder::localFile(QString::fromLatin1(nom)), lignes);
    }

    // LE index j linked and ready to start: port open, a valid frame, phase 0.
    void pret(int j)
    {
        lineOpen[std::size_t(j)] = true;
        M1.IdentTrameLE[std::size_t(j)] = 123;
        M1.PhaseLE[std::size_t(j)] = 0;
    }
    // The parameter frame of LE index j came in and its transfer note closed.
    void readDone(int j)
    {
        M1.MessageTransfert = QStringLiteral("Reading the settings on LE%1 went well ! ").arg(j + 1);
        rc->armTransferNote(j, Transfer::Read);
        rc->Timer45_Timer();
    }
    QStringList histo() const { return lire("Histo.txt"); }
};
