// The datalogger viewer as a window: days written by the recorder's own code chosen,
// loaded, listed, drawn and summed; damaged and vanished files; zoom by dragging; the
// reference lines, the grey bar and how the window is hidden and unloaded.
#include "datalogfixture.h"
#include "records/datalogline.h"
#include "records/lecturedatalogger2.h"
#include "records/viewers.h"
#include "windows/loghooks.h"
#include "shell/quit.h"
#include "testenv.h"
#include "testmain.h"

#include <QFileInfo>
#include <QLocale>
#include <QTest>

using namespace datalogfixture;

namespace {
constexpr std::uint32_t kBleuPhase = rgbVb(0, 0, 255);

// A day of `n` records from 00:01:00 as the recorder writes them, with boxes 0, 1, 11, 13
// and 15 ticked.
QString recordedDay(int le, const QDate &jour, int n, const datalog::Valeurs &v)
{
    datalog::Coches coches{};
    for (int k : {0, 1, 11, 13, 15})
        coches[std::size_t(k)] = true;
    const QString date = jour.toString(QStringLiteral("dd.MM.yyyy"));
    QStringList lignes = datalog::enTete(QStringLiteral("00:00:41"), date);
    for (int i = 1; i <= n; ++i)
        lignes << datalog::EnregDatalog(minute(i), date, v, coches);
    QDir().mkpath(dossierStat());
    const QString nom = datalog::nomFichier(le, jour);
    if (!datalog::ajouterLignes(dossierStat() + QLatin1Char('/') + nom, lignes))
        return {};
    return nom;
}

datalog::Valeurs enMarche()
{
    datalog::Valeurs v;
    v.phase = 5;
    v.lpc = QStringLiteral("87");
    v.pwrIn = QStringLiteral("950");
    v.h1 = QStringLiteral("100");
    v.etatOnOff = 128;
    return v;
}

// Picks the month and the year as a user does.
void listDays(LectureDatalogger2 *w, int mois, const QString &annee)
{
    w->mnuDownloadFiles->trigger();
    w->Combo1->setCurrentIndex(mois - 1);
    w->Combo1_Click();
    w->Combo2->setCurrentText(annee);
    w->Combo2_Click();
}

// Makes the named file the list's current item.
void pointer(LectureDatalogger2 *w, const QString &nom)
{
    const auto trouves = w->List1->findItems(nom, Qt::MatchExactly);
    QVERIFY(!trouves.isEmpty());
    w->List1->setCurrentItem(trouves.first());
}

// Picks the month and the year, then double-clicks the named file.
void charger(LectureDatalogger2 *w, int mois, const QString &annee, const QString &nom)
{
    listDays(w, mois, annee);
    pointer(w, nom);
    w->List1_DblClick();
    w->finirChargement();
}

void cocher(LectureDatalogger2 *w, std::initializer_list<int> cases)
{
    for (QCheckBox *b : w->Check1)
        b->setChecked(false);
    for (int k : cases)
        w->Check1[std::size_t(k)]->setChecked(true);
    w->AffichageCourbes();
}

QByteArray bytesOf(const QString &chemin)
{
    QFile f(chemin);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}
} // namespace

class LectureDataloggerWindowTest : public QObject {
    Q_OBJECT
private slots:
    void init() { QLocale::setDefault(QLocale::c()); }
    void cleanup() { QLocale::setDefault(QLocale::system()); }

    void roundTrip()
    {
        TestEnv env(QDateTime(QDate(2021, 8, 14), QTime(1, 2, 0)));
        const QString nom = recordedDay(3, QDate(2021, 8, 14), 60, enMarche());
        QCOMPARE(nom, QStringLiteral("LE-3_14.08.2021.cvs"));
        recordedDay(3, QDate(2021, 9, 14), 5, enMarche());
        recordedDay(3, QDate(2020, 8, 14), 5, enMarche());
        const QByteArray avant = bytesOf(dossierStat() + QLatin1Char('/') + nom);

        LectureDatalogger2 *w = forms().get<LectureDatalogger2>();
        charger(w, 8, QStringLiteral("2021"), nom);
        QVERIFY(w->ListeFichiersPrete);
        QCOMPARE(w->List1->count(), 1);
        QCOMPARE(w->NbLignesDatalog, 63);
        QCOMPARE(w->Label2->text(), nom);
        QCOMPARE(w->Label1->text(), QStringLiteral("00:00:41"));
        QCOMPARE(w->Label3->text(), QStringLiteral("14.08.2021"));
        QVERIFY(w->List1->isHidden() && w->Combo1->isHidden() && !w->Label4->isHidden());
        QCOMPARE(bytesOf(dossierStat() + QLatin1Char('/') + nom), avant);

        w->AffichageDuFichier->click();
        QCOMPARE(w->List2->count(), 1442);
        QVERIFY(w->List2->item(2)->text().startsWith(QStringLiteral("0003    00:01:00  14.08.2021  005  087")));
        QCOMPARE(w->List2->item(1)->text().trimmed(), QStringLiteral("0002"));

        // Phase 5 draws at level 50 (y 2884), here at row 30.
        cocher(w, {0});
        QCOMPARE(w->Picture1->point(30 * 7, 2884), int(kBleuPhase));

        w->CalculConsommationWe->click();
        QVERIFY(w->Check1[11]->isChecked() && w->Check1[15]->isChecked() && !w->Check1[0]->isChecked());
        const int n = w->List3->count();
        QCOMPARE(n, 65);
        QStringList fin;
        for (int i = n - 5; i < n; ++i)
            fin << w->List3->item(i)->text();
        QCOMPARE(fin, (QStringList{QString(), "60 min", "1 h", "9500 We.h", "9.5 kWe.h"}));
        QVERIFY(env.dialogs.calls.isEmpty());

        // "Download file" shows the list as it was, still ready.
        w->mnuDownloadFiles->trigger();
        QVERIFY(!w->List1->isHidden());
        QCOMPARE(w->List1->count(), 1);
        QVERIFY(w->ListeFichiersPrete);
    }

    // The listing lies over the consumption list, created after it: shown, it comes to the top,
    // so its row numbers, times and dates can be read.
    void listingComesToTheTop()
    {
        TestEnv env;
        const QString nom = recordedDay(2, QDate(2026, 7, 1), 10, enMarche());
        LectureDatalogger2 *w = forms().get<LectureDatalogger2>();
        charger(w, 7, QStringLiteral("2026"), nom);
        w->AffichageDuFichier->click();
        QWidget *client = w->List2->parentWidget();
        for (const QPoint &p : {w->List2->geometry().topLeft() + QPoint(20, 20), w->List2->geometry().bottomLeft() + QPoint(20, -20)}) {
            QWidget *dessus = client->childAt(p);
            QVERIFY2(dessus == w->List2 || w->List2->isAncestorOf(dessus),
                     qPrintable(dessus ? QString::fromLatin1(dessus->metaObject()->className()) : QStringLiteral("none")));
        }
    }

    // The month picked in the window lists the days of that month only, for months whose
    // numbers share a digit (01, 10, 11).
    void pickedMonthListsItsDays_data()
    {
        QTest::addColumn<int>("mois");
        QTest::addColumn<QStringList>("listed");
        QTest::newRow("Janvier") << 1 << QStringList{QStringLiteral("LE-6_11.01.2026.cvs")};
        QTest::newRow("Octobre") << 10 << QStringList{QStringLiteral("LE-6_01.10.2026.cvs")};
        QTest::newRow("Novembre") << 11 << QStringList{QStringLiteral("LE-6_10.11.2026.cvs")};
    }
    void pickedMonthListsItsDays()
    {
        QFETCH(int, mois);
        QFETCH(QStringList, listed);
        TestEnv env(QDateTime(QDate(2026, 12, 1), QTime(9, 0, 0)));
        for (const QDate &jour : {QDate(2026, 1, 11), QDate(2026, 10, 1), QDate(2026, 11, 10)})
            QVERIFY(!recordedDay(6, jour, 2, enMarche()).isEmpty());
        LectureDatalogger2 *w = forms().get<LectureDatalogger2>();
        charger(w, mois, QStringLiteral("2026"), listed.first());
        QCOMPARE(w->Label3->text(), listed.first().mid(5, 10));
        w->mnuDownloadFiles->trigger();
        QStringList shown;
        for (int i = 0; i < w->List1->count(); ++i)
            shown << w->List1->item(i)->text();
        QCOMPARE(shown, listed);
    }

    void chooserOrder()
    {
        TestEnv env(QDateTime(QDate(2027, 2, 1), QTime(9, 0, 0)));
        const QString nom = recordedDay(1, QDate(2027, 1, 2), 2, enMarche());
        LectureDatalogger2 *w = forms().get<LectureDatalogger2>();
        QCOMPARE(w->Combo2->itemText(w->Combo2->count() - 1), QStringLiteral("2027"));
        // A year before any month lists nothing.
        w->Combo2->setCurrentText(QStringLiteral("2027"));
        w->Combo2_Click();
        QCOMPARE(w->List1->count(), 0);
        QVERIFY(!w->ListeFichiersPrete);
        w->Combo1->setCurrentIndex(0);
        w->Combo1_Click();
        QCOMPARE(w->List1->count(), 0);
        w->Combo2_Click();
        QCOMPARE(w->List1->count(), 1);
        // A month pick empties the list; a double-click then does nothing.
        w->Combo1_Click();
        w->List1_DblClick();
        w->finirChargement();
        QCOMPARE(w->NbLignesDatalog, 0);
        QVERIFY(!nom.isEmpty());
    }

    // A loading empties the whole table first; "Effacer le tableau" empties every row.
    void noOtherFilesRecords()
    {
        TestEnv env;
        const QString grand = recordedDay(2, QDate(2026, 7, 1), 1439, enMarche());
        const QString small = recordedDay(2, QDate(2026, 7, 2), 100, enMarche());
        LectureDatalogger2 *w = forms().get<LectureDatalogger2>();
        charger(w, 7, QStringLiteral("2026"), grand);
        QCOMPARE(w->table().texte(0, 1441), minute(1439));
        charger(w, 7, QStringLiteral("2026"), small);
        QCOMPARE(w->NbLignesDatalog, 103);
        QCOMPARE(w->table().texte(0, 102), minute(100));
        for (int r : {103, 502, 1441})
            QCOMPARE(w->table().texte(0, r), QString());
        w->CalculConsommationWe->click();
        QCOMPARE(w->List3->item(w->List3->count() - 4)->text(), QStringLiteral("100 min"));

        charger(w, 7, QStringLiteral("2026"), grand);
        w->EffTableau->click();
        for (int r : {1, 3, 1440, 1441})
            QCOMPARE(w->table().texte(0, r), QString());
        QCOMPARE(w->NbLignesDatalog, 1442); // the chart keeps what it drew
    }

    void damagedAndVanishedFiles()
    {
        TestEnv env;
        const QString nom = recordedDay(4, QDate(2026, 7, 1), 5, enMarche());
        const QString chemin = dossierStat() + QLatin1Char('/') + nom;
        QByteArray abime = bytesOf(chemin);
        abime.replace("00:02:00,01.07.2026,005,087,", "00:02:00,");
        QFile f(chemin);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(abime);
        f.close();

        LectureDatalogger2 *w = forms().get<LectureDatalogger2>();
        charger(w, 7, QStringLiteral("2026"), nom);
        QCOMPARE(env.dialogs.calls.size(), 1);
        QVERIFY(env.dialogs.calls[0].text.contains(QStringLiteral("line 4 (")));
        QCOMPARE(w->NbLignesDatalog, 8);
        QCOMPARE(w->table().texte(0, 5), minute(3));
        QCOMPARE(w->table().texte(2, 5), QStringLiteral("005"));
        QCOMPARE(bytesOf(chemin), abime);

        // The file vanishes between the listing and the double-click: a message, nothing else.
        const QString otherOne = recordedDay(4, QDate(2026, 7, 2), 5, enMarche());
        w->mnuDownloadFiles->trigger();
        w->Combo2_Click();
        QVERIFY(QFile::remove(dossierStat() + QLatin1Char('/') + otherOne));
        w->List1->setCurrentItem(w->List1->findItems(otherOne, Qt::MatchExactly).first());
        w->List1_DblClick();
        w->finirChargement();
        QCOMPARE(env.dialogs.calls.size(), 2);
        QVERIFY(env.dialogs.calls[1].text.contains(otherOne));
        QCOMPARE(w->Label2->text(), nom);
        QCOMPARE(w->NbLignesDatalog, 8);
        QCOMPARE(w->table().texte(2, 5), QStringLiteral("005"));
        QVERIFY(!w->List1->isHidden());
    }

    // A file that opens but whose reading fails part way is said so, with its name; the
    // window stays as it was. Here the name leads to memory the process cannot read.
    void readErrorIsTold()
    {
        TestEnv env;
        const QString nom = recordedDay(4, QDate(2026, 7, 1), 5, enMarche());
        LectureDatalogger2 *w = forms().get<LectureDatalogger2>();
        charger(w, 7, QStringLiteral("2026"), nom);
        const QString illisible = QStringLiteral("LE-4_02.07.2026.cvs");
        QVERIFY(QFile::link(QStringLiteral("/proc/self/mem"), dossierStat() + QLatin1Char('/') + illisible));
        charger(w, 7, QStringLiteral("2026"), illisible);
        QCOMPARE(env.dialogs.texts().size(), 1);
        QVERIFY(env.dialogs.texts().first().startsWith(QStringLiteral("The file %1 cannot be read: ").arg(illisible)));
        QCOMPARE(w->Label2->text(), nom);
        QCOMPARE(w->NbLignesDatalog, 8);
        QCOMPARE(w->table().texte(0, 7), minute(5));
        QVERIFY(!w->List1->isHidden());
    }

    // The day loaded and named is the one double-clicked, wherever the list's current item
    // has moved when its read arrives.
    void loadsTheDayDoubleClicked_data()
    {
        QTest::addColumn<int>("clicked"); // days of July 2026
        QTest::addColumn<int>("currentAtArrival");
        QTest::newRow("moved to the next day") << 1 << 2;
        QTest::newRow("moved to the day before") << 3 << 2;
        QTest::newRow("left where it was") << 2 << 2;
    }
    void loadsTheDayDoubleClicked()
    {
        QFETCH(int, clicked);
        QFETCH(int, currentAtArrival);
        TestEnv env;
        QStringList noms;
        for (int jour = 1; jour <= 3; ++jour)
            noms << recordedDay(4, QDate(2026, 7, jour), 10 * jour, enMarche());
        LectureDatalogger2 *w = forms().get<LectureDatalogger2>();
        listDays(w, 7, QStringLiteral("2026"));
        pointer(w, noms[clicked - 1]);
        w->List1_DblClick();
        pointer(w, noms[currentAtArrival - 1]);
        w->finirChargement();
        QCOMPARE(w->Label2->text(), noms[clicked - 1]);
        QCOMPARE(w->Label3->text(), QDate(2026, 7, clicked).toString(QStringLiteral("dd.MM.yyyy")));
        QCOMPARE(w->NbLignesDatalog, 10 * clicked + 3);
        QVERIFY(env.dialogs.calls.isEmpty());
    }

    void zoomByDragging_data()
    {
        QTest::addColumn<int>("debut");
        QTest::addColumn<int>("fin");
        QTest::addColumn<int>("pasZoom");
        QTest::newRow("rows 100 to 200") << 100 << 200 << 101;
        QTest::newRow("rows 100 to 140") << 100 << 140 << 254;
        QTest::newRow("right to left") << 200 << 100 << 0;
        QTest::newRow("no move") << 100 << 100 << 0;
    }
    void zoomByDragging()
    {
        QFETCH(int, debut);
        QFETCH(int, fin);
        TestEnv env;
        const QString nom = recordedDay(1, QDate(2026, 7, 1), 300, enMarche());
        LectureDatalogger2 *w = forms().get<LectureDatalogger2>();
        charger(w, 7, QStringLiteral("2026"), nom);
        cocher(w, {0});
        w->Picture1_MouseMove(1, 0, debut * 7, 2000);
        w->Picture1_MouseMove(1, 0, fin * 7, 1000);
        QCOMPARE(w->DebutZoom, debut);
        QCOMPARE(w->FinZoom, fin);
        w->Picture1_MouseUp(1, 0, fin * 7, 1000);
        QTEST(w->PasZoom, "pasZoom");
        if (w->PasZoom > 0) {
            QCOMPARE(w->PasX, w->PasZoom);
            QCOMPARE(w->LigneDebut, debut);
            // The drag's first row stands at x = 0; the pointer reads the zoomed rows.
            QCOMPARE(w->Picture1->point(w->PasZoom / 2, 2884), int(kBleuPhase));
            w->Picture1_MouseMove(0, 0, 3 * w->PasZoom, 2884);
            QCOMPARE(w->Label24->text(), QStringLiteral("3"));
            QCOMPARE(w->Picture1->toolTip(), minute(debut + 3 - 2).left(5) + QStringLiteral("  [50]"));
        } else {
            QCOMPARE(w->PasX, 7);
            QVERIFY(w->LargeurZoom <= 0);
        }
        // A move without the left button ends the drag.
        w->Picture1_MouseMove(0, 0, 10, 10);
        QVERIFY(!w->GlisserEnCours);
    }

    // The readouts follow the scale the chart is drawn at: after a zoom, a redraw at the
    // normal scale outside a drag (a box clicked, a file loaded) reads the rows at 7 twips
    // again; a click that does not drag leaves the mapping of the chart as it stands.
    void readoutsFollowTheScaleDrawn_data()
    {
        QTest::addColumn<QString>("after");
        QTest::addColumn<bool>("zoomed");
        QTest::newRow("box clicked") << "box" << false;
        QTest::newRow("file loaded") << "file" << false;
        QTest::newRow("click after Redraw") << "redraw and click" << false;
        QTest::newRow("click on the zoomed chart") << "click" << true;
    }
    void readoutsFollowTheScaleDrawn()
    {
        QFETCH(QString, after);
        QFETCH(bool, zoomed);
        TestEnv env;
        const QString nom = recordedDay(1, QDate(2026, 7, 1), 1200, enMarche());
        LectureDatalogger2 *w = forms().get<LectureDatalogger2>();
        charger(w, 7, QStringLiteral("2026"), nom);
        cocher(w, {0});
        w->Picture1_MouseMove(1, 0, 100 * 7, 2000);
        w->Picture1_MouseMove(1, 0, 200 * 7, 1000);
        w->Picture1_MouseUp(1, 0, 200 * 7, 1000);
        QCOMPARE(w->PasZoom, 101);
        // The pointer comes back without a button, then presses and lets go in place.
        const auto clickAt = [w] {
            w->Picture1_MouseMove(0, 0, 50 * 7, 3000);
            w->Picture1_MouseMove(1, 0, 50 * 7, 3000);
            w->Picture1_MouseUp(1, 0, 50 * 7, 3000);
        };
        if (after == QLatin1String("box"))
            w->Check1[1]->click();
        else if (after == QLatin1String("file"))
            charger(w, 7, QStringLiteral("2026"), nom);
        else if (after == QLatin1String("redraw and click")) {
            w->Redessiner->click();
            clickAt();
        } else
            clickAt();
        // Over row 1000 at the normal scale, the zoom's row 100 + 69 when zoomed.
        w->Picture1_MouseMove(0, 0, 1000 * 7, 2884);
        const int ligne = zoomed ? 100 + 1000 * 7 / 101 : 1000;
        QCOMPARE(w->Picture1->toolTip(), minute(ligne - 2).left(5) + QStringLiteral("  [50]"));
    }

    void levelLinesAndEdges()
    {
        TestEnv env;
        datalog::Valeurs v = enMarche();
        v.lpc = QStringLiteral("1250"); // a caption kept whole: 1250 is off the scale
        v.h1 = QStringLiteral("1");
        const QString low = recordedDay(1, QDate(2026, 7, 1), 10, v);
        LectureDatalogger2 *w = forms().get<LectureDatalogger2>();
        charger(w, 7, QStringLiteral("2026"), low);
        cocher(w, {1, 13});
        QCOMPARE(w->Picture1->point(70, 14), int(rgbVb(255, 0, 255))); // at the top edge
        QCOMPARE(w->Picture1->point(2000, 14 * 255), 0); // an H1 of 1 draws nothing

        const QString high = recordedDay(1, QDate(2026, 7, 2), 10, enMarche());
        charger(w, 7, QStringLiteral("2026"), high);
        cocher(w, {13});
        QCOMPARE(w->Picture1->point(2000, 2184), int(rgbVb(130, 255, 0)));
        QCOMPARE(w->Picture1->point(6000, 2184), 0); // H1 stops at 5035
    }

    void referenceLinesAndGreyBar()
    {
        TestEnv env;
        LectureDatalogger2 *w = forms().get<LectureDatalogger2>();
        QCOMPARE(w->Label6->text(), QStringLiteral("1/256"));
        QVERIFY(w->Timer1.isActive() && w->Timer2.isActive() && w->Timer3.isActive());
        w->Check2->setChecked(true);
        w->Timer1_Timer();
        QCOMPARE(w->Picture1->point(600, 2590), int(rgbVb(255, 0, 255)));
        w->Check2->setChecked(false); // unticking redraws without the line
        QCOMPARE(w->Picture1->point(600, 2590), 0);

        for (int i = 0; i < 300 && w->Timer2.isActive(); ++i)
            w->Timer2_Timer();
        QCOMPARE(w->EtapeGris, 255);
        QVERIFY(!w->Timer2.isActive());
        QCOMPARE(w->Picture2->point(8 * 200, 100), int(rgbVb(200, 200, 200)));

        w->HScroll1->setValue(40);
        QCOMPARE(w->Label6->text(), QStringLiteral("41/256"));
        QCOMPARE(w->Picture1->point(600, 600), int(rgbVb(40, 40, 40)));

        w->Timer3_Timer();
        QVERIFY(!w->Timer3.isActive());
        QCOMPARE(w->Check1[4]->palette().color(w->Check1[4]->backgroundRole()), QColor(255, 95, 0));
    }

    void quitHidesAndCloseUnloads()
    {
        TestEnv env;
        wireViewers();
        const QString nom = recordedDay(1, QDate(2026, 7, 1), 10, enMarche());
        logHooks().showLectureDatalogger2();
        LectureDatalogger2 *w = forms().get<LectureDatalogger2>();
        QVERIFY(w->isVisible());
        charger(w, 7, QStringLiteral("2026"), nom);
        w->mnuQuit->trigger();
        QVERIFY(!w->isVisible());
        QVERIFY(w->Timer1.isActive()); // the reference lines go on while hidden
        logHooks().showLectureDatalogger2();
        QCOMPARE(forms().get<LectureDatalogger2>(), w);
        QCOMPARE(w->NbLignesDatalog, 13);

        w->close();
        QCoreApplication::processEvents();
        QVERIFY(!forms().isLoaded<LectureDatalogger2>());
        QCOMPARE(forms().get<LectureDatalogger2>()->NbLignesDatalog, 0);
        quitHooks().closers.at(QStringLiteral("LectureDatalogger2"))();
        QVERIFY(!forms().isLoaded<LectureDatalogger2>());
    }
};
ORBELA_TEST(LectureDataloggerWindowTest)
#include "tst_lecturedatalogger_window.moc"
