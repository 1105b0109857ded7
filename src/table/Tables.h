#pragma once
// The twelve table containers, one per row class. Each reads the file its
// row class names ("Table/StageTable" ...).
#include "table/Container.h"
#include "table/TableRows.h"

namespace Framework::Table {

using BaseStageTable = ContainerBase<StageTable>;
using BaseFireTable = ContainerBase<FireTable>;
using BaseItemTable = ContainerBase<ItemTable>;
using BaseAnimationTable = ContainerBase<AnimationTable>;
using BaseFirewoodTable = ContainerBase<FirewoodTable>;
using BaseFxTable = ContainerBase<FxTable>;
using BaseHappypointTable = ContainerBase<HappypointTable>;
using BaseSoundTable = ContainerBase<SoundTable>;
using BaseShopTable = ContainerBase<ShopTable>;
using BaseStringTable = ContainerBase<StringTable>;
using BaseEnvironmentTable = ContainerBase<EnvironmentTable>;
using BaseUiLocalizedTable = ContainerBase<UiLocalizedTable>;

}  // namespace Framework::Table
