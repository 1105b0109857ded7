/*
 * Loads content by path and keeps one map per kind, so repeated loads share one object. A failed
 * load is not cached, and the next call tries again. Clips whose file is still to come are handed
 * out unfilled and listed in waitingClips_; the listener that Main registers with Pieces leads to
 * PieceArrived, which completes those same objects.
 */
#include "platform/resources/Assets.h"

#include "platform/core/Log.h"
#include "platform/media/AudioDevice.h"
#include "platform/resources/Pieces.h"
#include "platform/resources/ResourceStore.h"

namespace platform {

Assets& Assets::Main() {
    static Assets assets;
    // Registered once, on the first call. Pieces::Reset keeps its listeners, so this one goes on
    // working after a reset.
    static const int listener = Pieces::Main().AddArrivalListener(
        [](const std::string&, const std::set<std::string>& files) { Assets::Main().PieceArrived(files); });
    (void)listener;
    return assets;
}

void Assets::PieceArrived(const std::set<std::string>& files) {
    std::vector<std::shared_ptr<AudioClip>> arrived;
    // Sorts the list in one pass: clips nobody holds any more are dropped, those in this piece are
    // moved to arrived, and the others keep waiting.
    std::erase_if(waitingClips_, [&](const std::weak_ptr<AudioClip>& weak) {
        std::shared_ptr<AudioClip> clip = weak.lock();
        if (!clip) return true;
        if (!files.count(clip->file())) return false;
        arrived.push_back(clip);
        return true;
    });
    // Runs after the pass, so a clip load set off from here can add to waitingClips_ without
    // disturbing the erase.
    for (const std::shared_ptr<AudioClip>& clip : arrived) {
        clip->Arrived();
        AudioDevice::Main().ClipArrived(clip);
    }
}

std::shared_ptr<const Template> Assets::LoadTemplate(const std::string& path) {
    auto it = templates_.find(path);
    if (it != templates_.end()) return it->second;
    // Resolving first tells a missing file, which returns quietly, from one that exists but cannot
    // be read or parsed, which is reported as damaged.
    auto file = ResourceStore::Main().Resolve(path, {".xml"});
    if (!file) return nullptr;
    auto text = ResourceStore::Main().ReadBytes(path, {".xml"});
    std::shared_ptr<const Template> t = text ? Template::Parse(*text, path) : nullptr;
    if (!t) {
        // The handler is given a name with its extension: "Prefabs/UI/UIStage" gets ".xml" added,
        // while a path that already ends in it is passed as it is.
        const bool named = std::filesystem::path(path).extension() == file->extension();
        if (damaged_) damaged_(named ? path : path + file->extension().string());
        return nullptr;
    }
    templates_[path] = t;
    return t;
}

std::shared_ptr<Texture> Assets::LoadTexture(const std::string& path) {
    auto it = textures_.find(path);
    if (it != textures_.end()) return it->second;
    auto file = ResourceStore::Main().Resolve(path, {".png", ".jpg", ".jpeg", ".svg"});
    if (!file) return nullptr;
    auto t = Texture::LoadFile(file->string());
    if (!t) {
        Log::Warning("Texture could not be loaded : " + path);
        return nullptr;
    }
    textures_[path] = t;
    return t;
}

std::shared_ptr<AudioClip> Assets::LoadClip(const std::string& path) {
    auto it = clips_.find(path);
    if (it != clips_.end()) return it->second;
    const ResourceStore& store = ResourceStore::Main();
    auto file = store.Resolve(path, {".ogg", ".wav"});
    if (!file) {
        auto later = store.ResolvePending(path, {".ogg", ".wav"});
        if (!later) return nullptr;
        auto waiting = AudioClip::Pending(later->string());
        waitingClips_.push_back(waiting);
        // Cached like a loaded clip, so later calls return this same waiting object and nobody has
        // to load again after the arrival.
        clips_[path] = waiting;
        return waiting;
    }
    auto c = AudioClip::LoadFile(file->string());
    if (c) clips_[path] = c;
    return c;
}

std::shared_ptr<const AnimationClipData> Assets::LoadAnimationClip(const std::string& path) {
    auto it = anims_.find(path);
    if (it != anims_.end()) return it->second;
    auto text = ResourceStore::Main().ReadBytes(path, {".xml"});
    if (!text) return nullptr;
    // The clip keeps the parsed document for later reading, so it is shared; LoadMaterial copies
    // out its values and lets its document go.
    auto doc = std::make_shared<pugi::xml_document>();
    pugi::xml_parse_result r = doc->load_buffer(text->data(), text->size());
    if (!r) {
        Log::Warning("Animation clip " + path + " : " + r.description());
        return nullptr;
    }
    auto clip = std::make_shared<AnimationClipData>();
    clip->name = path;
    clip->doc = doc;
    anims_[path] = clip;
    return clip;
}

std::shared_ptr<const MaterialData> Assets::LoadMaterial(const std::string& path) {
    auto it = materials_.find(path);
    if (it != materials_.end()) return it->second;
    auto text = ResourceStore::Main().ReadBytes(path, {".xml"});
    if (!text) return nullptr;
    pugi::xml_document doc;
    if (!doc.load_buffer(text->data(), text->size())) {
        Log::Warning("Material " + path + " is not readable");
        return nullptr;
    }
    pugi::xml_node m = doc.child("Material");
    auto mat = std::make_shared<MaterialData>();
    mat->name = path;
    mat->texture = Attr::Str(m, "texture");
    mat->blend = Attr::Str(m, "blend", "alpha");
    mat->color = Attr::ColorOf(m, "color");
    materials_[path] = mat;
    return mat;
}

template <class Map>
static void DropUnused(Map& m) {
    for (auto it = m.begin(); it != m.end();) {
        // A count of 1 means the map is the only holder. erase returns the next entry, which keeps
        // the walk valid.
        if (it->second.use_count() <= 1) it = m.erase(it);
        else ++it;
    }
}

void Assets::UnloadUnused() {
    DropUnused(templates_);
    DropUnused(textures_);
    DropUnused(clips_);
    DropUnused(anims_);
    DropUnused(materials_);
}

// Objects still held elsewhere live on, but a later load makes a new one. waitingClips_ is left
// alone, so waiting clips that are still in use are completed when their piece arrives.
void Assets::Clear() {
    templates_.clear();
    textures_.clear();
    clips_.clear();
    anims_.clear();
    materials_.clear();
}

}  // namespace platform
