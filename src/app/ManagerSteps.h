#pragma once
// The managers start-up builds after the framework (steps 6 to 13) and the
// teardown releases (steps 2 to 9), each as one operation, in their fixed
// order. A manager reports success or failure; a failing start-up step logs
// its line and ends start-up.
#include <functional>
#include <string>
#include <vector>

#include "platform/core/Object.h"

namespace Framework {

struct ManagerStep {
    int number;
    const char* name;
    const char* failLine;  // logged at information level; null for none
    std::function<bool(const platform::Ref<platform::Transform>& root)> run;
};

const std::vector<ManagerStep>& StartupManagerSteps();
const std::vector<std::function<void()>>& TeardownManagerSteps();

// What the player is told when a start-up step fails: the damaged table
// file by name, or the manager that could not be set up. One line.
std::string StartupFailureMessage(const ManagerStep& step);
// What the player reads when a template file cannot be read.
std::string DamagedTemplateMessage(const std::string& file);

// Before the first frame the application asks for the intro scene.
void RequestIntroScene();

}  // namespace Framework
