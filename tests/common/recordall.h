#pragma once
// The datalogger recording every LE with every field, through the recorder window's own buttons.
#include "records/datalog2.h"
#include "windows/forms.h"
#include "state/module1.h"

#include <QPushButton>

inline void recordAllEngines()
{
    Datalog2 *d = forms().get<Datalog2>();
    for (int j = 0; j < 8; ++j) {
        M1.LEEcran = j;
        d->Timer4_Timer();
        d->TotalSelection->click();
        d->DatalogActivation->click();
    }
}
