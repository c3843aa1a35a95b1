#pragma once
// Where the datalogger reads LE1's light-level values, which another window shows (its
// thresholds H1 and H2 as typed, and the difference to the reference). The owner of that
// window fills these; an unset source reads as an empty text.
#include <QString>

#include <functional>

struct RecorderSources {
    std::function<QString()> h1; // threshold before 12 h, as typed
    std::function<QString()> h2; // threshold after 12 h, as typed
    std::function<QString()> diff; // Diff caption
    std::function<QString()> diffNorme; // Diff_Norme caption
};

RecorderSources &recorderSources();
