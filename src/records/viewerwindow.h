#pragma once
#include "windows/forms.h"
#include "windows/windowplace.h"

// Unloads a viewer once the event that asked for it (its close box, its Quit) is over.
inline void dechargerPlusTard(Form *w) { discardLater(w); }

// Centres a viewer on the screen the first time it shows.
inline void centrerUneFois(QWidget *w, bool &centree) { centreOnce(w, centree); }
