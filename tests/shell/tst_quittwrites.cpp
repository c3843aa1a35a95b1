// The login panel's "Quitt" ends the program at once, but not before the day-strip images
// on their way to the disk are written; one that could not be is told before the end.
#include "records/daystripimages.h"
#include "schedulerig.h"
#include "shell/log.h"
#include "shell/quit.h"
#include "testmain.h"

#include <QDir>
#include <QTest>

namespace {
constexpr std::uint32_t kSaved = 0x00FF00;

struct HeldWrites {
    HeldWrites() { dayStripImages().hold(); }
    ~HeldWrites() { dayStripImages().finish(); }
};

QString imagePath(int j) { return ScheduleRig::local(QStringLiteral("Images_Traces\\03.07.2026_0%1.bmp").arg(j + 2)); }
} // namespace

class QuittWritesTest : public QObject {
    Q_OBJECT
private slots:
    void quittWaitsForTheImagesOnTheirWay_data()
    {
        QTest::addColumn<int>("blocked"); // LE index whose file cannot be written, -1 none
        QTest::newRow("all written") << -1;
        QTest::newRow("LE4's cannot be written") << 3;
    }
    void quittWaitsForTheImagesOnTheirWay()
    {
        QFETCH(int, blocked);
        ScheduleRig rig;
        Log *log = forms().get<Log>();
        M1.DateDuJour = QStringLiteral("03.07.2026");
        if (blocked >= 0)
            QVERIFY(QDir().mkpath(imagePath(blocked))); // a folder where the file goes
        // What the disk holds, and the boxes shown, when the program ends.
        QList<int> onDiskAtEnd;
        qsizetype boxesAtEnd = -1;
        int ended = 0;
        setEndProgram([&] {
            ++ended;
            boxesAtEnd = rig.env.dialogs.calls.size();
            for (int j = 0; j < 8; ++j) {
                Picture file;
                file.resize(rig.strip(j)->size());
                onDiskAtEnd << (file.loadBmp(imagePath(j)) ? file.point(100, 150) : -1);
            }
        });
        {
            const HeldWrites held;
            for (int j = 0; j < 8; ++j)
                rig.strip(j)->box(0, 0, 2000, 360, kSaved, true);
            rig.w->mnu2SauverLesTraces->trigger();
            QCOMPARE(dayStripImages().pending(), 8);
            log->QuitteProg->click();
        }
        setEndProgram({});

        QCOMPARE(ended, 1);
        QCOMPARE(onDiskAtEnd.size(), 8);
        for (int j = 0; j < 8; ++j)
            QCOMPARE(onDiskAtEnd[j], j == blocked ? -1 : int(kSaved));
        if (blocked < 0) {
            QCOMPARE(boxesAtEnd, 0);
        } else {
            QCOMPARE(boxesAtEnd, 1);
            QCOMPARE(rig.env.dialogs.calls[0].text.split(QLatin1Char('\n')),
                     (QStringList{QStringLiteral("Could not be saved before the program ends:"),
                                  QStringLiteral("C:\\Lamps\\Images_Traces\\03.07.2026_05.bmp")}));
            QVERIFY(QDir().rmdir(imagePath(blocked)));
        }
    }
};
ORBELA_TEST(QuittWritesTest)

#include "tst_quittwrites.moc"
