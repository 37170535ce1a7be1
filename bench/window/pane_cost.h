// What a Qt text pane holds for a text, put in each of the ways the window puts one in, for
// vardimo-window-bench --pane-cost.
#pragma once

#include <string>

// Prints one line "pane WAY LINES BYTES HEAP_BYTES" for the way, or for every way (each in a
// process of its own) when `way` is empty; 0 when it ran.
int runPaneCost(const std::string& program, const std::string& path, const std::string& way);
