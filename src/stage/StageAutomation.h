#pragma once
// Headless automation of the stage (see docs/automation.md).
#include <string>

#include "platform/core/Object.h"

namespace Framework::UI {

// Adds the "tap" command and the stage's dump fields to the script runner
// (once; also done before main runs).
void RegisterStageAutomation();

// The control a tap names: "NAME", "A/B" (a B somewhere under an A), with
// "#k" for the k-th match in depth-first order; the top-most popup first,
// then the current screen, hidden controls included. Empty on success, else
// the error.
std::string FindControlForTap(const std::string& target, platform::Object*& found);

}  // namespace Framework::UI
