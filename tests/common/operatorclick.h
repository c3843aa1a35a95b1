#pragma once
// An operator's start for a test that calls an operator's handler itself: made as the program
// makes one, by the click of a control wired to that handler.
#include "runcontrol/runcontrol.h"
#include "state/runcommand.h"

#include <QPushButton>

#include <functional>

inline void asOperatorClick(const std::function<void(const OperatorStart &)> &handler)
{
    QPushButton control;
    onOperatorStart(&control, &control, handler);
    control.click();
}

// The operator's Start of LE index j as the Start buttons give it (`runAndRead`): checked at
// its click, its 1 given with it, its read after.
inline StartOutcome startByClick(int j)
{
    StartOutcome outcome = StartOutcome::Refused;
    asOperatorClick([&](const OperatorStart &s) { outcome = runAndRead(s, j); });
    return outcome;
}
