#pragma once
// The gate of the operator's commands. While the login panel waits for a password it is
// closed: every command that starts or arms an LE, switches a lamp or relay on, or changes a
// setting or a stored value asks it where the command acts (not at a control), so it is
// refused from whatever window, control, key or menu it comes. A stop never asks it, nor does
// the main window's File, Quit: it ends the program as at any time, and so writes the
// selection and the day-strip images, which hold what was set before the lock.
// docs/window-close.md lists the commands that ask.
namespace operatorlock {
// The gate is closed.
bool locked();
void setLocked(bool locked);
} // namespace operatorlock
