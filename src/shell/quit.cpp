#include "shell/quit.h"

#include "platform/clock.h"
#include "platform/dialogs.h"
#include "platform/drivec.h"
#include "platform/textfile.h"
#include "runcontrol/runcontrol.h"
#include "windows/boitedialogue.h"
#include "files/datafolder.h"
#include "records/daystripimages.h"
#include "shell/log.h"
#include "shell/paramlogicielvb.h"
#include "state/module1.h"

#include <QApplication>
#include <QDir>
#include <QWidget>

namespace {
void closeWindow(const QString &name)
{
    if (name == QLatin1String("BoiteDialogue")) {
        if (forms().isLoaded<BoiteDialogue>())
            forms().unload<BoiteDialogue>();
        return;
    }
    if (name == QLatin1String("ParamLogicielVB")) {
        if (forms().isLoaded<ParamLogicielVB>())
            forms().unload<ParamLogicielVB>();
        return;
    }
    const auto &closers = quitHooks().closers;
    auto it = closers.find(name);
    if (it != closers.end() && it->second)
        it->second();
}

// The main window's timers that stop before the twelfth window, run control's among them;
// the clock, the other "Ready" time-outs and the rest countdowns of LE4, LE7 and LE8 run
// to the end.
void stopMainTimers()
{
    if (!forms().isLoaded<Log>())
        return;
    Log *log = forms().get<Log>();
    for (QTimer *t : {&log->Timer1, &log->Timer2, &log->Timer3, &log->Timer12, &log->Timer13, &log->Timer15,
                      &log->Timer30, &log->Timer31, &log->Timer32, &log->Timer34, &log->Timer35, &log->Timer46,
                      &log->Timer56, &log->Timer57, &log->Timer58, &log->Timer59, &log->Timer60, &log->Timer62,
                      &log->Timer64})
        t->stop();
    // The alarm switches' countdown and watch, found by their names.
    for (const char *name : {"Timer11", "Timer54"})
        if (auto *t = log->findChild<QTimer *>(QLatin1String(name)))
            t->stop();
    if (auto *rc = log->findChild<RunControl *>(QString(), Qt::FindDirectChildrenOnly))
        for (QTimer *t : {&rc->Timer16, &rc->Timer36, &rc->Timer37, &rc->Timer38, &rc->Timer40, &rc->Timer41,
                          &rc->Timer44, &rc->Timer45, &rc->Timer47, &rc->Timer48, &rc->Timer55, &rc->Timer63})
            t->stop();
}

// The strips are named from the clock's own date, never from a reading of its text, so the
// order of day and month cannot be mistaken. The clock step's text, when it holds "/", takes
// the same DD.MM.YYYY form until the next tick renews it.
void saveDayStrips()
{
    const QDate today = Clock::instance().now().date();
    if (M1.DateDuJour.contains(QLatin1Char('/')))
        M1.DateDuJour = dateForFileName(today);
    const auto &save = quitHooks().saveDayStrip;
    if (!save)
        return;
    // A strip that cannot be saved does not stop the quit.
    for (int le = 0; le < kLECount; ++le)
        save(le, drivec::toLocal(datafolder::dayStripImage(today, le)));
}

// The main window's error list goes with the program: what could not be saved on the way
// to the end is told in one message before it. The images still on their way are written
// first, so a failure of theirs is among it.
void endTelling(const textfile::FailureList &failures, QStringList alsoUnsaved = {})
{
    dayStripImages().finish();
    QStringList targets = failures.targets();
    for (const QString &target : alsoUnsaved)
        if (!targets.contains(target))
            targets << target;
    if (!targets.isEmpty()) {
        QStringList lines{QStringLiteral("Could not be saved before the program ends:")};
        for (const QString &target : targets) {
            const QString windows = drivec::toWindows(target);
            lines << (windows.isEmpty() ? target : windows);
        }
        Dialogs::instance().message(lines.join(QLatin1Char('\n')), Dialogs::Icon::Warning, Dialogs::Buttons::Ok,
                                    QStringLiteral(" Warning!"));
    }
    endProgram();
}

// Quit's end: also every file of drive C: whose last save before it failed (its values in
// force end with the program), told there before or not.
void endTellingFailures(const textfile::FailureList &failures)
{
    QStringList unsaved;
    for (const QString &target : textfile::unsavedTargets())
        if (QDir::isAbsolutePath(target) && !drivec::toWindows(target).isEmpty())
            unsaved << target;
    endTelling(failures, unsaved);
}
} // namespace

QStringList quitWindowOrder()
{
    return {QStringLiteral("BoiteDialogue"),     QStringLiteral("Coefficients"),
            QStringLiteral("ConfigurationRS232"), QStringLiteral("ControlLfcAlarm"),
            QStringLiteral("Datalog2"),           QStringLiteral("EspionStart"),
            QStringLiteral("KorvaParameters"),    QStringLiteral("GraphiqueScreen"),
            QStringLiteral("Halogen"),            QStringLiteral("Histo"),
            QStringLiteral("LectureDatalogger2"), QStringLiteral("RefCapteurLFC2"),
            QStringLiteral("RefLevelTrigLFC3"),   QStringLiteral("MessagesError"),
            QStringLiteral("OKTransfert"),        QStringLiteral("ParamLogicielVB"),
            QStringLiteral("PW6Sliders"),         QStringLiteral("RefCapteurLFC2"),
            QStringLiteral("RefLevelTrigLFC3"),   QStringLiteral("Saisie"),
            QStringLiteral("SelectionStart"),     QStringLiteral("SHTPC"),
            QStringLiteral("TestsMateriel"),      QStringLiteral("Usures"),
            QStringLiteral("ValeurDesParam"),     QStringLiteral("VisualiserImagesHMS")};
}

void quitProgram()
{
    const auto answer = Dialogs::instance().message(QStringLiteral("Are you sure you want to exit the program!"),
                                                    Dialogs::Icon::None, Dialogs::Buttons::YesNo,
                                                    QStringLiteral(" Warning!"));
    if (answer != Dialogs::Answer::Yes)
        return;
    setQuitInProgress(true);
    const textfile::FailureList failures;
    saveDayStrips();
    const QStringList order = quitWindowOrder();
    for (int i = 0; i < order.size(); ++i) {
        if (i == 11)
            stopMainTimers();
        closeWindow(order[i]);
    }
    if (forms().isLoaded<Log>())
        forms().get<Log>()->hide();
    endTellingFailures(failures);
}

void programEndedBySettings()
{
    if (quitInProgress())
        return;
    // From here the program ends as after Quit's Yes: a window refusing its close says so at once.
    setQuitInProgress(true);
    // Nothing of the day is lost: the strips, the schedule position and the calibration
    // factors are saved as Quit saves them.
    const textfile::FailureList failures;
    saveDayStrips();
    closeWindow(QStringLiteral("Coefficients"));
    closeWindow(QStringLiteral("SelectionStart"));
    endTellingFailures(failures);
}

void endProgramAtOnce()
{
    // What Quit tells at its end, Quitt tells too: a file whose last save failed ends unsaved.
    const textfile::FailureList failures;
    endTellingFailures(failures);
}
