// The page's automation: window.vosket.script(text) plays a script of timed
// commands, its times counted from the call, and window.vosket.dump() gives
// the state as the headless dump prints it; window.vosket.locate(name)
// tells where a control is, for touches from outside.
#ifdef __EMSCRIPTEN__
#include <emscripten.h>

#include <string>

#include "app/Script.h"
#include "platform/core/Engine.h"
#include "platform/core/Time.h"
#include "platform/ui/RectLayout.h"
#include "stage/StageAutomation.h"

namespace {
// The page's text, copied out of JavaScript (no allocator is exported).
std::string TakeText() {
    const int bytes = EM_ASM_INT({ return lengthBytesUTF8(Module.vosketIn || ""); });
    std::string text(static_cast<size_t>(bytes) + 1, '\0');
    EM_ASM({ stringToUTF8(Module.vosketIn || "", $0, $1); }, text.data(), bytes + 1);
    text.resize(static_cast<size_t>(bytes));
    return text;
}

void GiveText(const std::string& text) {
    EM_ASM({ Module.vosketOut = UTF8ToString($0); }, text.c_str());
}
}  // namespace

extern "C" {
// Module.vosketIn holds the script; Module.vosketOut gets "" or the error.
EMSCRIPTEN_KEEPALIVE void vosket_web_script() {
    std::string error;
    Framework::ScriptRunner::Main().Load(TakeText(), error, platform::Time::time());
    GiveText(error);
}

EMSCRIPTEN_KEEPALIVE void vosket_web_dump() { GiveText(Framework::ScriptRunner::Main().DumpLine()); }

// Module.vosketIn names a control as "tap" does; Module.vosketOut gets its
// rectangle "left bottom right top screenWidth screenHeight" in screen
// pixels (origin bottom left), or "" when it is not there.
EMSCRIPTEN_KEEPALIVE void vosket_web_locate() {
    platform::Object* target = nullptr;
    std::string rect;
    if (Framework::UI::FindControlForTap(TakeText(), target).empty() && target &&
        platform::RectLayout::Place(*target).valid) {
        platform::Vec2 c[4];
        platform::RectLayout::GetWorldCorners(*target, c);
        rect = std::to_string(c[0].x) + " " + std::to_string(c[0].y) + " " + std::to_string(c[2].x) + " " +
               std::to_string(c[2].y) + " " + std::to_string(platform::Screen::width()) + " " +
               std::to_string(platform::Screen::height());
    }
    GiveText(rect);
}

// The error of the last scripted line that failed, "" when none did.
EMSCRIPTEN_KEEPALIVE void vosket_web_script_error() { GiveText(Framework::ScriptRunner::Main().Error()); }
}
#endif
