#pragma once

// Scene identifiers that are build indexes. Build index 0 is the splash scene (no member);
// 5 is not used.
enum class GameScenes { HomeScene = 1, SelectionScene = 2, SubSelectionScene = 3, GameScene = 4, MoreAppsScene = 6 };
