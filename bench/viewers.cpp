// Cost of the record viewers: one redraw of the datalogger chart with its 18 curves over a
// day of 1443 rows (goal under 16 ms: it runs on every move of a zoom drag), and one
// loading of a 32 001-item activity log with one item in ten removed by the tidy, also with
// one line of 80 000 blanks for the tidy to drop (goal under 300 ms: no frame is answered
// meanwhile). Then the occupation viewer's opening, built and loaded, then shown and
// painted the first time: its work before it shows, and after.
#include "records/histolist.h"
#include "records/lecturedatalogger2.h"
#include "records/lecturetable.h"
#include "records/visualiserimageshms.h"

#include <QApplication>
#include <QBuffer>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <vector>

namespace {
using Clock = std::chrono::steady_clock;

// Median and worst of `runs` timings, in milliseconds, each the time `timed` gives.
void reportTimed(const char *what, int runs, double goal, const std::function<Clock::duration()> &timed)
{
    std::vector<double> ms;
    for (int k = 0; k < runs; ++k)
        ms.push_back(std::chrono::duration<double, std::milli>(timed()).count());
    std::sort(ms.begin(), ms.end());
    std::printf("%-58s median %8.2f ms  worst %8.2f ms  (goal < %.0f ms)\n", what, ms[ms.size() / 2], ms.back(), goal);
}

// The same, each timing the whole body.
void report(const char *what, int runs, double goal, const std::function<void()> &body)
{
    reportTimed(what, runs, goal, [&] {
        const auto start = Clock::now();
        body();
        return Clock::now() - start;
    });
}

// Tells when a widget is first painted.
struct PaintsSeen : QObject {
    bool seen = false;
    explicit PaintsSeen(QWidget *w) { w->installEventFilter(this); }
    bool eventFilter(QObject *, QEvent *e) override
    {
        if (e->type() == QEvent::Paint)
            seen = true;
        return false;
    }
};

QByteArray jourComplet()
{
    QByteArray b = "00:00:41,13.12.2026\r\n \r\n";
    for (int i = 1; i <= 1440; ++i) {
        b += QStringLiteral("%1:%2:00,13.12.2026").arg(i / 60 % 24, 2, 10, QLatin1Char('0')).arg(i % 60, 2, 10, QLatin1Char('0')).toLatin1();
        for (int k = 0; k < 27; ++k)
            b += ',' + QByteArray::number((i * (k + 3) + 7 * k) % 250).rightJustified(3, '0');
        b += "\r\n";
    }
    return b;
}

// With `blancs` > 0 the first line's message carries that many blanks where the tidy drops
// one a pass.
QByteArray logLong(int blancs = 0)
{
    QByteArray b;
    for (int i = 0; i < 32001; ++i) {
        if (i == 0 && blancs > 0)
            b += "  14:05:09    03.07.2026    000    LE1  " + QByteArray(blancs, ' ') + "Stop\r\n";
        else if (i % 10 == 9)
            b += "short line\r\n";
        else
            b += "  14:05:09    03.07.2026    000    LE" + QByteArray::number(i % 8 + 1) + "  Starting LE number " +
                 QByteArray::number(i) + "\r\n";
    }
    return b;
}
} // namespace

int main(int argc, char *argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);

    LectureDatalogger2 w;
    w.load();
    QByteArray jour = jourComplet();
    report("datalogger day file, 1440 records, read into a table", 20, 16, [&] {
        QBuffer in(&jour);
        in.open(QIODevice::ReadOnly);
        (void)lireDatalog(in);
    });
    QBuffer in(&jour);
    in.open(QIODevice::ReadOnly);
    LectureDatalog l = lireDatalog(in);
    w.table() = std::move(l.table);
    w.NbLignesDatalog = l.NbLignesDatalog;
    for (int k = 0; k < kNbCourbes; ++k)
        w.Check1[std::size_t(k)]->setChecked(true);
    report("chart redraw, 18 curves over 1443 rows", 50, 16, [&] { w.AffichageCourbes(); });
    w.Picture1_MouseMove(1, 0, 700, 1000); // the drag begins
    int pas = 0;
    report("one move of a zoom drag (readouts, redraw, rectangle)", 50, 16,
           [&] { w.Picture1_MouseMove(1, 0, 1400 + 7 * (pas++ % 100), 2000); });

    QByteArray log = logLong();
    int gardees = 0;
    report("activity log, 32 001 items, one in ten removed", 10, 300, [&] {
        QBuffer b(&log);
        b.open(QIODevice::ReadOnly);
        gardees = int(lireHisto(b, QStringLiteral("  ")).entrees.size());
    });
    std::printf("entries kept: %d\n", gardees);
    QByteArray pire = logLong(80000);
    report("activity log, 32 001 items, one of 80 000 blanks", 10, 300, [&] {
        QBuffer b(&pire);
        b.open(QIODevice::ReadOnly);
        gardees = int(lireHisto(b, QStringLiteral("  ")).entrees.size());
    });
    std::printf("entries kept: %d\n", gardees);

    // Once, as the program opens it: the first time in the process is the one that counts.
    const auto avant = Clock::now();
    VisualiserImagesHMS vue;
    vue.load();
    const auto construite = Clock::now();
    PaintsSeen peints(vue.Surface);
    vue.show();
    while (!peints.seen)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    const auto peinte = Clock::now();
    std::printf("occupation viewer's first opening: built and loaded %.2f ms, then shown and painted %.2f ms\n",
                std::chrono::duration<double, std::milli>(construite - avant).count(),
                std::chrono::duration<double, std::milli>(peinte - construite).count());
    return 0;
}
