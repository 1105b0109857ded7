#pragma once
// Loads content from the resource store and caches what is shared: parsed
// templates, textures, audio clips, animation clips and materials.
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

    std::shared_ptr<const Template> LoadTemplate(const std::string& path);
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
    std::map<std::string, std::shared_ptr<const Template>> templates_;
    std::map<std::string, std::shared_ptr<Texture>> textures_;
    std::map<std::string, std::shared_ptr<AudioClip>> clips_;
    std::map<std::string, std::shared_ptr<const AnimationClipData>> anims_;
    std::map<std::string, std::shared_ptr<const MaterialData>> materials_;
    // Clips handed out before their file arrived, also once dropped from the cache.
    std::vector<std::weak_ptr<AudioClip>> waitingClips_;
};

}  // namespace platform
