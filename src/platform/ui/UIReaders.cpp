/*
 * Builds UI components from template elements. RegisterUIComponents ties an element name to a
 * reader, which adds the component to the object and fills its fields from attributes, with a
 * default for those left out. References to other nodes go through Link, which resolves them after
 * the build, when the whole tree exists. Register wraps each reader in a check against a list of
 * known attribute names, so an attribute added to a reader must be added to its list too.
 */
#include "platform/ui/UIReaders.h"

#include <set>
#include <sstream>

#include "platform/core/Log.h"
#include "platform/resources/Assets.h"
#include "platform/resources/Template.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Dropdown.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/Layout.h"
#include "platform/ui/ScrollView.h"

namespace platform {

namespace {

using Node = pugi::xml_node;

std::string Lower(std::string s) {
    // The cast matters because tolower is undefined for negative values, which a plain char can
    // hold for bytes above 0x7F.
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

// "upperLeft", "middleCenter", ... or the short forms "TL", "C", "BR".
TextAnchor AnchorOf(const Node& n, const char* name, TextAnchor def) {
    std::string v = Lower(Attr::Str(n, name));
    if (v.empty()) return def;
    static const char* kLong[9] = {"upperleft", "uppercenter", "upperright", "middleleft", "middlecenter",
                                   "middleright", "lowerleft", "lowercenter", "lowerright"};
    // Both tables follow the order of TextAnchor, since the index is cast straight to the enum:
    // "c" is at 4 and gives MiddleCenter. Reordering the enum means reordering these.
    static const char* kShort[9] = {"tl", "t", "tr", "l", "c", "r", "bl", "b", "br"};
    for (int i = 0; i < 9; ++i)
        if (v == kLong[i] || v == kShort[i]) return static_cast<TextAnchor>(i);
    // An unknown word falls back to the default without a log entry.
    return def;
}

// Four numbers, "l b r t" (a single number for all four).
void Border(const Node& n, const char* name, float out[4]) {
    pugi::xml_attribute a = n.attribute(name);
    // A missing attribute leaves out untouched, so callers fill it with their defaults first.
    if (!a) return;
    std::istringstream ss(a.value());
    // Numbers use a decimal point whatever locale the program runs in.
    ss.imbue(std::locale::classic());
    int got = 0;
    while (got < 4 && (ss >> out[got])) ++got;
    // "8" gives 8 on all four sides, while "8 4" sets the first two and leaves the others at the
    // caller's zeros.
    if (got == 1) out[1] = out[2] = out[3] = out[0];
}

// Reads x, y, width and height. The single number form applies here as well: "32" means a 32 by 32
// region at 32, 32.
Rect RectAttr(const Node& n, const char* name) {
    float v[4] = {0, 0, 0, 0};
    Border(n, name, v);
    return {v[0], v[1], v[2], v[3]};
}

Padding PaddingOf(const Node& n) {
    float v[4] = {0, 0, 0, 0};
    Border(n, "padding", v);  // left right top bottom
    return {v[0], v[1], v[2], v[3]};
}

// A sprite from a texture path with an optional region and slice border;
// logs and gives none when the texture is missing.
std::shared_ptr<Sprite> SpriteOf(const Node& n, const char* attr, const char* borderAttr, const std::string& source) {
    std::string path = Attr::Str(n, attr);
    // Leaving the attribute out is normal and is not logged; only a path that fails to load is.
    if (path.empty()) return nullptr;
    std::shared_ptr<Texture> tex = Assets::Main().LoadTexture(path);
    if (!tex) {
        Log::Warning("Image texture not found : " + path + " (" + source + ")");
        return nullptr;
    }
    auto s = Sprite::Create(tex, RectAttr(n, "rect"));
    float b[4] = {0, 0, 0, 0};
    Border(n, borderAttr, b);
    // The order is left, bottom, right, top, which differs from the order PaddingOf reads. "10 20
    // 30 40" makes the bottom border 20 and the top 40.
    s->borderLeft = b[0];
    s->borderBottom = b[1];
    s->borderRight = b[2];
    s->borderTop = b[3];
    return s;
}

// A node path relative to obj ("." is obj itself), resolved after the build.
template <class T, class Fn>
void Link(Object& obj, const Node& n, const char* attr, TemplateBuild& build, Fn assign) {
    std::string path = Attr::Str(n, attr);
    if (path.empty()) return;
    // The callback runs after this reader has returned, so it captures copies and a Ref instead of
    // references to obj, n or build.
    Ref<Transform> from = obj.transformRef();
    std::string source = build.source();
    build.AfterBuild([from, path, source, assign] {
        // The object may be gone by the time the links are resolved; then there is nothing to link
        // or to report.
        if (!from) return;
        Ref<Transform> t = path == "." ? from : from->Find(path);
        Ref<T> found = t ? t->object().GetComponent<T>() : Ref<T>();
        // For a Transform the node found is itself the result. The constexpr test keeps this
        // assignment out of the other instantiations, where the types would not match.
        if constexpr (std::is_same_v<T, Transform>) found = t;
        if (!t || !found) {
            Log::Warning("Template " + source + " : " + path + " not found under " + from->object().name());
            return;
        }
        assign(found);
    });
}

bool ReadCanvas(Object& obj, const Node& n, TemplateBuild&) {
    Ref<Canvas> c = obj.AddComponent<Canvas>();
    std::string mode = Lower(Attr::Str(n, "renderMode", "0"));
    // Accepts a word or its number; anything else, including a missing attribute, means overlay.
    c->renderMode = mode == "camera" || mode == "1" ? RenderMode::ScreenSpaceCamera
                  : mode == "world" || mode == "2"  ? RenderMode::WorldSpace
                                                    : RenderMode::ScreenSpaceOverlay;
    c->sortingOrder = Attr::Int(n, "sortingOrder", 0);
    c->overrideSorting = Attr::Bool(n, "overrideSorting", false);
    c->referenceResolution = Attr::Vec2Of(n, "referenceResolution", {1080, 1920});
    return true;
}

bool ReadCanvasGroup(Object& obj, const Node& n, TemplateBuild&) {
    Ref<CanvasGroup> g = obj.AddComponent<CanvasGroup>();
    g->alpha = Attr::Float(n, "alpha", 1);
    g->interactable = Attr::Bool(n, "interactable", true);
    g->blocksRaycasts = Attr::Bool(n, "blocksRaycasts", true);
    return true;
}

bool ReadMask(Object& obj, const Node& n, TemplateBuild&) {
    obj.AddComponent<Mask>()->showMaskGraphic = Attr::Bool(n, "showGraphic", true);
    return true;
}

bool ReadImage(Object& obj, const Node& n, TemplateBuild& build) {
    Ref<Image> img = obj.AddComponent<Image>();
    img->color = Attr::ColorOf(n, "color", Color::White());
    img->raycastTarget = Attr::Bool(n, "raycastTarget", true);
    img->preserveAspect = Attr::Bool(n, "preserveAspect", false);
    img->smooth = Attr::Bool(n, "smooth", false);
    img->borderScale = Attr::Float(n, "borderScale", 1);
    img->SetSprite(SpriteOf(n, "sprite", "border", build.source()));
    // Tells an image that names a sprite but has none from an image that was meant to be a plain
    // colour.
    if (!img->sprite() && n.attribute("sprite")) img->MarkSpriteMissing();
    std::string type = Lower(Attr::Str(n, "type"));
    // A slice border implies slicing when no type is written. An explicit type="simple" still
    // wins, since it is not empty.
    if (type.empty() && img->sprite() && img->sprite()->hasBorder()) type = "sliced";
    img->type = type == "sliced" ? ImageType::Sliced : type == "filled" ? ImageType::Filled : ImageType::Simple;
    img->fillMethod = Lower(Attr::Str(n, "fillMethod", "vertical")) == "horizontal" ? FillMethod::Horizontal
                                                                                    : FillMethod::Vertical;
    img->fillOrigin = Attr::Int(n, "fillOrigin", 0);
    img->SetFillAmount(Attr::Float(n, "fillAmount", 1));
    return true;
}

bool ReadLabel(Object& obj, const Node& n, TemplateBuild&) {
    Ref<Label> l = obj.AddComponent<Label>();
    l->SetText(Attr::Str(n, "text"));
    l->color = Attr::ColorOf(n, "color", Color::White());
    // Labels are not raycast targets unless asked, the opposite of the default for images.
    l->raycastTarget = Attr::Bool(n, "raycastTarget", false);
    // A reference, so the assignments below write straight into the label's own style.
    TextStyle& s = l->style;
    s.fontSize = Attr::Float(n, "fontSize", 40);
    s.bold = Attr::Bool(n, "bold", false);
    s.alignment = AnchorOf(n, "align", TextAnchor::MiddleCenter);
    s.wrap = Attr::Bool(n, "wrap", true);
    s.lineSpacing = Attr::Float(n, "lineSpacing", 1);
    s.bestFit = Attr::Bool(n, "bestFit", false);
    s.minSize = Attr::Float(n, "minSize", 10);
    s.outline = Attr::Float(n, "outline", 0);
    // The component's current value serves as the default, here and in the other readers that do
    // this, so those defaults live in the component class alone.
    l->outlineColor = Attr::ColorOf(n, "outlineColor", l->outlineColor);
    l->shadowColor = Attr::ColorOf(n, "shadowColor", l->shadowColor);
    l->shadowOffset = Attr::Vec2Of(n, "shadowOffset", l->shadowOffset);
    return true;
}

bool ReadButton(Object& obj, const Node& n, TemplateBuild& build) {
    Ref<Button> b = obj.AddComponent<Button>();
    b->interactable = Attr::Bool(n, "interactable", true);
    std::string t = Lower(Attr::Str(n, "transition", "color"));
    // An unknown word falls back to the colour tint, as does a missing attribute.
    b->transition = t == "none" ? Transition::None : t == "sprite" ? Transition::SpriteSwap
                  : t == "both" ? Transition::Both : Transition::ColorTint;
    b->normalColor = Attr::ColorOf(n, "normalColor", b->normalColor);
    b->pressedColor = Attr::ColorOf(n, "pressedColor", b->pressedColor);
    b->disabledColor = Attr::ColorOf(n, "disabledColor", b->disabledColor);
    b->pressedSprite = SpriteOf(n, "pressedSprite", "border", build.source());
    b->disabledSprite = SpriteOf(n, "disabledSprite", "border", build.source());
    // The target can be a node that comes later in the template, so it is linked after the build.
    Link<Graphic>(obj, n, "target", build, [b](const Ref<Graphic>& g) {
        if (b) b->targetGraphic = g;
    });
    return true;
}

bool ReadDropdown(Object& obj, const Node& n, TemplateBuild& build) {
    Ref<Dropdown> d = obj.AddComponent<Dropdown>();
    // Options come from a list such as "Low|Mid|High", from Option child elements, or from both,
    // in which case the list comes first. An empty entry between two bars is kept as an empty
    // option.
    std::string list = Attr::Str(n, "options");
    if (!list.empty()) {
        std::string item;
        std::istringstream ss(list);
        while (std::getline(ss, item, '|')) d->options.push_back(item);
    }
    for (Node o : n.children("Option")) d->options.push_back(Attr::Str(o, "text"));
    d->interactable = Attr::Bool(n, "interactable", true);
    // Must be read before listColor, whose default depends on whether a sprite was loaded.
    d->listSprite = SpriteOf(n, "listSprite", "listBorder", build.source());
    d->listBorderScale = Attr::Float(n, "listBorderScale", 1);
    // Art is shown as drawn unless a colour is asked for.
    d->listColor = Attr::ColorOf(n, "listColor", d->listSprite ? Color::White() : d->listColor);
    d->itemTextColor = Attr::ColorOf(n, "itemTextColor", d->itemTextColor);
    d->selectedColor = Attr::ColorOf(n, "selectedColor", d->selectedColor);
    d->itemHeight = Attr::Float(n, "itemHeight", d->itemHeight);
    d->itemFontSize = Attr::Float(n, "itemFontSize", d->itemFontSize);
    d->maxVisibleItems = Attr::Int(n, "maxVisible", d->maxVisibleItems);
    int value = Attr::Int(n, "value", 0);
    // Follows the options, so that the list is complete when the value is set.
    d->SetValueWithoutNotify(value);
    Link<Label>(obj, n, "caption", build, [d, value](const Ref<Label>& l) {
        if (!d) return;
        d->captionText = l;
        // Set a second time because the first call ran before captionText was known. Without a
        // caption attribute the first call is the one that counts.
        d->SetValueWithoutNotify(value);
    });
    return true;
}

bool ReadScrollView(Object& obj, const Node& n, TemplateBuild& build) {
    Ref<ScrollView> s = obj.AddComponent<ScrollView>();
    s->vertical = Attr::Bool(n, "vertical", true);
    s->scrollSensitivity = Attr::Float(n, "sensitivity", s->scrollSensitivity);
    // The viewport clips from the start, not only once the view has run.
    auto clip = [](Object& o) {
        // A mask already on the node is kept, along with its settings. ScrollView::Start makes the
        // same test and so adds no second one.
        if (!o.GetComponent<Mask>()) o.AddComponent<Mask>();
    };
    // Without this attribute the view's own node serves as the viewport and can be masked at once.
    // A named viewport gets its mask in the link below, once the node is known.
    if (!n.attribute("viewport")) clip(obj);
    Link<Transform>(obj, n, "viewport", build, [s, clip](const Ref<Transform>& t) {
        if (!s) return;
        s->viewport = t;
        clip(t->object());
    });
    Link<Transform>(obj, n, "content", build, [s](const Ref<Transform>& t) {
        if (s) s->content = t;
    });
    return true;
}

// Reads the three attributes that both layouts share. Their names are repeated in the layout
// string of RegisterUIComponents, and the two must stay in step.
void ReadLayoutCommon(LayoutGroup& l, const Node& n) {
    l.padding = PaddingOf(n);
    l.childAlignment = AnchorOf(n, "childAlignment", TextAnchor::UpperLeft);
    l.fitContent = Attr::Bool(n, "fitContent", false);
}

bool ReadVerticalLayout(Object& obj, const Node& n, TemplateBuild&) {
    Ref<VerticalLayout> l = obj.AddComponent<VerticalLayout>();
    ReadLayoutCommon(*l, n);
    l->spacing = Attr::Float(n, "spacing", 0);
    l->controlChildWidth = Attr::Bool(n, "controlChildWidth", true);
    l->controlChildHeight = Attr::Bool(n, "controlChildHeight", false);
    l->childForceExpandWidth = Attr::Bool(n, "forceExpandWidth", true);
    return true;
}

bool ReadGridLayout(Object& obj, const Node& n, TemplateBuild&) {
    Ref<GridLayout> l = obj.AddComponent<GridLayout>();
    ReadLayoutCommon(*l, n);
    l->cellSize = Attr::Vec2Of(n, "cellSize", l->cellSize);
    l->spacing = Attr::Vec2Of(n, "spacing", l->spacing);
    l->constraintCount = Attr::Int(n, "columns", 0);
    return true;
}

// A reader that also names, in the log, attributes it does not know (a
// misspelt attribute would otherwise be dropped without a word).
void Register(const std::string& element, ComponentReader read, const std::string& known) {
    std::set<std::string> names;
    std::istringstream ss(known);
    // The known names are separated by blanks, and reading word by word ignores extra ones.
    for (std::string n; ss >> n;) names.insert(n);
    // The names are captured by value because the wrapper outlives this call and is used for each
    // matching element.
    Template::RegisterReader(element, [element, read, names](Object& obj, const Node& n, TemplateBuild& build) {
        // An unknown attribute is reported, but the element is still read. Attributes of child
        // elements, such as the text of an Option, are not checked here.
        for (pugi::xml_attribute a : n.attributes())
            if (!names.count(a.name()))
                Log::Warning("Template " + build.source() + " : " + element + " on " + obj.name() +
                             " has no attribute " + a.name());
        return read(obj, n, build);
    });
}

}  // namespace

void RegisterUIComponents() {
    // Makes repeated calls harmless: the readers are registered on the first one.
    static bool done = false;
    if (done) return;
    done = true;
    // The blank at the end separates this list from what is appended to it. Without it
    // "fitContent" and "spacing" would merge into one unknown name.
    const std::string layout = "padding childAlignment fitContent ";
    Register("Canvas", ReadCanvas, "renderMode sortingOrder overrideSorting referenceResolution");
    Register("CanvasGroup", ReadCanvasGroup, "alpha interactable blocksRaycasts");
    Register("Mask", ReadMask, "showGraphic");
    // Neighbouring string literals are joined without a gap, so a list that spans lines needs a
    // blank at the end of each part but the last.
    Register("Image", ReadImage,
             "sprite rect border borderScale type fillMethod fillOrigin fillAmount color preserveAspect smooth "
             "raycastTarget");
    Register("Label", ReadLabel,
             "text fontSize bold color align wrap lineSpacing bestFit minSize outline outlineColor shadowColor "
             "shadowOffset raycastTarget");
    Register("Button", ReadButton,
             "interactable transition normalColor pressedColor disabledColor pressedSprite disabledSprite border target");
    Register("Dropdown", ReadDropdown,
             "options value caption interactable listSprite listBorder listBorderScale listColor itemHeight "
             "itemFontSize itemTextColor selectedColor maxVisible");
    Register("ScrollView", ReadScrollView, "content viewport vertical sensitivity");
    Register("VerticalLayout", ReadVerticalLayout,
             layout + "spacing controlChildWidth controlChildHeight forceExpandWidth");
    Register("GridLayout", ReadGridLayout, layout + "cellSize spacing columns");
}

}  // namespace platform
