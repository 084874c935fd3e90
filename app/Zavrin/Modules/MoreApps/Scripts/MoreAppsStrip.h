#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Ref.h"

namespace engine {
class Behaviour;
class GameObject;
class Sprite;
class Transform;
}  // namespace engine

namespace YolBase::MainApp::Modules::MoreApps::Scripts {

// What the two icon strips share: the fill from the handler's list, and the sprites it made,
// which the strip keeps until it goes.
struct MoreAppsStrip {
    // Creates one icon per entry under `content` (at the origin, unrotated), shows `panel`.
    // `onClick` gets the entry's store link; its listeners are owned by `owner`.
    static void Fill(engine::Behaviour& owner, engine::GameObject* iconTemplate, engine::Transform* content,
                     engine::GameObject* panel, const std::function<void(const std::string&)>& onClick,
                     std::vector<std::shared_ptr<engine::Sprite>>& sprites);
    // The tap both strips share: the click sound, the log line, then the link behind the gate.
    static void OpenLink(const std::string& storeLink);
};

}  // namespace YolBase::MainApp::Modules::MoreApps::Scripts
