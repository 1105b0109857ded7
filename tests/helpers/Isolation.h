#pragma once
// Every test starts from the same engine and game: after each test whatever
// it left in the engine's services (forced random draws, the clock, input,
// a scripted pick or share) is put back as the process started, and after
// each suite (whose tests may share what its set-up loaded) the game's plain
// managers are released. So the binary passes as one process, in any order.
#include <gtest/gtest.h>

namespace testing_support {

class Isolation : public ::testing::EmptyTestEventListener {
public:
    void OnTestStart(const ::testing::TestInfo& test) override;
    void OnTestEnd(const ::testing::TestInfo& test) override;
    void OnTestSuiteEnd(const ::testing::TestSuite& suite) override;

    static void ResetEngineServices();
    static void ReleaseManagers();
};

}  // namespace testing_support
