#pragma once
// Runtime permissions, behind the interface a phone's permission service
// implements. The desktop has no storage permissions: everything is granted
// and a request has nothing to ask.
#include <string>

namespace platform {

// A service's answer about a permission it needed.
enum class PermissionResult { Denied = 0, Granted = 1, ShouldAsk = 2 };
const char* PermissionResultName(PermissionResult result);

class Permissions {
public:
    static bool HasUserAuthorizedPermission(const std::string& permission);
    // Asks the player without waiting for the answer.
    static void RequestUserPermission(const std::string& permission);
};

}  // namespace platform
