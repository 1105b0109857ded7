#pragma once
// Script commands and the state dump of the advertisements, for headless
// runs:
//
//   <t> ad reward    the pending (or next) rewarded ad is watched to the end
//   <t> ad close     it is closed early
//   <t> ad fail      the next rewarded load fails
//
// The dump adds "ad": {"overlay", "countdown", "banner", "waiting"}.
namespace Framework {

void RegisterAdScriptCommands();

}  // namespace Framework
