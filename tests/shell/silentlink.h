#pragma once
// A watched light engine that has been silent long enough: the main window's next status tick
// raises the no-communication alarm box.
#include "platform/colors.h"
#include "windows/boitedialogue.h"
#include "shell/log.h"
#include "shell/paramlogicielvb.h"
#include "state/module1.h"

inline BoiteDialogue *raiseNoCommunication(Log *log, int le)
{
    ParamLogicielVB *s = settings();
    s->Check3->setChecked(true);
    s->Check1[std::size_t(le)]->setChecked(true);
    setBackColor(log->Label21[std::size_t(le)], kButtonFace);
    M1.CompteSansComm[std::size_t(le)] = 25;
    log->Timer12_Timer();
    return forms().get<BoiteDialogue>();
}
