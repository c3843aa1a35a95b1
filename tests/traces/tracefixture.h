#pragma once
// A trace picture as the main window has it, its pop-up menu as at start-up (Scroll
// checked), and the live trace with fakes for the controls it reads.
#include "shell/trace.h"
#include "platform/drivec.h"
#include "platform/picture.h"
#include "platform/twips.h"
#include "shell/tracepanes.h"
#include "state/module1.h"
#include "testenv.h"

#include <QStringList>

#include <array>

// The white grid of the eight-pane layout: one horizontal line, three vertical ones.
constexpr int kGridLineY = 2107;
constexpr std::array<int, 3> kGridLinesX{2335, 4670, 7005};
constexpr int kDarkBlueFill = 0x800000;

struct TraceFixture {
    TestEnv env;
    Picture pic;
    PaneMenu menu = PaneMenu::create(&pic);
    TracePanes panes;
    LiveTrace trace{panes};
    std::array<QString, 8> sht{};
    std::array<QString, 8> mode{};
    std::array<bool, 8> lfc2{};
    std::array<int, 8> restBoxShown{-1, -1, -1, -1, -1, -1, -1, -1};
    QStringList errors;

    explicit TraceFixture(bool withImgFolder = true)
    {
        placeTwips(&pic, 120, 3720, 9340, 4215);
        panes.attach(&pic, menu, {[this](int le, bool shown) { restBoxShown[std::size_t(le)] = shown; }});
        TraceSources src;
        src.shtCaption = [this](int le) { return sht[std::size_t(le)]; };
        src.modeCaption = [this](int le) { return mode[std::size_t(le)]; };
        src.lfc2Sensors = [this](int le) { return lfc2[std::size_t(le)]; };
        src.reportError = [this](const QString &line) { errors << line; };
        trace.setSources(src);
        // As start-up leaves them: data folder with Img, grid drawn, Scroll checked.
        M1.CheminDossier = QStringLiteral("C:\\Lamps");
        if (withImgFolder)
            drivec::makeFolder(QStringLiteral("C:\\Lamps\\Img"));
        M1.NumLESel = 1;
        panes.TracerGrilleEcran();
        menu.mnuScroll->setChecked(true);
    }

    // The single-screen layout, after its delayed black clear.
    void singleScreen()
    {
        menu.mnuMonoEcran->trigger();
        panes.Timer71_Timer();
    }

    // The readings of LE i's next frame.
    void values(int le, int mat, int lpc, int lfc, int vis, int ir, int rh, int lfc2v = 0, int lfc3v = 0)
    {
        M1.TempMAT[le] = u8(mat);
        M1.ValLPC[le] = u8(lpc);
        M1.ValLFC[le] = u8(lfc);
        M1.ValVIS[le] = u8(vis);
        M1.ValIR[le] = u8(ir);
        M1.ValRH[le] = u8(rh);
        M1.ValLFC2[le] = u8(lfc2v);
        M1.ValLFC3[le] = u8(lfc3v);
    }

    // Frames of LE i at position p, p + 1, ... with the same readings and phase, so the
    // last one draws level segments.
    void frames(int le, int p, int count = 2)
    {
        M1.PosTrace[le] = p;
        for (int k = 0; k < count; ++k)
            trace.TracerPanneauLE(le);
    }

    int at(int x, int y) const { return pic.point(x, y); }

    // Number of pixels of the colour inside the twip rectangle.
    int count(int x1, int y1, int x2, int y2, std::uint32_t color) const
    {
        int n = 0;
        for (int y = y1; y <= y2; y += kTwipsPerPixel)
            for (int x = x1; x <= x2; x += kTwipsPerPixel)
                n += pic.point(x, y) == int(color);
        return n;
    }

    // Pixels of the colour along a vertical line of the picture.
    int countColumn(int x, int y1, int y2, std::uint32_t color) const { return count(x, y1, x, y2, color); }
};
