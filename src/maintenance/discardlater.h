#pragma once
#include "shell/forms.h"

// Unloads a window once the event being handled is over: a window closed by its own close
// box or button must outlive the handler that closed it.
void discardLater(Form *w);
