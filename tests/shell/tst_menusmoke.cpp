// Every menu item of the main window, in every login mode, can be chosen without a crash
// or a wait for a person: the boxes it opens are answered, the program does not end.
#include "windows/forms.h"
#include "shell/log.h"
#include "shell/quit.h"
#include "shell/wiring.h"
#include "state/mainview.h"
#include "state/module1.h"
#include "state/softwaresettings.h"
#include "testenv.h"
#include "testmain.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QTest>

class MenuSmokeTest : public QObject {
    Q_OBJECT
private slots:
    void everyItemCanBeChosen_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<int>("selected");
        QTest::newRow("service, LE1") << 1 << 1;
        QTest::newRow("user, LE8") << 0 << 8;
        QTest::newRow("no password, none selected") << 2 << 0;
    }
    void everyItemCanBeChosen()
    {
        QFETCH(int, mode);
        QFETCH(int, selected);
        TestEnv env;
        bool ended = false;
        setEndProgram([&] { ended = true; });
        // The main window as main() makes it, from no view in place.
        setMainView(nullptr);
        setSoftwareSettings(nullptr);
        Log *log = createMainWindow();
        log->Timer1_Timer(); // start-up: files, windows loaded hidden
        M1.ModeLogin = u8(mode);
        M1.NumLESel = i16(selected);
        env.dialogs.nextAnswer = Dialogs::Answer::No; // Quit: stay

        const QList<QAction *> items = log->findChildren<QAction *>();
        QVERIFY(items.size() > 40);
        int chosen = 0;
        for (QAction *a : items) {
            if (a->isSeparator() || a->menu())
                continue;
            a->trigger();
            QCoreApplication::processEvents();
            ++chosen;
            QVERIFY2(forms().isLoaded<Log>(), qPrintable(a->text()));
        }
        QVERIFY(chosen > 40);
        QVERIFY(!ended);
        setEndProgram({});
    }
};
ORBELA_TEST(MenuSmokeTest)
#include "tst_menusmoke.moc"
