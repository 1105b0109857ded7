// Loading content by path.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "app/CommonData.h"
#include "app/ResourceMgr.h"
#include "helpers/Frames.h"
#include "platform/core/Log.h"
#include "platform/resources/ResourceStore.h"
#include "prefs/PrefTestSupport.h"

using namespace Framework;
using platform::LogCapture;
namespace fs = std::filesystem;

namespace {
// Gives each test a small resource folder with known files and points the shared store at it, so
// that results do not depend on the game's own content.
class ResourceMgrTest : public ::testing::Test {
protected:
    void SetUp() override {
        // rel is relative to the scratch folder. The parent folders are made first, because an
        // ofstream does not create them and would fail without a word.
        auto write = [this](const std::string& rel, const std::string& text) {
            fs::path p = dir_.Path() / rel;
            fs::create_directories(p.parent_path());
            std::ofstream(p) << text;
        };
        // The root node is called Row and not shop_item, so a test can tell a name taken from the
        // file from one taken from the request.
        write("Prefabs/UI/shop_item.xml", "<Node name='Row'><Node name='Item_1'/></Node>");
        // Type 4 is the one sound object here; the test for misses asks for 3.
        write("Sound/SoundObj_Type_4.xml", "<Node name='Src'/>");
        write("Textures/Item/axe.svg",
              "<svg xmlns='http://www.w3.org/2000/svg' width='8' height='8'><rect width='8' height='8' fill='red'/></svg>");
        // Four bytes and no sound data are enough, since the tests check that a clip is found,
        // shared and named, and do not play it.
        write("Sounds/SoundEffects/Click.wav", "RIFF");
        write("Material/Glow.xml", "<Material texture='Textures/Item/axe' blend='add'/>");
        write("Anim/Fire.xml", "<Clip/>");
        platform::ResourceStore::Main().SetRoot(dir_.Path());
        // Clears the shared assets once the root has changed, so that nothing loaded from another
        // folder answers for a path in this one.
        platform::Assets::Main().Clear();
    }
    // Runs before the members are destroyed, so the store has left the scratch folder by the time
    // dir_ goes, and later tests find the usual resources again.
    void TearDown() override {
        platform::Assets::Main().Clear();
        platform::ResourceStore::Main().SetRoot(VOSKET_TEST_RESOURCES);
    }
    // Declared before world_, so it is destroyed after it: the folder outlasts the objects loaded
    // from it.
    prefs_test::ScratchDir dir_;
    testing_support::FreshWorld world_;
    ResourceMgr& mgr() { return ResourceMgr::Instance(); }
};
}  // namespace

TEST_F(ResourceMgrTest, TemplatesAreClonedAndNamed) {
    Ref<platform::Object> a = mgr().GetUITemplate("shop_item");
    Ref<platform::Object> b = mgr().GetUITemplate("shop_item");
    ASSERT_TRUE(a && b);
    EXPECT_NE(a.Get(), b.Get());
    // GetUITemplate takes a name below Prefabs/UI and gives it to the clone. InstantiateUI,
    // further down, takes the path from the resource root and keeps the node's own name with
    // "(Clone)" added.
    EXPECT_EQ(a->name(), "shop_item");
    EXPECT_TRUE(a->transform().Find("Item_1"));
    Ref<platform::Object> c = mgr().InstantiateUI("Prefabs/UI/shop_item");
    EXPECT_EQ(c->name(), "Row(Clone)");
    EXPECT_TRUE(mgr().GetSoundObj(4));
}

TEST_F(ResourceMgrTest, MissesLogTheirLineAndGiveNothing) {
    struct Case {
        std::function<bool()> load;
        const char* line;
    };
    // bool(...) reduces the different handle types to one answer, so a single loop can serve these
    // getters.
    std::vector<Case> cases = {
        {[&] { return bool(mgr().InstantiateUI("Prefabs/UI/None")); }, "FAILED InstantiateUI -> Prefabs/UI/None"},
        {[&] { return bool(mgr().GetUnit("u")); }, "FAILED GetUnit : u"},
        {[&] { return bool(mgr().GetCreature("c")); }, "FAILED GetCreature : c"},
        {[&] { return bool(mgr().GetFXObj("Prefabs/fx/None")); }, "FAILED GetFXObj : Prefabs/fx/None"},
        {[&] { return bool(mgr().GetSoundObj(3)); }, "FAILED ResourcesMgr GetSoundObj : SoundObj_Type_3"},
        {[&] { return bool(mgr().GetAudioClip("Sounds/None")); }, "FAILED GetAudioClip : Sounds/None"},
        {[&] { return bool(mgr().GetTexture2D("None", true)); }, "FAILED GetTexture2D : None"},
        {[&] { return bool(mgr().GetAnimationClip("None", true)); }, "FAILED GetAnimationClip : None"},
        {[&] { return bool(mgr().GetMaterial("None")); }, "FAILED GetMaterial : None"},
        {[&] { return bool(mgr().GetUITemplate("None")); }, "FAILED GetUITemplate : None"},
    };
    for (const Case& c : cases) {
        // A new capture for each case, so a line logged by an earlier one cannot satisfy this
        // check.
        LogCapture log;
        EXPECT_FALSE(c.load()) << c.line;
        EXPECT_TRUE(log.Contains(c.line)) << c.line;
    }
}

TEST_F(ResourceMgrTest, TexturesClipsAnimationsMaterials) {
    LogCapture log;
    // Both calls find nothing and must stay quiet, unlike "None" with true in the test above,
    // which logs its line.
    EXPECT_FALSE(mgr().GetTexture2D("0", false));
    EXPECT_FALSE(mgr().GetTexture2D("", true));
    EXPECT_TRUE(log.Lines().empty());
    // The request leaves out the Textures folder and the extension: "Item/axe" leads to
    // Textures/Item/axe.svg, and the texture is named after the last part.
    TexturePtr axe = mgr().GetTexture2D("Item/axe", true);
    ASSERT_TRUE(axe);
    EXPECT_EQ(axe->name(), "axe");
    EXPECT_TRUE(axe->isVector());
    AudioClipPtr c1 = mgr().GetAudioClip("Sounds/SoundEffects/Click");
    AudioClipPtr c2 = mgr().GetAudioClip("Sounds/SoundEffects/Click");
    ASSERT_TRUE(c1);
    EXPECT_EQ(c1, c2);  // shared, not cloned
    // A clip keeps the whole requested path as its name, where a texture keeps the last part.
    EXPECT_EQ(c1->name(), "Sounds/SoundEffects/Click");
    AnimationClipPtr anim = mgr().GetAnimationClip("Fire", true);
    ASSERT_TRUE(anim);
    // Fire.xml holds a bare Clip element, so neither the name nor the legacy flag comes from the
    // file.
    EXPECT_EQ(anim->name, "Fire");
    EXPECT_TRUE(anim->legacy);
    MaterialPtr mat = mgr().GetMaterial("Glow");
    ASSERT_TRUE(mat);
    EXPECT_EQ(mat->name, "Glow");
    EXPECT_EQ(mat->blend, "add");
}

TEST_F(ResourceMgrTest, StoreRefusesPathsThatLeaveIt) {
    // An absolute path, two that climb with "..", and one with a backslash. "Prefabs/../../x"
    // begins in a folder that exists, but goes one level down and two up, which ends above the
    // root.
    for (const char* bad : {"/etc/passwd", "../secret", "Prefabs/../../x", "a\\b"}) {
        LogCapture log;
        EXPECT_FALSE(platform::ResourceStore::Main().Resolve(bad, {".xml"})) << bad;
        EXPECT_TRUE(log.ContainsPart("ResourceStore refused path")) << bad;
    }
}

TEST(CommonFunction, SplitFileName) {
    struct Case {
        const char* in;
        const char* out;
    } cases[] = {{"Item/axe.png", "axe"}, {"axe", "axe"}, {"a.b/c", "c"}, {"x/y/z.tar.gz", "z.tar"}, {"", ""},
                 {"dir/", ""}};
    // The results amount to cutting up to the last slash and then from the last dot:
    // "x/y/z.tar.gz" gives "z.tar.gz", then "z.tar". The slash has to come first, or the dot in
    // the folder part of "a.b/c" would cut the name away.
    for (const Case& c : cases) EXPECT_EQ(CommonFunction::_SplitFileName(c.in), c.out) << c.in;
    EXPECT_EQ(ResourceMgr::RemoveTemplatePath("Prefabs/UI/Stage"), "Stage");
    EXPECT_EQ(ResourceMgr::RemoveTemplatePath("Stage"), "Stage");
}
