#pragma once
// While the login panel waits for a password the program takes no command that starts an LE,
// arms a run mode or changes a setting, from whatever window it comes; a stop is always taken.
namespace operatorlock {
bool locked();
void setLocked(bool locked);
} // namespace operatorlock
