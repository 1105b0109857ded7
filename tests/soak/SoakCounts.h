#pragma once
// What a long run must keep flat: the scene's objects and sequences, the
// effect pool, the pooled sound sources, the cached assets and open fonts,
// and the resident memory; and a play script that repeats a round of
// feeding, purchases, rain, popups and ads for as long as asked.
#include <algorithm>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/Script.h"
#include "effect/EffectMgr.h"
#include "platform/core/Input.h"
#include "platform/ui/RectLayout.h"
#include "stage/StageAutomation.h"
#include "platform/core/Object.h"
#include "platform/resources/Assets.h"
#include "platform/ui/Text.h"
#include "sound/SoundMgr.h"

namespace soak {

// A "Vm...:" line of /proc/self/status in kB; 0 where there is none.
inline long StatusKb(const char* field) {
    std::ifstream in("/proc/self/status");
    std::string line;
    const std::string key = std::string(field) + ":";
    while (std::getline(in, line))
        if (line.rfind(key, 0) == 0) return std::stol(line.substr(key.size()));
    return 0;
}

struct Counts {
    double t = 0;
    long objects = 0, sequences = 0, effects = 0, sources = 0;
    long textures = 0, clips = 0, templates = 0, fonts = 0;
    long rssKb = 0;

    static constexpr const char* kNames[] = {"objects", "sequences", "effects", "sources",
                                             "textures", "clips", "templates", "fonts"};
    static constexpr int kCountNum = 8;
    long At(int k) const {
        const long v[] = {objects, sequences, effects, sources, textures, clips, templates, fonts};
        return v[k];
    }

    static Counts Take(double t) {
        Counts c;
        c.t = t;
        platform::World& world = platform::World::Current();
        c.objects = static_cast<long>(world.ObjectCount());
        c.sequences = static_cast<long>(world.sequences().Count());
        if (Framework::EffectMgr::Exists()) {
            const Framework::EffectMgr& fx = Framework::EffectMgr::Instance();
            for (const auto* dic : {&fx.autoReleaseEffectDic, &fx.sleepEffectDic})
                if (*dic)
                    for (const auto& [name, queue] : **dic) c.effects += static_cast<long>(queue.size());
        }
        if (Framework::SoundMgr::Exists()) {
            const Framework::SoundMgr& sound = Framework::SoundMgr::Instance();
            for (const auto& group : sound.SoundGroups())
                for (const auto* list : {sound.UsedSources(group.GroupName), sound.IdleSources(group.GroupName)})
                    if (list) c.sources += static_cast<long>(list->size());
        }
        platform::Assets& assets = platform::Assets::Main();
        c.textures = static_cast<long>(assets.TextureCount());
        c.clips = static_cast<long>(assets.ClipCount());
        c.templates = static_cast<long>(assets.TemplateCount());
        c.fonts = static_cast<long>(platform::FontLibrary::Main().OpenFontCount());
        c.rssKb = StatusKb("VmRSS");
        return c;
    }

    std::string Line() const {
        std::ostringstream out;
        out << "t=" << static_cast<long>(t);
        for (int k = 0; k < kCountNum; ++k) out << " " << kNames[k] << "=" << At(k);
        out << " rss_kb=" << rssKb;
        return out.str();
    }
};

// Flat after warm-up: the samples are split after `warmup` of the run into
// an early and a late half; nothing in the late half may exceed the most
// the early half reached (memory: by more than slackKb). Empty when flat,
// else what grew.
inline std::string Growth(const std::vector<Counts>& samples, double warmup = 0.2, long slackKb = 4096) {
    if (samples.size() < 6) return "too few samples";
    const size_t from = static_cast<size_t>(samples.size() * warmup);
    const size_t mid = from + (samples.size() - from) / 2;
    std::string grew;
    auto maxOf = [&](size_t a, size_t b, auto get) {
        long m = 0;
        for (size_t i = a; i < b; ++i) m = std::max(m, get(samples[i]));
        return m;
    };
    for (int k = 0; k < Counts::kCountNum; ++k) {
        auto get = [k](const Counts& c) { return c.At(k); };
        const long early = maxOf(from, mid, get), late = maxOf(mid, samples.size(), get);
        if (late > early)
            grew += std::string(Counts::kNames[k]) + " " + std::to_string(early) + " -> " + std::to_string(late) + "; ";
    }
    auto rss = [](const Counts& c) { return c.rssKb; };
    const long early = maxOf(from, mid, rss), late = maxOf(mid, samples.size(), rss);
    if (late > early + slackKb)
        grew += "rss_kb " + std::to_string(early) + " -> " + std::to_string(late) + "; ";
    return grew;
}

// "tap-if NAME": a tap when the control is there, nothing otherwise, so
// a long run goes on when a popup's answer differs from the usual one.
inline void RegisterSoftTap() {
    Framework::ScriptRunner::RegisterCommand("tap-if", [](const Framework::ScriptLine& line) -> std::string {
        if (line.args.size() != 1) return "tap-if takes NAME";
        platform::Object* target = nullptr;
        if (!Framework::UI::FindControlForTap(line.args[0], target).empty()) return {};
        if (!platform::RectLayout::Place(*target).valid) return {};
        platform::Vec2 corners[4];
        platform::RectLayout::GetWorldCorners(*target, corners);
        const platform::Vec2 centre = (corners[0] + corners[2]) * 0.5f;
        platform::InputState::Main().TouchDown(0, centre);
        Framework::ScriptRunner::Main().Later(1, [centre] { platform::InputState::Main().TouchUp(0, centre); });
        return {};
    });
}

// Rounds of play of `round` seconds from `start` until `end`: every slot
// fed every few seconds; a purchase from the store into the round's item
// slot (slots taken in turn, so an item has gone before its slot comes
// round again); the options popup opened and closed; the firewood panel
// closed and opened again (it opens before the first round); rain and sun for the weather draws that come
// every 180 s; a photo pick when the run has a picture to pick.
inline std::string PlayScript(double start, double end, double round, const std::string& pickFile = "") {
    std::ostringstream s;
    s.setf(std::ios::fixed);
    s.precision(2);
    s << start - 1 << " tap btn_firewood\n";
    int n = 0;
    for (double r = start; r + round <= end + 1e-9; r += round, ++n) {
        const int slot = 1 + n % 8;
        s << r << " tap btn_store\n" << r + 1 << " tap-if btn_slot_pos_" << slot << "\n";
        s << r + 2 << " tap-if Item_1\n" << r + 3 << " tap-if btn_ok\n" << r + 4 << " tap-if btn_confirm\n";
        s << r + 5 << " tap-if btn_close\n" << r + 5.5 << " tap-if btn_close\n";
        s << r + 6 << " draw " << (n % 2 ? 90 : 10) << "\n";
        s << r + 8 << " tap btn_settings\n" << r + 10 << " tap-if btn_Back\n";
        if (!pickFile.empty()) s << r + 11 << " pick " << pickFile << "\n";
        s << r + 12 << " tap btn_firewood\n" << r + 12.5 << " tap btn_firewood\n";
        for (double t = r + 13; t < r + round - 1; t += 2)
            for (int k = 1; k <= 4; ++k) s << t + 0.25 * k << " tap img_wood_" << k << "\n";
    }
    return s.str();
}

}  // namespace soak
