// The activity log: its line, a line that cannot be written, the question window and
// the printed pages.
#include "platform/drivec.h"
#include "platform/textfile.h"
#include "files/activitylog.h"
#include "windows/fenquestion.h"
#include "platform/lineprinter.h"
#include "shell/log.h"
#include "state/module1.h"
#include "diskfull.h"
#include "questions.h"
#include "testenv.h"
#include "testmain.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

namespace {
// Reads a whole file as raw bytes. A file that cannot be opened gives an empty array, the same as
// an empty file, so yesEmptiesTheLog also checks with QFile::exists that the file is still there.
QByteArray fileBytes(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Pages in a PDF file: its page objects.
int pdfPageCount(const QString &path)
{
    // Matches each "/Type /Page" object; the lookahead skips "/Type /Pages", the page tree node.
    // Latin-1 maps every byte to one character, so binary streams in the file cannot break the
    // count.
    static const QRegularExpression page(QStringLiteral("/Type\\s*/Page(?!s)"));
    return int(QString::fromLatin1(fileBytes(path)).count(page));
}

// Gives "item 1" to "item n"; zero gives an empty list.
QStringList numbered(int n)
{
    QStringList items;
    for (int k = 1; k <= n; ++k)
        items << QStringLiteral("item %1").arg(k);
    return items;
}

// A printer whose printPages returns text instead of printing. printerFailureIsShown expects
// exactly that text in the dialog record, so a non-empty return is taken as the failure to show.
class NoPrinter : public LinePrinter {
public:
    QString printPages(const QList<QStringList> &, const QString &) override { return QStringLiteral("No printer"); }
};

// The heading block on a later page must carry the same print margin as the item lines.
const QString kHeading = kMargeImpression + QStringLiteral("  Report faults history, starts, stops and mistakes errors");
} // namespace

class ActivityLogTest : public QObject {
    Q_OBJECT
private slots:
    // The code is written as its last three digits, zero-padded, so "5" gives "005", "1234" gives
    // "234" and an empty code gives "000". Time and date come first, each line ends in CR LF, and
    // an empty message still leaves the four blanks before it.
    void lineLayout_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QByteArray>("line");
        QTest::newRow("usual 0") << "0" << "LE2  Starting LE " << QByteArray("  14:05:09    03.07.2026    000    LE2  Starting LE \r\n");
        QTest::newRow("empty code") << "" << "x" << QByteArray("  14:05:09    03.07.2026    000    x\r\n");
        QTest::newRow("stop code 5") << "5" << "LE1  Error" << QByteArray("  14:05:09    03.07.2026    005    LE1  Error\r\n");
        QTest::newRow("stop code 18") << "18" << "LE1  Rest" << QByteArray("  14:05:09    03.07.2026    018    LE1  Rest\r\n");
        QTest::newRow("long code") << "1234" << "y" << QByteArray("  14:05:09    03.07.2026    234    y\r\n");
        QTest::newRow("empty message") << "0" << "" << QByteArray("  14:05:09    03.07.2026    000    \r\n");
    }
    void lineLayout()
    {
        QFETCH(QString, code);
        QFETCH(QString, message);
        TestEnv env;
        // Fixed time and date, so the expected bytes do not depend on the clock.
        M1.HeureDuJour = QStringLiteral("14:05:09");
        M1.DateDuJour = QStringLiteral("03.07.2026");
        M1.CodeHisto = code;
        M1.TexteHisto = message;
        QVERIFY(WriteHisto());
        // With no data folder set, the line goes to C:\Histo.txt, mapped to a local path by
        // drivec.
        QTEST(fileBytes(drivec::toLocal(QStringLiteral("C:\\Histo.txt"))), "line");
        QCOMPARE(M1.CodeHisto, code); // the caller sets it back
        QCOMPARE(M1.TexteHisto, message);
    }

    // With CheminDossier set, the log is Histo.txt inside that folder, and each call appends a
    // line rather than rewriting the file.
    void linesAppendInTheDataFolder()
    {
        TestEnv env;
        QVERIFY(drivec::makeFolder(QStringLiteral("C:\\Lamps")));
        M1.CheminDossier = QStringLiteral("C:\\Lamps");
        M1.TexteHisto = QStringLiteral("a");
        WriteHisto();
        M1.TexteHisto = QStringLiteral("b");
        WriteHisto();
        const auto lines = textfile::readLines(drivec::toLocal(QStringLiteral("C:\\Lamps\\Histo.txt")));
        QVERIFY(lines.has_value());
        QCOMPARE(lines->size(), 2);
        QVERIFY(lines->at(1).endsWith(QStringLiteral("    b")));
    }

    // A line that cannot be written shows in the error list; the caller goes on.
    void unwritableLogIsReported()
    {
        TestEnv env;
        Log *log = forms().get<Log>();
        // A directory standing at the log's path makes the file fail to open for writing, without
        // any change to permissions.
        QVERIFY(QDir().mkpath(cheminHisto())); // a folder where the file should be
        M1.TexteHisto = QStringLiteral("LE4  Off LE ");
        // The failure is told by a false return and by one line in List4 that carries the lost
        // message.
        QVERIFY(!WriteHisto());
        QCOMPARE(log->List4->count(), 1);
        QCOMPARE(log->List4->item(0)->text(), QStringLiteral(" Activity log not written: LE4  Off LE "));
        // With the directory gone, the next write succeeds and adds nothing to List4.
        QVERIFY(QDir().rmdir(cheminHisto()));
        QVERIFY(WriteHisto());
        QCOMPARE(log->List4->count(), 1);
    }

    // A line cut by a full disk leaves nothing of itself, so the next line is not glued to
    // it: the log holds whole lines only, and the loss is told once, until a line is written
    // again.
    void fullDiskLeavesWholeLinesAndTellsOnce()
    {
        TestEnv env;
        Log *log = forms().get<Log>();
        QVERIFY(drivec::makeFolder(QStringLiteral("C:\\Lamps")));
        M1.CheminDossier = QStringLiteral("C:\\Lamps");
        M1.HeureDuJour = QStringLiteral("14:05:09");
        M1.DateDuJour = QStringLiteral("03.07.2026");
        M1.CodeHisto = QStringLiteral("0");
        M1.TexteHisto = QStringLiteral("LE4  On LE ");
        QVERIFY(WriteHisto());
        const QByteArray first = "  14:05:09    03.07.2026    000    LE4  On LE \r\n";
        QCOMPARE(fileBytes(cheminHisto()), first);
        const int before = log->List4->count();
        {
            // The limit is 20 bytes past the first line, fewer than a whole line of this layout
            // needs, so each new line is cut part way.
            DiskFull full(first.size() + 20);
            M1.TexteHisto = QStringLiteral("LE5  Off LE ");
            QVERIFY(!WriteHisto());
            M1.TexteHisto = QStringLiteral("LE6  Off LE ");
            QVERIFY(!WriteHisto());
        }
        // Nothing of either cut line remains: the file is byte for byte the first line.
        QCOMPARE(fileBytes(cheminHisto()), first);
        M1.TexteHisto = QStringLiteral("LE5  Off LE ");
        QVERIFY(WriteHisto());
        QCOMPARE(fileBytes(cheminHisto()), first + "  14:05:09    03.07.2026    000    LE5  Off LE \r\n");
        // Both failures together add one line, and it names the first lost message (LE5), not LE6.
        QCOMPARE(log->List4->count(), before + 1);
        QCOMPARE(log->List4->item(before)->text(), QStringLiteral(" Activity log not written: LE5  Off LE "));
    }

    // Traced from the rows: page one holds a blank line plus up to 76 items (77 lines). With 153
    // items, page two holds items 77 to 152 with no heading (76 lines), and page three holds
    // blank, blank, heading and blank, then item 153 (5 lines). With no items there is one page
    // with only the blank line.
    void pages_data()
    {
        QTest::addColumn<int>("items");
        QTest::addColumn<QList<int>>("sizes"); // lines on each page
        QTest::newRow("empty") << 0 << QList<int>{1};
        QTest::newRow("1") << 1 << QList<int>{2};
        QTest::newRow("76") << 76 << QList<int>{77};
        QTest::newRow("77") << 77 << QList<int>{77, 1};
        QTest::newRow("153") << 153 << QList<int>{77, 76, 5};
    }
    void pages()
    {
        QFETCH(int, items);
        QFETCH(QList<int>, sizes);
        const QList<QStringList> pages = pagesHisto(numbered(items));
        QList<int> got;
        for (const auto &p : pages)
            got << int(p.size());
        QCOMPARE(got, sizes);
        // The first page starts with a blank line even when there are no items.
        QCOMPARE(pages[0][0], QStringLiteral(" "));
        if (items > 0)
            QCOMPARE(pages[0][1], kMargeImpression + QStringLiteral("item 1"));
        if (items >= 77)
            QCOMPARE(pages[1][0], kMargeImpression + QStringLiteral("item 77"));
        if (items >= 153)
            QCOMPARE(pages[2], (QStringList{QStringLiteral(" "), QStringLiteral(" "), kHeading, QStringLiteral(" "),
                                            kMargeImpression + QStringLiteral("item 153")}));
    }

    // Each page is printed as its own one-page PDF, so the document count equals the page count.
    void printedToPdf_data()
    {
        QTest::addColumn<int>("items");
        QTest::addColumn<int>("documents");
        QTest::newRow("1") << 1 << 1;
        QTest::newRow("76") << 76 << 1;
        QTest::newRow("77") << 77 << 2;
        QTest::newRow("153") << 153 << 3;
    }
    void printedToPdf()
    {
        QFETCH(int, items);
        QFETCH(int, documents);
        TestEnv env;
        QTemporaryDir out;
        PdfLinePrinter printer(out.path());
        // Uninstalled before any check, because a failing QCOMPARE returns from the slot and would
        // leave this stack object installed.
        LinePrinter::install(&printer);
        QListWidget viewerList;
        viewerList.addItems(numbered(items));
        auto *q = forms().get<FenQuestion>();
        q->setWindowTitle(QStringLiteral(" Warning"));
        q->Label1->setText(kPrintQuestion);
        // The window prints the lines of this list, paged as pagesHisto pages them.
        q->ListeHisto = &viewerList;
        q->repondreOui();
        LinePrinter::install(nullptr);
        QCOMPARE(printer.files.size(), documents);
        for (const QString &f : printer.files)
            QCOMPARE(pdfPageCount(f), 1);
        QCOMPARE(printer.documents, pagesHisto(numbered(items)));
        // A print that succeeds shows no dialog.
        QVERIFY(env.dialogs.calls.isEmpty());
    }

    void printerFailureIsShown()
    {
        TestEnv env;
        NoPrinter printer;
        LinePrinter::install(&printer);
        auto *q = forms().get<FenQuestion>();
        q->Label1->setText(kPrintQuestion);
        q->repondreOui();
        LinePrinter::install(nullptr);
        // The text the printer returns is shown once, as a dialog.
        QCOMPARE(env.dialogs.texts(), QStringList{QStringLiteral("No printer")});
    }

    // Yes on the delete question cuts Histo.txt to zero bytes but keeps the file, clears the
    // viewer list, resets NbLignesHisto and closes the window.
    void yesEmptiesTheLog()
    {
        TestEnv env;
        M1.TexteHisto = QStringLiteral("a");
        WriteHisto();
        M1.NbLignesHisto = 12;
        QListWidget viewerList;
        viewerList.addItems({QStringLiteral("h1"), QStringLiteral("a")});
        auto *q = forms().get<FenQuestion>();
        q->Label1->setText(kDeleteQuestion);
        q->ListeHisto = &viewerList;
        q->show();
        QTest::mouseClick(q->Ret1, Qt::LeftButton);
        QCOMPARE(fileBytes(cheminHisto()), QByteArray());
        QVERIFY(QFile::exists(cheminHisto()));
        QCOMPARE(viewerList.count(), 0);
        QCOMPARE(M1.NbLignesHisto, 0);
        // Whether the window is unloaded is checked only after queued events have run.
        QCoreApplication::processEvents();
        QVERIFY(!forms().isLoaded<FenQuestion>());
    }

    // A log that cannot be emptied is not shown as emptied: the list and the count stay, and
    // the failure is told once until the log is written again.
    void readOnlyLogNotEmptiedKeepsTheListAndTellsOnce()
    {
        TestEnv env;
        Log *log = forms().get<Log>();
        M1.TexteHisto = QStringLiteral("a");
        QVERIFY(WriteHisto());
        const QByteArray before = fileBytes(cheminHisto());
        M1.NbLignesHisto = 12;
        QListWidget viewerList;
        viewerList.addItems({QStringLiteral("h1"), QStringLiteral("a")});
        const int lines = log->List4->count();
        {
            // holds() is checked first; if the folder did not become read-only, the test would
            // prove nothing.
            ReadOnlyFolder readOnly(QFileInfo(cheminHisto()).path());
            QVERIFY(readOnly.holds());
            // The question is answered twice, so the count below shows that the second failure
            // adds no line.
            for (int k = 0; k < 2; ++k) {
                auto *q = forms().get<FenQuestion>();
                q->Label1->setText(kDeleteQuestion);
                q->ListeHisto = &viewerList;
                q->repondreOui();
            }
        }
        QCOMPARE(fileBytes(cheminHisto()), before);
        QCOMPARE(viewerList.count(), 2);
        QCOMPARE(M1.NbLignesHisto, 12);
        // Exactly one new line, naming the file rather than a message.
        QCOMPARE(log->List4->count(), lines + 1);
        QCOMPARE(log->List4->item(lines)->text(),
                 QStringLiteral(" Activity log not written: Histo.txt could not be emptied"));
    }

    // On a read-only folder, a failed line and a failed emptying are each told, whichever
    // came first: neither failure silences the other.
    void appendingAndEmptyingFailuresAreToldApart_data()
    {
        // Each order is run, so neither failure can silence the other.
        QTest::addColumn<bool>("lineFirst");
        QTest::newRow("line, then Delete File Hdd") << true;
        QTest::newRow("Delete File Hdd, then a line") << false;
    }
    void appendingAndEmptyingFailuresAreToldApart()
    {
        QFETCH(bool, lineFirst);
        TestEnv env;
        Log *log = forms().get<Log>();
        M1.TexteHisto = QStringLiteral("a");
        QVERIFY(WriteHisto());
        QListWidget viewerList;
        viewerList.addItem(QStringLiteral("a"));
        const int lines = log->List4->count();
        ReadOnlyFolder readOnly(QFileInfo(cheminHisto()).path());
        QVERIFY(readOnly.holds());
        const auto appendLine = [] {
            M1.TexteHisto = QStringLiteral("LE2  Off LE ");
            QVERIFY(!WriteHisto());
        };
        const auto deleteFileHdd = [&viewerList] {
            auto *q = forms().get<FenQuestion>();
            // kQuestionEffacer empties the log as kDeleteQuestion does, as the expected "could not
            // be emptied" line shows.
            q->Label1->setText(kQuestionEffacer);
            q->ListeHisto = &viewerList;
            q->repondreOui();
        };
        if (lineFirst) {
            appendLine();
            deleteFileHdd();
        } else {
            deleteFileHdd();
            appendLine();
        }
        QStringList told;
        for (int k = lines; k < log->List4->count(); ++k)
            told << log->List4->item(k)->text();
        // Sorted, so the comparison holds whatever the order the lines were told in.
        told.sort();
        QCOMPARE(told, (QStringList{QStringLiteral(" Activity log not written: Histo.txt could not be emptied"),
                                    QStringLiteral(" Activity log not written: LE2  Off LE ")}));
        // The viewer list keeps its line because the emptying failed.
        QCOMPARE(viewerList.count(), 1);
    }

    // Yes on delete with no log yet leaves an empty Histo.txt in place.
    void emptyingAMissingLogCreatesIt()
    {
        TestEnv env;
        auto *q = forms().get<FenQuestion>();
        q->Label1->setText(kDeleteQuestion);
        q->repondreOui();
        QVERIFY(QFile::exists(cheminHisto()));
        QCOMPARE(fileBytes(cheminHisto()), QByteArray());
    }

    void noAndOtherQuestionsOnlyClose()
    {
        TestEnv env;
        M1.TexteHisto = QStringLiteral("a");
        WriteHisto();
        const QByteArray before = fileBytes(cheminHisto());
        QTemporaryDir out;
        PdfLinePrinter printer(out.path());
        LinePrinter::install(&printer);
        auto *q = forms().get<FenQuestion>();
        q->Label1->setText(kDeleteQuestion);
        q->show();
        // Ret2 (No) only closes the window.
        QTest::mouseClick(q->Ret2, Qt::LeftButton);
        QCoreApplication::processEvents();
        QVERIFY(!forms().isLoaded<FenQuestion>());
        q = forms().get<FenQuestion>();
        // One trailing space makes the question no longer match, so yes does nothing: the label
        // text is compared exactly.
        q->Label1->setText(kDeleteQuestion + QLatin1Char(' '));
        q->repondreOui();
        LinePrinter::install(nullptr);
        QCOMPARE(fileBytes(cheminHisto()), before);
        QVERIFY(printer.files.isEmpty());
    }

    void questionWindowDesign()
    {
        TestEnv env;
        auto *q = forms().get<FenQuestion>();
        QCOMPARE(q->windowTitle(), QStringLiteral(" "));
        // The margin is 19 blanks.
        QCOMPARE(q->Marge, QString(19, QLatin1Char(' ')));
        QCOMPARE(q->Ret1->text(), QStringLiteral("Yes"));
        QCOMPARE(q->Ret2->text(), QStringLiteral("No"));
    }
};
ORBELA_TEST(ActivityLogTest)
#include "tst_activitylog.moc"
