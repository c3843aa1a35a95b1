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
#include "windows/boitedialogue.h"
#include "shell/configurationrs232.h"
#include "windows/fenquestion.h"
#include "shell/log.h"
#include "shell/paramlogicielvb.h"
#include "windows/textpicture.h"
#include "files/texttables.h"
#include "platform/twips.h"
#include "runcontrol/runcontrol.h"
#include "state/module1.h"
#include "silentlink.h"
#include "questions.h"
#include "testenv.h"
#include "testmain.h"
#include "timersheld.h"

#include <QAbstractButton>
#include <QAbstractSlider>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QScrollBar>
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
        {"Log with the I/O view, the lists full and a rest counting",
         [] {
             Log *log = startedProgram();
             ParamLogicielVB *s = settings();
             for (int i = 0; i < 8; ++i)
                 s->Check1[i]->setChecked(true);
             log->ActivDesacLgGraphique();
             log->AffichageEcranPrincipal(1);
             texttables::ListeIO();
             for (int i = 0; i < 8; ++i)
                 log->List3->addItem(QStringLiteral("123   COM(i) = 1   LE-%1").arg(i + 1));
             for (int i = 0; i < 8; ++i)
                 log->List4->addItem(QStringLiteral("LE%1  No communication with machine System!").arg(i + 1));
             M1.TrameRS[27][0] = 80;
             M1.VitesseM[0] = 100;
             log->Timer12_Timer();
             log->mnuIOListData_Click();
             log->Timer12_Timer();
             for (int i = 0; i < 8; ++i) {
                 M1.SecondesRepos[std::size_t(i)] = 89;
                 log->findChild<RunControl *>()->restTick(i);
             }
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
             q->Label1->setText(kDeleteQuestion);
             return static_cast<QWidget *>(q);
         }},
        {"FenQuestion, print",
         [] {
             auto *q = forms().get<FenQuestion>();
             q->Label1->setText(kPrintQuestion);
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
        {"Datalog2 for LE8",
         [] {
             M1.LEEcran = 7;
             auto *f = forms().get<Datalog2>();
             f->Timer4_Timer(); // the refresh its loading starts
             return static_cast<QWidget *>(f);
         }},
        {"LectureDatalogger2", [] { return static_cast<QWidget *>(forms().get<LectureDatalogger2>()); }},
        {"LectureDatalogger2 choosing a file",
         [] {
             auto *w = forms().get<LectureDatalogger2>();
             w->mnuDownloadFiles->trigger();
             for (int i = 1; i <= 31; ++i)
                 w->List1->addItem(QStringLiteral("LE-2_%1.12.2026.cvs").arg(i, 2, 10, QLatin1Char('0')));
             return static_cast<QWidget *>(w);
         }},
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

// The main window's login cover and panel hide what they lie over on purpose.
bool isLoginCover(QWidget *w, QWidget *window)
{
    auto *log = qobject_cast<Log *>(window);
    return log && (w == log->Picture10 || w == log->Picture12);
}

// Everything a control and its children paint, in `window` coordinates, with who paints it.
void paintedBy(QWidget *w, QWidget *window, QList<std::pair<QRect, QWidget *>> &out)
{
    if (w->isHidden() || w->isWindow())
        return;
    if (isLoginCover(w, window))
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

// What is drawn above a control: its later siblings and those of its parents.
QList<std::pair<QRect, QWidget *>> paintedAbove(QWidget *w, QWidget *window)
{
    QList<std::pair<QRect, QWidget *>> above;
    for (QWidget *a = w; a != window; a = a->parentWidget()) {
        const QObjectList siblings = a->parentWidget()->children();
        for (qsizetype i = siblings.indexOf(a) + 1; i < siblings.size(); ++i)
            if (auto *s = qobject_cast<QWidget *>(siblings[i]))
                paintedBy(s, window, above);
    }
    return above;
}

// Each shown control with a caption of its own, with that caption.
QList<std::pair<QWidget *, QString>> shownCaptions(QWidget *window)
{
    QList<std::pair<QWidget *, QString>> out;
    for (QWidget *w : window->findChildren<QWidget *>()) {
        const QString text = captionOf(w);
        if (!text.isEmpty() && w->isVisibleTo(window))
            out << std::pair(w, text);
    }
    return out;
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
    for (const auto &[w, text] : shownCaptions(window)) {
        const QRect ink = inkOf(w, text);
        const QRect letters = QRect(w->mapTo(window, ink.topLeft()), ink.size()) & shownPart(w, window);
        if (letters.isEmpty())
            continue;
        const QList<std::pair<QRect, QWidget *>> above = paintedAbove(w, window);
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
    for (const auto &[w, text] : shownCaptions(window)) {
        const QString why = misfit(w, text);
        if (!why.isEmpty())
            out << QStringLiteral("%1 \"%2\": %3").arg(placeOf(w, window), text, why);
    }
    return out;
}

// The controls of a kind that a window shows.
template <typename T>
QList<T *> shownIn(QWidget *window)
{
    QList<T *> out;
    for (T *w : window->findChildren<T *>())
        if (w->isVisibleTo(window))
            out << w;
    return out;
}

// One line per caption whose letters the window's edge, or a parent's, cuts off.
QStringList cutByEdges(QWidget *window)
{
    QStringList out;
    for (const auto &[w, text] : shownCaptions(window)) {
        const QRect ink = inkOf(w, text);
        const QRect letters(w->mapTo(window, ink.topLeft()), ink.size());
        // Letters wholly out of view belong to a part of the window shown on demand.
        const QRect shown = shownPart(w, window);
        if (shown.intersects(letters) && !shown.contains(letters))
            out << QStringLiteral("%1 \"%2\": cut by the edge of the window or a parent").arg(placeOf(w, window), text);
    }
    // A control half out of its window: one wholly outside is put away on purpose.
    for (QWidget *w : shownIn<QWidget>(window)) {
        if (qobject_cast<QAbstractScrollArea *>(w->parentWidget()) || isLoginCover(w, window))
            continue;
        const QRect r(w->mapTo(window, QPoint()), w->size());
        if (r.intersects(window->rect()) && !window->rect().contains(r))
            out << QStringLiteral("%1: %2 x %3 twips, cut by the edge of the window")
                       .arg(placeOf(w, window))
                       .arg(w->width() * 15)
                       .arg(w->height() * 15);
    }
    return out;
}

// One line per list line that does not show whole: a list shows whole every line it is sized
// for (the lines that begin in its view, less a sliver under a quarter of a line), its lines
// fit its width, and lines past its view have a scroll bar to reach them.
QStringList listLinesCut(QWidget *window)
{
    QStringList out;
    for (auto *l : shownIn<QListWidget>(window)) {
        const QString where = placeOf(l, window);
        const QRect view = l->viewport()->rect();
        const QFontMetrics fm(l->font());
        const int line = l->count() > 0 ? l->sizeHintForRow(0) : fm.height();
        const int whole = view.height() / line;
        const int rest = view.height() % line;
        // The line the view ends in: a sliver of it is no line the list is sized for, and one
        // whose letters show is whole.
        const int letters = (line + fm.height()) / 2;
        if (l->count() > whole && rest > line / 4 && rest < letters)
            out << QStringLiteral("%1: sized for %2 lines of %3 px, shows %4 px of the last")
                       .arg(where)
                       .arg(whole + 1)
                       .arg(line)
                       .arg(rest);
        const bool vScroll = l->verticalScrollBar()->isVisibleTo(l);
        const bool hScroll = l->horizontalScrollBar()->isVisibleTo(l);
        for (int i = 0; i < l->count(); ++i) {
            const QRect r = l->visualRect(l->model()->index(i, 0));
            if (!vScroll && r.bottom() > view.bottom()) {
                out << QStringLiteral("%1: line %2 of %3 cut at the bottom, no scroll bar").arg(where).arg(i + 1).arg(l->count());
                break;
            }
            const QString text = l->item(i)->text();
            if (!hScroll && !text.contains(QLatin1Char('\t')) &&
                fm.horizontalAdvance(text.trimmed()) > view.width() - 2 * l->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, l)) {
                out << QStringLiteral("%1: line %2 \"%3\" cut at the right").arg(where).arg(i + 1).arg(text);
                break;
            }
        }
    }
    return out;
}

// One line per text a picture box prints beyond its own edges.
QStringList printedTextsCut(QWidget *window)
{
    QStringList out;
    for (auto *p : shownIn<TextPicture>(window)) {
        const QFontMetrics fm(p->font());
        for (const TextPicture::Text &t : p->texts()) {
            const QString text = shownText(t.text, false);
            const QRect ink = fm.tightBoundingRect(text).translated(twipsToPx(t.x), twipsToPx(t.y) + fm.ascent());
            if (!p->rect().contains(ink))
                out << QStringLiteral("%1 \"%2\": printed past its edges").arg(placeOf(p, window), text);
        }
    }
    return out;
}

// What a control that takes input leaves in view: one line per list, slider, text box or
// picture box with text that a control drawn above it covers.
QStringList controlsCovered(QWidget *window)
{
    QStringList out;
    for (QWidget *w : window->findChildren<QWidget *>()) {
        const bool input = qobject_cast<QAbstractScrollArea *>(w) || qobject_cast<QAbstractSlider *>(w) ||
                           qobject_cast<QLineEdit *>(w) || qobject_cast<QComboBox *>(w);
        auto *tp = qobject_cast<TextPicture *>(w);
        if ((!input && !(tp && !tp->texts().isEmpty())) || !w->isVisibleTo(window))
            continue;
        if (qobject_cast<QAbstractScrollArea *>(w->parentWidget()) || qobject_cast<QComboBox *>(w->parentWidget()))
            continue; // a part of a list or a box
        const QRect own = QRect(w->mapTo(window, QPoint()), w->size()) & shownPart(w, window);
        if (own.isEmpty())
            continue;
        const QList<std::pair<QRect, QWidget *>> above = paintedAbove(w, window);
        for (const auto &[r, by] : above)
            if (r.intersects(own) && !w->isAncestorOf(by))
                out << QStringLiteral("%1: covered by %2").arg(placeOf(w, window), placeOf(by, window));
    }
    return out;
}

// Opens window `index` of the list, hands it to `look`, then closes every window again.
template <typename Look>
auto lookAt(int index, Look look) -> std::optional<decltype(look(nullptr))>
{
    TestEnv env;
    // The window as opened: no timer of the program changes a text while it is shown.
    const TimersHeld held;
    const QString oldDir = QDir::currentPath();
    QWidget *window = windows()[index].open();
    std::optional<decltype(look(nullptr))> seen;
    if (window) {
        // Laid out as shown: a window's layout places its client area only when it runs.
        // Shown, so that every layout, list view and scroll bar has the size a user sees.
        window->show();
        if (!QTest::qWaitForWindowExposed(window))
            return seen;
        seen = look(window);
    }
    QDir::setCurrent(oldDir);
    forms().destroyAll();
    return seen;
}

// The row's window, looked at by `look`, shows none of what `look` lists.
template <typename Look>
void expectNone(Look look)
{
    QFETCH(int, index);
    const auto found = lookAt(index, look);
    QVERIFY(found);
    QVERIFY2(found->isEmpty(), qPrintable(found->join(QLatin1String("\n  "))));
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
        expectNone(clipped);
    }

    // No caption lies under a control drawn above it: a label placed after another covers
    // the end of that one's text.
    void captionsAreNotCovered_data() { captionsReadWhole_data(); }
    void captionsAreNotCovered()
    {
        expectNone(covered);
    }

    // A caption reads whole inside its window: none runs past the window's edge.
    void captionsInsideTheirWindow_data() { captionsReadWhole_data(); }
    void captionsInsideTheirWindow()
    {
        expectNone(cutByEdges);
    }

    // Every line that a list is sized for shows whole, and a text printed in a picture box
    // stays inside it.
    void listLinesReadWhole_data() { captionsReadWhole_data(); }
    void listLinesReadWhole()
    {
        expectNone([](QWidget *w) { return listLinesCut(w) + printedTextsCut(w); });
    }

    // No list, slider, text box or printed text lies under a control drawn above it.
    void controlsAreNotCovered_data() { captionsReadWhole_data(); }
    void controlsAreNotCovered()
    {
        expectNone(controlsCovered);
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
