// Start and stop of one light engine: checks, parameter read-back, the bounded wait,
// the transfer note, the stop routine.
#include "testruncommand.h"
#include "startprobe.h"
#include "startsequence.h"
#include "maintenance/espionstart.h"
#include "maintenance/oktransfert.h"
#include "maintenance/valeurdesparam.h"
#include "platform/colors.h"
#include "runcontrol/runcontrol.h"
#include "runrig.h"
#include "state/module1.h"
#include "windows/colours.h"
#include "windows/ending.h"
#include "testmain.h"

#include <QElapsedTimer>
#include <QTest>
#include <QTimer>

#include <optional>

namespace {
// The colour of a running LE's name cell.
const QColor kGreen = vbColor(vb::Green);
// The colour of the rest box right after a start.
const QColor kGrey = vbColor(vb::Grey);

// A parameter frame whose parameters are told apart by their values.
RigFrame parameterFrame()
{
    RigFrame t;
    // Every parameter n first gets n + 100, so each listed row can be traced to its index:
    // parameter 31 shows 131.
    for (int n = 0; n < 32; ++n)
        t.set(n, n + 100);
    // Parameters 0 and 30 get values of their own; parameter 0 ends up as the last listed row, "00
    // 2".
    t.set(0, 2).set(30, 123);
    // These are the values the start copies into fields of the LE: 18 into Z1LE (180), 19 into
    // Z2LE (12), 20 into Z3LE (9), 24 into TempRefRepos (60), 25 into NivRefLPC (33), 27 into
    // NivRefVIS (200) and 28 into SHTMax (45).
    t.set(5, 7).set(18, 180).set(19, 12).set(20, 9).set(24, 60).set(25, 33).set(27, 200).set(28, 45);
    return t;
}

// What the controller of LE index j does once the start routine waits: a status frame
// (answered with the read request), then its parameter frame; the transfer note's two
// timers are then run by hand.
struct Dialogue {
    QList<int> answerAsked; // the reply that carried the request
    // Whether the transfer note was visible once Timer44 had fired.
    bool noteSeen = false;
    QString noteText;
    QString noteTitle;
    // Whether the note was modal; the start test expects that it is not.
    bool noteModale = false;
};

// A zero-delay shot is posted here, and the start routine is called after it; the shot fires
// during the start's wait, because that wait runs the event loop.
void answerTheStart(RunRig &rig, int j, Dialogue &d, const RigFrame &param = parameterFrame())
{
    // rig and d are captured by reference, so both must outlive the start call that follows; param
    // is captured by copy.
    QTimer::singleShot(0, rig.rc, [&rig, j, &d, param] {
        // A phase-0 status frame is answered with the reply that carries the read request, saved
        // before the parameter frame replaces it.
        rig.sendToProgram(j, RigFrame::etat(0));
        d.answerAsked = rig.derniereReponse(j);
        rig.sendToProgram(j, param);
        // Timer44_Timer shows the note; its fields are read before Timer45_Timer closes it.
        rig.rc->Timer44_Timer();
        if (forms().isLoaded<OKTransfert>()) {
            OKTransfert *n = forms().get<OKTransfert>();
            d.noteSeen = n->isVisible();
            d.noteText = n->Label1->text();
            d.noteTitle = n->windowTitle();
            d.noteModale = n->isModal();
        }
        rig.rc->Timer45_Timer();
    });
}

QStringList listLines(int j)
{
    QStringList out;
    // ValeurDesParam keeps one list per LE, indexed by j.
    QListWidget *l = forms().get<ValeurDesParam>()->List[std::size_t(j)];
    for (int r = 0; r < l->count(); ++r)
        out << l->item(r)->text();
    return out;
}
} // namespace

class StartRoutineTest : public QObject {
    Q_OBJECT
private slots:
    void failedCheckDoesNothing_data()
    {
        QTest::addColumn<bool>("open");
        QTest::addColumn<bool>("validFrame");
        QTest::addColumn<int>("phase");
        QTest::addColumn<int>("preset");
        // Each row fails one check: a closed port, no valid frame yet (ident 0), or a phase of 6
        // or 5; a preset run command of 1 must come out unchanged.
        QTest::newRow("port closed") << false << true << 0 << 0;
        QTest::newRow("port closed, run preset") << false << true << 0 << 1;
        QTest::newRow("no valid frame yet") << true << false << 0 << 0;
        QTest::newRow("resting in phase 6") << true << true << 6 << 1;
        QTest::newRow("running in phase 5") << true << true << 5 << 0;
    }
    void failedCheckDoesNothing()
    {
        QFETCH(bool, open);
        QFETCH(bool, validFrame);
        QFETCH(int, phase);
        QFETCH(int, preset);
        RunRig rig;
        const int j = 2;
        rig.lineOpen[j] = open;
        // A non-zero IdentTrameLE counts as a valid frame received, and 0 counts as none.
        M1.IdentTrameLE[j] = validFrame ? 123 : 0;
        M1.PhaseLE[j] = u8(phase);
        TestRunCommand::set(j, u8(preset));
        // Set to 37, so that any reset by the start would show.
        M1.SecondesRepos[j] = 37;
        // lireAuBout takes the LE number: j + 1 = 3.
        lireAuBout(rig.rc, j + 1);
        QCOMPARE(M1.Requete, u8(0));
        QCOMPARE(M1.NumLESel, i16(1));
        QCOMPARE(int(M1.CdeMarcheLE[j]), preset);
        QCOMPARE(M1.SecondesRepos[j], u8(37));
        QVERIFY(!rig.rc->restTimer(j).isActive());
        QVERIFY(rig.logLines().isEmpty());
        QVERIFY(rig.errorList().isEmpty());
        // No log line, error or dialog: a failed check stays silent.
        QVERIFY(rig.env->dialogs.calls.isEmpty());
    }

    void startReadsParametersThenCommandsTheRun()
    {
        RunRig rig;
        const int j = 2;
        rig.linkLE(j);
        // Non-zero values, so each one the start resets can be seen: rest seconds, silence count,
        // the LE's own flag and PosTrace.
        M1.SecondesRepos[j] = 55;
        M1.CompteSilenceCOM[j] = 9;
        M1.ConsigneLue[j][j] = 1;
        M1.PosTrace[j] = 200;
        Dialogue d;
        // Posted before startAtTheEnd, so it runs inside the start's wait.
        answerTheStart(rig, j, d);
        choisirLE(5); // the operator's selection
        // LE number 3 is index j = 2, while the selection is LE5.
        startAtTheEnd(rig.rc, 3);

        QCOMPARE(d.answerAsked.value(0), 2); // read request, to LE3
        QCOMPARE(d.answerAsked.value(2), 0); // no run command yet
        QVERIFY(d.noteSeen);
        QVERIFY(!d.noteModale); // the operator keeps the program while it shows
        QCOMPARE(d.noteText, QStringLiteral("Reading the settings on LE3 went well ! "));
        QCOMPARE(d.noteTitle, QStringLiteral(" Warning !"));
        QVERIFY(!forms().isLoaded<OKTransfert>());
        QCOMPARE(M1.Requete, u8(0));
        QCOMPARE(M1.NumLESel, i16(5)); // a start never moves the selection

        // Parameters listed, parameter 31 first, and kept.
        const QStringList rows = listLines(j);
        // There are 32 rows in descending order: row r holds parameter 31 - r with a two-digit
        // index, so row 13 is 18 and row 26 is 05.
        QCOMPARE(rows.size(), 32);
        QCOMPARE(rows.first(), QStringLiteral("31   131"));
        QCOMPARE(rows.last(), QStringLiteral("00   2"));
        QCOMPARE(rows[13], QStringLiteral("18   180"));
        QCOMPARE(rows[26], QStringLiteral("05   7"));
        QCOMPARE(M1.Z1LE[j], u8(180));
        QCOMPARE(M1.Z2LE[j], u8(12));
        QCOMPARE(M1.Z3LE[j], u8(9));
        QCOMPARE(M1.TempRefRepos[j], i16(60));
        QCOMPARE(M1.NivRefLPC[j], i16(33));
        QCOMPARE(M1.NivRefVIS[j], i16(200));
        QCOMPARE(M1.SHTMax[j], u8(45));
        QVERIFY(!forms().get<ValeurDesParam>()->isVisible());

        // The start commands the run (1), clears the LE's own flag, sets PosTrace to 6, zeroes the
        // silence and rest counts, and arms the rest timer.
        QCOMPARE(M1.CdeMarcheLE[j], u8(1));
        QCOMPARE(M1.ConsigneLue[j][j], u8(0));
        QCOMPARE(M1.PosTrace[j], 6);
        QCOMPARE(M1.CompteSilenceCOM[j], u8(0));
        QCOMPARE(M1.SecondesRepos[j], u8(0));
        QVERIFY(rig.rc->restTimer(j).isActive());
        QCOMPARE(backColor(mainView().restBox(j)), kGrey);
        QCOMPARE(mainView().cellColour(j, RowCell::Name), kGreen);
        QCOMPARE(rig.logLines(),
                 QStringList{QStringLiteral("  14:05:09    03/07/2026    000    LE3  Starting LE ")});
        // The start-up debugger traces the LE started, not the one selected.
        EspionStart *debugger = forms().get<EspionStart>();
        // Calling Timer1_Timer by hand refreshes the debugger's title.
        debugger->Timer1_Timer();
        QCOMPARE(debugger->windowTitle(), QStringLiteral("  Debugger startup (Start LE)-3)"));

        // The next reply carries the run command.
        rig.sendToProgram(j, RigFrame::etat(0));
        // Byte 2 carries the run command 1, and byte 0 no longer carries the read request.
        QCOMPARE(rig.derniereReponse(j).value(2), 1);
        QCOMPARE(rig.derniereReponse(j).value(0), 0);
    }

    void startLineFollowsTheLFC2OptionOfLE1Only_data()
    {
        QTest::addColumn<int>("j");
        QTest::addColumn<bool>("lfc2");
        QTest::addColumn<bool>("line");
        // Only LE1 with LFC-2 drops the log line; LE2 with LFC-2 still logs it, and every row
        // runs.
        QTest::newRow("LE1 without LFC-2") << 0 << false << true;
        QTest::newRow("LE1 with LFC-2") << 0 << true << false;
        QTest::newRow("LE2 with LFC-2") << 1 << true << true;
    }
    void startLineFollowsTheLFC2OptionOfLE1Only()
    {
        QFETCH(int, j);
        QFETCH(bool, lfc2);
        QFETCH(bool, line);
        RunRig rig;
        rig.settingsValues().lfc2SensorLE[std::size_t(j)] = lfc2;
        rig.linkLE(j);
        Dialogue d;
        answerTheStart(rig, j, d);
        startAtTheEnd(rig.rc, j + 1);
        QCOMPARE(M1.CdeMarcheLE[j], u8(1));
        QCOMPARE(rig.logLines().size(), line ? 1 : 0);
    }

    void startOfLE4TurnsTheErrorListRed_data()
    {
        QTest::addColumn<int>("j");
        QTest::addColumn<bool>("red");
        // Index 3 (LE4) turns the error list red; index 4 (LE5) leaves it as it was.
        QTest::newRow("LE4") << 3 << true;
        QTest::newRow("LE5") << 4 << false;
    }
    void startOfLE4TurnsTheErrorListRed()
    {
        QFETCH(int, j);
        QFETCH(bool, red);
        RunRig rig;
        // Painted green first, so that a change to red can be seen.
        mainView().setErrorColour(kGreen);
        rig.linkLE(j);
        Dialogue d;
        answerTheStart(rig, j, d);
        startAtTheEnd(rig.rc, j + 1);
        QCOMPARE(rig.view().errorColour, red ? vbColor(vb::Red) : kGreen);
    }

    void startRoutinePreparesAlarmsAndClosesTheSettingsWindow()
    {
        RunRig rig;
        int alarmWindows = 0;
        // Counts the calls to loadAlarmWindows; a start of LE2 makes exactly one.
        runHooks().loadAlarmWindows = [&] { ++alarmWindows; };
        // Trailing asterisks on the alarm items, which the start strips.
        rig.article(MainMenuItem::AlarmPlateau)->setText(QStringLiteral("SHT (KORVA and PC) *"));
        rig.article(MainMenuItem::AlarmLfc)->setText(QStringLiteral("LFC *"));
        // All the seen and logged flags are set to 1, so the ones the start resets show as 0.
        M1.AlarmeSHTVueLE.fill(1);
        M1.AlarmeLFCVueLE.fill(1);
        M1.AlarmeSHTPCVue = 1;
        M1.AlarmeQTHVue.fill(1);
        M1.OffLogge.fill(1);
        M1.StopAlarmeLoggee.fill(1);
        for (auto &code : M1.ErreurSignalee)
            code.fill(1);
        // The settings window is open with its timer running; the start unloads it.
        ValeurDesParam *w = forms().get<ValeurDesParam>();
        w->Timer1.start();
        w->show();

        startAtTheEnd(rig.rc, 2); // LE2's port is closed: its own start does nothing
        QCOMPARE(rig.article(MainMenuItem::AlarmPlateau)->text(), QStringLiteral("SHT (KORVA and PC)"));
        QCOMPARE(rig.article(MainMenuItem::AlarmLfc)->text(), QStringLiteral("LFC"));
        for (int m = 0; m < 8; ++m) {
            QCOMPARE(M1.AlarmeSHTVueLE[m], u8(0));
            QCOMPARE(M1.AlarmeLFCVueLE[m], u8(0));
            QCOMPARE(M1.OffLogge[m], u8(1)); // a refused start is no new run: stops stay logged
            QCOMPARE(M1.ErreurSignalee[5][m], u8(m == 1 ? 0 : 1)); // only the LE started
        }
        QCOMPARE(M1.AlarmeSHTPCVue, u8(0));
        QCOMPARE(M1.AlarmeQTHVue[3], u8(0));
        QCOMPARE(M1.StopAlarmeLoggee[5], u8(0));
        QCOMPARE(M1.StopAlarmeLoggee[6], u8(1));
        QCOMPARE(alarmWindows, 1);
        QVERIFY(!forms().isLoaded<ValeurDesParam>());
    }

    void startOfLEZeroOnlyResetsTheAlarmCaptions()
    {
        RunRig rig;
        int alarmWindows = 0;
        runHooks().loadAlarmWindows = [&] { ++alarmWindows; };
        rig.article(MainMenuItem::StopAlarm)->setText(QStringLiteral("Stop Alarm (Actived)"));
        M1.AlarmeSHTVueLE.fill(1);
        // LE number 0 names no LE: only the Stop Alarm caption is reset, with no flag reset and no
        // alarm window.
        startAtTheEnd(rig.rc, 0);
        QCOMPARE(rig.article(MainMenuItem::StopAlarm)->text(), QStringLiteral("Stop Alarm"));
        QCOMPARE(M1.AlarmeSHTVueLE[4], u8(1));
        QCOMPARE(alarmWindows, 0);
    }

    // A silent link: the wait ends at its limit, the start fails and says so, and no
    // request is left behind for a later frame to pick up.
    void silentLinkEndsTheWaitAsAFailedStart()
    {
        RunRig rig;
        const int j = 4;
        rig.linkLE(j);
        // A short wait limit; the 2000 ms bound below checks that the wait ended at its limit
        // instead of hanging.
        StartProbe::setLimit(50);
        QElapsedTimer t;
        t.start();
        startAtTheEnd(rig.rc, 5);
        QVERIFY(t.elapsed() < 2000);
        QCOMPARE(M1.CdeMarcheLE[j], u8(0));
        QCOMPARE(M1.Requete, u8(0));
        // The request was withdrawn, so the frame below carries no read request in byte 0.
        QVERIFY(!StartProbe::asked(j));
        QVERIFY(mainView().cellColour(j, RowCell::Name) != kGreen);
        const QString failure = QStringLiteral("LE5  Start failed - no settings received from LE5 ");
        QCOMPARE(rig.errorList(), QStringList{failure});
        QCOMPARE(rig.view().errorColour, vbColor(vb::Red));
        QCOMPARE(rig.logLines(), QStringList{QStringLiteral("  14:05:09    03/07/2026    000    ") + failure});
        // A frame after the failed start carries no read request.
        rig.sendToProgram(j, RigFrame::etat(0));
        QCOMPARE(rig.derniereReponse(j).value(0), 0);
    }

    // The program ends (Quit's Yes) while a start waits, asked or answered with its note still
    // showing: its limit ends it without a line, a colour or a run.
    void programEndDuringTheWaitEndsTheStartSilently_data()
    {
        QTest::addColumn<bool>("answered");
        QTest::newRow("asked, no answer yet") << false;
        QTest::newRow("answered, the note still showing") << true;
    }
    void programEndDuringTheWaitEndsTheStartSilently()
    {
        QFETCH(bool, answered);
        RunRig rig;
        const int j = 3;
        rig.linkLE(j);
        std::optional<StartOutcome> issue;
        // StartLERoutine returns Underway at once and reports the outcome later, through the
        // callback.
        QCOMPARE(rig.rc->StartLERoutine(j + 1, [&](StartOutcome i) { issue = i; }), StartOutcome::Underway);
        QVERIFY(StartProbe::asked(j));
        if (answered) {
            rig.sendToProgram(j, RigFrame::etat(0));
            rig.sendToProgram(j, parameterFrame());
        }
        // The flag is set around the timeout so the routine sees the program ending; processEvents
        // lets the queued work run while the flag still holds.
        setQuitInProgress(true);
        StartProbe::timeOut(j);
        QCoreApplication::processEvents();
        setQuitInProgress(false);
        QCOMPARE(issue, std::optional<StartOutcome>(StartOutcome::Failed));
        QCOMPARE(M1.CdeMarcheLE[j], u8(0));
        QVERIFY(rig.logLines().isEmpty());
        QVERIFY(rig.errorList().isEmpty());
        QVERIFY(mainView().cellColour(j, RowCell::Name) != kGreen);
    }

    // Two starts, both links silent: the second queues for the request slot while the first's
    // request waits, and each fails at its own limit, the first first; neither runs inside
    // the other.
    void silentLinksEndEachStartAtItsOwnLimit()
    {
        RunRig rig;
        rig.linkLE(2);
        rig.linkLE(6);
        StartProbe::setLimit(50);
        std::optional<StartOutcome> firstOne, second;
        bool secondBeforeFirst = false;
        QCOMPARE(rig.rc->StartLERoutine(3,
                                        [&](StartOutcome i) {
                                            firstOne = i;
                                            // Records whether the second outcome arrived first; it
                                            // must not have.
                                            secondBeforeFirst = second.has_value();
                                        }),
                 StartOutcome::Underway);
        QCOMPARE(rig.rc->StartLERoutine(7, [&](StartOutcome i) { second = i; }), StartOutcome::Underway);
        QVERIFY(StartProbe::asked(2));
        QVERIFY(!StartProbe::asked(6)); // queued for the slot
        // QTRY_VERIFY runs the event loop until the condition holds or its timeout runs out.
        QTRY_VERIFY(firstOne.has_value());
        QCOMPARE(*firstOne, StartOutcome::Failed);
        QVERIFY(!secondBeforeFirst);
        QTRY_VERIFY(second.has_value());
        QCOMPARE(*second, StartOutcome::Failed);
        QCOMPARE(rig.errorList().size(), 2);
        QVERIFY(rig.errorList().at(0).startsWith(QStringLiteral("LE3")));
        QVERIFY(rig.errorList().at(1).startsWith(QStringLiteral("LE7")));
        // After both failures no start is left underway.
        QVERIFY(!rig.rc->startUnderway());
    }

    void closedLinkEndsTheWaitAsAFailedStart()
    {
        RunRig rig;
        const int j = 1;
        rig.linkLE(j);
        StartProbe::setLimit(50);
        // The port closes on the first pass of the event loop, during the wait.
        QTimer::singleShot(0, [&] { rig.lineOpen[j] = false; });
        startAtTheEnd(rig.rc, 2);
        QCOMPARE(M1.CdeMarcheLE[j], u8(0));
        QCOMPARE(rig.errorList().size(), 1);
    }

    // The wait belongs to the LE started: another LE's parameter frame, or a write, with
    // their notes closing, do not end it.
    void onlyTheStartedLEsParametersEndTheWait()
    {
        RunRig rig;
        const int j = 2, other = 5;
        rig.linkLE(j);
        rig.linkLE(other);
        bool stillWaiting = false;
        RigFrame otherOne = parameterFrame();
        // Parameter 28 is set to 99, so the other LE's SHTMax would show 99 if its frame were
        // taken; it must stay 0.
        otherOne.set(28, 99);
        QTimer::singleShot(0, [&] {
            rig.sendToProgram(other, otherOne); // LE6 answers, unasked
            rig.rc->Timer44_Timer();
            rig.rc->Timer45_Timer();
            M1.MessageTransfert = QStringLiteral("Backup completed successfully ! ");
            // A write note on the other LE, shown and closed by the two timer calls.
            rig.rc->armTransferNote(other, Transfer::Write); // a write elsewhere
            rig.rc->Timer44_Timer();
            rig.rc->Timer45_Timer();
            // A nested shot, so this part runs only after the first batch has been handled.
            QTimer::singleShot(0, [&] {
                // The start of index 2 must still be in the Asked state after the other LE's frame
                // and note.
                stillWaiting = StartProbe::state(j) == StartProbe::State::Asked;
                rig.sendToProgram(j, RigFrame::etat(0));
                rig.sendToProgram(j, parameterFrame());
                rig.rc->Timer44_Timer();
                rig.rc->Timer45_Timer();
            });
        });
        startAtTheEnd(rig.rc, 3);
        QVERIFY(stillWaiting);
        QCOMPARE(M1.CdeMarcheLE[j], u8(1));
        QCOMPARE(M1.SHTMax[j], u8(45));
        QCOMPARE(M1.SHTMax[other], u8(0));
    }

    void otherLEsFrameAloneLeadsToAFailedStart()
    {
        RunRig rig;
        const int j = 0, other = 7;
        rig.linkLE(j);
        rig.linkLE(other);
        // The unasked frame from LE8 arrives, but the wait runs on to its limit and fails, with no
        // parameters taken.
        StartProbe::setLimit(100);
        QTimer::singleShot(0, [&] {
            rig.sendToProgram(other, parameterFrame());
            rig.rc->Timer44_Timer();
            rig.rc->Timer45_Timer();
        });
        startAtTheEnd(rig.rc, 1);
        QCOMPARE(M1.CdeMarcheLE[j], u8(0));
        QCOMPARE(M1.SHTMax[j], u8(0));
        QCOMPARE(rig.errorList().size(), 1);
    }

    // A start asked for while another start's request is unanswered waits its turn, then
    // takes the request slot: each gets its own LE's parameters.
    void secondStartWaitsForTheFirstRequest()
    {
        RunRig rig;
        rig.linkLE(2);
        rig.linkLE(6);
        RigFrame p7 = parameterFrame();
        // LE7's frame carries 77 in parameter 28, so SHTMax tells the two answers apart.
        p7.set(28, 77);
        bool secondHeld = false;
        QTimer::singleShot(0, [&] {
            QTimer::singleShot(0, [&] {
                // Inside LE3's wait, the second start has been asked for: LE3's read still holds
                // the slot (Requete 2) and LE7 has nothing pending yet.
                secondHeld = waitingRequests(3).read && M1.Requete == 2 && !waitingRequests(7).any();
                rig.sendToProgram(2, RigFrame::etat(0)); // LE3's request goes out
                rig.sendToProgram(2, parameterFrame());
                QTimer::singleShot(0, [&] {
                    rig.sendToProgram(6, RigFrame::etat(0)); // now LE7's request
                    rig.sendToProgram(6, p7);
                    rig.rc->Timer44_Timer();
                    rig.rc->Timer45_Timer();
                });
            });
            // The second start is called from inside the first one's wait.
            lireAuBout(rig.rc, 7);
        });
        // The outer start; everything above runs while it waits.
        lireAuBout(rig.rc, 3);
        QVERIFY(secondHeld);
        QCOMPARE(M1.CdeMarcheLE[2], u8(1));
        QCOMPARE(M1.CdeMarcheLE[6], u8(1));
        QCOMPARE(M1.SHTMax[2], u8(45));
        QCOMPARE(M1.SHTMax[6], u8(77));
        QVERIFY(rig.errorList().isEmpty());
    }
};
ORBELA_TEST(StartRoutineTest)

class TransferNoteTest : public QObject {
    Q_OBJECT
private slots:
    void noteShowsForTwoSeconds()
    {
        RunRig rig;
        M1.MessageTransfert = QStringLiteral("Backup completed successfully ! ");
        // Arming goes through linkHooks and starts Timer44 at 200; its firing shows the note and
        // arms Timer45 at 2000, whose firing unloads the note and stops both timers.
        linkHooks().armTransferNote(0, Transfer::Write);
        QVERIFY(rig.rc->Timer44.isActive());
        QCOMPARE(rig.rc->Timer44.interval(), 200);
        rig.rc->Timer44_Timer();
        OKTransfert *note = forms().get<OKTransfert>();
        QVERIFY(note->isVisible());
        QCOMPARE(note->Label1->text(), QStringLiteral("Backup completed successfully ! "));
        QVERIFY(rig.rc->Timer45.isActive());
        QCOMPARE(rig.rc->Timer45.interval(), 2000);
        rig.rc->Timer45_Timer();
        QVERIFY(!forms().isLoaded<OKTransfert>());
        QVERIFY(!rig.rc->Timer44.isActive());
        QVERIFY(!rig.rc->Timer45.isActive());
    }

    void secondTransferDuringTheNoteBringsNoNoteOfItsOwn()
    {
        RunRig rig;
        M1.MessageTransfert = QStringLiteral("Reading the settings on LE2 went well ! ");
        rig.rc->armTransferNote(1, Transfer::Read);
        rig.rc->Timer44_Timer();
        QPointer<OKTransfert> first = forms().get<OKTransfert>();
        M1.MessageTransfert = QStringLiteral("Reading the settings on LE4 went well ! ");
        rig.rc->armTransferNote(3, Transfer::Read);
        rig.rc->Timer44_Timer(); // fires again while the note is up: nothing
        // It is the same window, still with LE2's text: the second message brings no note of its
        // own, and after Timer45 none is left.
        QCOMPARE(forms().get<OKTransfert>(), first.data());
        QCOMPARE(first->Label1->text(), QStringLiteral("Reading the settings on LE2 went well ! "));
        rig.rc->Timer45_Timer();
        QVERIFY(!rig.rc->Timer44.isActive());
        QVERIFY(!forms().isLoaded<OKTransfert>());
    }
};
ORBELA_TEST(TransferNoteTest)

class StopRoutineTest : public QObject {
    Q_OBJECT
private slots:
    void stopWithPortOpen()
    {
        RunRig rig;
        const int j = 4;
        rig.lineOpen[j] = true;
        TestRunCommand::set(j, 1);
        M1.PhaseLE[j] = 5; // running
        M1.ConsigneLue[j][j] = 1;
        // All QTH commands are set, so the stop's clearing can be checked index by index.
        M1.CdeQTH.fill(1);
        M1.QTHActif = 1;
        rig.bouton(MainControl::QthButton)->setText(QStringLiteral("QTH-Stop"));
        mainView().setCellColour(j, RowCell::Name, kGreen);
        // StopLERoutine takes the LE number: 5 is index 4.
        rig.rc->StopLERoutine(5);
        // The stop command is 2.
        QCOMPARE(M1.CdeMarcheLE[j], u8(2));
        QCOMPARE(M1.ConsigneLue[j][j], u8(0));
        QCOMPARE(mainView().cellColour(j, RowCell::Name), kButtonFace);
        QCOMPARE(rig.logLines(), QStringList{QStringLiteral("  14:05:09    03/07/2026    000    LE5  Off LE ")});
        QCOMPARE(M1.CodeHisto, QStringLiteral("0"));
        for (int m = 0; m < 6; ++m)
            QCOMPARE(M1.CdeQTH[m], u8(0));
        QCOMPARE(M1.CdeQTH[6], u8(1)); // LE7 and LE8 have no QTH command from here
        QCOMPARE(rig.bouton(MainControl::QthButton)->text(), QStringLiteral("QTH-Start"));
        QCOMPARE(backColor(rig.bouton(MainControl::QthButton)), kButtonFace);
        QCOMPARE(M1.QTHActif, u8(0));
        // The QTH state is written back to its file as 0.
        QCOMPARE(rig.fileLines("StartHalogen.ini"), QStringList{QStringLiteral("0")});
        QCoreApplication::processEvents(); // nor once the stop is over
        QVERIFY(rig.env->dialogs.calls.isEmpty());
    }

    void stopWithPortClosedWarnsAndStillSwitchesTheQTHOff()
    {
        RunRig rig;
        // Index 6's port was never opened, so this stop warns.
        TestRunCommand::set(6, 1);
        M1.CdeQTH.fill(1);
        M1.QTHActif = 1;
        rig.writeFile("StartHalogen.ini", {"1"});
        rig.rc->StopLERoutine(7);
        // The box waits for the end of the stop: the commands went out before it.
        QVERIFY(rig.env->dialogs.calls.isEmpty());
        QCOMPARE(M1.CdeQTH[0], u8(0));
        // The warning box is posted to the event loop and shows only on this pass.
        QCoreApplication::processEvents();
        QCOMPARE(rig.env->dialogs.calls.size(), 1);
        QCOMPARE(rig.env->dialogs.calls[0].text, QStringLiteral("COMx unactivated"));
        QCOMPARE(rig.env->dialogs.calls[0].title, QStringLiteral(" Warning!"));
        QCOMPARE(rig.env->dialogs.calls[0].icon, Dialogs::Icon::Warning);
        QCOMPARE(M1.CdeMarcheLE[6], u8(2)); // the stop waits for the line
        QVERIFY(rig.logLines().isEmpty());
        QCOMPARE(M1.CdeQTH[0], u8(0));
        QCOMPARE(M1.QTHActif, u8(0));
        QCOMPARE(rig.fileLines("StartHalogen.ini"), QStringList{QStringLiteral("0")});
    }

    // One operation that stops several LEs on closed ports (Stop All LE over the rows) gives
    // one box once it is over; the next operation gives its own.
    void stopsOfOneOperationGiveOneBox()
    {
        RunRig rig;
        // Three LEs, all on closed ports.
        for (int j : {1, 4, 6})
            TestRunCommand::set(j, 1);
        for (int j : {1, 4, 6})
            stopLE(j, StopKind::StopAll);
        QVERIFY(rig.env->dialogs.calls.isEmpty());
        for (int j : {1, 4, 6})
            QCOMPARE(M1.CdeMarcheLE[j], u8(2));
        // One pass of the event loop gives one box for all three stops.
        QCoreApplication::processEvents();
        QCOMPARE(rig.env->dialogs.calls.size(), 1);
        QCOMPARE(rig.env->dialogs.calls[0].text, QStringLiteral("COMx unactivated"));
        // A second pass adds no box.
        QCoreApplication::processEvents();
        QCOMPARE(rig.env->dialogs.calls.size(), 1);
        // A new operation gives its own box.
        rig.rc->StopLERoutine(2);
        QCoreApplication::processEvents();
        QCOMPARE(rig.env->dialogs.calls.size(), 2);
    }
};
ORBELA_TEST(StopRoutineTest)

#include "tst_start.moc"
