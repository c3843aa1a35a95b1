#pragma once
// Ties the hardware-test window and the start-up debugger to the main window and to Quit.
void wireHardwareTests();
