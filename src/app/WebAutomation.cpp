// The page's automation: window.vosket.script(text) plays a script of timed
// commands, its times counted from the call, and window.vosket.dump() gives
// the state as the headless dump prints it; window.vosket.locate(name)
// tells where a control is, for touches from outside.
#include <string>

#include "app/Script.h"
#include "platform/core/Engine.h"
#include "platform/core/Time.h"
#include "platform/ui/RectLayout.h"
#include "platform/web/PageBridge.h"
#include "stage/StageAutomation.h"

namespace {
// The last text handed back to the page; valid until the next call.
const char* Give(std::string text) {
    static std::string given;
    given = std::move(text);
    return given.c_str();
}
}  // namespace

const char* vosket_web_script(const char* text) {
    std::string error;
    Framework::ScriptRunner::Main().Load(text ? text : "", error, platform::Time::time());
    return Give(error);
}

const char* vosket_web_dump() { return Give(Framework::ScriptRunner::Main().DumpLine()); }

const char* vosket_web_locate(const char* name) {
    platform::Object* target = nullptr;
    std::string rect;
    if (Framework::UI::FindControlForTap(name ? name : "", target).empty() && target &&
        platform::RectLayout::Place(*target).valid) {
        platform::Vec2 c[4];
        platform::RectLayout::GetWorldCorners(*target, c);
        rect = std::to_string(c[0].x) + " " + std::to_string(c[0].y) + " " + std::to_string(c[2].x) + " " +
               std::to_string(c[2].y) + " " + std::to_string(platform::Screen::width()) + " " +
               std::to_string(platform::Screen::height());
    }
    return Give(rect);
}

const char* vosket_web_script_error() { return Give(Framework::ScriptRunner::Main().Error()); }
