// The run control's test world serves the timed-run tests too.
#include "../runcontrol/runrig.cpp"
