// The main window with rows fed as frames would: every control at its place in twips, and
// pictures of the whole window (main-window.png, and main-window-io.png with the I/O
// view open, in the working folder) to look at.
#include "platform/colors.h"
#include "platform/twips.h"
#include "shell/log.h"
#include "shell/paramlogicielvb.h"
#include "state/module1.h"
#include "testenv.h"
#include "testmain.h"

#include <QDir>
#include <QTest>

namespace {
// Position and size of w inside the client area, in pixels.
QRect inClient(const Log *log, const QWidget *w)
{
    // mapTo turns the widget's origin into client-area coordinates even for widgets nested inside
    // other widgets, so every expected place below is measured from the client area and not from
    // the widget's direct parent.
    return QRect(w->mapTo(log->client(), QPoint(0, 0)), w->size());
}

// Sets up the window as incoming frames would: it ticks the option boxes, writes the per-row M1
// values and the label texts directly, then calls the timer handlers by hand instead of waiting
// for their timers.
void feedRows(Log *log)
{
    ParamLogicielVB *s = settings();
    for (int i = 0; i < 8; ++i)
        s->Check1[i]->setChecked(i != 6);
    s->Check3->setChecked(true);
    log->ActivDesacLgGraphique();
    // Only row 1 holds phase 6, so only Picture4[1] gets the dark background and the "Rest 45
    // sec." text below.
    static const int phases[8] = {5, 6, 0, 3, 0, 1, 0, 5};
    for (int i = 0; i < 8; ++i) {
        M1.PhaseLE[i] = u8(phases[i]);
        // Each row gets distinct numbers, e.g. row 3 has step 13 and TempMAT 60 + 15 = 75, so rows
        // can be told apart in the pictures.
        M1.StepLE[i] = u8(10 + i);
        M1.TempMAT[i] = u8(60 + 5 * i);
        M1.TempSHT[i] = u8(40 + i);
        M1.CalLFC2[i] = u8(100 + i);
        // Row 4 is the only "no" row; it keeps its default background while the other seven turn
        // green.
        log->Label21[i]->setText(i == 4 ? QStringLiteral("no") : QStringLiteral("yes"));
        if (i != 4)
            setBackColor(log->Label21[i], vbColor(vb::Green));
        log->Label39[i]->setText(QStringLiteral("2.%1").arg(i));
        log->Label24[i]->setText(QString::number(phases[i]));
        log->Label11[i]->setText(QString::number(10 + i));
        log->Label31[i]->setText(QString::number(120 + i));
        log->Label32[i]->setText(QString::number(80 + i));
        log->Label33[i]->setText(QString::number(90 + i));
        log->Label34[i]->setText(QString::number(30 + i));
        log->Label35[i]->setText(QString::number(40 + i));
        log->Label40[i]->setText(QString::number(60 + 5 * i));
        log->Label41[i]->setText(QString::number(40 + i));
        log->Label15[i]->setText(QStringLiteral("500"));
        log->Picture4[i]->setForeColor(Qt::white);
        if (phases[i] == 6) {
            setBackColor(log->Picture4[i], vbColor(0x800000));
            log->Picture4[i]->print(60, 30, QStringLiteral(" Rest 45 sec."));
        }
    }
    // Row 4 is also flagged to keep its line colour, and its first cell is painted orange.
    M1.GarderCouleurLigne[4] = 1;
    setBackColor(log->Label26[4], vbColor(vb::Orange));
    M1.ModeLogin = 1;
    M1.NumLESel = 1;
    M1.HeureDuJour = QStringLiteral("14:05:09");
    M1.DateDuJour = QStringLiteral("03.07.2026");
    // Each of the 32 I/O fields gets a name and a first received byte of 3 * f, e.g. field 10 gets
    // 30.
    for (int f = 0; f < 32; ++f) {
        M1.NomIO[f] = QStringLiteral("Field %1").arg(f);
        M1.TrameRecue[f][0] = u8(3 * f);
    }
    log->mnuFunctions->menuAction()->setVisible(true);
    log->Timer3_Timer();
    log->Timer8_Timer();
    log->Timer12_Timer();
    log->Label66->setText(QStringLiteral("Selected LE = 1"));
    log->List3->addItem(QStringLiteral(" COM1 OK"));
    log->List4->addItem(QStringLiteral(" Error LE2  stop code"));
    // Index 0 is passed, so the first of the two Picture6 buttons is clicked.
    log->Picture6_Click(0);
}
} // namespace

class LogScreenshot : public QObject {
    Q_OBJECT
private slots:
    void controlsAtTheirTwips()
    {
        TestEnv env;
        Log *log = forms().get<Log>();
        feedRows(log);
        log->show();
        QVERIFY(QTest::qWaitForWindowExposed(log));

        // The client area starts right below the menu bar, so a menu bar of height h puts every
        // twips y below at h pixels further down in the window.
        QCOMPARE(log->client()->y(), log->MenuBar->height());
        // Before the I/O view opens the window is 13150 by 10920 twips; opening it widens the
        // window to 18000 twips, which leaves room for Picture22 (x 13080, width 4800).
        QCOMPARE(log->size(), QSize(twipsToPx(13150), twipsToPx(10920)));
        QVERIFY(log->grab().save(QDir::current().filePath(QStringLiteral("main-window.png"))));
        log->mnuIOListData_Click();
        // Events are processed so the resize from opening the I/O view has taken effect before
        // sizes and places are read.
        QCoreApplication::processEvents();
        QCOMPARE(log->size(), QSize(twipsToPx(18000), twipsToPx(10920)));
        struct Place {
            const QWidget *w;
            QRect twips;
        };
        // Each entry pairs a widget with its expected left, top, width and height in twips inside
        // the client area.
        QList<Place> places = {
            {log->ActiveDesactiveRS232, {120, 120, 2175, 615}},
            {log->StartAllLE, {2520, 120, 1455, 615}},
            {log->StoptAllLE, {4080, 120, 1455, 615}},
            {log->Label5, {120, 3360, 1335, 255}},
            {log->Label7, {1560, 3360, 855, 255}},
            {log->Label66, {2520, 3360, 3975, 255}},
            {log->Label25, {6600, 3360, 2865, 255}},
            {log->Picture13, {120, 3720, 9340, 4215}},
            {log->List3, {120, 8280, 2335, 1950}},
            {log->List4, {2445, 8280, 7065, 1950}},
            {log->Picture1, {9885, 3945, 120, 3870}},
            {log->Label68, {9720, 8400, 1455, 420}},
            {log->VScroll1, {11880, 3720, 615, 4455}},
            {log->PWIndividuel, {11520, 8640, 1335, 375}},
            {log->Picture22, {13080, 3000, 4800, 7095}},
        };
        places.append({log->Picture3, {6720, 120, 1575, 615}});
        places.append({log->CommHalOperator, {8400, 120, 1455, 615}});
        places.append({log->Picture6[0], {9720, 8880, 1455, 405}});
        places.append({log->Picture6[1], {9720, 9360, 1455, 405}});
        // The table's columns: x inside the row and width; each header stands above its column.
        struct Column {
            // Pointer to a member holding eight labels, one per row; a null header pointer (only
            // the Label28 column) means that column has no header to check.
            Row8<QLabel> Log::*cells;
            QLabel *Log::*header;
            int x, width;
        };
        static constexpr Column columns[] = {
            {&Log::Label26, &Log::Label27, 0, 615},     {&Log::Label28, nullptr, 720, 255},
            {&Log::Label21, &Log::Label74, 1080, 495},  {&Log::Label39, &Log::Label19, 1680, 585},
            {&Log::Label24, &Log::Label71, 2400, 615},  {&Log::Label11, &Log::Label73, 3000, 615},
            {&Log::Label31, &Log::Label6, 3720, 705},   {&Log::Label32, &Log::Label13, 4440, 705},
            {&Log::Label33, &Log::Label8, 5160, 705},   {&Log::Label34, &Log::Label10, 5880, 705},
            {&Log::Label35, &Log::Label12, 6600, 705},  {&Log::Label40, &Log::Label20, 7440, 705},
            {&Log::Label41, &Log::Label23, 8160, 705},  {&Log::Label15, &Log::Label17, 9000, 735},
            {&Log::Label37, &Log::Label36, 9840, 700},  {&Log::Label42, &Log::Label38, 10560, 700},
            {&Log::Label44, &Log::Label43, 11280, 495},
        };
        for (const Column &c : columns) {
            if (c.header)
                places.append({log->*c.header, {120 + c.x, 840, c.width, 255}});
            for (int i = 0; i < 8; ++i)
                places.append({(log->*c.cells)[i], {120 + c.x, 1200 + 240 * i, c.width, 255}});
        }
        places.append({log->Label46, {9960, 600, 700, 255}});
        places.append({log->Label47, {10680, 600, 700, 255}});
        places.append({log->Label48, {11400, 600, 495, 255}});
        for (int i = 0; i < 8; ++i) {
            // Each Picture5 strip spans the row at the same y as that row's cells.
            places.append({log->Picture5[i], {120, 1200 + 240 * i, 9780, 255}});
            // The eight Picture4 boxes stand side by side 1180 twips apart; box 7 starts at 120 +
            // 8260 = 8380.
            places.append({log->Picture4[i], {120 + 1180 * i, 7960, 1095, 300}});
        }
        // The ten scale labels are not evenly spaced and are listed from the lowest (7560) upward.
        static const int scaleY[10] = {7560, 6960, 6720, 6120, 5520, 5280, 4710, 4320, 4080, 3840};
        for (int k = 0; k < 10; ++k)
            places.append({log->Label79[k], {10560, scaleY[k], 705, 255}});
        for (const Place &p : places) {
            const QRect got = inClient(log, p.w);
            const QRect want = twipsRect(p.twips.x(), p.twips.y(), p.twips.width(), p.twips.height());
            // One pixel of slack is allowed on the origin and on each size for rounding in the
            // twips-to-pixel conversion; on failure the message names the widget's class and the
            // rectangle it actually got.
            QVERIFY2((got.topLeft() - want.topLeft()).manhattanLength() <= 1 && qAbs(got.width() - want.width()) <= 1 &&
                         qAbs(got.height() - want.height()) <= 1,
                     qPrintable(QStringLiteral("%1 at %2,%3 %4x%5")
                                    .arg(p.w->metaObject()->className())
                                    .arg(got.x())
                                    .arg(got.y())
                                    .arg(got.width())
                                    .arg(got.height())));
        }
        // Even after the I/O view opens, row 6's strip stays hidden because its Check1 box was
        // left unticked.
        QVERIFY(!log->Picture5[6]->isVisible());

        QVERIFY(log->grab().save(QDir::current().filePath(QStringLiteral("main-window-io.png"))));
    }
};
ORBELA_TEST(LogScreenshot)
#include "tst_logscreenshot.moc"
