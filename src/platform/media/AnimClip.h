#pragma once
// Keyframed clips of node properties, shared by the Animator (named states
// with cross-fades) and the legacy-style Animation.
//
//   <Clip name="Fire_3" length="1.2" loop="1">
//     <Track path="Flame/Outer" property="scale">
//       <Key t="0" v="1 1"/>
//       <Key t="0.6" v="1.04 1.12" ease="inout"/>
//       <Key t="1.2" v="1 1"/>
//     </Track>
//     <Track path="" property="alpha"> ... </Track>
//   </Clip>
//
// A track's path names a node below the animated one ("" is the node itself).
// Properties: pos (x y), scale (x y, or one number for both), rot (degrees),
// alpha (the node's Graphic), alphaTree (every Graphic of the subtree),
// sprite (a texture path shown on the node's Image, switched at its key) and active (0 or 1, switched).
// A key's ease shapes the segment that ends at it: linear (default), in,
// out, inout, step.
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <pugixml.hpp>

#include "platform/core/Math.h"
#include "platform/core/Object.h"

namespace platform {

class Graphic;

enum class AnimProperty { Position, Scale, Rotation, Alpha, AlphaTree, Sprite, Active };
enum class AnimEase { Linear, In, Out, InOut, Step };

// Shapes t in 0..1.
float ApplyEase(AnimEase ease, float t);
// "linear", "in", "out", "inout", "step" (and a few synonyms); false if unknown.
bool ParseEase(const std::string& text, AnimEase& out);

struct AnimKey {
    float time = 0;
    float v[2] = {0, 0};
    std::string text;  // sprite keys
    AnimEase ease = AnimEase::Linear;
};

struct AnimTrack {
    std::string path;
    AnimProperty property = AnimProperty::Position;
    std::vector<AnimKey> keys;  // in time order
};

// What a track gives at a time: numbers, or a sprite path.
struct AnimSample {
    float v[2] = {0, 0};
    const std::string* text = nullptr;
};

struct AnimClip {
    std::string name;
    float length = 1;
    bool loop = false;
    std::vector<AnimTrack> tracks;

    // The value of one track at a time in seconds (clamped to the keys).
    static AnimSample SampleTrack(const AnimTrack& track, float time);
    // Parses a <Clip> element; nothing (and a log line) when it has no usable
    // track. A missing length is the time of the last key.
    static std::shared_ptr<AnimClip> Parse(const pugi::xml_node& clip, const std::string& source);
    // A clip from an "Anim/..." file (its root <Clip>), cached by Assets.
    static std::shared_ptr<const AnimClip> Load(const std::string& path);
};

// A clip of a template element: from the "Anim/..." file its srcAttr
// names, or the inline <Clip> (the element itself or its child); what names
// the element in log lines.
std::shared_ptr<const AnimClip> ReadTemplateClip(const pugi::xml_node& e, const char* srcAttr, const std::string& source,
                                                 const std::string& what);

// Sprite swaps go through a setter; the default one loads the texture path
// into the node's Image. Another may be installed (an empty one ignores them).
using AnimSpriteSetter = std::function<void(Object& target, const std::string& spritePath)>;
void SetAnimSpriteSetter(AnimSpriteSetter setter);

// The node properties a set of clips animates, resolved against a root node,
// with the values they had before any clip touched them (a state that does
// not animate a property shows that rest value).
class AnimBindings {
public:
    struct Binding {
        std::string path;
        AnimProperty property;
        Ref<Object> target;
        AnimSample rest;
        std::string restText;
        // Alpha targets with their alpha before any clip.
        std::vector<std::pair<Ref<Graphic>, float>> graphics;
        std::string shownSprite;
    };

    // Adds the tracks of a clip; new bindings capture their rest value now.
    void AddClip(Object& root, const AnimClip& clip);
    // Index of the binding of a track, or -1.
    int Find(const std::string& path, AnimProperty property) const;
    const std::vector<Binding>& bindings() const { return bindings_; }

    // Samples a clip at a time into per-binding values (rest where the clip
    // has no track); out has one entry per binding.
    void SampleClip(const AnimClip* clip, float time, std::vector<AnimSample>& out) const;
    // Writes values to the nodes.
    void Apply(const std::vector<AnimSample>& values);
    // Blends a toward b by w (numbers linearly; sprites and active flags
    // switch at the midpoint), into out.
    static void Blend(const std::vector<AnimSample>& a, const std::vector<AnimSample>& b, float w,
                      std::vector<AnimSample>& out);

private:
    std::vector<Binding> bindings_;
    // Per added clip, the binding of each of its tracks.
    std::vector<std::pair<const AnimClip*, std::vector<int>>> clipMaps_;
};

// Where a clip's time stands after advancing: the time within the clip and
// whether a one-shot clip has reached its end.
float WrapClipTime(const AnimClip& clip, float time, bool loop);

}  // namespace platform
