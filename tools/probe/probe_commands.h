// The probe's commands that live beside its main file, each printing key=value lines and
// returning the probe's exit code.
#pragma once

#include <string>

// progress_display.cpp
int ShowProgress();
int HideProgress();

// hint_probe.cpp
int HintSize(const std::string& text);
int HintShape();
int HintWatch();
int HandReach();
