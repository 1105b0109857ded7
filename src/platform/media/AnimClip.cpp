/*
 * Turns clip markup into sorted keyframe tracks, samples them at a time and writes the results to
 * scene nodes. Parse drops what it cannot use, so a clip it returns has at least one track and
 * each track at least one key. AnimBindings then ties tracks to nodes: AddClip resolves paths and
 * records rest values, SampleClip fills one sample per binding, Blend may mix two such lists, and
 * Apply writes them out. The lists line up by binding index, and a clip must be added before it is
 * sampled, or only rest values come out.
 */
#include "platform/media/AnimClip.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Log.h"
#include "platform/resources/Assets.h"
#include "platform/resources/Template.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Image.h"

namespace platform {

namespace {
// By default a sprite key shows its texture on the node's Image.
void ShowOnImage(Object& target, const std::string& path) {
    if (Ref<Image> img = target.GetComponent<Image>()) img->LoadSprite(path);
}

AnimSpriteSetter& SpriteSetter() {
    static AnimSpriteSetter setter = ShowOnImage;
    return setter;
}

bool ParseProperty(const std::string& s, AnimProperty& out) {
    static const std::pair<const char*, AnimProperty> names[] = {
        {"pos", AnimProperty::Position},     {"position", AnimProperty::Position}, {"scale", AnimProperty::Scale},
        {"rot", AnimProperty::Rotation},     {"rotation", AnimProperty::Rotation}, {"alpha", AnimProperty::Alpha},
        {"alphaTree", AnimProperty::AlphaTree}, {"sprite", AnimProperty::Sprite},  {"active", AnimProperty::Active},
    };
    for (const auto& [name, prop] : names)
        if (s == name) {
            out = prop;
            return true;
        }
    return false;
}

bool IsSwitch(AnimProperty p) { return p == AnimProperty::Sprite || p == AnimProperty::Active; }

// A key without v gets the neutral value of its property: scale 1 1, position 0 0, rotation 0,
// alpha 1, active on. Active is stored as 1 or 0 in v[0], so it can be blended like a number.
void ReadKeyValue(AnimProperty prop, const pugi::xml_node& k, AnimKey& key) {
    switch (prop) {
        case AnimProperty::Position:
        case AnimProperty::Scale: {
            Vec2 v = Attr::Vec2Of(k, "v", prop == AnimProperty::Scale ? Vec2{1, 1} : Vec2{0, 0});
            key.v[0] = v.x;
            key.v[1] = v.y;
            break;
        }
        case AnimProperty::Sprite:
            key.text = Attr::Str(k, "v");
            break;
        case AnimProperty::Active:
            key.v[0] = Attr::Bool(k, "v", true) ? 1.0f : 0.0f;
            break;
        default:
            key.v[0] = Attr::Float(k, "v", prop == AnimProperty::Rotation ? 0.0f : 1.0f);
            break;
    }
}

void CollectGraphics(Object& root, bool tree, std::vector<std::pair<Ref<Graphic>, float>>& out) {
    out.clear();
    if (tree) {
        for (auto& g : root.GetComponentsInChildren<Graphic>(true)) out.emplace_back(g, g->color.a);
    } else if (Ref<Graphic> g = root.GetComponent<Graphic>()) {
        out.emplace_back(g, g->color.a);
    }
}
}  // namespace

float ApplyEase(AnimEase ease, float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    switch (ease) {
        case AnimEase::In: return t * t;
        case AnimEase::Out: return 1 - (1 - t) * (1 - t);
        case AnimEase::InOut: return t < 0.5f ? 2 * t * t : 1 - 2 * (1 - t) * (1 - t);
        // Holds 0 until t reaches 1, so in SampleTrack the earlier key's value stays until the
        // next key's time.
        case AnimEase::Step: return t >= 1 ? 1.0f : 0.0f;
        case AnimEase::Linear: break;
    }
    return t;
}

bool ParseEase(const std::string& text, AnimEase& out) {
    static const std::pair<const char*, AnimEase> names[] = {
        {"linear", AnimEase::Linear}, {"in", AnimEase::In},       {"easeIn", AnimEase::In},
        {"out", AnimEase::Out},       {"easeOut", AnimEase::Out}, {"inout", AnimEase::InOut},
        {"easeInOut", AnimEase::InOut}, {"step", AnimEase::Step},
    };
    for (const auto& [name, e] : names)
        if (text == name) {
            out = e;
            return true;
        }
    return false;
}

void SetAnimSpriteSetter(AnimSpriteSetter setter) { SpriteSetter() = std::move(setter); }

// ---- AnimClip ----

AnimSample AnimClip::SampleTrack(const AnimTrack& track, float time) {
    AnimSample s;
    const auto& keys = track.keys;
    if (keys.empty()) return s;
    // hi ends as the first key later than time. With keys at 0, 0.6 and 1.2, time 0.6 gives hi =
    // 2, so a key already counts at its own time, and of several keys at one time the last wins.
    size_t hi = 0;
    while (hi < keys.size() && keys[hi].time <= time) ++hi;
    const AnimKey* key = nullptr;
    if (hi == 0) key = &keys.front();
    else if (hi == keys.size()) key = &keys.back();
    // Outside the keys the nearest end key holds, even for a switch before its first key. Between
    // keys a switch takes the earlier key whole, since a path cannot be interpolated.
    if (key || IsSwitch(track.property)) {
        if (!key) key = &keys[hi - 1];
        s.v[0] = key->v[0];
        s.v[1] = key->v[1];
        s.text = &key->text;
        return s;
    }
    const AnimKey& a = keys[hi - 1];
    const AnimKey& b = keys[hi];
    float span = b.time - a.time;
    // From 1 at 0 s to 1.12 at 0.6 s with InOut, time 0.15 gives a raw 0.25, eased to 0.125, so
    // the value is 1.015.
    float f = ApplyEase(b.ease, span > 0 ? (time - a.time) / span : 1);
    for (int i = 0; i < 2; ++i) s.v[i] = a.v[i] + (b.v[i] - a.v[i]) * f;
    return s;
}

std::shared_ptr<AnimClip> AnimClip::Parse(const pugi::xml_node& e, const std::string& source) {
    auto clip = std::make_shared<AnimClip>();
    clip->name = Attr::Str(e, "name", source);
    clip->loop = Attr::Bool(e, "loop", false);
    float lastKey = 0;
    for (pugi::xml_node t : e.children("Track")) {
        AnimTrack track;
        track.path = Attr::Str(t, "path");
        std::string prop = Attr::Str(t, "property");
        // An unknown property drops the whole track, while an unknown ease below only leaves the
        // key linear.
        if (!ParseProperty(prop, track.property)) {
            Log::Warning("Animation clip " + source + " : unknown property \"" + prop + "\"");
            continue;
        }
        for (pugi::xml_node k : t.children("Key")) {
            AnimKey key;
            key.time = std::max(0.0f, Attr::Float(k, "t", 0));
            std::string ease = Attr::Str(k, "ease", "linear");
            if (!ParseEase(ease, key.ease)) Log::Warning("Animation clip " + source + " : unknown ease \"" + ease + "\"");
            ReadKeyValue(track.property, k, key);
            track.keys.push_back(std::move(key));
        }
        if (track.keys.empty()) continue;
        // SampleTrack's search relies on time order. The stable sort keeps keys with equal times
        // in file order, so an instant jump can be written as two keys at one time.
        std::stable_sort(track.keys.begin(), track.keys.end(),
                         [](const AnimKey& a, const AnimKey& b) { return a.time < b.time; });
        lastKey = std::max(lastKey, track.keys.back().time);
        clip->tracks.push_back(std::move(track));
    }
    if (clip->tracks.empty()) {
        Log::Warning("Animation clip " + source + " has no track");
        return nullptr;
    }
    // An explicit length may cut keys off. Without one, a clip whose keys all sit at 0 gets length
    // 0, for which WrapClipTime returns 0.
    clip->length = std::max(0.0f, Attr::Float(e, "length", lastKey));
    return clip;
}

std::shared_ptr<const AnimClip> AnimClip::Load(const std::string& path) {
    auto data = Assets::Main().LoadAnimationClip(path);
    if (!data || !data->doc) return nullptr;
    pugi::xml_node root = data->doc->child("Clip");
    if (!root) {
        Log::Warning("Animation clip " + path + " : no root Clip");
        return nullptr;
    }
    auto clip = Parse(root, path);
    if (clip && !root.attribute("name")) clip->name = path;
    return clip;
}

float WrapClipTime(const AnimClip& clip, float time, bool loop) {
    if (clip.length <= 0) return 0;
    if (!loop) return std::clamp(time, 0.0f, clip.length);
    // fmod keeps the sign of time, so for length 1.2 a time of -0.3 is shifted to 0.9; exactly 1.2
    // wraps to 0.
    float t = std::fmod(time, clip.length);
    return t < 0 ? t + clip.length : t;
}

// ---- AnimBindings ----

int AnimBindings::Find(const std::string& path, AnimProperty property) const {
    for (size_t i = 0; i < bindings_.size(); ++i)
        if (bindings_[i].property == property && bindings_[i].path == path) return static_cast<int>(i);
    return -1;
}

void AnimBindings::AddClip(Object& root, const AnimClip& clip) {
    for (const auto& [c, map] : clipMaps_)
        if (c == &clip) return;
    std::vector<int> map;
    for (const AnimTrack& track : clip.tracks) {
        // Tracks of different clips with the same path and property share one binding, so the rest
        // value is taken just once, when the first of them is added.
        int idx = Find(track.path, track.property);
        if (idx < 0) {
            Binding b;
            b.path = track.path;
            b.property = track.property;
            Object* target = &root;
            if (!track.path.empty()) {
                Ref<Transform> t = root.transform().Find(track.path);
                target = t ? &t->object() : nullptr;
                // A missing node still gets a binding, without a target: the map needs one index
                // per track, and Apply passes over it.
                if (!target) Log::Warning("Animation on " + root.name() + " : no node \"" + track.path + "\"");
            }
            if (target) {
                b.target = target->self();
                const Transform& tr = target->transform();
                switch (track.property) {
                    case AnimProperty::Position: b.rest.v[0] = tr.localPosition.x; b.rest.v[1] = tr.localPosition.y; break;
                    case AnimProperty::Scale: b.rest.v[0] = tr.localScale.x; b.rest.v[1] = tr.localScale.y; break;
                    case AnimProperty::Rotation: b.rest.v[0] = tr.localEulerAngles.z; break;
                    case AnimProperty::Alpha:
                    case AnimProperty::AlphaTree:
                        CollectGraphics(*target, track.property == AnimProperty::AlphaTree, b.graphics);
                        // AlphaTree samples are factors on the recorded alphas, so their rest is
                        // 1; Alpha samples are plain alphas, so their rest is the graphic's own.
                        b.rest.v[0] = track.property == AnimProperty::Alpha && !b.graphics.empty() ? b.graphics[0].second : 1;
                        break;
                    case AnimProperty::Active: b.rest.v[0] = target->activeSelf() ? 1.0f : 0.0f; break;
                    case AnimProperty::Sprite: break;
                }
            }
            bindings_.push_back(std::move(b));
            idx = static_cast<int>(bindings_.size()) - 1;
        }
        map.push_back(idx);
    }
    clipMaps_.emplace_back(&clip, std::move(map));
}

void AnimBindings::SampleClip(const AnimClip* clip, float time, std::vector<AnimSample>& out) const {
    out.resize(bindings_.size());
    // Rest values go in first, so bindings the clip does not animate keep them. The text pointers
    // lead into bindings_ or the clip's keys, so the samples are good only until AddClip adds
    // bindings or the clip is freed.
    for (size_t i = 0; i < bindings_.size(); ++i) {
        out[i] = bindings_[i].rest;
        out[i].text = &bindings_[i].restText;
    }
    if (!clip) return;
    for (const auto& [c, map] : clipMaps_) {
        if (c != clip) continue;
        for (size_t t = 0; t < map.size(); ++t) out[static_cast<size_t>(map[t])] = AnimClip::SampleTrack(clip->tracks[t], time);
        return;
    }
}

void AnimBindings::Blend(const std::vector<AnimSample>& a, const std::vector<AnimSample>& b, float w,
                         std::vector<AnimSample>& out) {
    out.resize(b.size());
    w = std::clamp(w, 0.0f, 1.0f);
    for (size_t i = 0; i < b.size() && i < a.size(); ++i) {
        for (int k = 0; k < 2; ++k) out[i].v[k] = a[i].v[k] + (b[i].v[k] - a[i].v[k]) * w;
        // Text has no middle value, so b's takes over from w = 0.5. Active flags blend as numbers
        // and Apply tests them against 0.5: from 1 to 0 at w = 0.4 gives 0.6, still on.
        out[i].text = w < 0.5f ? a[i].text : b[i].text;
    }
}

void AnimBindings::Apply(const std::vector<AnimSample>& values) {
    for (size_t i = 0; i < bindings_.size() && i < values.size(); ++i) {
        Binding& b = bindings_[i];
        if (!b.target) continue;
        const AnimSample& s = values[i];
        Transform& tr = b.target->transform();
        switch (b.property) {
            case AnimProperty::Position: tr.localPosition.x = s.v[0]; tr.localPosition.y = s.v[1]; break;
            case AnimProperty::Scale: tr.localScale.x = s.v[0]; tr.localScale.y = s.v[1]; break;
            case AnimProperty::Rotation: tr.localEulerAngles.z = s.v[0]; break;
            case AnimProperty::Alpha:
                for (auto& [g, base] : b.graphics)
                    if (g) g->color.a = s.v[0];
                break;
            case AnimProperty::AlphaTree:
                // Scaling the recorded alpha, not the current one, keeps repeated calls from
                // compounding: 0.8 at factor 0.5 is 0.4 each time.
                for (auto& [g, base] : b.graphics)
                    if (g) g->color.a = base * s.v[0];
                break;
            case AnimProperty::Active: b.target->SetActive(s.v[0] >= 0.5f); break;
            case AnimProperty::Sprite:
                // The setter runs only when the path differs from the last one sent. With an empty
                // setter shownSprite stays as it was, so one installed later gets the current
                // sprite on the next Apply.
                if (s.text && !s.text->empty() && *s.text != b.shownSprite && SpriteSetter()) {
                    b.shownSprite = *s.text;
                    SpriteSetter()(*b.target, b.shownSprite);
                }
                break;
        }
    }
}

// ---- clips in templates ----

std::shared_ptr<const AnimClip> ReadTemplateClip(const pugi::xml_node& e, const char* srcAttr, const std::string& source,
                                                 const std::string& what) {
    // The attribute wins over an inline clip, and a failed load does not fall back to the inline
    // one.
    if (e.attribute(srcAttr)) {
        std::string path = Attr::Str(e, srcAttr);
        auto clip = AnimClip::Load(path);
        if (!clip) Log::Warning("Template " + source + " : " + what + " clip " + path + " not found");
        return clip;
    }
    pugi::xml_node inlineClip = std::string(e.name()) == "Clip" ? e : e.child("Clip");
    if (!inlineClip) {
        Log::Warning("Template " + source + " : " + what + " has no clip");
        return nullptr;
    }
    return AnimClip::Parse(inlineClip, source);
}

}  // namespace platform
