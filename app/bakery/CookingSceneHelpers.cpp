/*
 * Holds three small, independent scene components: one restyles a group of objects, one reports a
 * change of parent, and one fits a scene's audio source to the player's settings. The first and
 * last gather their components in Start, so their other state is ready only after it has run.
 */
#include "app/bakery/CookingSceneHelpers.h"

#include "app/Zavrin/Modules/AudioHandler/AudioHandler.h"
#include "app/Zavrin/Modules/Preferences/PreferencesHandler.h"
#include "engine/reflect/TypeRegistry.h"

namespace Bakery {

using Zavrin::Modules::AudioHandler::AudioHandler;

// Caches the components once, so objects listed later are not picked up and a switch before Start
// changes nothing. An object with both a renderer and an image lands in both lists.
void SwitchSpriteProperties::Start() {
    for (const auto& object : _spriteObjects) {
        if (!object) continue;
        if (auto* renderer = object->GetComponent<engine::SpriteRenderer>())
            _spriteRenderers.emplace_back(renderer);
        if (auto* image = object->GetComponent<engine::ui::Image>()) _images.emplace_back(image);
    }
}

// Cached entries are tested again because their objects may have been destroyed since Start. A
// null sprite empties the sprite slots.
void SwitchSpriteProperties::SwitchSpritesInAllSpriteRenderers(engine::Sprite* newSprite) {
    for (const auto& renderer : _spriteRenderers)
        if (renderer) renderer->sprite = engine::Ref<engine::Sprite>(newSprite);
    for (const auto& image : _images)
        if (image) image->sprite = engine::Ref<engine::Sprite>(newSprite);
}

void SwitchSpriteProperties::SwitchColorsInAllSpriteRenderers() {
    for (const auto& renderer : _spriteRenderers)
        if (renderer) renderer->color = _newColor;
    for (const auto& image : _images)
        if (image) image->SetColor(_newColor);
}

// Only the direct parent is compared, so landing deeper below the target raises nothing. Without a
// target the event stays silent, even when the object moves to the top level.
void CheckParent::OnTransformParentChanged() {
    if (_targetParentTransform && transform().parent() == _targetParentTransform.get())
        OnSetToTargetParent.Invoke();
}

// The settings are read once here, so a switch changed later does not reach this source. A music
// source plays even when muted, at volume 0, while an effect source is only muted and not started.
void AudioSourceMuter::Start() {
    const bool sounds = Zavrin::PreferencesHandler::GetStatus(Zavrin::PrefsAttribute::SoundsStatus);
    const bool music = Zavrin::PreferencesHandler::GetStatus(Zavrin::PrefsAttribute::MusicStatus);
    _audioSource = engine::Ref<engine::AudioSource>(GetComponent<engine::AudioSource>());
    if (!_audioSource) return;
    if (!(_isSfx ? sounds : music)) _audioSource->SetVolume(0.0f);
    if (_isSfx) return;
    if (AudioHandler* audio = AudioHandler::Instance()) {
        // The channel gets the clip first and is paused afterwards, so that the scene's own source
        // is the one heard.
        audio->ChangeBgMusic(_audioSource->clip().get());
        audio->PauseBgMusic();
    }
    _audioSource->Play();
}

// Hands the music channel back to the app's default track; this component's own source is not
// touched.
void AudioSourceMuter::PlayDefaultBGMusic() {
    if (AudioHandler* audio = AudioHandler::Instance()) audio->PlayDefaultBgMusic();
}

// The two cached lists are not registered, since Start fills them from _spriteObjects.
ENGINE_REFLECT(SwitchSpriteProperties, "Bakery.SwitchSpriteProperties") {
    using T = SwitchSpriteProperties;
    type.Base<engine::Behaviour>();
    type.Field("_spriteObjects", &T::_spriteObjects);
    type.Field("_newColor", &T::_newColor);
    type.Method("SwitchSpritesInAllSpriteRenderers", &T::SwitchSpritesInAllSpriteRenderers);
    type.Method("SwitchColorsInAllSpriteRenderers", &T::SwitchColorsInAllSpriteRenderers);
}

ENGINE_REFLECT(CheckParent, "Bakery.CheckParent") {
    using T = CheckParent;
    type.Base<engine::Behaviour>();
    type.Field("_targetParentTransform", &T::_targetParentTransform);
    type.Field("OnSetToTargetParent", &T::OnSetToTargetParent);
}

ENGINE_REFLECT(AudioSourceMuter, "Bakery.AudioSourceMuter") {
    using T = AudioSourceMuter;
    type.Base<engine::Behaviour>();
    type.Field("_isSfx", &T::_isSfx);
    type.Method("PlayDefaultBGMusic", &T::PlayDefaultBGMusic);
}

}  // namespace Bakery
