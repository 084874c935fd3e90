/*
 * Switches a list of title objects on or off by the system language, once at start and again
 * whenever the method is called.
 */
#include "app/Zavrin/Modules/UIEffects/GamesTitleHandler.h"

#include "engine/core/GameObject.h"
#include "engine/platform/Application.h"
#include "engine/reflect/TypeRegistry.h"

void GamesTitleHandler::Start() {
    ShowOnlyForEnglishContries();
}

void GamesTitleHandler::ShowOnlyForEnglishContries() {
    const bool english = engine::Application::systemLanguage() == engine::SystemLanguage::English;
    for (auto& title : _gameTitleObject)
        if (title) title->SetActive(english);
}

ENGINE_REFLECT(GamesTitleHandler, "GamesTitleHandler") {
    using T = GamesTitleHandler;
    type.Base<engine::Behaviour>();
    type.Field("_gameTitleObject", &T::_gameTitleObject);
    type.Method("ShowOnlyForEnglishContries", &T::ShowOnlyForEnglishContries);
}
