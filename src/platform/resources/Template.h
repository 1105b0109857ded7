#pragma once
// Templates: XML node trees that build scene objects.
//
//   <Node name="Popup" active="1">
//     <RectTransform anchorMin="0 0" anchorMax="1 1" pivot="0.5 0.5"
//                    pos="0 0" size="0 0" scale="1 1" rot="0"/>
//     <Image sprite="Textures/UI/panel" color="1 1 1 0.9"/>
//     <Node name="Title"> ... </Node>
//   </Node>
//
// A node has a name, an optional <Transform> or <RectTransform>, an active
// flag, child <Node>s and component elements. Component elements are read by
// readers registered under their element name; an unknown one logs a line and
// the rest still builds.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <pugixml.hpp>

#include "platform/core/Math.h"
#include "platform/core/Object.h"

namespace platform {

// Handed to component readers while a template builds.
class TemplateBuild {
public:
    explicit TemplateBuild(std::string source) : source_(std::move(source)) {}
    const std::string& source() const { return source_; }
    // Runs after the whole tree exists (for references between nodes).
    void AfterBuild(std::function<void()> fn) { links_.push_back(std::move(fn)); }
    void RunLinks();

private:
    std::string source_;
    std::vector<std::function<void()>> links_;
};

using ComponentReader = std::function<bool(Object& obj, const pugi::xml_node& element, TemplateBuild& build)>;

class Template {
public:
    // Parses text; nothing on malformed XML or a missing root <Node> (logged).
    static std::shared_ptr<Template> Parse(const std::string& text, const std::string& source);

    static void RegisterReader(const std::string& element, ComponentReader reader);

    // A fresh object tree under parent (or at the world's root).
    Ref<Object> Instantiate(const Ref<Transform>& parent = {}) const;
    const std::string& source() const { return source_; }
    const std::string& rootName() const { return rootName_; }

private:
    Ref<Object> Build(const pugi::xml_node& node, const Ref<Transform>& parent, TemplateBuild& build) const;
    pugi::xml_document doc_;
    pugi::xml_node root_;
    std::string source_;
    std::string rootName_;
};

// Attribute helpers shared by component readers.
namespace Attr {
float Float(const pugi::xml_node& n, const char* name, float def = 0);
int Int(const pugi::xml_node& n, const char* name, int def = 0);
bool Bool(const pugi::xml_node& n, const char* name, bool def = false);
std::string Str(const pugi::xml_node& n, const char* name, const std::string& def = "");
Vec2 Vec2Of(const pugi::xml_node& n, const char* name, Vec2 def = {});
Vec3 Vec3Of(const pugi::xml_node& n, const char* name, Vec3 def = {});
// "r g b a" in 0..1, or "#rrggbb" / "#rrggbbaa".
Color ColorOf(const pugi::xml_node& n, const char* name, Color def = Color::White());
}  // namespace Attr

}  // namespace platform
