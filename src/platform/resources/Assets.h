#pragma once
// Loads content from the resource store and caches what is shared: parsed
// templates, textures, audio clips, animation clips and materials.
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include <pugixml.hpp>

#include "platform/media/AudioClip.h"
#include "platform/media/Texture.h"
#include "platform/resources/Template.h"

namespace platform {

// A keyframed clip as stored in "Anim/..." files; the animation layer reads
// its XML.
struct AnimationClipData {
    std::string name;
    bool legacy = false;
    std::shared_ptr<pugi::xml_document> doc;
};

// A material: a named set of drawing settings read from "Material/...".
struct MaterialData {
    std::string name;
    std::string texture;
    std::string blend = "alpha";
    Color color = Color::White();
};

class Assets {
public:
    static Assets& Main();

    // A missing template gives nothing and the caller says what it lacks. A
    // template file that is there but cannot be read (not XML, nested too
    // deep, too large) is damaged content: it gives nothing too, and the
    // damage handler is told the file ("Prefabs/UI/UIStage.xml").
    std::shared_ptr<const Template> LoadTemplate(const std::string& path);
    using DamageHandler = std::function<void(const std::string& file)>;
    void SetDamageHandler(DamageHandler handler) { damaged_ = std::move(handler); }
    std::shared_ptr<Texture> LoadTexture(const std::string& path);
    // A clip a piece still has to bring (Pieces) comes back waiting; it is
    // completed, and the sources that play it start, when the piece arrives.
    std::shared_ptr<AudioClip> LoadClip(const std::string& path);
    std::shared_ptr<const AnimationClipData> LoadAnimationClip(const std::string& path);
    std::shared_ptr<const MaterialData> LoadMaterial(const std::string& path);

    // Drops cached assets that nothing else holds.
    void UnloadUnused();
    void Clear();
    size_t TextureCount() const { return textures_.size(); }
    size_t ClipCount() const { return clips_.size(); }
    size_t TemplateCount() const { return templates_.size(); }

private:
    void PieceArrived(const std::set<std::string>& files);
    DamageHandler damaged_;
    std::map<std::string, std::shared_ptr<const Template>> templates_;
    std::map<std::string, std::shared_ptr<Texture>> textures_;
    std::map<std::string, std::shared_ptr<AudioClip>> clips_;
    std::map<std::string, std::shared_ptr<const AnimationClipData>> anims_;
    std::map<std::string, std::shared_ptr<const MaterialData>> materials_;
    // Clips handed out before their file arrived, also once dropped from the cache.
    std::vector<std::weak_ptr<AudioClip>> waitingClips_;
};

}  // namespace platform
