#pragma once
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/routine/Routine.h"

namespace YolPlugin::Modules::Localization {

// A developer screen: one key of the main table in every available locale side by side, the key
// picked from a drop-down. No player-facing scene depends on it.
class LocalizationTest : public engine::Behaviour {
public:
    // How the screen reaches its widgets; the UI module installs these. Without them the screen
    // still computes its texts and only logs that it cannot show them.
    struct Widgets {
        // Replaces the drop-down's options on `dropdown`'s object.
        std::function<void(engine::GameObject& dropdown, const std::vector<std::string>& options)> setOptions;
        // Sets the text of the label on `label`'s object.
        std::function<void(engine::GameObject& label, const std::string& text)> setText;
        // Sets the font of the label on `label`'s object; `fontPath` is the asset path in FontTable.
        std::function<void(engine::GameObject& label, const std::string& fontPath)> setFont;
    };
    static inline Widgets widgets;

    // The main string table's name.
    std::string _mainTable = "MainTable";
    engine::Ref<engine::GameObject> _dropdown;
    // One row: child 0 a plain label, child 1 a right-to-left capable text.
    engine::Ref<engine::GameObject> _localizedTextTemplate;
    // Parent of the rows, one row per available locale.
    engine::Ref<engine::GameObject> _content;
    // The keys in drop-down order.
    std::vector<std::string> _keys;

    void Start() override;
    // The drop-down's change handler: shows the key at `value` in every locale.
    void OnValueChange(int value);

    // Looks the entry up in `locale` (falling back to the tables' fall-back locale) and calls
    // `onSuccess` with it on a later frame; nothing is called when the entry exists nowhere.
    engine::Routine GetLocalizedString(std::string tableName, std::string key, std::string locale,
                                       std::function<void(const std::string&)> onSuccess);
    // The same for the font asset path under `key` of an asset table.
    engine::Routine GetLocalizedFont(std::string tableName, std::string key, std::string locale,
                                     std::function<void(const std::string&)> onSuccess);

    // The keys of a table in file order: the fall-back locale's first, then any others (tests).
    static std::vector<std::string> SharedKeys(const std::string& tableName);
    // The entry of one locale, with the fall-back locale after it.
    static std::optional<std::string> Lookup(const std::string& tableName, const std::string& key,
                                             const std::string& locale);

private:
    void ShowText(engine::GameObject* label, const std::string& text);
};

}  // namespace YolPlugin::Modules::Localization
