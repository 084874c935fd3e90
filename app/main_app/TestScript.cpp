/*
 * Loads the active scene again by its own build index, so no scene name or number is fixed here.
 */
#include "app/main_app/TestScript.h"

#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/reflect/TypeRegistry.h"

void TestScript::ReloadScene() {
    engine::SceneManager::LoadScene(engine::SceneManager::GetActiveScene().buildIndex());
}

ENGINE_REFLECT(TestScript, "TestScript") {
    type.Base<engine::Behaviour>();
    type.Method("ReloadScene", &TestScript::ReloadScene);
}
