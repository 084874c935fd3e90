/*
 * Downloads a picture and hands it to a UI image in one coroutine: address check, request, decode,
 * then display. A failure in the first three stages logs a reason and ends the routine before the
 * image is touched. Because the image receives a plain pointer, a LoadedImageHolder on its object
 * shares ownership of the sprite.
 */
#include "app/Zavrin/Modules/LurraStore/OLD/ImageLoader.h"

#include <memory>

#include "app/Zavrin/Modules/CrossPromotion/CatalogueRefresh.h"
#include "app/Zavrin/Modules/CrossPromotion/CrossPromotionSettings.h"
#include "engine/base/Log.h"
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/platform/web/WebRequest.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/Image.h"

namespace Zavrin::Modules::LurraStore {
namespace {

// Keeps a loaded picture alive exactly as long as the object that shows it.
class LoadedImageHolder : public engine::Behaviour {
public:
    std::shared_ptr<engine::Sprite> sprite;
};

}  // namespace

ENGINE_REFLECT(LoadedImageHolder, "Zavrin.Modules.LurraStore.LoadedImageHolder") {
    type.Base<engine::Behaviour>();
}

// Both arguments are taken by value because the routine resumes when the caller's own variables
// may be gone.
engine::Routine ImageLoader::LoadImage(std::string url, engine::Ref<engine::ui::Image> image) {
    const auto& settings = CrossPromotion::CrossPromotionSettings::Current();
    if (!settings.MayFetch(url)) {
        engine::Log::Error("Refused image address (https only): " + url);
        co_return;
    }
    auto request = engine::WebRequest::GetTexture(url);
    request->timeout = settings.requestTimeout;
    request->maxBytes = settings.maxImageBytes;
    request->Send();
    co_await request;
    if (request->result() != engine::WebRequestResult::Success) {
        engine::Log::Error(request->error());
        co_return;
    }
    std::string error;
    auto texture =
        CrossPromotion::CatalogueRefresh::DecodeImage(request->data(), settings.maxImageSide, error);
    if (!texture) {
        engine::Log::Error(error);
        co_return;
    }
    // The image can be destroyed while the request is pending, so it is tested only now, after the
    // last wait.
    if (!image) co_return;
    auto sprite = engine::Sprite::Make(
        *texture, engine::Rect(0, 0, float(texture->width()), float(texture->height())), {0.0f, 0.0f});
    sprite->HoldTexture(texture);
    engine::GameObject& object = image->gameObject();
    // A second load on the same object reuses its holder, so the newer sprite replaces the older
    // one.
    auto* holder = object.GetComponent<LoadedImageHolder>();
    if (!holder) holder = &object.AddComponent<LoadedImageHolder>();
    holder->sprite = sprite;
    image->SetSprite(sprite.get());
}

}  // namespace Zavrin::Modules::LurraStore
