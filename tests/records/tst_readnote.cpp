// A note raised when the datalogger viewer's read of a day ends in the background takes no
// input: a menu the operator opened in another window meanwhile stays open and its item
// answers the click; the note shows beside it, not modal.
#include "datalogfixture.h"
#include "records/datalogline.h"
#include "records/lecturedatalogger2.h"
#include "othermenu.h"
#include "testenv.h"
#include "testmain.h"

#include <QApplication>
#include <QMessageBox>
#include <QTest>
#include <QTimer>

using namespace datalogfixture;

namespace {
// The program's own boxes in place of the recording ones, for this test; the notes they
// leave are closed at its end.
struct RealBoxes {
    RealBoxes() { Dialogs::install(nullptr); }
    ~RealBoxes()
    {
        for (QWidget *w : QApplication::topLevelWidgets())
            if (qobject_cast<QMessageBox *>(w))
                w->close();
    }
};
} // namespace

class ReadNoteTest : public QObject {
    Q_OBJECT
private slots:
    void menuOpenWhenTheReadEndsStaysOpen_data()
    {
        QTest::addColumn<bool>("vanished"); // else a day of more records than the table
        QTest::addColumn<QString>("note");
        QTest::newRow("more records than the table") << false << "holds more records than the table's";
        QTest::newRow("file gone before the read") << true << "cannot be read: ";
    }
    void menuOpenWhenTheReadEndsStaysOpen()
    {
        QFETCH(bool, vanished);
        QFETCH(QString, note);
        TestEnv env;
        const QDate dayRead(2026, 7, 1);
        const QString nom = datalog::nomFichier(2, dayRead);
        const QString chemin = ecrire(nom, byteList(jour(dayRead.toString(QStringLiteral("dd.MM.yyyy")), 3100)));
        LectureDatalogger2 *w = forms().get<LectureDatalogger2>();
        w->show();
        w->mnuDownloadFiles->trigger();
        w->Combo1->setCurrentIndex(6);
        w->Combo1_Click();
        w->Combo2->setCurrentText(QStringLiteral("2026"));
        w->Combo2_Click();
        const auto trouves = w->List1->findItems(nom, Qt::MatchExactly);
        QCOMPARE(trouves.size(), 1);
        w->List1->setCurrentItem(trouves.first());
        if (vanished)
            QVERIFY(QFile::remove(chemin));

        const RealBoxes boxes;
        OtherWindow other;
        QVERIFY(QTest::qWaitForWindowActive(&other.window));
        HeldMenu held;
        QVERIFY(held.openOver(other.window));

        w->List1_DblClick();
        // A modal box would hold the test in its own loop: it is seen, then closed.
        bool modal = false;
        QTimer watch;
        QObject::connect(&watch, &QTimer::timeout, [&] {
            if (QWidget *m = QApplication::activeModalWidget()) {
                modal = true;
                m->close();
            }
        });
        watch.start(50);
        w->finirChargement();
        QCoreApplication::processEvents();
        watch.stop();

        QVERIFY(!modal);
        QMessageBox *box = w->findChild<QMessageBox *>();
        QVERIFY(box);
        QVERIFY(box->isVisible());
        QVERIFY(box->text().contains(note));
        QCOMPARE(box->windowModality(), Qt::NonModal);
        QVERIFY(held.clickStop());
    }
};
ORBELA_TEST(ReadNoteTest)

#include "tst_readnote.moc"
