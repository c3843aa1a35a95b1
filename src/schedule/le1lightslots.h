#pragma once
// LE1's light-level steps inside its Asymmetric window, called by the Asymmetric runner:
// the window's start (after the start step), its end (in the close step, after the stop
// command) and the light control (every tick of the open window while LE1's LFC-2 sensor
// option is on; LE1 then has no restart watchdog).

class Runner;

void le1WindowStart(Runner &r);
void le1WindowEnd(Runner &r, bool ligne);
void le1LightControl(Runner &r);
