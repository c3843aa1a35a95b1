#pragma once
// Connects the LE Data window and the wear-counter window to the rest of the program.
void wireCalibration();
