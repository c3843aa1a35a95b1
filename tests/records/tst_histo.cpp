// The activity-log viewer: reading and tidying the log, the window's loading, its limit,
// the question window's work on its list, and a log that is never rewritten.
#include "histoliteral.h"
#include "platform/textfile.h"
#include "records/histo.h"
#include "records/histolist.h"
#include "files/activitylog.h"
#include "windows/fenquestion.h"
#include "windows/loghooks.h"
#include "shell/quit.h"
#include "records/viewers.h"
#include "state/module1.h"
#include "questions.h"
#include "testenv.h"
#include "testmain.h"

#include <QApplication>
#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QTest>

namespace {
// Tests the activity log in three ways. lireHisto reads lines from an in-memory buffer, and
// rangerHisto is checked against the step-by-step rangerHistoPasAPas on random lists. The reader
// keeps at most 32001 items. The Histo window loads through Timer1_Timer, and its menu actions
// raise the FenQuestion print and delete questions before the window unloads. Window tests often
// end by comparing the log file's bytes with those written, showing that loading, printing and a
// declined deletion leave the file as it was. Expected entries are built with ligne and entree,
// and kEntete is placed before them.
QString ligne(const QString &message, const QString &code = QStringLiteral("0"))
{
    // A fixed time and date make lines built here compare exactly with the reader's output; the
    // code defaults to "0".
    return LigneHisto(QStringLiteral("14:05:09"), QStringLiteral("03.07.2026"), code, message);
}
// The entry of a log line: four blanks and the line without its two leading blanks.
QString entree(const QString &message, const QString &code = QStringLiteral("0"))
{
    return QStringLiteral("  ") + ligne(message, code);
}

// Each line is encoded in Windows-1252 and ended with CR LF, and the bytes are read from a
// QBuffer, so no file is touched; the prefix matches the one kEntete is built with.
ChargementHisto lire(const QStringList &lignes)
{
    QByteArray bytes;
    for (const QString &l : lignes)
        bytes += textfile::encode1252(l) + "\r\n";
    QBuffer b(&bytes);
    b.open(QIODevice::ReadOnly);
    return lireHisto(b, QStringLiteral("  "));
}

QByteArray byteList(const QString &path)
{
    QFile f(path);
    // A missing file yields "<absent>", which differs from any content, the empty one too, so a
    // test can tell a deleted log from an emptied one.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<absent>");
}

void writeLog(const QByteArray &bytes)
{
    QFile f(cheminHisto());
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// The header entries that lead every loaded list; the limit tests show there are three.
const QStringList kEntete = enteteHisto(QStringLiteral("  "));
} // namespace

class HistoTest : public QObject {
    Q_OBJECT
private slots:
    void tidy_data()
    {
        QTest::addColumn<QStringList>("lignes");
        QTest::addColumn<QStringList>("listed");
        QTest::addColumn<int>("items");
        // Each row gives raw lines, the entries expected after the header, and the item count
        // NbLignesHisto. A comma splits a line into two items, so "comma cuts" lists one entry but
        // counts 2. In "first 0 as 7th character", "Speed 0 rpm" has a 0 in its message's seventh
        // place and is dropped, while "Speed: 10 rpm" has a blank there and stays.
        QTest::newRow("normal") << QStringList{ligne("LE2  Starting LE ")} << QStringList{entree("LE2  Starting LE")} << 1;
        QTest::newRow("stop code kept")
            << QStringList{ligne("LE1  Motor M - speed > 4", "9")} << QStringList{entree("LE1  Motor M - speed > 4", "9")} << 1;
        QTest::newRow("comma cuts, piece removed")
            << QStringList{ligne("LE3  Error, motor stopped")} << QStringList{entree("LE3  Error")} << 2;
        QTest::newRow("long piece after a comma stays")
            << QStringList{ligne("LE3  x, a piece that runs well past thirty-six")}
            << QStringList{entree("LE3  x"), QStringLiteral("    a piece that runs well past thirty-six")} << 2;
        QTest::newRow("first 0 as 7th character") << QStringList{ligne("Speed 0 rpm"), ligne("Speed: 10 rpm")}
                                                  << QStringList{entree("Speed: 10 rpm")} << 2;
        QTest::newRow("blank as 6th character") << QStringList{ligne("LE1   Stop")} << QStringList{entree("LE1  Stop")} << 1;
        // Each start over after a removal drops one more blank from the entries before it.
        QTest::newRow("blanks dropped once a pass")
            << QStringList{ligne("LE1      Stop"), ligne("Speed 0"), QStringLiteral("short")}
            << QStringList{entree("LE1   Stop")} << 3;
        QTest::newRow("short and blank lines") << QStringList{QStringLiteral("short"), QString(), QStringLiteral("   ")}
                                               << QStringList{} << 3;
        QTest::newRow("old header lines")
            << QStringList{QStringLiteral("   "),
                           QStringLiteral("      Report faults history, starts, stops and mistakes errors"),
                           QStringLiteral("   "), ligne("LE5  Stop")}
            << QStringList{entree("LE5  Stop")} << 6;
    }
    void tidy()
    {
        QFETCH(QStringList, lignes);
        QFETCH(QStringList, listed);
        const ChargementHisto c = lire(lignes);
        // Header and entries are compared together, and none of these small inputs may reach the
        // limit.
        QCOMPARE(c.entrees, kEntete + listed);
        QTEST(c.NbLignesHisto, "items");
        QVERIFY(!c.limiteAtteinte);
    }

    // The per-entry tidy gives what the literal pass gives, on lists built to make entries
    // turn removable only after some passes.
    void tidyMatchesTheLiteralPass_data()
    {
        QTest::addColumn<quint32>("seed");
        // Fixed seeds make each random list the same on every run.
        for (quint32 g : {1u, 2u, 3u, 7u, 42u, 1234u})
            QTest::newRow(qPrintable(QString::number(g))) << g;
    }
    void tidyMatchesTheLiteralPass()
    {
        QFETCH(quint32, seed);
        QRandomGenerator r(seed);
        // The pieces put zeros, short words and blank runs of many lengths at the places the tidy
        // looks at, so some entries become removable only after earlier ones are gone.
        const QStringList morceaux{QStringLiteral(" "), QStringLiteral("0"), QStringLiteral("a"), QStringLiteral("LE1"),
                                   QStringLiteral("  "), QStringLiteral("x0"), QString(30, QLatin1Char(' '))};
        QStringList listed = kEntete;
        for (int i = 0; i < 300; ++i) {
            QString message;
            const int n = int(r.bounded(8));
            for (int k = 0; k < n; ++k)
                message += morceaux[r.bounded(int(morceaux.size()))];
            // One entry in four is cut to 0 to 44 characters, giving short entries. The rest are
            // kept up to 200 characters.
            listed << entree(message).left(r.bounded(4) == 0 ? int(r.bounded(45)) : 200);
        }
        QStringList attendu = listed;
        // The literal pass runs on a copy as the reference, while rangerHisto tidies listed in
        // place; both start from the same list, header included.
        rangerHistoPasAPas(attendu);
        rangerHisto(listed);
        QCOMPARE(listed, attendu);
    }

    void limit()
    {
        QStringList lignes;
        // 32002 lines are one more than the limit: the last item kept is entry 32000, the 32001st.
        for (int i = 0; i < 32002; ++i)
            lignes << ligne(QStringLiteral("LE1  entry %1").arg(i));
        const ChargementHisto c = lire(lignes);
        QVERIFY(c.limiteAtteinte);
        QCOMPARE(c.NbLignesHisto, 32001);
        QCOMPARE(c.entrees.size(), 3 + 32001);
        QCOMPARE(c.entrees.last(), entree(QStringLiteral("LE1  entry 32000")));
    }

    // Reading stops at the limit, within a line: the rest of a long line is never read.
    void limitWithinALongLine()
    {
        const QByteArray item(40, 'x');
        // The first line is 40000 items of 40 bytes, each followed by a comma, that is 40000 × 41
        // bytes. Each piece after a comma becomes an entry indented by four blanks, so the limit
        // is reached inside this line.
        QByteArray bytes = (item + ",").repeated(40000) + "\r\n" + item + "\r\n";
        QBuffer b(&bytes);
        QVERIFY(b.open(QIODevice::ReadOnly));
        const ChargementHisto c = lireHisto(b, QStringLiteral("  "));
        QVERIFY(c.limiteAtteinte);
        QCOMPARE(c.NbLignesHisto, 32001);
        QCOMPARE(c.entrees.size(), 3 + 32001);
        QCOMPARE(c.entrees.last(), QStringLiteral("    ") + QString::fromLatin1(item));
        // The buffer position stays short of the long line's length, showing the reader stopped
        // without reading the rest of that line.
        QVERIFY(b.pos() < 40000 * 41);
    }

    void windowLoadsWithoutWritingTheLog_data()
    {
        QTest::addColumn<QByteArray>("contenu");
        QTest::addColumn<int>("entrees");
        QTest::addColumn<QStringList>("messages");
        // The first line splits at its comma and its short piece is dropped, so two entries follow
        // the three header entries: 5.
        QByteArray deux = textfile::encode1252(ligne("LE1  Start, at once") + "\r\n" + ligne("LE1  Stop") + "\r\n");
        QTest::newRow("two lines") << deux << 5 << QStringList{};
        // An empty file lists nothing, not even the header, and raises one box.
        QTest::newRow("empty") << QByteArray() << 0 << QStringList{QStringLiteral("The file is empty ... ")};
        QByteArray grand;
        for (int i = 0; i < 32002; ++i)
            grand += textfile::encode1252(ligne(QStringLiteral("LE2  entry %1").arg(i))) + "\r\n";
        QTest::newRow("32002 items") << grand << 3 + 32001
                                     << QStringList{QStringLiteral("The boundaries of the list are reached!")};
    }
    void windowLoadsWithoutWritingTheLog()
    {
        QFETCH(QByteArray, contenu);
        TestEnv env;
        writeLog(contenu);
        Histo *h = forms().get<Histo>();
        QVERIFY(h->Timer1.isActive());
        env.dialogs.answerWith = [h](const RecordingDialogs::Call &) {
            // No second loading can start while a box of this one is open.
            return h->Timer1.isActive() ? Dialogs::Answer::Cancel : Dialogs::Answer::Ok;
        };
        h->Timer1_Timer();
        QVERIFY(!h->Timer1.isActive());
        QTEST(int(h->List1->count()), "entrees");
        QTEST(env.dialogs.texts(), "messages");
        for (const auto &call : env.dialogs.calls)
            QVERIFY(call.title.startsWith(QLatin1String(" Warning")));
        // The bytes on disk still equal those written: loading never rewrites the log, not even
        // past the limit.
        QCOMPARE(byteList(cheminHisto()), contenu);
    }

    // The window's caption and its one menu, item by item in order.
    void captionAndMenu()
    {
        TestEnv env;
        Histo *h = forms().get<Histo>();
        QCOMPARE(h->windowTitle(), QStringLiteral("  Activity Logging          [File:  Histo.txt]"));
        QCOMPARE(h->mnuFichier->title(), QStringLiteral("File"));
        QStringList captions;
        for (QAction *a : h->mnuFichier->actions())
            captions << (a->isSeparator() ? QStringLiteral("-") : a->text());
        const QStringList expected{"Upload File", "-", "Delete List View", "Delete File Hdd", "-", "Print List", "-", "Quit"};
        QCOMPARE(captions, expected);
        QCOMPARE(h->mnuEffLeFichier->text(), QStringLiteral("Delete File Hdd"));
        QCOMPARE(h->mnuPrinter->text(), QStringLiteral("Print List"));
    }

    void missingLogShowsEmpty()
    {
        TestEnv env;
        QFile::remove(cheminHisto());
        Histo *h = forms().get<Histo>();
        h->Timer1_Timer();
        QCOMPARE(h->List1->count(), 0);
        QCOMPARE(env.dialogs.texts(), QStringList{QStringLiteral("The file is empty ... ")});
        QVERIFY(!QFileInfo::exists(cheminHisto()));
    }

    // A log that is there but cannot be opened (here a folder in its place) is said so, and
    // the list holds nothing of an earlier loading.
    void unreadableLogIsSaidSo()
    {
        TestEnv env;
        writeLog(textfile::encode1252(ligne("LE1  Stop") + "\r\n"));
        Histo *h = forms().get<Histo>();
        h->Timer1_Timer();
        // Three header entries and one entry.
        QCOMPARE(h->List1->count(), 4);
        QVERIFY(QFile::remove(cheminHisto()));
        // A folder at the log's path makes the open fail while the path still exists.
        QVERIFY(QDir().mkpath(cheminHisto()));
        h->Timer1_Timer();
        // Zero items show the entries of the first loading were cleared before the failed read.
        QCOMPARE(h->List1->count(), 0);
        QCOMPARE(env.dialogs.texts().size(), 1);
        QVERIFY(env.dialogs.texts().first().startsWith(QStringLiteral("The file Histo.txt cannot be read: ")));
        QVERIFY(!h->Timer1.isActive());
    }

    void uploadFileReadsTheLogAgain()
    {
        TestEnv env;
        writeLog(textfile::encode1252(ligne("LE1  Stop") + "\r\n"));
        Histo *h = forms().get<Histo>();
        h->Timer1_Timer();
        QCOMPARE(h->List1->count(), 4);
        QVERIFY(textfile::appendLine(cheminHisto(), ligne("LE4  Start")));
        h->mnuChargeFichier->trigger();
        QVERIFY(h->Timer1.isActive());
        h->Timer1_Timer();
        QCOMPARE(h->List1->count(), 5);
        QCOMPARE(h->List1->item(4)->text(), entree("LE4  Start"));
        // mnuEffListe empties the list view only; the file is not touched here.
        h->mnuEffListe->trigger();
        QCOMPARE(h->List1->count(), 0);
    }

    void printListOf77Entries()
    {
        TestEnv env;
        QByteArray bytes;
        // 74 lines plus the three header entries give 77 list items.
        for (int i = 0; i < 74; ++i)
            bytes += textfile::encode1252(ligne(QStringLiteral("LE1  entry %1").arg(i))) + "\r\n";
        writeLog(bytes);
        Histo *h = forms().get<Histo>();
        h->Timer1_Timer();
        QCOMPARE(h->List1->count(), 77);
        // The print question is shown non-modal. Answering with Ret1 sends two non-empty files to
        // the test printer, and the log's bytes are unchanged.
        h->mnuPrinter->trigger();
        FenQuestion *q = forms().get<FenQuestion>();
        QVERIFY(q->isVisible());
        QCOMPARE(q->windowModality(), Qt::NonModal);
        QCOMPARE(q->windowTitle(), QStringLiteral(" Warning"));
        QCOMPARE(q->Label1->text(), kPrintQuestion);
        q->Ret1->click();
        QCOMPARE(env.printer.files.size(), 2);
        for (const QString &f : env.printer.files)
            QVERIFY(QFileInfo(f).size() > 0);
        QCOMPARE(env.printer.documents[1].size(), 1);
        QCOMPARE(byteList(cheminHisto()), bytes);
    }

    void deleteFileHddEmptiesTheLogOnYesOnly_data()
    {
        QTest::addColumn<bool>("oui");
        QTest::newRow("yes") << true;
        QTest::newRow("no") << false;
    }
    void deleteFileHddEmptiesTheLogOnYesOnly()
    {
        QFETCH(bool, oui);
        TestEnv env;
        const QByteArray bytes = textfile::encode1252(ligne("LE1  Stop") + "\r\n");
        writeLog(bytes);
        Histo *h = forms().get<Histo>();
        h->Timer1_Timer();
        h->mnuEffLeFichier->trigger();
        FenQuestion *q = forms().get<FenQuestion>();
        // Unlike the print question, the delete question is application-modal.
        QCOMPARE(q->windowModality(), Qt::ApplicationModal);
        QCOMPARE(q->Label1->text(), kDeleteQuestion);
        (oui ? q->Ret1 : q->Ret2)->click();
        // Yes leaves an empty file, not a missing one, since byteList gives an empty array and not
        // "<absent>". It also clears the list and sets M1.NbLignesHisto to 0; No keeps the file,
        // the four items and the count of 1.
        QCOMPARE(byteList(cheminHisto()), oui ? QByteArray() : bytes);
        QCOMPARE(h->List1->count(), oui ? 0 : 4);
        QCOMPARE(M1.NbLignesHisto, oui ? 0 : 1);
    }

    // The delete question is modal even when the print question was left open.
    void deleteQuestionModalAfterAnOpenPrintQuestion()
    {
        TestEnv env;
        Histo *h = forms().get<Histo>();
        // The same FenQuestion is used for both questions: it stays visible and switches from the
        // print text and no modality to the delete text as the active modal widget.
        h->mnuPrinter->trigger();
        FenQuestion *q = forms().get<FenQuestion>();
        QVERIFY(q->isVisible());
        QCOMPARE(QApplication::activeModalWidget(), nullptr);
        h->mnuEffLeFichier->trigger();
        QVERIFY(q->isVisible());
        QCOMPARE(q->Label1->text(), kDeleteQuestion);
        QCOMPARE(QApplication::activeModalWidget(), q);
        q->Ret2->click();
        QCOMPARE(QApplication::activeModalWidget(), nullptr);
    }

    void quitUnloadsAndTheMenuLoadsAgain()
    {
        TestEnv env;
        wireViewers();
        writeLog(textfile::encode1252(ligne("LE1  Stop") + "\r\n"));
        logHooks().showHisto();
        Histo *h = forms().get<Histo>();
        QVERIFY(h->isVisible());
        h->Timer1_Timer();
        h->mnuQuitterHisto->trigger();
        QVERIFY(!h->isVisible());
        // The form is checked unloaded only after pending events are processed; it is already
        // hidden before that.
        QCoreApplication::processEvents();
        QVERIFY(!forms().isLoaded<Histo>());
        logHooks().showHisto();
        QVERIFY(forms().get<Histo>()->Timer1.isActive());
        // The closer registered under "Histo" unloads the window loaded again by showHisto.
        quitHooks().closers.at(QStringLiteral("Histo"))();
        QVERIFY(!forms().isLoaded<Histo>());
    }
};
ORBELA_TEST(HistoTest)
#include "tst_histo.moc"
