#pragma once
#include "app/main_app/SelectionButtonHandler.h"

namespace YolBase::MainApp {

// The game menu's button template: the same component as the category menu's.
class SubSelectionButtonHandler : public SelectionButtonHandler {};

}  // namespace YolBase::MainApp
