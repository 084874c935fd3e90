bakery_module(NAME engine_core
  SOURCES
    AsyncOperation.cpp Behaviour.cpp FrameHooks.cpp Component.cpp CoreTypes.cpp GameObject.cpp Object.cpp
    ObjectContainer.cpp ProjectSettings.cpp Runtime.cpp Scene.cpp SceneManager.cpp Transform.cpp
    ../routine/RoutineScheduler.cpp ../routine/Task.cpp
    ../reflect/TypeRegistry.cpp ../reflect/Value.cpp ../reflect/Codec.cpp
    ../data/AssetLoaders.cpp ../data/Cloner.cpp ../data/SceneLoader.cpp
  MODULES engine_base engine_math
  LIBS nlohmann_json::nlohmann_json)
