#include "shell/trace.h"

#include "platform/colors.h"
#include "platform/drivec.h"
#include "platform/picture.h"
#include "platform/textfile.h"
#include "shell/paramlogicielvb.h"
#include "shell/tracepanes.h"
#include "state/module1.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace {

// What differs between the light engines' trace steps; everything else is shared.
struct Traits {
    const char *modeLabel; // schedule label read for the "Asym" line; "" draws no such line
    int bandTop; // top of the phase band, in units of EchelleY
    bool labelAfterBand; // the start label is written after the band and the rest line
    bool lfc3OverLfc2; // LFC-3 drawn after LFC-2
    bool blankBeforeNumbers; // numbers written with a blank in front of zero or more
    bool restLabelAbove; // rest temperature written EchelleY + 50 above its points, else 50 below
    int lpcLevel; // LPC line at level lpcLevel - N
    bool lfcLabelNearLine; // "15" written 45 above the LFC line, else at level 255 - 85 twips
    bool visLabelFromLine; // VIS value 85 above its line, else at level 255 less M twips less 85
    bool singleScreen; // has the single-screen layout
    bool idleBox; // black box on the picture for every frame in phase 0
};

constexpr std::array<Traits, 8> kTraits{{
    {"", 25, true, true, false, true, 255, true, false, true, true}, // LE1
    {"Label2", 28, false, false, false, false, 256, false, false, false, false}, // LE2
    {"Label11", 28, false, false, false, false, 256, false, false, false, false}, // LE3
    {"Label17", 28, false, false, false, false, 256, false, false, false, false}, // LE4
    {"Label18", 28, false, false, true, false, 256, false, true, false, false}, // LE5
    {"Label19", 28, false, false, true, false, 256, false, false, false, false}, // LE6
    {"Label120", 28, false, false, true, false, 256, false, true, false, false}, // LE7
    {"Label121", 28, false, false, true, false, 256, false, true, false, false}, // LE8
}};

enum class Shown { Always, Lfc2Sensors, EightPanes, Sht };

struct Segment {
    PerLE<i16> Module1::*now;
    PerLE<i16> Module1::*prev;
    std::uint32_t color;
    Shown shown;
};

constexpr Segment kMAT{&Module1::PtMAT, &Module1::PtMATPrec, 0x00FFFF, Shown::Always};
constexpr Segment kLFC3{&Module1::PtLFC3, &Module1::PtLFC3Prec, 0x0000FF, Shown::Lfc2Sensors};
constexpr Segment kLFC2{&Module1::PtLFC2, &Module1::PtLFC2Prec, 0xFFFFFF, Shown::Lfc2Sensors};
constexpr Segment kVIS{&Module1::PtVIS, &Module1::PtVISPrec, 0xFFFFFF, Shown::EightPanes};
constexpr Segment kIR{&Module1::PtIR, &Module1::PtIRPrec, 0x6464FF, Shown::EightPanes};
constexpr Segment kRH{&Module1::PtRH, &Module1::PtRHPrec, 0xFFAA00, Shown::EightPanes};
constexpr Segment kLFC{&Module1::PtLFC, &Module1::PtLFCPrec, 0x00FF00, Shown::Always};
constexpr Segment kLPC{&Module1::PtLPC, &Module1::PtLPCPrec, 0xFF00FF, Shown::Always};
constexpr Segment kSHT{&Module1::PtSHTAff, &Module1::PtSHTAffPrec, 0xB0CDFF, Shown::Sht};

// Later segments lie over earlier ones.
constexpr std::array<Segment, 9> kOrder{kMAT, kLFC3, kLFC2, kVIS, kIR, kRH, kLFC, kLPC, kSHT};
constexpr std::array<Segment, 9> kOrderLfc3Over{kMAT, kLFC2, kLFC3, kVIS, kIR, kRH, kLFC, kLPC, kSHT};

constexpr std::uint32_t kYellow = 0x00FFFF;
constexpr std::uint32_t kLabelGrey = 0x808080;
constexpr std::uint32_t kMagenta = 0xFF00FF;
constexpr std::uint32_t kDarkGreen = 0x008000;
constexpr std::uint32_t kLightGrey = 0xC0C0C0;

// Grey of the band ahead of the newest point; phases without a band give -1.
int bandColor(int phase)
{
    switch (phase) {
    case 2: return 0x232323;
    case 3: return 0x3C3C3C;
    case 4: return 0x4B4B4B;
    case 5: return 0x000000;
    case 6: return 0x575757;
    default: return -1;
    }
}

// One frame of one pane on the picture. Drawing stays within the pane's value range
// (levels 0 to 256), so a doubled temperature never reaches the pane above.
class Step {
public:
    Step(Picture &pic, const Traits &t, const panes::PanneauTrace &g)
        : pic_(pic), t_(t), g_(g), top_(g.y(256)), bottom_(g.y(0))
    {
    }

    void text(int x, int y, const QString &s, std::uint32_t color)
    {
        pic_.setForeColor(color);
        pic_.setCurrentX(x);
        pic_.setCurrentY(y);
        pic_.print(s);
    }

    QString number(int v) const
    {
        const QString s = QString::number(v);
        return t_.blankBeforeNumbers && v >= 0 ? QLatin1Char(' ') + s : s;
    }

    // A row of points every 60 twips over the pane's width; false (nothing drawn) when the
    // level lies outside the pane.
    bool dotted(int y, std::uint32_t color)
    {
        if (y < top_ || y > bottom_)
            return false;
        pic_.psetRow(g_.Xo, g_.Xo + g_.Largeur, 60, y, color);
        return true;
    }

    // A line cut to the pane's value range.
    void segment(int x1, int y1, int x2, int y2, std::uint32_t color)
    {
        double t0 = 0.0;
        double t1 = 1.0;
        const int dy = y2 - y1;
        if (dy == 0) {
            if (y1 < top_ || y1 > bottom_)
                return;
        } else {
            const double ta = double(top_ - y1) / dy;
            const double tb = double(bottom_ - y1) / dy;
            t0 = std::max(t0, std::min(ta, tb));
            t1 = std::min(t1, std::max(ta, tb));
            if (t0 > t1)
                return;
        }
        auto at = [&](double t, int &x, int &y) {
            x = int(std::lround(x1 + t * (x2 - x1)));
            y = std::clamp(int(std::lround(y1 + t * dy)), top_, bottom_);
        };
        int ax, ay, bx, by;
        at(t0, ax, ay);
        at(t1, bx, by);
        pic_.line(ax, ay, bx, by, color);
    }

    Picture &pic_;
    const Traits &t_;
    const panes::PanneauTrace &g_;
    const int top_;
    const int bottom_;
};

} // namespace

int leadingNumber(const QString &text)
{
    // As a label's caption reads as a number: blanks, a sign, digits, a decimal point, an
    // exponent; whatever follows is ignored.
    int i = 0;
    const int n = int(text.size());
    auto digit = [&](int k) { return k < n && text[k].isDigit(); };
    while (i < n && (text[i] == QLatin1Char(' ') || text[i] == QLatin1Char('\t')))
        ++i;
    const int start = i;
    if (i < n && (text[i] == QLatin1Char('+') || text[i] == QLatin1Char('-')))
        ++i;
    const int mantissa = i;
    while (digit(i))
        ++i;
    if (i < n && text[i] == QLatin1Char('.')) {
        ++i;
        while (digit(i))
            ++i;
    }
    if (i == mantissa || (i == mantissa + 1 && text[mantissa] == QLatin1Char('.')))
        return 0;
    if (i < n && (text[i] == QLatin1Char('E') || text[i] == QLatin1Char('e'))) {
        int k = i + 1;
        if (k < n && (text[k] == QLatin1Char('+') || text[k] == QLatin1Char('-')))
            ++k;
        if (digit(k)) {
            while (digit(k))
                ++k;
            i = k;
        }
    }
    bool ok = false;
    const double v = text.mid(start, i - start).toDouble(&ok);
    if (!ok || !std::isfinite(v))
        return 0;
    // Halves go to the even number.
    return int(std::clamp(std::nearbyint(v), -32768.0, 32767.0));
}

LiveTrace::LiveTrace(TracePanes &panes) : panes_(panes) {}

void LiveTrace::setSources(TraceSources sources) { sources_ = std::move(sources); }

const char *LiveTrace::modeLabelName(int le) { return kTraits.at(std::size_t(le)).modeLabel; }

QString LiveTrace::imagePath(int le)
{
    return M1.CheminDossier + QStringLiteral("\\Img\\LE") + QString::number(le + 1) + QStringLiteral("-0000.bmp");
}

void LiveTrace::afterDecode(int le)
{
    if (le < 0 || le >= kLECount || !kTraits[std::size_t(le)].idleBox || M1.PhaseLE[le] != 0)
        return;
    if (Picture *pic = panes_.picture())
        pic->box(345, 259, 445, 275, vb::Black, true);
}

void LiveTrace::TracerPanneauLE(int le)
{
    if (le < 0 || le >= kLECount)
        return;
    const Traits &t = kTraits[std::size_t(le)];

    // The frame's values: raw readings, MAT doubled, SHT as its cell shows it.
    M1.PtMAT[le] = i16(2 * M1.TempMAT[le]);
    M1.PtLFC3[le] = M1.ValLFC3[le];
    M1.PtLFC2[le] = M1.ValLFC2[le];
    M1.PtVIS[le] = M1.ValVIS[le];
    M1.PtIR[le] = M1.ValIR[le];
    M1.PtRH[le] = M1.ValRH[le];
    M1.PtLFC[le] = M1.ValLFC[le];
    M1.PtLPC[le] = M1.ValLPC[le];
    M1.PtSHTAff[le] = i16(sources_.shtCaption ? leadingNumber(sources_.shtCaption(le)) : 0);

    Picture *pic = panes_.picture();
    if (M1.TraceFigee[le] != 0 || !pic)
        return;

    const bool single = t.singleScreen && panes_.singleScreen();
    const panes::PanneauTrace g = panes::panneauTrace(le, single);
    const int e = g.EchelleY;
    const int pas = g.Pas;
    const int n = le + 1;
    const int p = M1.PosTrace[le];
    const int phase = M1.PhaseLE[le];
    const bool lfc2 = sources_.lfc2Sensors ? sources_.lfc2Sensors(le)
                                           : settings()->Check4[std::size_t(le)]->checkState() == Qt::Checked;
    Step s(*pic, t, g);

    static const QString kFont = QStringLiteral("Terminal");
    if (pic->fontName() != kFont)
        pic->setFontName(kFont);
    if (pic->fontSize() != 6.0)
        pic->setFontSize(6.0);

    auto startLabel = [&] {
        if (p < 7)
            s.text(single ? 8840 : g.Xo + 280 * pas, g.Yo + e + 45, QStringLiteral("LE") + QString::number(n),
                   kLabelGrey);
    };

    if (!t.labelAfterBand)
        startLabel();

    if (const int grey = bandColor(phase); grey >= 0)
        pic->line(g.x(p) + 8, g.Yo + t.bandTop * e, g.x(p) + 8, g.Yo + 263 * e, std::uint32_t(grey));
    if (phase == 6) {
        const int rest = M1.TempRefRepos[le];
        const int y = g.Yo + 256 * e - 2 * rest * e;
        if (s.dotted(y, kYellow))
            s.text(g.Xo + 265 * pas, t.restLabelAbove ? y - e - 50 : y + 50, s.number(rest) + QStringLiteral(" C"),
                   vb::White);
    }

    if (t.labelAfterBand)
        startLabel();

    const auto &order = t.lfc3OverLfc2 ? kOrderLfc3Over : kOrder;
    if (p > 1) {
        for (const Segment &seg : order) {
            const bool shown = seg.shown == Shown::Always || (seg.shown == Shown::Lfc2Sensors && lfc2)
                || (seg.shown == Shown::EightPanes && !single) || (seg.shown == Shown::Sht && M1.LETraceSHT == n);
            if (shown)
                s.segment(g.x(p) - pas, g.y((M1.*seg.prev)[le]), g.x(p), g.y((M1.*seg.now)[le]), seg.color);
        }
    }
    for (const Segment &seg : order)
        (M1.*seg.prev)[le] = (M1.*seg.now)[le];

    if (phase < 6) {
        const int labelX = g.Xo + 265 * pas;
        if (M1.RepereLPC == 1) {
            const int level = M1.NivRefLPC[le];
            const int y = g.Yo + (t.lpcLevel - level) * e;
            if (s.dotted(y, kMagenta))
                s.text(labelX, y - 85, s.number(level), vb::White);
            M1.RepereLPC = 0;
        }
        if (M1.RepereLFC == 1) {
            const int y = g.Yo + 255 * e - 15 * e;
            if (s.dotted(y, kDarkGreen))
                s.text(labelX, t.lfcLabelNearLine ? y - 45 : g.Yo + 255 * e - 85, s.number(15), vb::White);
            M1.RepereLFC = 0;
        }
        // The single screen has no VIS trace; the request waits for another pane.
        if (M1.RepereVIS == 1 && !single) {
            const int level = M1.NivRefVIS[le];
            const int y = g.Yo + 255 * e - level * e;
            if (s.dotted(y, kLightGrey))
                s.text(labelX, t.visLabelFromLine ? y - 85 : g.Yo + 255 * e - level - 85, s.number(level), vb::White);
            M1.RepereVIS = 0;
        }
        if (*t.modeLabel && lfc2 && sources_.modeCaption && sources_.modeCaption(le) == QLatin1String("Asym"))
            s.dotted(g.Yo + 255 * e - M1.CalLFC2[le] * e, vb::White);
    }

    if (p > g.PosTraceMax) {
        if (panes_.scrollChecked()) {
            M1.PosTrace[le] = 1;
            if (single) {
                pic->box(0, 0, panes::kWidth, panes::kHeight - 1, vb::Black, true);
            } else {
                // Its own pane: the pane the operator pressed stays the menu's.
                panes_.ColorRetard(le);
                panes_.TracerGrilleEcran();
            }
        }
    } else {
        M1.PosTrace[le] = p + 1;
    }

    if (phase != M1.PhasePrec[le]) {
        const int x = g.x(M1.PosTrace[le]);
        pic->line(x, g.Yo, x, g.Yo + 5 * e, kYellow);
        s.text(x - 20 * pas, g.Yo + 10 * e, s.number(phase), kYellow);
        if (phase == 6) {
            // The reply has gone already: a picture that cannot be saved is reported (once
            // until one is saved there again), and the change is recorded all the same so
            // the next frame does not try again.
            const QString path = imagePath(le);
            const QString local = drivec::toLocal(path);
            if (textfile::failureToTell(local, pic->saveBmp(local))) {
                const QString line = QStringLiteral("LE") + QString::number(n) + QStringLiteral("  Trace image not saved: ") + path;
                if (sources_.reportError)
                    sources_.reportError(line);
                else
                    qWarning("%s", qPrintable(line));
            }
        }
        M1.PhasePrec[le] = u8(phase);
    }
}

LiveTrace &liveTrace()
{
    static LiveTrace trace(tracePanes());
    return trace;
}
