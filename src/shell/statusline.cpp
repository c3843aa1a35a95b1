// The main window's 500 ms status refresh: status line, speed texts of the hardware-test
// window, I/O view, no-communication watchdog and temperature gauge of the selected LE.
#include "platform/colors.h"
#include "platform/twips.h"
#include "files/activitylog.h"
#include "windows/boitedialogue.h"
#include "link/speedtexts.h"
#include "shell/log.h"
#include "windows/loghooks.h"
#include "windows/mousedown.h"
#include "shell/paramlogicielvb.h"
#include "windows/windowplace.h"
#include "state/module1.h"

namespace {
// Both values are in twips. The first printed row sits at y 150 and each printed row 200 below it.
// A row that is skipped takes no space.
constexpr int kIoRowStart = 150;
constexpr int kIoRowStep = 200;

// Fields whose row is left out while they read 255 (sensor absent).
bool absentWhen255(int field) { return field == 11 || (field >= 16 && field <= 19); }

// QString::right returns the whole string when n exceeds its length, so the padded text is never
// cut short of its digits.
QString lastChars(const QString &s, int n) { return s.right(n); }

} // namespace

// The index is padded to two digits and the value to three. For example, i 5 and v 42 give " 05
// 042   name p". A value of 1234 would show only "234".
QString ligneIO(int i, int v, const QString &name, const QString &p)
{
    return QStringLiteral(" ") + lastChars(QStringLiteral("00") + QString::number(i), 2) + QStringLiteral("   ") +
           lastChars(QStringLiteral("00") + QString::number(v), 3) + QStringLiteral("   ") + name +
           QStringLiteral(" ") + p;
}

// NumLESel is 1-based; 0 or anything past kLECount gives no valid LE. Without one, the phase and
// step labels, the I/O list and the gauge are skipped, but the test speeds and the watchdog still
// run. The watchdog runs before the gauge, so a silence found on this tick already shows "---".
void Log::Timer12_Timer()
{
    const int sel = M1.NumLESel - 1;
    const bool selValid = sel >= 0 && sel < kLECount;
    if (selValid) {
        Label7->setText(QStringLiteral("Ph = ") + QString::number(M1.PhaseLE[sel]));
        Label5->setText(QStringLiteral("Step = ") + QString::number(M1.StepLE[sel]));
    }
    if (selValid)
        drawIoList(sel);
    // The hook is only called when it has been set.
    if (logHooks().showTestSpeeds)
        logHooks().showTestSpeeds();
    watchLinks();
    if (selValid)
        showTemperature(sel);
}

// The view is cleared and all 32 fields are redrawn on every tick.
void Log::drawIoList(int le)
{
    Picture22->setForeColor(Qt::white);
    Picture22->cls();
    int y = kIoRowStart;
    for (int i = 0; i < 32; ++i) {
        QString p;
        // When several tacho entries name the same field, the last matching k supplies the text.
        for (int k = 0; k < 3; ++k)
            if (tachoField(k) == i)
                p = texteTacho(k, le);
        // The absence test reads TrameRS, whichever frame the row then shows.
        if (absentWhen255(i) && M1.TrameRS[i][le] == 255)
            continue;
        // A flag of 0 shows the received frame; any other value shows the sent one.
        const int v = M1.VueIOPCversStamp == 0 ? M1.TrameRecue[i][le] : M1.TrameEmise[i][le];
        Picture22->print(5, y, ligneIO(i, v, M1.NomIO[i], p));
        y += kIoRowStep;
    }
}

// This runs only while Check3 is ticked, and only for LEs whose Check1 box is ticked. Label21's
// colour is the reply indicator. Grey (button face) counts up; green clears the counter and
// SansComm; any other colour changes nothing. Starting from 0, the 26th grey tick since the last
// green one declares the silence, about 13 s at 500 ms.
void Log::watchLinks()
{
    ParamLogicielVB *s = settings();
    if (!s->Check3->isChecked())
        return;
    for (int i = 0; i < kLECount; ++i) {
        if (!s->Check1[i]->isChecked())
            continue;
        const QColor ready = backColor(Label21[i]);
        if (ready == kButtonFace) {
            if (M1.CompteSansComm[i] <= 24) {
                ++M1.CompteSansComm[i];
                continue;
            }
            const bool nouveau = M1.SansComm[i] == 0;
            M1.SansComm[i] = 1;
            for (QLabel *cell : {Label31[i], Label32[i], Label33[i], Label34[i], Label35[i], Label39[i], Label40[i],
                                 Label41[i]})
                cell->setText(QStringLiteral("---"));
            // Green does not clear SansCommSignale, so the list line and the history entry are
            // written only once here.
            if (M1.SansCommSignale[i] == 0) {
                const QString t = QStringLiteral("LE") + QString::number(i + 1) +
                                  QStringLiteral("  No communication with machine System!");
                setForeColor(List4, vbColor(vb::Red));
                List4->addItem(t);
                M1.TexteHisto = t;
                // TexteHisto must be set before WriteHisto, and CodeHisto is reset to "0" after
                // it.
                WriteHisto();
                M1.CodeHisto = QStringLiteral("0");
                M1.SansCommSignale[i] = 1;
            }
            // The dialog is reused and its texts are rewritten on every silent tick, so the time
            // shown stays current.
            auto *box = forms().get<BoiteDialogue>();
            box->setWindowTitle(QStringLiteral(" Warning !"));
            box->Label1->setText(QStringLiteral("No communication with machine"));
            box->Label2->setText(QStringLiteral("         System!"));
            box->Label3->setText(M1.HeureDuJour + QStringLiteral(" / ") + M1.DateDuJour);
            // It comes forward when the LE falls silent; afterwards it is only kept on screen,
            // never taking the keyboard from the window the operator works in.
            if (nouveau) {
                showInFront(box);
            } else if (!box->isVisible()) {
                // The attribute only matters at show(), so it is removed straight after and later
                // shows activate normally.
                box->setAttribute(Qt::WA_ShowWithoutActivating);
                box->show();
                box->setAttribute(Qt::WA_ShowWithoutActivating, false);
            }
        } else if (ready == vbColor(vb::Green)) {
            M1.CompteSansComm[i] = 0;
            M1.SansComm[i] = 0;
        }
    }
}

// An SHT reading of 255 means no sensor: "---" is shown and the bar stays cleared. MAT has no such
// value. While SansComm is set, the text reads "---" but the bar is still drawn. For example, t 25
// gives a top at 3840 - 750 = 3090.
void Log::showTemperature(int le)
{
    Picture1->cls();
    const bool mat = M1.AffTempSHT == 0;
    const int t = mat ? M1.TempMAT[le] : M1.TempSHT[le];
    if (!mat && t == 255) {
        Label68->setText(QStringLiteral("---"));
        return;
    }
    Label68->setText(M1.SansComm[le] == 0 ? QStringLiteral(" ") + QString::number(t) + QStringLiteral("\u00B0C")
                                          : QStringLiteral("---"));
    // 30 twips a degree from the bottom of the 3870-twip bar: 128 degrees fill it.
    Picture1->filledBox(1, 3840, 90, 3840 - 30 * t, vbColor(vb::Cyan));
}

// The view is resized whichever way it toggles. LargeurScreen gets 1 when the view opens and 0
// when it closes.
void Log::mnuIOListData_Click()
{
    Picture22->resize(twipsToPx(kLargeurVueIO), twipsToPx(7095));
    if (M1.VueIOActive == 1) {
        M1.VueIOActive = 0;
        Picture22->hide();
        mnuIOListData->setChecked(false);
        LargeurScreen(0);
    } else {
        mnuRFStamptoPC->setChecked(true);
        M1.VueIOActive = 1;
        Picture22->move(twipsToPx(kGaucheVueIO), twipsToPx(3000));
        Picture22->show();
        Picture22->raise();
        mnuIOListData->setChecked(true);
        LargeurScreen(1);
    }
}

void Log::mnuRFPCtoStamp_Click()
{
    // Only the flag and the marks change; drawIoList picks up the other frame on the next 500 ms
    // tick.
    M1.VueIOPCversStamp = 1;
    mnuRFPCtoStamp->setChecked(true);
    mnuRFStamptoPC->setChecked(false);
}

void Log::mnuRFStamptoPC_Click()
{
    M1.VueIOPCversStamp = 0;
    mnuRFStamptoPC->setChecked(true);
    mnuRFPCtoStamp->setChecked(false);
}

void Log::Picture22_MouseDown(int button)
{
    // Only the right button opens the menu.
    if (button == kRightButton)
        mnuFuncPict22->popup(QCursor::pos());
}
