#pragma once
// LE1's light-level steps inside its Asymmetric window, called by the Asymmetric runner:
// the window's start (after the start step) and the light control (every tick of the open
// window while LE1's LFC-2 sensor option is on; LE1 then has no restart watchdog). Its end is
// the close step's stop (AsymWindowClose).

class Runner;

void le1WindowStart(Runner &r);
void le1LightControl(Runner &r);
