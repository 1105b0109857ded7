// vosket-stagepreview: builds the stage screen and its skin from their
// templates, plays a state of the fire's animator and saves what the canvas
// draws, so the stage can be judged by eye without running the game.
//
//   vosket-stagepreview /tmp/stage --state Fire_Step_5 --time 3
//       [--then Firewood_Put_2 --then-time 0.6] [--zoom 1.5]
//       [--show obj_firewood,glow_1] [--hide gage] [--set txt_happypoint=300]
//       [--fx firedirt_FX=Prefabs/fx/Fire_5] [--play Photo_Burn_P=Photo_Burn]
//       [--sizes 1080x1920,540x960] [--items]
//
// Writes <prefix>_<w>x<h>.png for each size. --show and --hide take node
// names; a trailing * matches every name with that prefix. --items stands
// the equipment art in the eight item slots.
#include <SDL.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/Object.h"
#include "platform/core/Time.h"
#include "platform/headless/HeadlessBackend.h"
#include "platform/media/Animation.h"
#include "platform/media/Animator.h"
#include "platform/media/Camera.h"
#include "platform/media/ParticleSystem.h"
#include "platform/media/Renderer.h"
#include "platform/media/Tween.h"
#include "platform/resources/Assets.h"
#include "platform/resources/ResourceStore.h"
#include "platform/resources/Template.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "ui/LocalizationMgr.h"

using namespace platform;

namespace {

// Runs one scripted simulation of a stage screen and photographs its final moment at several
// canvas sizes. Options are collected first, then template readers are registered, the screen and
// skin are instantiated, and visibility, texts, effects and clips are applied to the node tree.
// Only then does the clock advance in fixed steps, through the first animator state and optionally
// a second. The drawing loop does not step time, so every size shows the same instant.
// Comma-separated options go through one splitter that drops empty entries, so a stray comma does
// no harm.
std::vector<std::string> Split(const std::string& s, char sep) {
    std::vector<std::string> out;
    std::stringstream ss(s);
    std::string item;
    while (std::getline(ss, item, sep))
        if (!item.empty()) out.push_back(item);
    return out;
}

// Every node under root whose name matches (a trailing * is a prefix).
void Matching(Object& root, const std::string& pattern, std::vector<Object*>& out) {
    // With "glow_*" the stem is "glow_" and a name must start with it; without the star the whole
    // name must be equal. A lone "*" leaves an empty stem, which matches every node.
    bool prefix = !pattern.empty() && pattern.back() == '*';
    std::string stem = prefix ? pattern.substr(0, pattern.size() - 1) : pattern;
    if (prefix ? root.name().rfind(stem, 0) == 0 : root.name() == stem) out.push_back(&root);
    // The walk goes on below a node that matched, so nested matches are collected too, parents
    // before children.
    for (const auto& ch : root.children()) Matching(*ch, pattern, out);
}

// Matches for a name are gathered before any node is switched, so the tree is not being walked
// while its nodes change. A name that matches nothing only warns, and the rest of the list still
// applies.
void SetActiveAll(Object& root, const std::string& list, bool on) {
    for (const std::string& name : Split(list, ',')) {
        std::vector<Object*> found;
        Matching(root, name, found);
        if (found.empty()) std::fprintf(stderr, "warning: no node %s\n", name.c_str());
        for (Object* o : found) o->SetActive(on);
    }
}

// Whole frames of the fixed step, in the engine's order of work.
void Step(World& world, double seconds) {
    // Time is rounded to the nearest frame: 0.6 s gives 36 frames, while 0.005 s gives none. A
    // negative time also runs nothing.
    for (long frames = std::lround(seconds * 60); frames > 0; --frames) {
        // The clock moves before the frame's work, so the first updates after a reset already see
        // 1/60 s rather than zero.
        Clock::Main().Advance(1.0 / 60.0);
        world.RunStarts();
        world.RunUpdates();
        world.sequences().ResumeDue();
        world.RunDestroys();
    }
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr,
                     "usage: %s <out-prefix> [--state S] [--time T] [--then S2] [--then-time T2] [--zoom Z]\n"
                     "       [--show a,b*] [--hide a,b*] [--set name=text]... [--fx node=Prefabs/fx/X]... [--play node=clip]...\n"
                     "       [--sizes 1080x1920,540x960] [--screen Prefabs/UI/UIStage] [--skin Prefabs/UI/Stage_Skin_01]\n",
                     argv[0]);
        return 2;
    }
    std::string prefix = argv[1];
    std::string state = "Fire_Step_5", then, show, hide, sizes = "1080x1920,540x960";
    std::string screenPath = "Prefabs/UI/UIStage", skinPath = "Prefabs/UI/Stage_Skin_01";
    double time = 3, thenTime = 0.6;
    float zoom = 1;
    std::vector<std::pair<std::string, std::string>> texts, effects, clips;
    bool items = false;
    for (int i = 2; i < argc; ++i) {
        std::string a = argv[i];
        // An option in last place gets an empty value, because argv[argc] is null and must not be
        // made into a string. A trailing --time therefore parses as 0.
        std::string next = i + 1 < argc ? argv[i + 1] : "";
        auto pair = [&](std::vector<std::pair<std::string, std::string>>& into) {
            // The split is at the first '=', so "a=b=c" gives name "a" and value "b=c". An
            // argument without '=' adds no entry but is still consumed.
            size_t eq = next.find('=');
            if (eq != std::string::npos) into.emplace_back(next.substr(0, eq), next.substr(eq + 1));
            ++i;
        };
        // The comma operator assigns first and then steps over the value, so the loop does not
        // read that value as an option.
        if (a == "--state") state = next, ++i;
        else if (a == "--time") time = std::strtod(next.c_str(), nullptr), ++i;
        else if (a == "--then") then = next, ++i;
        else if (a == "--then-time") thenTime = std::strtod(next.c_str(), nullptr), ++i;
        else if (a == "--zoom") zoom = std::strtof(next.c_str(), nullptr), ++i;
        else if (a == "--show") show = next, ++i;
        else if (a == "--hide") hide = next, ++i;
        else if (a == "--set") pair(texts);
        else if (a == "--fx") pair(effects);
        else if (a == "--play") pair(clips);
        else if (a == "--sizes") sizes = next, ++i;
        else if (a == "--items") items = true;
        else if (a == "--screen") screenPath = next, ++i;
        else if (a == "--skin") skinPath = next, ++i;
        else {
            std::fprintf(stderr, "unknown option %s\n", a.c_str());
            return 2;
        }
    }

    // Must come before the first LoadTemplate call, since the template paths below are given
    // relative to the resource root.
    ResourceStore::Main().SetRoot(STAGEPREVIEW_RESOURCES);
    // Readers that register themselves at load time are not linked in from
    // a static library unless something names them.
    RegisterAnimatorTemplateReaders();
    RegisterAnimationTemplateReaders();
    RegisterTweenTemplateReaders();
    Framework::UI::RegisterUIFrameworkReaders();
    // Declared ahead of the object references below, so it is destroyed after they are released.
    World world;
    Clock::Main().Reset();
    CanvasRenderer::Main().Install();

    Ref<Object> camObj = Object::Create("Main Camera");
    Ref<Camera> cam = camObj->AddComponent<Camera>();
    cam->clearColor = Color{0.05f, 0.06f, 0.19f, 1};

    auto screenTpl = Assets::Main().LoadTemplate(screenPath);
    if (!screenTpl) {
        std::fprintf(stderr, "no template %s\n", screenPath.c_str());
        return 1;
    }
    Ref<Object> screen = screenTpl->Instantiate();

    // The skin goes under "Skin" as the stage places it.
    Ref<Object> skin;
    // Without this node the skin stays null. The later steps test for that, so the bare screen is
    // still simulated and drawn, with no equipment and no animator.
    Object* skinParent = screen->FindInSubtree("Skin");
    if (!skinParent) std::fprintf(stderr, "warning: no Skin node in %s\n", screenPath.c_str());
    if (auto skinTpl = Assets::Main().LoadTemplate(skinPath); skinTpl && skinParent) {
        skin = skinTpl->Instantiate(skinParent->transformRef());
        // The skin's own offset, scale and rotation are cleared so that its placement comes from
        // the parent node alone.
        skin->transform().localPosition = {0, 0, 0};
        skin->transform().localScale = {1, 1, 1};
        skin->transform().localEulerAngles = {0, 0, 0};
        Transform& st = skinParent->transform();
        // Zoom multiplies the scale the parent already has, using its x scale for both axes. The y
        // position is replaced rather than added to: zoom 1.5 gives 300 and zoom 1 gives 0.
        float base = st.localScale.x;
        st.localScale = {base * zoom, base * zoom, st.localScale.z};
        st.localPosition.y = (zoom - 1) * 600;
    }

    // Stand-ins for the equipment: the item art itself in each slot.
    if (items && skin) {
        static const char* kArt[8] = {"lantern", "tent", "kettle", "guitar", "camp_chair", "backpack", "sleeping_bag", "log_bench"};
        // Slots are numbered from 1 and the art table from 0, so Slot_1 shows the lantern. A skin
        // lacking some slot just skips it.
        for (int n = 1; n <= 8; ++n) {
            Object* slot = skin->FindInSubtree("Slot_" + std::to_string(n));
            if (!slot) continue;
            Ref<Object> item = Object::Create("item", slot->transformRef());
            item->transform().isRect = true;
            item->transform().sizeDelta = {300, 300};
            item->AddComponent<Image>()->LoadSprite(std::string("Textures/Item/") + kArt[n - 1]);
        }
    }

    // Start-of-play visibility, as the stage binds its controls.
    SetActiveAll(*screen, "obj_firewood,glow_*,slot_info_*,buff_*,btn_umbrella,img_dot,Photo_Burn_P,Gallery_Main,Tutorial",
                 false);
    SetActiveAll(*screen, "txt_playdata", false);
    if (!hide.empty()) SetActiveAll(*screen, hide, false);
    // Runs after both the default hiding and --hide, so a node named in --show ends up active even
    // if an earlier list switched it off.
    if (!show.empty()) SetActiveAll(*screen, show, true);
    for (const auto& [name, text] : texts) {
        std::vector<Object*> found;
        // Names here follow the same trailing-star rule as --show, so one --set can fill several
        // labels. Matched nodes without a Label are passed over.
        Matching(*screen, name, found);
        for (Object* o : found)
            if (Ref<Label> l = o->GetComponent<Label>()) l->SetText(text);
    }
    for (const auto& [name, path] : effects) {
        Object* at = screen->FindInSubtree(name);
        auto fx = Assets::Main().LoadTemplate(path);
        if (!at || !fx) {
            std::fprintf(stderr, "warning: effect %s at %s not placed\n", path.c_str(), name.c_str());
            continue;
        }
        Ref<Object> e = fx->Instantiate(at->transformRef());
        // Puts the effect at the origin of the node it hangs from, whatever offset its template
        // carries.
        e->transform().localPosition = {0, 0, 0};
        for (auto& ps : e->GetComponentsInChildren<ParticleSystem>(true)) ps->Play();
    }

    for (const auto& [name, clip] : clips) {
        Object* at = screen->FindInSubtree(name);
        Ref<Animation> a = at ? at->GetComponent<Animation>() : Ref<Animation>();
        // One warning covers three cases: no such node, no Animation on it, or a clip that would
        // not play. The null tests come first, so Play is reached only on a real component.
        if (!a || !a->Play(clip)) std::fprintf(stderr, "warning: no clip %s on %s\n", clip.c_str(), name.c_str());
    }

    // Effects and clips were started before this frame and the chosen state is played after it, so
    // by default they run 181 frames while the state gets 180.
    Step(world, 1.0 / 60.0);  // starts run: the animator shows its default
    Ref<Animator> anim = skin ? skin->GetComponentInChildren<Animator>(true) : Ref<Animator>();
    if (anim && !state.empty()) anim->Play(state);
    Step(world, time);
    // The second state follows on from the scene as the first left it, with nothing reset. At the
    // default 0.6 s it adds 36 frames before the picture is taken.
    if (anim && !then.empty()) {
        anim->Play(then);
        Step(world, thenTime);
    }
    if (anim) std::printf("animator state %s at %.2f\n", anim->currentState().c_str(), anim->normalizedTime());

    int failures = 0;
    for (const std::string& size : Split(sizes, ',')) {
        int w = 0, h = 0;
        // An entry that does not give two positive numbers, such as "1080", is skipped and does
        // not count as a failure.
        if (std::sscanf(size.c_str(), "%dx%d", &w, &h) != 2 || w <= 0 || h <= 0) continue;
        // The size has to be set before the backend is initialised, because Init is handed this
        // screen.
        Engine::Get().screen().width = w;
        Engine::Get().screen().height = h;
        // Each size gets its own backend, destroyed at the end of the pass, so the renderer
        // pointer taken from it must not be kept beyond that.
        HeadlessBackend backend;
        backend.Init(Engine::Get().screen());
        SDL_Renderer* r = backend.Renderer();
        Renderer::Main().DrawFrame(r);
        std::string file = prefix + "_" + size + ".png";
        if (Renderer::SaveTarget(r, file)) std::printf("wrote %s\n", file.c_str());
        else ++failures;
    }
    // A failed save does not stop the remaining sizes, but one is enough to make the exit status
    // 1. Bad usage returns 2 instead.
    return failures ? 1 : 0;
}
