// The read-settings window as the main window reaches it: its menu item, and the read
// button's choice shown in the main window's table and the editor's label.
#include "mainrunrig.h"
#include "maintenance/korvaparameters.h"
#include "maintenance/valeurdesparam.h"
#include "platform/colors.h"
#include "state/module1.h"
#include "testmain.h"

#include <QPointer>
#include <QTest>

class MainWindowReadSettingsTest : public QObject {
    Q_OBJECT
private slots:
    void menuItemStartsTheRefreshAndShowsTheWindow()
    {
        MainRunRig rig;
        rig.log->mnuVdesParam->trigger();
        ValeurDesParam *w = forms().get<ValeurDesParam>();
        QVERIFY(w->isVisible());
        QVERIFY(w->Timer1.isActive());
        QCOMPARE(w->windowTitle(), QStringLiteral(" Read LE Settings"));
    }

    // The close box discards the window: the refresh stops with it and the lists go.
    void closeBoxDiscardsTheWindow()
    {
        MainRunRig rig;
        rig.log->mnuVdesParam->trigger();
        QPointer<ValeurDesParam> w = forms().get<ValeurDesParam>();
        w->List[0]->addItem(QStringLiteral("31   5"));
        w->close();
        QTRY_VERIFY(w.isNull());
        QVERIFY(!forms().isLoaded<ValeurDesParam>());
        QCOMPARE(forms().get<ValeurDesParam>()->List[0]->count(), 0);
    }

    void readButtonAsksThatLE()
    {
        MainRunRig rig;
        const int j = 5;
        rig.linkLE(j);
        setBackColor(rig.log->Label26[0], vbColor(vb::Green));
        forms().get<ValeurDesParam>()->LireLP_Click(j + 1);
        QCOMPARE(M1.NumLESel, i16(6));
        QCOMPARE(M1.Requete, u8(2));
        QCOMPARE(backColor(rig.log->Label26[0]), kButtonFace);
        QCOMPARE(backColor(rig.log->Label26[j]), vbColor(vb::YellowGreen));
        QCOMPARE(forms().get<KorvaParameters>()->Label64->text(), QStringLiteral("Selected LE : 6"));
        rig.sendToProgram(j, RigFrame::etat(0));
        QCOMPARE(rig.derniereReponse(j).value(0), 2);
    }
};
ORBELA_TEST(MainWindowReadSettingsTest)

#include "tst_readsettings.moc"
