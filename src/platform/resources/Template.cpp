/*
 * Turns XML text into trees of scene objects. Parse loads and checks a document once and keeps it,
 * and Instantiate then walks that document to make a fresh tree on each call. Component elements
 * go to readers kept in one table for the whole process, so a reader has to be registered before
 * the Instantiate that needs it. Readers can queue work on the TemplateBuild passed along the
 * walk, and it runs once the tree is complete.
 */
#include "platform/resources/Template.h"

#include <cstdio>
#include <map>
#include <sstream>
#include <utility>
#include <vector>

#include "platform/core/Log.h"

namespace platform {

namespace {
// Built on first use, so a reader can be registered during static initialisation, whatever order
// the source files start in.
std::map<std::string, ComponentReader>& Readers() {
    static std::map<std::string, ComponentReader> readers;
    return readers;
}

// Building recurses once per level of <Node>; a damaged file nested far
// deeper than any real template is refused before it can exhaust the stack.
constexpr int kMaxNodeDepth = 128;

// Walks with its own list instead of recursing, so the check cannot exhaust the stack it protects.
// The root counts as level 1: 128 levels pass, a 129th is refused.
bool NestedTooDeep(const pugi::xml_node& root) {
    std::vector<std::pair<pugi::xml_node, int>> pending{{root, 1}};
    while (!pending.empty()) {
        auto [node, depth] = pending.back();
        pending.pop_back();
        if (depth > kMaxNodeDepth) return true;
        for (pugi::xml_node child : node.children("Node")) pending.emplace_back(child, depth + 1);
    }
    return false;
}

void ReadTransform(Transform& t, const pugi::xml_node& e, bool rect) {
    t.isRect = rect;
    if (rect) {
        t.anchorMin = Attr::Vec2Of(e, "anchorMin", {0.5f, 0.5f});
        t.anchorMax = Attr::Vec2Of(e, "anchorMax", {0.5f, 0.5f});
        t.pivot = Attr::Vec2Of(e, "pivot", {0.5f, 0.5f});
        t.sizeDelta = Attr::Vec2Of(e, "size", {100, 100});
    }
    Vec3 pos = Attr::Vec3Of(e, "pos", {});
    t.localPosition = pos;
    Vec3 scale = Attr::Vec3Of(e, "scale", {1, 1, 1});
    // A lone number scales all three axes: "2" gives 2 2 2, where Vec3Of alone would give 2 1 1.
    if (e.attribute("scale") && std::string(e.attribute("scale").value()).find(' ') == std::string::npos) {
        float s = Attr::Float(e, "scale", 1);
        scale = {s, s, s};
    }
    // A z of 0 would flatten the object, so "1 1 0" becomes 1 1 1.
    if (scale.z == 0) scale.z = 1;
    t.localScale = scale;
    // A lone number turns about z, the turn seen in 2D; Vec3Of would put it on x.
    if (e.attribute("rot") && std::string(e.attribute("rot").value()).find(' ') == std::string::npos)
        t.localEulerAngles = {0, 0, Attr::Float(e, "rot", 0)};
    else
        t.localEulerAngles = Attr::Vec3Of(e, "rot", {});
}
}  // namespace

void TemplateBuild::RunLinks() {
    for (size_t i = 0; i < links_.size(); ++i) links_[i]();
    links_.clear();
}

// Registering an element again replaces its reader. Build handles Node, Transform and
// RectTransform itself, so readers under those names are not called.
void Template::RegisterReader(const std::string& element, ComponentReader reader) {
    Readers()[element] = std::move(reader);
}

std::shared_ptr<Template> Template::Parse(const std::string& text, const std::string& source) {
    auto t = std::shared_ptr<Template>(new Template());
    t->source_ = source;
    pugi::xml_parse_result r = t->doc_.load_buffer(text.data(), text.size());
    if (!r) {
        Log::Error("Template " + source + " : " + r.description() + " at offset " + std::to_string(r.offset));
        return nullptr;
    }
    pugi::xml_node root = t->doc_.child("Node");
    if (!root) {
        // A <Template> wrapper may hold the root node.
        for (pugi::xml_node c : t->doc_.children())
            if (pugi::xml_node n = c.child("Node")) {
                root = n;
                break;
            }
    }
    if (!root) {
        Log::Error("Template " + source + " : no root Node");
        return nullptr;
    }
    if (NestedTooDeep(root)) {
        Log::Error("Template " + source + " : nodes nested deeper than " + std::to_string(kMaxNodeDepth));
        return nullptr;
    }
    // This is only a handle into doc_, valid as long as the Template owns the document.
    t->root_ = root;
    t->rootName_ = root.attribute("name").value();
    return t;
}

Ref<Object> Template::Instantiate(const Ref<Transform>& parent) const {
    TemplateBuild build(source_);
    Ref<Object> obj = Build(root_, parent, build);
    build.RunLinks();
    return obj;
}

// Works in document order, so a component written above a sibling Node is read before that child
// exists; references to it belong in AfterBuild.
Ref<Object> Template::Build(const pugi::xml_node& node, const Ref<Transform>& parent, TemplateBuild& build) const {
    Ref<Object> obj = Object::Create(node.attribute("name").as_string("Node"), parent);
    // RectTransform wins when both are present. With neither, the node takes only its kind from
    // the parent.
    if (pugi::xml_node rt = node.child("RectTransform")) ReadTransform(obj->transform(), rt, true);
    else if (pugi::xml_node tr = node.child("Transform")) ReadTransform(obj->transform(), tr, false);
    else obj->transform().isRect = parent && parent->isRect;
    obj->SetActive(Attr::Bool(node, "active", true));
    for (pugi::xml_node child : node.children()) {
        // pugixml also lists text as children, which must not be looked up as components.
        if (child.type() != pugi::node_element) continue;
        std::string element = child.name();
        if (element == "Node") {
            Build(child, obj->transformRef(), build);
            continue;
        }
        if (element == "RectTransform" || element == "Transform") continue;
        auto it = Readers().find(element);
        if (it == Readers().end()) {
            Log::Warning("Template " + source_ + " : unknown component " + element + " on " + obj->name());
            continue;
        }
        // A reader that returns false costs only a warning; the object stays and its other
        // elements still load.
        if (!it->second(*obj, child, build))
            Log::Warning("Template " + source_ + " : component " + element + " on " + obj->name() + " did not load");
    }
    return obj;
}

namespace Attr {

float Float(const pugi::xml_node& n, const char* name, float def) {
    pugi::xml_attribute a = n.attribute(name);
    return a ? a.as_float(def) : def;
}
int Int(const pugi::xml_node& n, const char* name, int def) {
    pugi::xml_attribute a = n.attribute(name);
    return a ? a.as_int(def) : def;
}
bool Bool(const pugi::xml_node& n, const char* name, bool def) {
    pugi::xml_attribute a = n.attribute(name);
    return a ? a.as_bool(def) : def;
}
std::string Str(const pugi::xml_node& n, const char* name, const std::string& def) {
    pugi::xml_attribute a = n.attribute(name);
    return a ? std::string(a.value()) : def;
}

// Returns how many numbers were read. When the text runs out early, the remaining slots keep the
// caller's defaults. The classic locale keeps "0.5" readable where the system writes a decimal
// comma.
static int ReadFloats(const char* text, float* out, int max) {
    std::istringstream ss(text);
    ss.imbue(std::locale::classic());
    int n = 0;
    while (n < max && (ss >> out[n])) ++n;
    return n;
}

Vec2 Vec2Of(const pugi::xml_node& n, const char* name, Vec2 def) {
    pugi::xml_attribute a = n.attribute(name);
    if (!a) return def;
    float v[2] = {def.x, def.y};
    int got = ReadFloats(a.value(), v, 2);
    // One number fills both axes: "5" gives 5 5.
    if (got == 1) v[1] = v[0];
    return {v[0], v[1]};
}
Vec3 Vec3Of(const pugi::xml_node& n, const char* name, Vec3 def) {
    pugi::xml_attribute a = n.attribute(name);
    if (!a) return def;
    float v[3] = {def.x, def.y, def.z};
    ReadFloats(a.value(), v, 3);
    return {v[0], v[1], v[2]};
}
Color ColorOf(const pugi::xml_node& n, const char* name, Color def) {
    pugi::xml_attribute a = n.attribute(name);
    if (!a) return def;
    std::string s = a.value();
    if (!s.empty() && s[0] == '#') {
        unsigned r = 255, g = 255, b = 255, al = 255;
        // The length is checked because sscanf accepts shorter digit groups; "#fff" gives the
        // default, "#ff8000" about 1 0.5 0 with alpha 1.
        if (s.size() == 7 && std::sscanf(s.c_str() + 1, "%02x%02x%02x", &r, &g, &b) == 3)
            return {r / 255.f, g / 255.f, b / 255.f, 1};
        if (s.size() == 9 && std::sscanf(s.c_str() + 1, "%02x%02x%02x%02x", &r, &g, &b, &al) == 4)
            return {r / 255.f, g / 255.f, b / 255.f, al / 255.f};
        return def;
    }
    float v[4] = {def.r, def.g, def.b, def.a};
    int got = ReadFloats(s.c_str(), v, 4);
    // Three numbers mean opaque, even when the default colour is not.
    if (got == 3) v[3] = 1;
    return {v[0], v[1], v[2], v[3]};
}

}  // namespace Attr
}  // namespace platform
