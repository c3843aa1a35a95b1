#pragma once
// An operator's start for a test that calls an operator's handler itself: made as the program
// makes one, by the click of a control wired to that handler.
#include "state/runcommand.h"

#include <QPushButton>

#include <functional>

inline void parClic(const std::function<void(const OperatorStart &)> &handler)
{
    QPushButton control;
    onOperatorStart(&control, &control, handler);
    control.click();
}
