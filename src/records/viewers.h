#pragma once
// The record viewers' connections to the rest of the program: the main window's menu
// items and Quit's closers.
void wireViewers();
