/*
 * Builds resource paths from fixed prefixes and fetches the content through the shared Assets
 * object. Templates come back as fresh instances, and animation clips and materials as copies,
 * while textures and audio clips are the loaded objects themselves, renamed in place. A miss gives
 * a null result, so callers must test what they get.
 */
#include "app/ResourceMgr.h"

#include "app/CommonData.h"

namespace Framework {

using platform::Assets;
namespace Log = platform::Log;
using platform::Object;

void ResourceMgr::Terminate() {
    StopAllSequences();
    ReleaseComponent();
}

// Writes no log line of its own, which leaves the wording of a failure to the caller. A root named
// "Panel" gives a clone named "Panel(Clone)".
Ref<Object> ResourceMgr::CloneTemplate(const std::string& path) {
    auto t = Assets::Main().LoadTemplate(path);
    if (!t) return {};
    Ref<Object> clone = t->Instantiate();
    if (clone) clone->SetName(t->rootName() + "(Clone)");
    return clone;
}

Ref<Object> ResourceMgr::InstantiateUI(const std::string& path) {
    if (path.empty()) return {};
    Ref<Object> clone = CloneTemplate(path);
    if (!clone) Log::Info("FAILED InstantiateUI -> " + path);
    return clone;
}

// GetUnit("Hero") loads "Prefabs/Unit/Hero" and names the clone "Hero", replacing the "(Clone)"
// form. The empty test is on name because path already carries a prefix by then. An empty name
// returns without logging.
Ref<Object> ResourceMgr::LoadNamed(const std::string& path, const std::string& name, const std::string& failLine) {
    if (name.empty()) return {};
    Ref<Object> clone = CloneTemplate(path);
    if (!clone) {
        Log::Info(failLine + name);
        return {};
    }
    clone->SetName(name);
    return clone;
}

Ref<Object> ResourceMgr::GetUITemplate(const std::string& name) {
    return LoadNamed("Prefabs/UI/" + name, name, "FAILED GetUITemplate : ");
}

Ref<Object> ResourceMgr::GetUnit(const std::string& name) {
    return LoadNamed("Prefabs/Unit/" + name, name, "FAILED GetUnit : ");
}

Ref<Object> ResourceMgr::GetCreature(const std::string& name) {
    return LoadNamed("Prefabs/Creature/" + name, name, "FAILED GetCreature : ");
}

// Takes a full path with no prefix added, so the object's name also contains the folders.
Ref<Object> ResourceMgr::GetFXObj(const std::string& fxName) { return LoadNamed(fxName, fxName, "FAILED GetFXObj : "); }

// The clone is not renamed, so it keeps its "(Clone)" ending.
Ref<Object> ResourceMgr::GetSoundObj(int type) {
    std::string number = std::to_string(type);
    Ref<Object> clone = CloneTemplate("Sound/SoundObj_Type_" + number);
    if (!clone) Log::Info("FAILED ResourcesMgr GetSoundObj : SoundObj_Type_" + number);
    return clone;
}

AudioClipPtr ResourceMgr::GetAudioClip(const std::string& audioName) {
    AudioClipPtr clip = audioName.empty() ? nullptr : Assets::Main().LoadClip(audioName);
    if (!clip) {
        Log::Info("FAILED GetAudioClip : " + audioName);
        return nullptr;
    }
    // Renames the object that Assets returned, so other holders of that same clip see the new
    // name.
    clip->SetName(audioName);
    return clip;
}

TexturePtr ResourceMgr::GetTexture2D(const std::string& textureName, bool bNeedTexturePath) {
    // "0" is the tables' way of saying "no texture".
    if (textureName.empty() || textureName == "0") return nullptr;
    std::string path = bNeedTexturePath ? "Textures/" + textureName : textureName;
    TexturePtr tex = Assets::Main().LoadTexture(path);
    if (!tex) {
        Log::Info("FAILED GetTexture2D : " + textureName);
        return nullptr;
    }
    tex->SetName(CommonFunction::_SplitFileName(textureName));
    return tex;
}

AnimationClipPtr ResourceMgr::GetAnimationClip(const std::string& animationName, bool bNeedAnimationPath) {
    std::string path = bNeedAnimationPath ? "Anim/" + animationName : animationName;
    auto clip = animationName.empty() ? nullptr : Assets::Main().LoadAnimationClip(path);
    if (!clip) {
        Log::Info("FAILED GetAnimationClip : " + animationName);
        return nullptr;
    }
    // Copied so that the new name and the legacy flag do not reach the loaded clip.
    auto clone = std::make_shared<platform::AnimationClipData>(*clip);
    clone->name = animationName;
    clone->legacy = true;
    return clone;
}

MaterialPtr ResourceMgr::GetMaterial(const std::string& materialName) {
    auto mat = materialName.empty() ? nullptr : Assets::Main().LoadMaterial("Material/" + materialName);
    if (!mat) {
        Log::Info("FAILED GetMaterial : " + materialName);
        return nullptr;
    }
    // Each call makes a separate material, so renaming one leaves the loaded one as it was.
    auto clone = std::make_shared<platform::MaterialData>(*mat);
    clone->name = materialName;
    return clone;
}

// "a/b/c" gives "c", a name without a slash comes back whole, and "a/" gives an empty string.
std::string ResourceMgr::RemoveTemplatePath(const std::string& name) {
    size_t slash = name.rfind('/');
    return slash == std::string::npos ? name : name.substr(slash + 1);
}

void ResourceMgr::UnloadUnusedAssets() { Assets::Main().UnloadUnused(); }

}  // namespace Framework
