// A key alias is decided when its key goes down and lasts until it is
// released, whatever the condition says meanwhile; a Reset keeps it.
#include <gtest/gtest.h>

#include "platform/core/Input.h"

using platform::InputState;
using platform::Key;

TEST(InputAlias, DecidedAtThePressHeldUntilTheRelease) {
    InputState in;
    bool allow = true;
    in.SetKeyAlias(Key::Escape, Key::Back, [&allow] { return allow; });
    auto frame = [&in](bool down) {
        in.KeyEvent(Key::Escape, down);
        in.BeginFrame();
    };

    frame(true);
    EXPECT_TRUE(in.GetKeyDown(Key::Escape));
    EXPECT_TRUE(in.GetKeyDown(Key::Back));
    allow = false;  // a popup opened while the key is held
    in.BeginFrame();
    EXPECT_TRUE(in.GetKey(Key::Back));
    frame(false);
    EXPECT_TRUE(in.GetKeyUp(Key::Back));
    EXPECT_FALSE(in.GetKey(Key::Back));

    frame(true);  // pressed over a popup: Escape alone
    EXPECT_TRUE(in.GetKeyDown(Key::Escape));
    EXPECT_FALSE(in.GetKeyDown(Key::Back));
    allow = true;
    frame(false);
    EXPECT_FALSE(in.GetKeyUp(Key::Back));

    in.Reset();
    frame(true);
    EXPECT_TRUE(in.GetKeyDown(Key::Back)) << "the alias outlives a Reset";
    in.SetKeyAlias(Key::Escape, Key::Back, {});
    EXPECT_FALSE(in.GetKey(Key::Back)) << "what the alias held is let go with it";
    frame(false);
    frame(true);
    EXPECT_FALSE(in.GetKeyDown(Key::Back)) << "an empty condition removes the alias";
}
