#pragma once
// The live trace of a light engine: after each reply its frame handler draws the frame as
// one step to the right in the LE's pane of the trace picture (LE1 also over the whole
// picture in the single-screen layout), marks phase changes and saves the picture as
// Img\LE<n>-0000.bmp when the LE enters phase 6.

#include <QString>

#include <functional>

class TracePanes;

// What the trace reads of other windows' controls, and where it reports.
struct TraceSources {
    // Caption of the LE's SHT cell, Log.Label41(le); its leading number is traced.
    std::function<QString(int le)> shtCaption;
    // Caption of the LE's run-mode label in the schedule window ("Asym" draws the LFC-2
    // reference line); see modeLabelName().
    std::function<QString(int le)> modeCaption;
    // True while the LE's LFC-2 sensor box ParamLogicielVB.Check4(le) has the value 1.
    // Unset: read from the software settings window.
    std::function<bool(int le)> lfc2Sensors;
    // One line for the error list (Log.List4).
    std::function<void(const QString &line)> reportError;
};

class LiveTrace {
public:
    explicit LiveTrace(TracePanes &panes);
    void setSources(TraceSources sources);

    // The trace step of LE `le` (0..7): the frame handler's last step for every frame it
    // answered, after the reply and the "Ready" time-out. Never throws; an image that
    // cannot be written is reported once through reportError.
    void TracerPanneauLE(int le);

    // Decode step: for LE1 in phase 0 the small black box on the picture, whatever the
    // marker, the pane's frozen state or the layout. Nothing for the other LEs.
    void afterDecode(int le);

    // "C:\...\Img\LE<n>-0000.bmp" of the data folder.
    static QString imagePath(int le);
    // The schedule window's run-mode label of the LE ("" for LE1, which draws no such line).
    static const char *modeLabelName(int le);

private:
    TracePanes &panes_;
    TraceSources sources_;
};

// The leading number of a text, as a label shows it, rounded to a whole number (halves to
// even); 0 when the text starts with no number ("---").
int leadingNumber(const QString &text);

// The trace of the main window's panes.
LiveTrace &liveTrace();
