#pragma once
// Ties the parameter editor, its value-entry box and the stop-code list to the main
// window, the start-up, the alarm box and Quit.
void wireParameterEditor();
