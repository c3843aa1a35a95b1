// Every caption of every window reads whole at the program's font: each label, button, check
// box and option button that shows is wide (and high) enough for its text. The windows are
// listed once below, each opened in the states that show its controls with their longest
// texts; a new window joins the list.
#include "alarms/controllfcalarm.h"
#include "alarms/halogen.h"
#include "alarms/shtpc.h"
#include "maintenance/coefficients.h"
#include "maintenance/espionstart.h"
#include "maintenance/korvaparameters.h"
#include "maintenance/messageserror.h"
#include "maintenance/saisie.h"
#include "maintenance/testsmateriel.h"
#include "maintenance/usures.h"
#include "maintenance/oktransfert.h"
#include "maintenance/valeurdesparam.h"
#include "platform/colors.h"
#include "platform/drivec.h"
#include "records/datalog2.h"
#include "records/histo.h"
#include "records/lecturedatalogger2.h"
#include "records/visualiserimageshms.h"
#include "schedule/operationduration.h"
#include "schedule/refcapteurlfc2.h"
#include "schedule/refleveltriglfc3.h"
#include "schedule/selectionstart.h"
#include "shell/boitedialogue.h"
#include "shell/configurationrs232.h"
#include "shell/fenquestion.h"
#include "shell/log.h"
#include "shell/paramlogicielvb.h"
#include "state/module1.h"
#include "silentlink.h"
#include "testenv.h"
#include "testmain.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QStyle>
#include <QTest>

#include <functional>
#include <optional>
#include <utility>

namespace {

// A program after its first start in C:\Lamps\Bin.
Log *startedProgram()
{
    QDir().mkpath(drivec::toLocal(QStringLiteral("C:\\Lamps\\Bin")));
    QDir::setCurrent(drivec::toLocal(QStringLiteral("C:\\Lamps\\Bin")));
    Log *log = forms().get<Log>();
    log->Timer1_Timer();
    log->Timer8_Timer();
    log->Timer3_Timer();
    return log;
}

struct WindowCase {
    const char *name;
    // Opens the window in the state to check and returns it.
    std::function<QWidget *()> open;
};

// Every window of the program, with the states that change its texts.
const QList<WindowCase> &windows()
{
    static const QList<WindowCase> list = {
        {"Log after a first start", [] { return static_cast<QWidget *>(startedProgram()); }},
        {"Log with the login panel",
         [] {
             Log *log = startedProgram();
             settings()->Check18->setChecked(true);
             log->Timer2_Timer();
             return static_cast<QWidget *>(log);
         }},
        {"Log in Service Mode",
         [] {
             Log *log = startedProgram();
             ParamLogicielVB *s = settings();
             for (int i = 0; i < 8; ++i) {
                 s->Check1[i]->setChecked(true);
                 s->Check4[i]->setChecked(true);
                 s->Check7[i]->setChecked(true);
             }
             log->ActivDesacLgGraphique();
             log->AffichageEcranPrincipal(1);
             log->Label66->setText(QStringLiteral("Selected LE = 8"));
             return static_cast<QWidget *>(log);
         }},
        {"ParamLogicielVB", [] { return static_cast<QWidget *>(settings()); }},
        {"ParamLogicielVB with Check2 ticked",
         [] {
             ParamLogicielVB *s = settings();
             s->Check2->setChecked(false);
             s->Check2->setChecked(true);
             return static_cast<QWidget *>(s);
         }},
        {"ParamLogicielVB with Check2 cleared",
         [] {
             ParamLogicielVB *s = settings();
             s->Check2->setChecked(true);
             s->Check2->setChecked(false);
             return static_cast<QWidget *>(s);
         }},
        {"BoiteDialogue, no communication",
         [] {
             return static_cast<QWidget *>(raiseNoCommunication(startedProgram(), 7));
         }},
        {"BoiteDialogue, alarm",
         [] {
             auto *box = forms().get<BoiteDialogue>();
             box->Label2->setText(QStringLiteral("LE8 SHT (KORVA and PC)"));
             AffAlarm();
             return static_cast<QWidget *>(box);
         }},
        {"FenQuestion, delete",
         [] {
             auto *q = forms().get<FenQuestion>();
             q->Label1->setText(kQuestionEffacer);
             return static_cast<QWidget *>(q);
         }},
        {"FenQuestion, print",
         [] {
             auto *q = forms().get<FenQuestion>();
             q->Label1->setText(kQuestionImprimer);
             return static_cast<QWidget *>(q);
         }},
        {"ConfigurationRS232", [] { return static_cast<QWidget *>(forms().get<ConfigurationRS232>()); }},
        {"ValeurDesParam", [] { return static_cast<QWidget *>(forms().get<ValeurDesParam>()); }},
        {"KorvaParameters",
         [] {
             auto *k = forms().get<KorvaParameters>();
             TitreListeParam();
             TableParamDefaut();
             return static_cast<QWidget *>(k);
         }},
        {"OKTransfert",
         [] {
             M1.MessageTransfert = QStringLiteral("Backup completed successfully ! ");
             return static_cast<QWidget *>(forms().get<OKTransfert>());
         }},
        {"SelectionStart", [] { return static_cast<QWidget *>(forms().get<SelectionStart>()); }},
        {"Halogen", [] { return static_cast<QWidget *>(forms().get<Halogen>()); }},
        {"ControlLfcAlarm", [] { return static_cast<QWidget *>(forms().get<ControlLfcAlarm>()); }},
        {"SHTPC", [] { return static_cast<QWidget *>(forms().get<SHTPC>()); }},
        {"Saisie", [] { return static_cast<QWidget *>(forms().get<Saisie>()); }},
        {"MessagesError", [] { return static_cast<QWidget *>(forms().get<MessagesError>()); }},
        {"Coefficients", [] { return static_cast<QWidget *>(forms().get<Coefficients>()); }},
        {"Usures", [] { return static_cast<QWidget *>(forms().get<Usures>()); }},
        {"TestsMateriel", [] { return static_cast<QWidget *>(forms().get<TestsMateriel>()); }},
        {"EspionStart", [] { return static_cast<QWidget *>(forms().get<EspionStart>()); }},
        {"Datalog2", [] { return static_cast<QWidget *>(forms().get<Datalog2>()); }},
        {"LectureDatalogger2", [] { return static_cast<QWidget *>(forms().get<LectureDatalogger2>()); }},
        {"Histo", [] { return static_cast<QWidget *>(forms().get<Histo>()); }},
        {"VisualiserImagesHMS", [] { return static_cast<QWidget *>(forms().get<VisualiserImagesHMS>()); }},
        {"OperationDuration for one LE",
         [] {
             M1.LEDuree = 2;
             auto *f = forms().get<OperationDuration>();
             f->Timer1_Timer();
             return static_cast<QWidget *>(f);
         }},
        {"RefCapteurLFC2 for LE8",
         [] {
             M1.LESelRef = 7;
             auto *f = forms().get<RefCapteurLFC2>();
             f->Timer1_Timer();
             return static_cast<QWidget *>(f);
         }},
        {"RefLevelTrigLFC3 for LE8",
         [] {
             M1.LESelRef = 7;
             auto *f = forms().get<RefLevelTrigLFC3>();
             f->Timer1_Timer();
             return static_cast<QWidget *>(f);
         }},
        {"RefLevelTrigLFC3 wide",
         [] {
             RefLevelTrigLFC3 *f = forms().get<RefLevelTrigLFC3>();
             f->setLargeur(RefLevelTrigLFC3::kLarge);
             f->Label33->setText(QStringLiteral("OFF"));
             f->Label34->setText(QStringLiteral("ON"));
             f->Label25->setText(QStringLiteral("1100 We"));
             f->Label32->setText(QStringLiteral("23:59:59"));
             f->Label19->setText(QStringLiteral("12900"));
             return static_cast<QWidget *>(f);
         }},
    };
    return list;
}

// The text as drawn: a button's "&" marks a shortcut; blanks at the end show nothing.
QString shownText(const QString &text, bool mnemonics)
{
    QString t = text;
    if (mnemonics)
        t.replace(QLatin1String("&&"), QStringLiteral("\x01")).remove(QLatin1Char('&')).replace(QChar(1), QLatin1Char('&'));
    while (t.endsWith(QLatin1Char(' ')))
        t.chop(1);
    // A caption ending in a row of dots leads the eye to its value; the control cuts the dots.
    static const QRegularExpression leader(QStringLiteral(" *\\.{3,}$"));
    t.remove(leader);
    return t;
}

int widest(const QFontMetrics &fm, const QStringList &lines)
{
    int w = 0;
    for (const QString &line : lines)
        w = qMax(w, fm.horizontalAdvance(line));
    return w;
}

// Where the text is drawn: the label's contents, or a button's face inside its frame; and the
// room a button's chrome (frame, or box and spacing) takes from the width.
struct Room {
    QRect rect;
    Qt::Alignment align;
};
Room roomOf(QWidget *w)
{
    if (auto *l = qobject_cast<QLabel *>(w)) {
        const int m = l->margin();
        return {l->contentsRect().adjusted(m, m, -m, -m), l->alignment()};
    }
    QStyle *st = w->style();
    int left = 2, right = 2; // a push button's frame
    if (qobject_cast<QCheckBox *>(w)) {
        left = st->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, w) +
               st->pixelMetric(QStyle::PM_CheckBoxLabelSpacing, nullptr, w);
        right = 0;
    } else if (qobject_cast<QRadioButton *>(w)) {
        left = st->pixelMetric(QStyle::PM_ExclusiveIndicatorWidth, nullptr, w) +
               st->pixelMetric(QStyle::PM_RadioButtonLabelSpacing, nullptr, w);
        right = 0;
    }
    return {w->rect().adjusted(left, 0, -right, 0), Qt::AlignVCenter};
}

// Why the text does not read whole in its control, or nothing when it does. The height is
// judged by the ink: a line box taller than the control is fine while the letters are inside.
QString misfit(QWidget *w, const QString &text)
{
    const QFontMetrics fm(w->font());
    const Room room = roomOf(w);
    const QRect r = room.rect;
    const auto *label = qobject_cast<QLabel *>(w);
    if ((label && label->wordWrap()) || w->property("wordWrap").toBool()) {
        const int h = fm.boundingRect(r, Qt::TextWordWrap | int(room.align), text).height();
        return h > r.height() ? QStringLiteral("wraps to %1 px high in %2").arg(h).arg(r.height()) : QString();
    }
    const QStringList lines = text.split(QLatin1Char('\n'));
    const int width = widest(fm, lines);
    if (width > r.width())
        return QStringLiteral("needs %1 px wide, has %2").arg(width).arg(r.width());
    if (lines.size() > 1) {
        const int h = fm.lineSpacing() * int(lines.size());
        return h > r.height() + fm.leading() ? QStringLiteral("needs %1 px high, has %2").arg(h).arg(r.height()) : QString();
    }
    int top = r.top() + (r.height() - fm.height()) / 2;
    if (room.align & Qt::AlignTop)
        top = r.top();
    else if (room.align & Qt::AlignBottom)
        top = r.bottom() + 1 - fm.height();
    const QRect ink = fm.tightBoundingRect(text).translated(0, top + fm.ascent());
    if (ink.top() < r.top() || ink.bottom() > r.bottom())
        return QStringLiteral("letters from y %1 to %2 px, room from %3 to %4").arg(ink.top()).arg(ink.bottom()).arg(r.top()).arg(r.bottom());
    return {};
}

// The text a control shows, or nothing for a control that shows none of its own.
QString captionOf(QWidget *w)
{
    if (auto *l = qobject_cast<QLabel *>(w)) {
        if (l->textFormat() == Qt::RichText || (l->textFormat() == Qt::AutoText && Qt::mightBeRichText(l->text())))
            return {};
        return shownText(l->text(), l->buddy() != nullptr);
    }
    if (qobject_cast<QPushButton *>(w) || qobject_cast<QCheckBox *>(w) || qobject_cast<QRadioButton *>(w))
        return shownText(static_cast<QAbstractButton *>(w)->text(), true);
    return {};
}

// Where a control's letters stand, in its own coordinates, within its rectangle.
QRect inkOf(QWidget *w, const QString &text)
{
    const QFontMetrics fm(w->font());
    const Room room = roomOf(w);
    Qt::Alignment align = room.align;
    if (qobject_cast<QPushButton *>(w))
        align = Qt::AlignCenter;
    const auto *label = qobject_cast<QLabel *>(w);
    const bool wraps = (label && label->wordWrap()) || w->property("wordWrap").toBool();
    const QRect box = fm.boundingRect(room.rect, int(align) | (wraps ? int(Qt::TextWordWrap) : 0), text);
    if (wraps || text.contains(QLatin1Char('\n')))
        return box & w->rect();
    const QRect tight = fm.tightBoundingRect(text);
    const int top = box.top() + (box.height() - fm.height()) / 2;
    return tight.translated(box.left(), top + fm.ascent()) & w->rect();
}

// The part of a control its parents let show, in `window` coordinates.
QRect shownPart(QWidget *w, QWidget *window)
{
    QRect r(w->mapTo(window, QPoint()), w->size());
    for (QWidget *p = w->parentWidget(); p && p != window; p = p->parentWidget())
        r &= QRect(p->mapTo(window, QPoint()), p->size());
    return r & window->rect();
}

// What a control paints over the controls below it, in its own coordinates: a plain control
// is opaque; a label without a background paints its letters, a line its line, a check box
// its box and letters; a bare container or a group box lets its background show.
QRect ownPaint(QWidget *w)
{
    if (w->autoFillBackground() || w->testAttribute(Qt::WA_OpaquePaintEvent))
        return w->rect();
    const QByteArray kind = w->metaObject()->className();
    if (auto *l = qobject_cast<QLabel *>(w)) {
        if (l->frameShape() != QFrame::NoFrame || !l->pixmap().isNull())
            return w->rect();
        const QString text = captionOf(w);
        return text.isEmpty() ? QRect() : inkOf(w, text);
    }
    if (qobject_cast<QCheckBox *>(w) || qobject_cast<QRadioButton *>(w)) {
        const QString text = captionOf(w);
        const QRect box(0, 0, roomOf(w).rect.left(), w->height());
        return text.isEmpty() ? box : box | inkOf(w, text);
    }
    if (kind == "QFrame") {
        auto *f = static_cast<QFrame *>(w);
        const int lw = qMax(1, f->lineWidth());
        if (f->frameShape() == QFrame::HLine)
            return QRect(0, (w->height() - lw) / 2, w->width(), lw);
        if (f->frameShape() == QFrame::VLine)
            return QRect((w->width() - lw) / 2, 0, lw, w->height());
        return f->frameShape() == QFrame::NoFrame ? QRect() : w->rect();
    }
    if (kind == "QWidget" || qobject_cast<QGroupBox *>(w))
        return {};
    return w->rect();
}

// Everything a control and its children paint, in `window` coordinates, with who paints it.
void paintedBy(QWidget *w, QWidget *window, QList<std::pair<QRect, QWidget *>> &out)
{
    if (w->isHidden() || w->isWindow())
        return;
    const QRect own = ownPaint(w);
    if (!own.isEmpty()) {
        const QRect r = QRect(w->mapTo(window, own.topLeft()), own.size()) & shownPart(w, window);
        if (!r.isEmpty())
            out << std::pair(r, w);
    }
    for (QObject *o : w->children())
        if (auto *c = qobject_cast<QWidget *>(o))
            paintedBy(c, window, out);
}

QString placeOf(QWidget *w, QWidget *window)
{
    const QPoint at = w->mapTo(window, QPoint());
    return QStringLiteral("%1 at %2,%3 twips")
        .arg(QString::fromLatin1(w->metaObject()->className()))
        .arg(at.x() * 15)
        .arg(at.y() * 15);
}

// One line per caption whose letters a control drawn above it covers: a later sibling of
// the control or of one of its parents.
QStringList covered(QWidget *window)
{
    QStringList out;
    for (QWidget *w : window->findChildren<QWidget *>()) {
        const QString text = captionOf(w);
        if (text.isEmpty() || !w->isVisibleTo(window))
            continue;
        const QRect ink = inkOf(w, text);
        const QRect letters = QRect(w->mapTo(window, ink.topLeft()), ink.size()) & shownPart(w, window);
        if (letters.isEmpty())
            continue;
        QList<std::pair<QRect, QWidget *>> above;
        for (QWidget *a = w; a != window; a = a->parentWidget()) {
            const QObjectList siblings = a->parentWidget()->children();
            for (qsizetype i = siblings.indexOf(a) + 1; i < siblings.size(); ++i)
                if (auto *s = qobject_cast<QWidget *>(siblings[i]))
                    paintedBy(s, window, above);
        }
        for (const auto &[r, by] : above)
            if (r.intersects(letters))
                out << QStringLiteral("%1 \"%2\": covered by %3").arg(placeOf(w, window), text, placeOf(by, window));
    }
    return out;
}

// One line per control whose text does not read whole.
QStringList clipped(QWidget *window)
{
    QStringList out;
    for (QWidget *w : window->findChildren<QWidget *>()) {
        const QString text = captionOf(w);
        if (text.isEmpty() || !w->isVisibleTo(window))
            continue;
        const QString why = misfit(w, text);
        if (!why.isEmpty())
            out << QStringLiteral("%1 \"%2\": %3").arg(placeOf(w, window), text, why);
    }
    return out;
}

// Opens window `index` of the list, hands it to `look`, then closes every window again.
template <typename Look>
auto lookAt(int index, Look look) -> std::optional<decltype(look(nullptr))>
{
    TestEnv env;
    const QString oldDir = QDir::currentPath();
    QWidget *window = windows()[index].open();
    std::optional<decltype(look(nullptr))> seen;
    if (window)
        seen = look(window);
    QDir::setCurrent(oldDir);
    forms().destroyAll();
    return seen;
}

} // namespace

class CaptionFitTest : public QObject {
    Q_OBJECT
private slots:
    void captionsReadWhole_data()
    {
        QTest::addColumn<int>("index");
        for (int i = 0; i < windows().size(); ++i)
            QTest::newRow(windows()[i].name) << i;
    }
    void captionsReadWhole()
    {
        QFETCH(int, index);
        const auto cut = lookAt(index, clipped);
        QVERIFY(cut);
        QVERIFY2(cut->isEmpty(), qPrintable(cut->join(QLatin1String("\n  "))));
    }

    // No caption lies under a control drawn above it: a label placed after another covers
    // the end of that one's text.
    void captionsAreNotCovered_data() { captionsReadWhole_data(); }
    void captionsAreNotCovered()
    {
        QFETCH(int, index);
        const auto hidden = lookAt(index, covered);
        QVERIFY(hidden);
        QVERIFY2(hidden->isEmpty(), qPrintable(hidden->join(QLatin1String("\n  "))));
    }

    // A window of its own in the task bar only where the program had one: the rest are tool
    // windows, which task bars leave out.
    void windowsStayOutOfTheTaskBar_data() { captionsReadWhole_data(); }
    void windowsStayOutOfTheTaskBar()
    {
        QFETCH(int, index);
        static const QStringList inTaskBar = {"EspionStart", "Usures", "OKTransfert", "OperationDuration"};
        const auto kind = lookAt(index, [](QWidget *w) {
            return std::pair(QString::fromLatin1(w->metaObject()->className()), w->windowType());
        });
        QVERIFY(kind);
        if (!inTaskBar.contains(kind->first))
            QVERIFY2(kind->second == Qt::Tool, qPrintable(kind->first));
    }
};
ORBELA_TEST(CaptionFitTest)
#include "tst_captionfit.moc"
