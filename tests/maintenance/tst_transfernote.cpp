// The transfer note shows over the program without taking its input: what the operator types
// or clicks in another window while it shows arrives there, and a menu held open stays open.
// Its message reads below its own title bar.
#include "maintenance/oktransfert.h"
#include "parametereditorrig.h"
#include "platform/twips.h"
#include "othermenu.h"
#include "testmain.h"

#include <QApplication>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

namespace {
bool showNote(const QString &text)
{
    M1.MessageTransfert = text;
    return runHooks().showTransferNote();
}
} // namespace

class TransferNoteInputTest : public QObject {
    Q_OBJECT
private slots:
    void otherWindowsKeepTheirInput_data()
    {
        QTest::addColumn<QString>("note");
        QTest::newRow("after a read") << "Reading the settings on LE1 went well ! ";
        QTest::newRow("after a write") << "Backup completed successfully ! ";
    }
    void otherWindowsKeepTheirInput()
    {
        QFETCH(QString, note);
        ParameterEditorRig rig;
        OtherWindow other;
        QVERIFY(QTest::qWaitForWindowActive(&other.window));
        QVERIFY(showNote(note));
        OKTransfert *shown = forms().get<OKTransfert>();
        QVERIFY(QTest::qWaitForWindowExposed(shown));
        QCOMPARE(shown->Label1->text(), note);
        QCOMPARE(shown->windowTitle(), QStringLiteral(" Warning !"));

        const QString typed = QStringLiteral("count 24 of 24 keys here");
        for (const QChar c : typed)
            QTest::keyClick(other.window.windowHandle(), c.toLatin1());
        QCOMPARE(other.edit->text(), typed);
        QSignalSpy clicked(other.button, &QPushButton::clicked);
        QTest::mouseClick(other.window.windowHandle(), Qt::LeftButton, {},
                          other.button->mapTo(&other.window, other.button->rect().center()));
        QCOMPARE(clicked.count(), 1);
        QVERIFY(forms().isLoaded<OKTransfert>());
        runHooks().discardTransferNote();
    }

    // The message lies where the note was laid out, counted from below the bar the note
    // paints as its title: wholly inside the note, none of it under the bar.
    void messageLiesBelowTheTitleBar()
    {
        ParameterEditorRig rig;
        M1.MessageTransfert = QStringLiteral("Backup completed successfully ! ");
        OKTransfert *note = forms().get<OKTransfert>();
        const int bar = twipsToPx(OKTransfert::kBarTwips);
        const QRect label = note->Label1->geometry();
        QCOMPARE(label.translated(0, -bar), twipsRect(120, 480, 4455, 255));
        QCOMPARE(note->size(), twipsSize(4905, 1230) + QSize(0, bar));
        QVERIFY(label.top() >= bar);
        QVERIFY(note->rect().contains(label));
        QVERIFY(note->Label1->isVisibleTo(note));
        QCOMPARE(note->Label1->text(), M1.MessageTransfert);
    }

    // A pane's menu opened before the note stays open through it, and its item still answers.
    void menuHeldOpenStaysOpen()
    {
        ParameterEditorRig rig;
        OtherWindow other;
        QVERIFY(QTest::qWaitForWindowActive(&other.window));
        HeldMenu held;
        QVERIFY(held.openOver(other.window));
        QVERIFY(showNote(QStringLiteral("Reading the settings on LE1 went well ! ")));
        QVERIFY(QTest::qWaitForWindowExposed(forms().get<OKTransfert>()));
        QCoreApplication::processEvents();
        QVERIFY(held.clickStop());
        runHooks().discardTransferNote();
    }
};
ORBELA_TEST(TransferNoteInputTest)
#include "tst_transfernote.moc"
