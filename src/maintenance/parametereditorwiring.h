#pragma once
// Ties the parameter editor, its value-entry box, the read-settings window, the transfer
// note and the stop-code list to the main window, the link, the run control, the start-up,
// the alarm box and Quit.
void wireParameterEditor();
