// The two reference windows of LE1's light-level control: their files byte for byte,
// the refused entries, Cancel, the load timers on a short file, the panel toggle and the
// half-day step.
#include "diskfull.h"
#include "platform/colors.h"
#include "platform/drivec.h"
#include "platform/textfile.h"
#include "runnerrig.h"
#include "schedule/refcapteurlfc2.h"
#include "schedule/refleveltriglfc3.h"
#include "files/settingsfile.h"
#include "storedtexts.h"
#include "testmain.h"

#include <QCoreApplication>
#include <QFile>
#include <QTest>

#include <optional>

namespace {
QString chemin(const char *nom) { return drivec::toLocal(QStringLiteral("C:\\Lamps\\") + QLatin1String(nom)); }
QByteArray byteList(const char *nom)
{
    QFile f(chemin(nom));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}
QByteArray crlf(const QStringList &l) { return (l.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")).toLatin1(); }
void ecrire(const char *nom, const QStringList &l) { QVERIFY(textfile::writeWhole(chemin(nom), l)); }

const QStringList kLFC2 = {"10", "---", "30", "40", "50", "60", "70", "80", " 10 ", " 0 ", " 30 ", " 40 ",
                           " 50 ", " 60 ", " 70 ", " 80 "};
const QStringList kLFC3 = {"1", "2", "3", "4", "5", "6", "7", "8", "9", "10", "11", "12", "13", "14", "15", "16",
                           "40", "60", "08", "00", "21", "30", "0"};

RefCapteurLFC2 *openLFC2(int le)
{
    M1.LESelRef = u8(le);
    showRefCapteurLFC2();
    RefCapteurLFC2 *f = forms().get<RefCapteurLFC2>();
    f->Timer1_Timer();
    return f;
}

// The items of a file of the data folder, as the windows read them.
QStringList items(const char *nom)
{
    SettingsReader in = SettingsReader::fromFile(chemin(nom));
    QStringList l;
    while (!in.atEnd())
        l << *in.readText();
    return l;
}

RefLevelTrigLFC3 *openLFC3()
{
    showRefLevelTrigLFC3();
    RefLevelTrigLFC3 *f = forms().get<RefLevelTrigLFC3>();
    f->Timer1_Timer();
    return f;
}
} // namespace

class ReferencesTest : public QObject {
    Q_OBJECT
private slots:
    void valide_data()
    {
        QTest::addColumn<QString>("saisie");
        QTest::addColumn<QString>("lineText");
        QTest::addColumn<QString>("lineValue");
        QTest::addColumn<int>("cal");
        QTest::newRow("fraction keeps its text") << "12.5" << "12.5" << " 12 " << 12;
        QTest::newRow("half to even upward") << "37.5" << "37.5" << " 38 " << 38;
        QTest::newRow("none") << "---" << "---" << " 0 " << 0;
        QTest::newRow("255") << "255" << "255" << " 255 " << 255;
    }
    // LE3's CAL saved: its two lines change, the other fourteen come back as read.
    void valide()
    {
        QFETCH(QString, saisie);
        QFETCH(QString, lineText);
        QFETCH(QString, lineValue);
        QFETCH(int, cal);
        RunnerRig rig;
        ecrire("Level.LFC2b.ini", kLFC2);
        M1.CalLFC2Texte[2] = QStringLiteral("held");
        RefCapteurLFC2 *f = openLFC2(2);
        QCOMPARE(f->Label2->text(), QStringLiteral("3"));
        QCOMPARE(f->Text1->text(), QStringLiteral("held"));
        f->Text1->setText(saisie);
        f->Valide->click();
        QStringList attendu = kLFC2;
        attendu[2] = lineText;
        attendu[10] = lineValue;
        QCOMPARE(byteList("Level.LFC2b.ini"), crlf(attendu));
        QCOMPARE(M1.CalLFC2Texte[1], QStringLiteral("---"));
        QCOMPARE(M1.CalLFC2[2], u8(cal));
        QVERIFY(rig.env->dialogs.calls.isEmpty());
        QCoreApplication::processEvents();
        QVERIFY(!forms().isLoaded<RefCapteurLFC2>());
    }

    // A text that would not read back as a CAL 0 to 255 is refused, and a file that
    // cannot be written is told; the window stays open and nothing is stored.
    void refus_data()
    {
        QTest::addColumn<QString>("saisie");
        QTest::addColumn<bool>("disquePlein");
        QTest::addColumn<QString>("avis");
        for (const char *t : {"", " ", "12,5", "abc", "256", "255.5", "-1", "1e3"})
            QTest::newRow(t) << QString::fromLatin1(t) << false << "0 to 255 or ---";
        QTest::newRow("disk full") << "20" << true << "Level.LFC2b.ini could not be written; nothing was saved.";
    }
    void refus()
    {
        QFETCH(QString, saisie);
        QFETCH(bool, disquePlein);
        QFETCH(QString, avis);
        RunnerRig rig;
        ecrire("Level.LFC2b.ini", kLFC2);
        RefCapteurLFC2 *f = openLFC2(0);
        f->show();
        f->Text1->setText(saisie);
        {
            std::optional<DiskFull> plein;
            if (disquePlein)
                plein.emplace(16);
            f->Valide->click();
        }
        QCoreApplication::processEvents();
        QCOMPARE(rig.env->dialogs.texts(), QStringList{avis});
        QCOMPARE(rig.env->dialogs.calls[0].aside, !disquePlein); // a refusal holds nothing
        QVERIFY(forms().isLoaded<RefCapteurLFC2>() && f->isVisible());
        QCOMPARE(byteList("Level.LFC2b.ini"), crlf(kLFC2));
        QCOMPARE(M1.CalLFC2Texte[0], QStringLiteral("10"));
        QCOMPARE(M1.CalLFC2[0], u8(10));
    }

    // A press on an LFC-3 cell since the window opened does not move the save to
    // another LE; Cancel stores nothing.
    void leShownAndCancel()
    {
        RunnerRig rig;
        ecrire("Level.LFC2b.ini", kLFC2);
        RefCapteurLFC2 *f = openLFC2(2);
        f->Text1->setText(QStringLiteral("99"));
        M1.LESelRef = 5;
        f->Valide->click();
        QCOMPARE(M1.CalLFC2[2], u8(99));
        QCOMPARE(M1.CalLFC2[5], u8(60));
        QCoreApplication::processEvents();

        const QByteArray avant = byteList("Level.LFC2b.ini");
        f = openLFC2(4);
        f->Text1->setText(QStringLiteral("1"));
        f->Command1->click();
        QCoreApplication::processEvents();
        QVERIFY(!forms().isLoaded<RefCapteurLFC2>());
        QCOMPARE(byteList("Level.LFC2b.ini"), avant);
        QCOMPARE(M1.CalLFC2[4], u8(50));
    }

    // A short file fills what reads and keeps the rest, writing nothing.
    void lfc2ShortFile()
    {
        RunnerRig rig;
        ecrire("Level.LFC2b.ini", {"5", "6"});
        M1.CalLFC2Texte[3] = QStringLiteral("kept");
        M1.CalLFC2[3] = 7;
        openLFC2(0);
        QCOMPARE(M1.CalLFC2Texte[1], QStringLiteral("6"));
        QCOMPARE(M1.CalLFC2Texte[3], QStringLiteral("kept"));
        QCOMPARE(M1.CalLFC2[3], u8(7));
        QCOMPARE(byteList("Level.LFC2b.ini"), crlf({"5", "6"}));
    }

    void lfc3Valide_data()
    {
        QTest::addColumn<QString>("saisie");
        QTest::addColumn<QString>("ligne");
        QTest::newRow("7") << "7" << "07";
        QTest::newRow("123") << "123" << "23";
        QTest::newRow("empty") << "" << "00";
        QTest::newRow("comma cut off") << ",15" << "15";
    }
    // Saved twice: H1 and H2 as typed, the START hour padded, lines 1 to 16 unchanged.
    void lfc3Valide()
    {
        QFETCH(QString, saisie);
        QFETCH(QString, ligne);
        RunnerRig rig;
        ecrire("Level.LFC3b.ini", kLFC3);
        M1.IndexLESelect = 0;
        RefLevelTrigLFC3 *f = openLFC3();
        QCOMPARE(f->Text3->text(), QStringLiteral("08"));
        QCOMPARE(M1.MinuteFinTest, QStringLiteral("30"));
        rig.w->show();
        f->Text1->setText(QStringLiteral("5x"));
        f->Text3->setText(saisie);
        f->Valide->click();
        f->Valide->click();
        QStringList attendu = kLFC3;
        attendu[16] = QStringLiteral("5x");
        attendu[18] = ligne;
        QCOMPARE(byteList("Level.LFC3b.ini"), crlf(attendu));
        QCOMPARE(f->Text3->text(), ligne);
        QCOMPARE(M1.HeureDebutTest, ligne);
        QVERIFY(!f->isVisible());
        QVERIFY(!rig.w->isVisible());
        QVERIFY(rig.w->Timer2.isActive());
        QCOMPARE(rig.w->Picture2->backColor(), 0xE0E0E0u);
    }

    // A comma in H1 or H2 or in the kept part of a time box refuses the save, and a
    // file that cannot be written is told; the times stay as they were.
    void lfc3Refus_data()
    {
        QTest::addColumn<int>("boite");
        QTest::addColumn<QString>("saisie");
        QTest::addColumn<bool>("disquePlein");
        QTest::newRow("H1") << 0 << "1,2" << false;
        QTest::newRow("H2") << 1 << "," << false;
        QTest::newRow("STOP minute") << 5 << "3," << false;
        QTest::newRow("disk full") << 2 << "7" << true;
    }
    void lfc3Refus()
    {
        QFETCH(int, boite);
        QFETCH(QString, saisie);
        QFETCH(bool, disquePlein);
        RunnerRig rig;
        ecrire("Level.LFC3b.ini", kLFC3);
        RefLevelTrigLFC3 *f = openLFC3();
        f->show();
        const std::array<QLineEdit *, 6> b{f->Text1, f->Text2, f->Text3, f->Text4, f->Text5, f->Text6};
        b[std::size_t(boite)]->setText(saisie);
        {
            std::optional<DiskFull> plein;
            if (disquePlein)
                plein.emplace(16);
            f->Valide->click();
        }
        QCoreApplication::processEvents(); // a refusal is told after the click
        QCOMPARE(rig.env->dialogs.calls.size(), 1);
        QCOMPARE(rig.env->dialogs.calls[0].aside, !disquePlein);
        if (disquePlein)
            QCOMPARE(rig.env->dialogs.calls[0].text,
                     QStringLiteral("Level.LFC3b.ini could not be written; nothing was saved."));
        QVERIFY(f->isVisible());
        QCOMPARE(byteList("Level.LFC3b.ini"), crlf(kLFC3));
        QCOMPARE(M1.HeureDebutTest, QStringLiteral("08"));
    }

    // Cancel keeps the typed H1 in its box until the window is shown again.
    void lfc3Cancel()
    {
        RunnerRig rig;
        ecrire("Level.LFC3b.ini", kLFC3);
        RefLevelTrigLFC3 *f = openLFC3();
        f->Text1->setText(QStringLiteral("50"));
        f->Command1->click();
        QVERIFY(!f->isVisible());
        QCOMPARE(f->Text1->text(), QStringLiteral("50"));
        QCOMPARE(byteList("Level.LFC3b.ini"), crlf(kLFC3));
        openLFC3();
        QCOMPARE(f->Text1->text(), QStringLiteral("40"));
    }

    // A missing file: the boxes keep their texts, the test times come from them.
    void lfc3WithoutFile()
    {
        RunnerRig rig;
        RefLevelTrigLFC3 *f = openLFC3();
        QCOMPARE(f->Text1->text(), QStringLiteral("0"));
        QCOMPARE(M1.HeureDebutTest, QStringLiteral("07"));
        QCOMPARE(M1.HeureFinTest, QStringLiteral("23"));
        QVERIFY(!QFile::exists(chemin("Level.LFC3b.ini")));
    }

    // Random texts pasted into the CAL box of LE4: refused with the window's message, or
    // read back as the box held them (its value line follows), the other lines unchanged.
    void lfc2AnyTextRefusedOrReadBack()
    {
        RunnerRig rig;
        ecrire("Level.LFC2b.ini", kLFC2);
        lfc2::lire(M1.CalLFC2Texte, M1.CalLFC2);
        storedtexts::Box b;
        b.box = [] { return openLFC2(3)->Text1; };
        b.store = [] {
            forms().get<RefCapteurLFC2>()->Valide->click();
            QCoreApplication::processEvents();
        };
        b.read = [] { return items("Level.LFC2b.ini"); };
        b.entry = 3;
        b.derived = {8 + 3};
        b.messages = {QStringLiteral("0 to 255 or ---")};
        storedtexts::check(*rig.env, b, 2);
    }

    // An H1 the file cannot hold is never stored as "?": Valide refuses it with the window's
    // message and saves nothing.
    void lfc3H1Beyond1252Refused_data() { storedtexts::beyond1252Rows(); }
    void lfc3H1Beyond1252Refused()
    {
        QFETCH(QString, text);
        RunnerRig rig;
        ecrire("Level.LFC3b.ini", kLFC3);
        RefLevelTrigLFC3 *f = openLFC3();
        rig.env->dialogs.calls.clear();
        storedtexts::paste(f->Text1, text);
        f->Valide->click();
        QCoreApplication::processEvents(); // told after the click, aside
        QCOMPARE(rig.env->dialogs.calls.size(), 1);
        QCOMPARE(rig.env->dialogs.calls[0].text, QStringLiteral("H1, H2 and the START and STOP times hold characters "
                                                                "that Level.LFC3b.ini cannot hold."));
        QCOMPARE(rig.env->dialogs.calls[0].title, QStringLiteral(" Warning"));
        QVERIFY(rig.env->dialogs.calls[0].aside);
        QCOMPARE(items("Level.LFC3b.ini"), kLFC3);
    }

    // The same for H1 and the START hour of the LFC-3 window (stored as its last two
    // characters, as the window shows it after a save).
    void lfc3AnyTextRefusedOrReadBack_data()
    {
        QTest::addColumn<int>("boite");
        QTest::addColumn<int>("ligne");
        QTest::newRow("H1") << 0 << 16;
        QTest::newRow("START hour") << 2 << 18;
    }
    void lfc3AnyTextRefusedOrReadBack()
    {
        QFETCH(int, boite);
        QFETCH(int, ligne);
        RunnerRig rig;
        ecrire("Level.LFC3b.ini", kLFC3);
        RefLevelTrigLFC3 *f = openLFC3();
        const std::array<QLineEdit *, 6> boites{f->Text1, f->Text2, f->Text3, f->Text4, f->Text5, f->Text6};
        storedtexts::Box b;
        b.box = [&boites, boite] { return boites[std::size_t(boite)]; };
        b.store = [f] {
            f->Valide->click();
            QCoreApplication::processEvents();
        };
        b.read = [] { return items("Level.LFC3b.ini"); };
        b.entry = ligne;
        b.messages = {QStringLiteral("No comma in H1, H2 or the START and STOP times."),
                      QStringLiteral("H1, H2 and the START and STOP times hold characters that Level.LFC3b.ini "
                                     "cannot hold.")};
        if (boite == 2)
            b.stored = [](const QString &held) { return lfc3::deuxChiffres(held); };
        storedtexts::check(*rig.env, b, quint32(30 + boite));
        // The window's own load step reads a stored text as it was, a leading blank too.
        storedtexts::paste(boites[std::size_t(boite)], QStringLiteral(" 7"));
        rig.env->dialogs.calls.clear();
        f->Valide->click();
        QCoreApplication::processEvents();
        QVERIFY(rig.env->dialogs.calls.isEmpty());
        boites[std::size_t(boite)]->setText(QStringLiteral("9"));
        f->Timer1_Timer();
        QCOMPARE(boites[std::size_t(boite)]->text(), QStringLiteral(" 7"));
    }

    // One click always widens after the window was made narrow, and again narrows.
    void panneau()
    {
        // Twips: the left panel alone, and both panels.
        constexpr int kEtroite = 3315, kLarge = 6195;
        RunnerRig rig;
        RefLevelTrigLFC3 *f = openLFC3();
        QCOMPARE(f->largeur(), kEtroite);
        f->Picture2_Click();
        QCOMPARE(f->largeur(), kLarge);
        QCOMPARE(M1.PanneauLFC3Ouvert, u8(1));
        openLFC3();
        QCOMPARE(f->largeur(), kEtroite);
        f->Picture2_Click();
        QCOMPARE(f->largeur(), kLarge);
        f->Picture2_Click();
        QCOMPARE(f->largeur(), kEtroite);
        QCOMPARE(M1.PanneauLFC3Ouvert, u8(0));
    }

    // The supervisor's tick: time and phase read-outs, the half-day highlight, greyed
    // captions while the threshold in force is 0.
    void demiJournee_data()
    {
        QTest::addColumn<QTime>("heure");
        QTest::addColumn<QString>("h1");
        QTest::addColumn<QString>("h2");
        QTest::addColumn<bool>("matin");
        QTest::addColumn<bool>("actif");
        QTest::newRow("11:59 H1 set") << QTime(11, 59, 59) << "40" << "0" << true << true;
        QTest::newRow("11:59 H1 empty") << QTime(11, 59, 59) << "" << "40" << true << false;
        QTest::newRow("12:00 H2 set") << QTime(12, 0, 0) << "0" << "40" << false << true;
        QTest::newRow("12:00 H2 0") << QTime(12, 0, 0) << "40" << "0" << false << false;
    }
    void demiJournee()
    {
        QFETCH(QTime, heure);
        QFETCH(QString, h1);
        QFETCH(QString, h2);
        QFETCH(bool, matin);
        QFETCH(bool, actif);
        RunnerRig rig(QDateTime(QDate(2026, 7, 3), heure));
        RefLevelTrigLFC3 *f = forms().get<RefLevelTrigLFC3>();
        f->Text1->setText(h1);
        f->Text2->setText(h2);
        M1.IndexLE = 2;
        M1.PhaseLE[2] = 6;
        rig.tick();
        QCOMPARE(f->Label32->text(), heure.toString(QStringLiteral("HH:mm:ss")));
        QCOMPARE(f->Label24->text(), QStringLiteral("6"));
        auto fond = [](QWidget *w) { return w->palette().color(w->backgroundRole()); };
        QGroupBox *enForce = matin ? f->Frame1 : f->Frame2;
        QGroupBox *otherOne = matin ? f->Frame2 : f->Frame1;
        QCOMPARE(fond(enForce), vbColor(0xC0FFC0));
        QCOMPARE(fond(otherOne), vbColor(0xFFC0C0));
        QCOMPARE(fond(matin ? f->Label34 : f->Label33), vbColor(0xFFC0C0));
        QCOMPARE((matin ? f->Label30 : f->Label6)->isEnabled(), actif);
        QCOMPARE((matin ? f->Label31 : f->Label28)->isEnabled(), actif);
    }
};
ORBELA_TEST(ReferencesTest)

#include "tst_references.moc"
