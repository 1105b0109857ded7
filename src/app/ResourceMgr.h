#pragma once
// The one place the game loads content: templates, textures, clips,
// animation clips and materials, by resource path with fixed prefixes.
// Every loader logs one line on a miss and gives nothing.
#include <memory>
#include <string>

#include "app/MonoSingleton.h"
#include "platform/resources/Assets.h"

namespace Framework {

using TexturePtr = std::shared_ptr<platform::Texture>;
using AudioClipPtr = std::shared_ptr<platform::AudioClip>;
using AnimationClipPtr = std::shared_ptr<platform::AnimationClipData>;
using MaterialPtr = std::shared_ptr<platform::MaterialData>;

class ResourceMgr : public MonoSingleton<ResourceMgr>, public ICommonMgr {
public:
    static constexpr const char* kFullTypeName = "Framework.ResourceMgr";

    bool Initialize(const Ref<Transform>& refParent) override { return ValidateComponent(refParent); }
    void Terminate() override;

    Ref<platform::Object> InstantiateUI(const std::string& path);
    Ref<platform::Object> GetUITemplate(const std::string& name);
    Ref<platform::Object> GetUnit(const std::string& name);
    Ref<platform::Object> GetCreature(const std::string& name);
    Ref<platform::Object> GetFXObj(const std::string& fxName);
    Ref<platform::Object> GetSoundObj(int type);
    AudioClipPtr GetAudioClip(const std::string& audioName);
    TexturePtr GetTexture2D(const std::string& textureName, bool bNeedTexturePath);
    AnimationClipPtr GetAnimationClip(const std::string& animationName, bool bNeedAnimationPath);
    MaterialPtr GetMaterial(const std::string& materialName);

    static std::string RemoveTemplatePath(const std::string& name);
    static void UnloadUnusedAssets();

    // Clones a template; the clone keeps the template's root name plus
    // "(Clone)" unless it is named afterwards.
    static Ref<platform::Object> CloneTemplate(const std::string& path);

private:
    Ref<platform::Object> LoadNamed(const std::string& path, const std::string& name, const std::string& failLine);
};

class RenderMgr : public MonoSingleton<RenderMgr>, public ICommonMgr {
public:
    static constexpr const char* kFullTypeName = "Framework.RenderMgr";
    bool Initialize(const Ref<Transform>& refParent) override { return ValidateComponent(refParent); }
    void Terminate() override { ReleaseComponent(); }
};

}  // namespace Framework
