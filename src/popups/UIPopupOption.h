#pragma once
// The settings popup lives beside the store's body for now.
#include "popups/UIPopupStore.h"
