#pragma once
// The start-up: 100 ms after the main window opens, its one-shot Timer1 prepares the
// program (startup.cpp).
#include "windows/startuphooks.h"

#include <QString>

#include <array>
#include <functional>

// The main window's caption: "  Orbela Light Engine Control (RS232)        (PC version 1.98)".
QString mainCaption(const QString &version);
