#pragma once
// The controller's parameter block: names, defaults and ranges of its 32 parameters.
#include <array>

// One parameter of the controller's block.
struct ParamBloc {
    const char *name;     // without padding; empty for the spare rows
    const char *defaut;
    const char *minTexte;
    const char *maxTexte;
};
extern const std::array<ParamBloc, 32> kBlocParam;
