// Wear counters read and erased through the real frame path: simulated controllers on
// pseudo-terminals as the program's COM ports, the frame handlers, the wear-counter window.
#include "korvasimulator.h"
#include "link/framehandler.h"
#include "maintenance/usures.h"
#include "platform/drivec.h"
#include "platform/secrethash.h"
#include "platform/textfile.h"
#include "shell/log.h"
#include "windows/loghooks.h"
#include "shell/paramlogicielvb.h"
#include "shell/wiring.h"
#include "state/module1.h"
#include "testenv.h"
#include "testmain.h"

#include <QDir>
#include <QFile>
#include <QTest>

#include <map>
#include <memory>

namespace {

// The light engines on a line: LE1 to LE4, LE6 and LE7.
const QList<int> kEngines{0, 1, 2, 3, 5, 6};

// Minutes of use giving the bytes L, M: L + 240 M.
constexpr std::uint32_t minutes(int l, int m) { return std::uint32_t(l + 240 * m); }

// Reads byte i of the recorded reply as unsigned, so values above 127 compare as 128 to 255 and
// not as negative chars.
int byteOf(const korva::RecordedReply &r, int i) { return quint8(r.bytes.at(i)); }

} // namespace

// Each test gets a fresh TestEnv and one simulator per light engine; init builds both and cleanup
// takes them down.
class WearCountersEndToEndTest : public QObject {
    Q_OBJECT

    std::unique_ptr<TestEnv> env;
    // Keyed by LE index from kEngines. le(j) uses at(), so an index with no simulator, such as 4
    // or 7, throws.
    std::map<int, std::unique_ptr<korva::Simulator>> sim;

    korva::Simulator &le(int j) { return *sim.at(j); }

    // The controller of LE index j sends one frame; returns the reply it got for it.
    korva::RecordedReply exchange(int j)
    {
        korva::Simulator &s = le(j);
        // The count is taken before sending so that a reply received earlier is not mistaken for
        // the reply to this frame. If no reply comes within 3 s, a default-constructed
        // RecordedReply is returned.
        const int before = s.replyCount();
        s.sendFrame();
        if (!QTest::qWaitFor([&] { return s.replyCount() > before; }, 3000))
            return {};
        return s.replies().last();
    }

    Usures *openedWindow()
    {
        // Opens the wear-counter window and calls its Timer1 and Timer5 handlers once directly,
        // instead of waiting for the timers to fire.
        logHooks().showUsures();
        Usures *w = forms().get<Usures>();
        w->Timer1_Timer();
        w->Timer5_Timer();
        return w;
    }

    QStringList column(int j)
    {
        QStringList out;
        // Returns the label texts of LE index j's column in the window's own order. The tests
        // below index into this list: 0 and 1 hold the S-lamp bytes, 3 its hours, 8 to 11 the
        // magnetron.
        for (const QLabel *l : forms().get<Usures>()->column(j))
            out << l->text();
        return out;
    }

private slots:
    void init()
    {
        env = std::make_unique<TestEnv>();
        M1.CheminDossier = QStringLiteral("C:\\Lamps");
        // Creates the data folder and writes ConsignePW2.ini with eight lines of " 50 ".
        drivec::makeFolder(M1.CheminDossier);
        textfile::writeWhole(drivec::toLocal(M1.CheminDossier + QStringLiteral("\\ConsignePW2.ini")),
                             QStringList(8, QStringLiteral(" 50 ")));
        drivec::makeFolder(QStringLiteral("C:\\WINDOWS\\system32"));
        // Stores hashed codes for S1, H1 and M1. The erase below goes through after "m1" is typed,
        // so the code check accepts that lowercase entry.
        textfile::writeWhole(drivec::toLocal(resetcodes::codesFile()),
                             {hashSecret(QStringLiteral("S1"), 10), hashSecret(QStringLiteral("H1"), 10),
                              hashSecret(QStringLiteral("M1"), 10)});

        // Each simulator's pseudo-terminal is linked as dosdevices/com(j+1), and PortCOMTexte
        // takes the same number. For example, LE6 (j = 5) becomes com6.
        const QString dosdevices = drivec::dataHome() + QStringLiteral("/dosdevices");
        QDir().mkpath(dosdevices);
        for (int j : kEngines) {
            auto s = std::make_unique<korva::Simulator>();
            QString error;
            QVERIFY2(s->open(&error), qPrintable(error));
            // Gives each engine a different magnetron count. For j = 1 this is 10 + 240 × 21 =
            // 5050 minutes.
            s->controller().setWearMinutes(korva::WearMagnetron, minutes(10 * j, 20 + j));
            QVERIFY(QFile::link(s->slavePath(), dosdevices + QStringLiteral("/com%1").arg(j + 1)));
            M1.PortCOMTexte[std::size_t(j)] = QString::number(j + 1);
            M1.PortCOMActif[std::size_t(j)] = QStringLiteral("1");
            sim[j] = std::move(s);
        }
        Log *log = forms().get<Log>();
        wireProgram(log);
        // All eight boxes are ticked, including indexes 4 and 7, which have no simulator.
        for (int j = 0; j < 8; ++j)
            settings()->Check1[std::size_t(j)]->setChecked(true);
        log->ActivationCOM();
        log->Timer57.stop(); // no link check during the test
        // Before any test runs, each port must be open and one exchange must succeed with ident
        // 123.
        for (int j : kEngines) {
            QVERIFY(log->comPort(j).portOpen());
            QVERIFY(exchange(j).wellFormed);
            QCOMPARE(M1.IdentTrameLE[std::size_t(j)], u8(123));
        }
    }

    void cleanup()
    {
        // The ports are closed only if Log was loaded, since init may have failed earlier. They
        // are closed before the simulators are destroyed, and the env is reset last.
        if (forms().isLoaded<Log>())
            for (int j : kEngines)
                forms().get<Log>()->comPort(j).setPortOpen(false);
        sim.clear();
        env.reset();
    }

    void readEraseAndReadAgain()
    {
        // Sets 125 + 240 × 3 = 845 minutes. The column shows 01111101, 00000011 and 845 / 60 = 14
        // hours.
        le(1).controller().setWearMinutes(korva::WearSLamp, minutes(125, 3));
        Usures *w = openedWindow();

        // Read on LE2: the request goes out, the controller answers with its counters.
        QVERIFY(w->ReadCDM[1]->isEnabled());
        w->ReadCDM[1]->click();
        korva::RecordedReply r = exchange(1);
        // The first reply after the click carries special 4 at byte 31 and 5 at byte 12. The next
        // reply answers the wear frame with special 0, while byte 12 stays at 5.
        QCOMPARE(byteOf(r, 31), 4);
        QCOMPARE(byteOf(r, 12), 5);
        r = exchange(1);
        QCOMPARE(r.answeredKind, korva::FrameKind::Wear);
        QCOMPARE(byteOf(r, 31), 0);
        QCOMPARE(byteOf(r, 12), 5);
        // Magnetron 5050 minutes: bytes 10 and 21 become 00001010 and 00010101, and 5050 / 60 = 84
        // hours.
        QCOMPARE(column(1), (QStringList{"01111101", "00000011", "00000000", "14", "00000000", "00000000",
                                         "00000000", "0", "00001010", "00010101", "00000000", "84"}));
        // LE4 was not read, so its column stays all zeros.
        QCOMPARE(column(3), QStringList(12, QStringLiteral("00000000")));

        // Magnetron erase on LE2 and LE4: those two controllers only.
        w->Check1->setChecked(true);
        w->Timer5_Timer();
        w->Text1[2]->setText(QStringLiteral("m1"));
        // The code checks must finish before the erase buttons are clicked.
        w->waitForCodeChecks();
        w->BoutonErase[1]->click();
        w->BoutonErase[3]->click();
        // Each engine's next reply is checked. Only LE2 and LE4 get special 4 with 4 at byte 12,
        // and only their magnetron counts drop to 0.
        w->Activation[2]->click();
        for (int j : kEngines) {
            r = exchange(j);
            const bool erased = j == 1 || j == 3;
            QCOMPARE(byteOf(r, 31), erased ? 4 : 0);
            if (erased)
                QCOMPARE(byteOf(r, 12), 4);
            QCOMPARE(le(j).controller().wearMinutes()[korva::WearMagnetron], erased ? 0u : minutes(10 * j, 20 + j));
        }

        // Read again: LE2's magnetron shows zero.
        w->Timer8_Timer();
        // Check1 is unticked and Timer5 rerun, which brings ReadCDM[1] back before the second
        // read.
        w->Check1->setChecked(false);
        w->Timer5_Timer();
        QVERIFY(w->ReadCDM[1]->isEnabled());
        w->ReadCDM[1]->click();
        QCOMPARE(byteOf(exchange(1), 12), 5);
        r = exchange(1);
        QCOMPARE(r.answeredKind, korva::FrameKind::Wear);
        // The magnetron entries are now zero, but the S-lamp hours keep 14 because only the
        // magnetron was erased.
        QCOMPARE(column(1).mid(8), (QStringList{"00000000", "00000000", "00000000", "0"}));
        QCOMPARE(column(1)[3], QStringLiteral("14"));
    }

    // A wear-counter frame nobody asked for, from LE7: answered, kept by the link, and
    // LE6's column stays as LE6's own frame left it.
    void unaskedWearFrameOfLE7()
    {
        openedWindow();
        // LE6 is read first so that its column holds values that the unasked frame must leave
        // alone.
        forms().get<Usures>()->ReadCDM[5]->click();
        exchange(5);
        QCOMPARE(exchange(5).answeredKind, korva::FrameKind::Wear);
        const QStringList le6 = column(5);
        QCOMPARE(le6[11], QStringLiteral("100")); // 50 / 60 + 4 * 25

        // LE7 sends a wear frame unprompted with 845 S-lamp minutes. The reply carries special 0,
        // column 5 is unchanged, and the link's reading for LE7 shows 14 hours.
        le(6).controller().setWearMinutes(korva::WearSLamp, minutes(125, 3));
        le(6).controller().requestWearFrame();
        const korva::RecordedReply r = exchange(6);
        QCOMPARE(r.answeredKind, korva::FrameKind::Wear);
        QVERIFY(r.wellFormed);
        QCOMPARE(byteOf(r, 31), 0);
        QCOMPARE(column(5), le6);
        QCOMPARE(wearReading(6).items[3], QStringLiteral("14"));
    }
};
ORBELA_TEST(WearCountersEndToEndTest)

#include "tst_wearcounters_e2e.moc"
