// The day strips on their way to the disk: with the worker held back, whatever reads a strip
// (the schedule window's reload, the occupation viewer) sees what was saved last.
#include "platform/dialogs.h"
#include "records/daystripimages.h"
#include "records/visualiserimageshms.h"
#include "shell/quit.h"
#include "schedulerig.h"
#include "testmain.h"

#include <QTest>

namespace {
constexpr std::uint32_t kOlder = 0x0000FF; // red: a save already on the disk
constexpr std::uint32_t kFirst = 0x00FFFF; // yellow
constexpr std::uint32_t kLast = 0x00FF00; // green

// The worker waits before each write until the test lets it on; at the end everything is
// written, so no later test finds a write of this one.
struct HeldWrites {
    HeldWrites() { dayStripImages().hold(); }
    ~HeldWrites() { dayStripImages().finish(); }
};

QString imageName(int j) { return QStringLiteral("03.07.2026_0%1.bmp").arg(j + 2); }

// Every strip of the window painted in one colour, a different band on each.
void paint(const ScheduleRig &rig, std::uint32_t color)
{
    for (int j = 0; j < 8; ++j) {
        rig.strip(j)->cls();
        rig.strip(j)->box(0, 0, 1000 + 500 * j, 360, color, true);
    }
}

// What a strip shows at the start of its band.
int shown(const Picture *p) { return p->point(100, 150); }

// The same in the file of LE index j, -1 when there is none.
int onDisk(const ScheduleRig &rig, int j)
{
    Picture file;
    file.resize(rig.strip(j)->size());
    return file.loadBmp(ScheduleRig::local(QStringLiteral("Images_Traces\\") + imageName(j))) ? shown(&file) : -1;
}
} // namespace

class StripsOnTheirWayTest : public QObject {
    Q_OBJECT
private slots:
    void readersSeeTheLastSave_data()
    {
        QTest::addColumn<bool>("viewer"); // else the schedule window's reload
        QTest::addColumn<bool>("olderOnDisk");
        QTest::addColumn<int>("saves"); // "Sauver les traces" clicks, kFirst then kLast
        QTest::addColumn<int>("written"); // writes let through before the read
        QTest::newRow("reload, held") << false << true << 1 << 0;
        QTest::newRow("reload, held, first save of the day") << false << false << 1 << 0;
        QTest::newRow("reload, first of two saves written") << false << true << 2 << 8;
        QTest::newRow("viewer, held") << true << true << 1 << 0;
        QTest::newRow("viewer, held, first save of the day") << true << false << 1 << 0;
        QTest::newRow("viewer, first of two saves written") << true << true << 2 << 8;
    }
    void readersSeeTheLastSave()
    {
        QFETCH(bool, viewer);
        QFETCH(bool, olderOnDisk);
        QFETCH(int, saves);
        QFETCH(int, written);
        ScheduleRig rig;
        M1.DateDuJour = QStringLiteral("03.07.2026");
        if (olderOnDisk)
            for (int j = 0; j < 8; ++j)
                rig.putImage(imageName(j), kOlder);
        const HeldWrites held;
        for (int s = 0; s < saves; ++s) {
            paint(rig, s + 1 == saves ? kLast : kFirst);
            rig.w->mnu2SauverLesTraces->trigger();
        }
        dayStripImages().letPass(written);
        QTRY_COMPARE(dayStripImages().pending(), 8 * saves - written);
        // The disk has not caught up: its files hold an older save, or none yet.
        const int before = saves > 1 ? int(kFirst) : olderOnDisk ? int(kOlder) : -1;
        for (int j = 0; j < 8; ++j)
            QCOMPARE(onDisk(rig, j), before);

        std::array<const Picture *, 8> read{};
        if (viewer) {
            rig.w->mnu2Visualiser->trigger();
            auto *v = forms().get<VisualiserImagesHMS>();
            v->Timer1_Timer();
            const auto dates = v->List3->findItems(QStringLiteral(" 2026.07.03"), Qt::MatchExactly);
            QCOMPARE(dates.size(), 1);
            v->List3_Click(v->List3->row(dates.first()));
            QCOMPARE(v->Label9->text(), QStringLiteral("Visualise la date du : 03.07.2026"));
            for (int j = 0; j < 8; ++j)
                read[std::size_t(j)] = v->PictureLE[std::size_t(j)];
        } else {
            // Every row in Normal mode, its strip wiped: the opening step reloads the day.
            for (auto &modes : M1.ModeLE)
                for (std::size_t m = 0; m < modes.size(); ++m)
                    modes[m] = m == 1 ? 1 : 0;
            for (int j = 0; j < 8; ++j) {
                rig.strip(j)->cls();
                read[std::size_t(j)] = rig.strip(j);
            }
            rig.w->Timer1_Timer();
        }
        for (int j = 0; j < 8; ++j) {
            QCOMPARE(shown(read[std::size_t(j)]), int(kLast));
            // Past LE index j's band the strip's own grey.
            QCOMPARE(read[std::size_t(j)]->point(1000 + 500 * j + 100, 150), 0xE0E0E0);
        }

        dayStripImages().finish();
        QCOMPARE(dayStripImages().pending(), 0);
        for (int j = 0; j < 8; ++j)
            QCOMPARE(onDisk(rig, j), int(kLast));
        if (forms().isLoaded<VisualiserImagesHMS>())
            forms().unload<VisualiserImagesHMS>();
    }

    // Quit writes the strips as they stand at once; the saves still on their way, older,
    // are written before it and never over it.
    void quitSaveIsTheLastWritten_data()
    {
        QTest::addColumn<int>("saves"); // "Sauver les traces" clicks before Quit
        QTest::addColumn<int>("written"); // writes let through before Quit
        QTest::newRow("nothing on its way") << 0 << 0;
        QTest::newRow("one save held") << 1 << 0;
        QTest::newRow("one save half written") << 1 << 4;
        QTest::newRow("two saves, the first written") << 2 << 8;
    }
    void quitSaveIsTheLastWritten()
    {
        QFETCH(int, saves);
        QFETCH(int, written);
        ScheduleRig rig;
        rig.env.clock.set(QDateTime(QDate(2026, 7, 3), QTime(18, 0)));
        M1.DateDuJour = QStringLiteral("03.07.2026");
        rig.env.dialogs.nextAnswer = Dialogs::Answer::Yes;
        int ended = 0;
        setEndProgram([&ended] { ++ended; });
        {
            const HeldWrites held;
            for (int s = 0; s < saves; ++s) {
                paint(rig, kFirst);
                rig.w->mnu2SauverLesTraces->trigger();
            }
            dayStripImages().letPass(written);
            QTRY_COMPARE(dayStripImages().pending(), 8 * saves - written);
            paint(rig, kLast);
            quitProgram();
        }
        setEndProgram({});
        QCOMPARE(ended, 1);
        for (int j = 0; j < 8; ++j)
            QCOMPARE(onDisk(rig, j), int(kLast));
    }
};
ORBELA_TEST(StripsOnTheirWayTest)

#include "tst_stripsontheirway.moc"
