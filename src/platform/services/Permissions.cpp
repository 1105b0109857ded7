/*
 * Answers each permission query with true and ignores requests, keeping no state; a result that is
 * neither Denied nor Granted is named ShouldAsk.
 */
#include "platform/services/Permissions.h"

namespace platform {

const char* PermissionResultName(PermissionResult result) {
    switch (result) {
        case PermissionResult::Denied: return "Denied";
        case PermissionResult::Granted: return "Granted";
        default: return "ShouldAsk";
    }
}

bool Permissions::HasUserAuthorizedPermission(const std::string& permission) {
    (void)permission;
    return true;
}

void Permissions::RequestUserPermission(const std::string& permission) { (void)permission; }

}  // namespace platform
