#pragma once
#include <functional>
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"

// Where the shell meets modules that land separately: the overlay canvas's panel slide and
// buttons' click events. Until a module installs its own, panels simply show and hide and
// button bindings are skipped.
class ShellHooks {
public:
    static inline std::function<void(engine::GameObject&)> showPanel;
    static inline std::function<void(engine::GameObject&)> hidePanel;
    // Adds `onClick` (owned by `owner`) to a button component's click event.
    static inline std::function<void(engine::Behaviour& button, engine::Object& owner, std::function<void()>)> bindClick;
    // Opens the support mail with an extra text; installed by the mail module.
    static inline std::function<void(const std::string& extraText)> sendEmail;

    static void ShowPanel(const engine::Ref<engine::GameObject>& panel) {
        if (!panel) return;
        if (showPanel) showPanel(*panel);
        else panel->SetActive(true);
    }
    static void HidePanel(const engine::Ref<engine::GameObject>& panel) {
        if (!panel) return;
        if (hidePanel) hidePanel(*panel);
        else panel->SetActive(false);
    }
    static void BindClick(const engine::Ref<engine::Behaviour>& button, engine::Object& owner, std::function<void()> onClick) {
        if (button && bindClick) bindClick(*button, owner, std::move(onClick));
    }
};
