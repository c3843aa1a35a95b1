// What an automatic start of an LE finds after a stop, a Cancel, an arming or an operator's
// start, read on the frame handler's next reply.
#include "operatorclick.h"
#include "runcontrol/runcontrol.h"
#include "runrig.h"
#include "state/runcommand.h"
#include "testmain.h"

#include <QTest>

#include <vector>

namespace {
enum class Fait {
    Marche,        // an operator's Start, whose 1 goes with its click
    Demarrage,     // an operator's start whose 1 comes from its start routine
    Arret,         // an operator's stop
    ArretPlanning, // a stop of the LE's own schedule (a half cycle's or a window's end)
    Cancel,        // the end of the LE's runs with no stop (Cancel)
    Armer,         // an arming item
    Trame,         // the controller's frame, answered
    ArretControleur, // the controller's frame asking to stop, answered
};
} // namespace
Q_DECLARE_METATYPE(std::vector<Fait>)

class RunCommandsTest : public QObject {
    Q_OBJECT
private slots:
    void automaticStartAfter_data()
    {
        QTest::addColumn<std::vector<Fait>>("faits");
        QTest::addColumn<bool>("passe");
        QTest::addColumn<int>("octet2"); // of the next reply
        using F = Fait;
        QTest::newRow("an operator's stop, then an arming") << std::vector<F>{F::Marche, F::Arret, F::Trame, F::Armer}
                                                            << false << 2;
        QTest::newRow("Cancel, then an arming") << std::vector<F>{F::Marche, F::Trame, F::Cancel, F::Armer} << false << 0;
        QTest::newRow("an operator's start after the stop")
            << std::vector<F>{F::Marche, F::Arret, F::Trame, F::Armer, F::Demarrage} << true << 1;
        QTest::newRow("the controller's stop") << std::vector<F>{F::Marche, F::Trame, F::ArretControleur} << true << 1;
        // The schedule's next start supersedes its own stop, carried or not.
        QTest::newRow("the schedule's stop on its way") << std::vector<F>{F::Marche, F::Trame, F::ArretPlanning}
                                                        << true << 1;
        QTest::newRow("the schedule's stop carried")
            << std::vector<F>{F::Marche, F::Trame, F::ArretPlanning, F::Trame} << true << 1;
    }
    void automaticStartAfter()
    {
        QFETCH(std::vector<Fait>, faits);
        QFETCH(bool, passe);
        QFETCH(int, octet2);
        constexpr int j = 2;
        RunRig rig;
        rig.relier(j, 0);
        for (Fait f : faits) {
            switch (f) {
            case Fait::Marche:
                QCOMPARE(startByClick(j), StartOutcome::Underway);
                break;
            case Fait::Demarrage:
                parClic([&](const OperatorStart &s) { rig.rc->startByOperator(s, j); });
                break;
            case Fait::Arret:
                stopLE(j, StopKind::HardwareTests);
                break;
            case Fait::ArretPlanning:
                stopLE(j, StopKind::HalfCycle);
                break;
            case Fait::Cancel:
                rig.rc->endAutomaticRuns(j);
                runCommands().clear(j);
                break;
            case Fait::Armer:
                rig.rc->armGate(j);
                break;
            case Fait::Trame:
                rig.envoyer(j, Trame::etat(5));
                break;
            case Fait::ArretControleur:
                rig.envoyer(j, Trame::etat(5).set(2, 2));
                QCOMPARE(rig.derniereReponse(j)[2], 2);
                break;
            }
        }
        QCOMPARE(rig.rc->commandRun(j), passe);
        rig.envoyer(j, Trame::etat(5));
        QCOMPARE(rig.derniereReponse(j)[2], octet2);
    }
};
ORBELA_TEST(RunCommandsTest)

#include "tst_runcommands.moc"
