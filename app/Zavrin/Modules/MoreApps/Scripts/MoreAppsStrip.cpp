/*
 * Builds the icons of a strip and opens their store links, as shared code for the floating and the
 * scrolling strip. Fill clones the template once per list entry, gives the clone its cached
 * picture and click action, and reveals the panel last. Nothing is cleared beforehand, so a second
 * call on the same content would add a second set of icons.
 */
#include "app/Zavrin/Modules/MoreApps/Scripts/MoreAppsStrip.h"

#include "app/Zavrin/Modules/CrossPromotion/CrossPromotionSettings.h"
#include "app/Zavrin/Modules/MoreApps/MoreAppsHandler.h"
#include "app/Zavrin/PluginManager.h"
#include "engine/base/Log.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"

namespace YolBase::MainApp::Modules::MoreApps::Scripts {

using Zavrin::Modules::MoreApps::MoreAppsHandler;

void MoreAppsStrip::Fill(engine::Behaviour& owner, engine::GameObject* iconTemplate,
                         engine::Transform* content, engine::GameObject* panel,
                         const std::function<void(const std::string&)>& onClick,
                         std::vector<std::shared_ptr<engine::Sprite>>& sprites) {
    MoreAppsHandler* handler = MoreAppsHandler::Instance();
    const auto* apps = handler ? handler->GetMoreApps() : nullptr;
    if (!apps || !iconTemplate || !content) return;
    for (const auto& app : *apps) {
        engine::GameObject& icon = engine::Object::Instantiate(*iconTemplate, engine::Vector3(0, 0, 0),
                                                               engine::Quaternion::identity, content);
        icon.SetActive(true);
        std::shared_ptr<engine::Sprite> sprite = MoreAppsHandler::LoadSprite(app.spriteName);
        // An icon missing from the cache gives a null sprite; the tile is still created and can be
        // clicked. The image gets the raw pointer, so the sprite then moves into the caller's
        // vector to stay alive.
        if (auto* image = icon.GetComponent<engine::ui::Image>()) image->SetSprite(sprite.get());
        if (sprite) sprites.push_back(std::move(sprite));
        if (auto* button = icon.GetComponent<engine::Button>()) {
            // Drops any listener the clone brought along, so a click runs onClick once.
            button->onClick.RemoveAllListeners();
            // Copied because GenerateMoreApps can rebuild the list while the icon is on screen.
            std::string link = app.storeLink;
            button->onClick.AddListener(owner, [onClick, link] { onClick(link); });
        }
    }
    if (panel) panel->SetActive(true);
}

void MoreAppsStrip::OpenLink(const std::string& storeLink) {
    // Without a hub only the click sound is lost; the link is still passed on.
    if (auto* hub = PluginManager::Instance())
        hub->PlaySound(Zavrin::Modules::AudioHandler::CommonSound::ButtonClick);
    engine::Log::Info(storeLink);
    Zavrin::Modules::CrossPromotion::OpenStoreLinkBehindGate(storeLink);
}

}  // namespace YolBase::MainApp::Modules::MoreApps::Scripts
