// The stop-code list: its twenty lines, their tab stops, and the menu item that opens it.
#include "maintenance/messageserror.h"
#include "maintenance/parametereditorwiring.h"
#include "platform/colors.h"
#include "platform/twips.h"
#include "shell/log.h"
#include "files/texttables.h"
#include "state/module1.h"
#include "testenv.h"
#include "testmain.h"

#include <QTest>

class MessagesErrorTest : public QObject {
    Q_OBJECT
private slots:
    void lines_data()
    {
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("line");
        // Indexed by stop code. "\xb0" is split from "C" because "\xb0C" would be read as one hex
        // escape; fromLatin1 then turns 0xB0 into the degree sign.
        static const char *const texts[20] = {
            "Arret LE",
            "Motor M - speed too slow",
            "Motor M - speed too fast",
            "V1 - Fan speed too slow",
            "V1 - Fan speed too fast",
            "V2 - Fan speed too slow",
            "V2 - Fan speed too fast",
            "Temp. Magnetron > 50 \xb0" "C KORVA internal",
            "Temp. Magnetron > 120 \xb0" "C KORVA (DS1307)",
            "Motor M - speed > 4,000 RPM ",
            "LPC too high ",
            "Startup failed - LE cooling down ",
            "Phase 7 activated ... CAN-BUS only ",
            "",
            "Alarm QTH - Lack lamp load",
            "Magnetron - Active cooling required",
            "No contact with i2C Sensors",
            "Overflow - Enabling security (z1+z2+z3)",
            "Stop activated",
            "LFC level too low",
        };
        for (int code = 0; code < 20; ++code)
            QTest::addRow("%02d", code) << code
                                        << QStringLiteral("\t%1\t").arg(code, 2, 10, QLatin1Char('0')) +
                                               QString::fromLatin1(texts[code]);
    }
    void lines()
    {
        QFETCH(int, code);
        QFETCH(QString, line);
        TestEnv env;
        // The texts are filled before the window is got, as the menu test does.
        texttables::fillStopCodeTexts();
        MessagesError *w = forms().get<MessagesError>();
        QCOMPARE(w->List1->count(), 20); // code 20 is not listed
        QCOMPARE(w->List1->item(code)->text(), line);
    }

    // The menu item loads and fills the window with its first line selected; chosen again,
    // it only brings the window forward.
    void menuOpensThenBringsForward()
    {
        TestEnv env;
        texttables::fillStopCodeTexts();
        Log *log = forms().get<Log>();
        wireParameterEditor();
        // The first choice loads the window; the second, after row 5 is picked, must return the
        // same instance with row 5 still current and no rows added.
        log->mnuCodeError_Click();
        QVERIFY(forms().isLoaded<MessagesError>());
        MessagesError *w = forms().get<MessagesError>();
        QVERIFY(w->isVisible());
        QCOMPARE(w->windowTitle(), QStringLiteral(" KORVA Error Codes"));
        QCOMPARE(w->size(), twipsSize(6840, 4830));
        QCOMPARE(w->List1->currentRow(), 0);
        QVERIFY(w->List1->item(0)->isSelected());
        w->List1->setCurrentRow(5);
        log->mnuCodeError_Click();
        QCOMPARE(forms().get<MessagesError>(), w);
        QCOMPARE(w->List1->currentRow(), 5);
        QCOMPARE(w->List1->count(), 20);

        // The close box discards it; the next choice fills it anew.
        w->close();
        // Lets the events queued by close run, so the window is unloaded before isLoaded is asked.
        QCoreApplication::processEvents();
        QVERIFY(!forms().isLoaded<MessagesError>());
        log->mnuCodeError_Click();
        QCOMPARE(forms().get<MessagesError>()->List1->currentRow(), 0);
    }

    // The code and the text start at the tab stops of 10 and 35 dialog units.
    void drawnAtTheTabStops()
    {
        TestEnv env;
        texttables::fillStopCodeTexts();
        MessagesError *w = forms().get<MessagesError>();
        const QList<qreal> stops = w->tabStopsPx();
        QCOMPARE(stops.size(), 3);
        QVERIFY(stops[0] > 5 && stops[1] > stops[0] + 10 && stops[2] > stops[1] + 40);
        // A ratio of 3.5 matches the stops of 35 and 10 dialog units, whatever pixel size a dialog
        // unit has here.
        QCOMPARE(stops[1] / stops[0], 3.5);
        w->show();
        QCoreApplication::processEvents();
        const QImage img = w->List1->viewport()->grab().toImage();
        const QRect row = w->List1->visualItemRect(w->List1->item(1)); // not the selected one
        // Columns holding text ink (dark) within the row.
        QList<int> inked;
        // Scans columns from left to right. A column counts as inked at its first pixel in the row
        // darker than lightness 100; the break then moves on to the next column.
        for (int x = 0; x < row.right(); ++x)
            for (int y = row.top(); y <= row.bottom(); ++y)
                if (QColor(img.pixel(x, y)).lightness() < 100) {
                    inked << x;
                    break;
                }
        QVERIFY(!inked.isEmpty());
        // The code's first ink must fall within 2 pixels of the first stop.
        QVERIFY2(qAbs(inked.first() - stops[0]) <= 2, qPrintable(QString::number(inked.first())));
        int textStart = -1;
        for (int x : inked)
            if (x > stops[0] + w->List1->fontMetrics().horizontalAdvance(QStringLiteral("01")) + 1) {
                textStart = x;
                break;
            }
        QVERIFY2(qAbs(textStart - stops[1]) <= 2, qPrintable(QString::number(textStart)));
        // Near its right edge the unselected row shows the list's 0xFFFFC0 background.
        QCOMPARE(QColor(img.pixel(row.right() - 2, row.center().y())), vbColor(0xFFFFC0));
    }
};
ORBELA_TEST(MessagesErrorTest)

#include "tst_messageserror.moc"
