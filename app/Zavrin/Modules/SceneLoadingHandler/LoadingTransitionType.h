#pragma once

namespace Zavrin::Modules::SceneLoadingHandler {

// Curtain styles; the scene switch always uses DefaultTransition, mini-games choose theirs.
enum class LoadingTransitionType {
    DefaultTransition = 0,
    FadeTransition = 1,
    CustomTransition1 = 2,
    CustomTransition2 = 3,
    CustomTransition3 = 4,
    CustomTransition4 = 5,
    CustomTransition5 = 6
};

}  // namespace Zavrin::Modules::SceneLoadingHandler
