#pragma once
// The run control's rig on the main window, wired as the program wires it.
#include "runrig.h"
#include "shell/log.h"
#include "shell/wiring.h"
#include "windows/forms.h"

struct MainRunRig : RunRig {
    MainRunRig() : RunRig([] { wireProgram(forms().get<Log>()); }) {}
    Log *log = forms().get<Log>();
};
