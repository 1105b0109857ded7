#include "helpers/Isolation.h"

#include "app/CommonData.h"
#include "app/MainFrame.h"
#include "platform/core/Input.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "platform/services/Gallery.h"
#include "platform/services/Share.h"
#include "table/DataTableMgr.h"

namespace testing_support {

namespace {
template <class T>
void Release() {
    if (T::HasInstance()) T::Instance().ReleaseComponent();
}
}  // namespace

void Isolation::ResetEngineServices() {
    platform::Random::Main().Seed(0);
    platform::Clock::Main().Reset();
    platform::InputState::Main().Reset();
    platform::Gallery::Reset();  // and the share's
}

// The component managers live on the world's objects and go with them; the
// plain ones outlive a world unless released.
void Isolation::ReleaseManagers() {
    Release<Framework::CommonData>();
    Release<Framework::CommonFunction>();
    Release<Framework::Table::DataTableMgr>();
    Release<Framework::MainFrame>();
}

void Isolation::OnTestStart(const ::testing::TestInfo&) { ResetEngineServices(); }

void Isolation::OnTestEnd(const ::testing::TestInfo&) { ResetEngineServices(); }

void Isolation::OnTestSuiteEnd(const ::testing::TestSuite&) { ReleaseManagers(); }

}  // namespace testing_support
