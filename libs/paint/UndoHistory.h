#pragma once
#include <vector>

#include "engine/render/Image.h"

namespace libs::paint {

class PaintManager;

// The undoable states of one paint surface: its layer after each recorded stroke, the state at
// initialisation first. A stroke that ends while the history is disabled is not recorded; its
// pixels join the next recorded state. Keeps at most MAX_STATES states and about MAX_BYTES of pixels,
// dropping the oldest.
class UndoHistory {
public:
    static constexpr size_t MAX_STATES = 16;
    static constexpr size_t MAX_BYTES = 64u << 20;

    explicit UndoHistory(PaintManager& owner) : owner_(&owner) {}

    void Enable() { enabled_ = true; }
    void Disable() { enabled_ = false; }
    bool isEnabled() const { return enabled_; }

    bool CanUndo() const { return current_ > 0; }
    bool CanRedo() const { return current_ + 1 < static_cast<int>(states_.size()); }
    // One step back or forward on the owning surface's layer; false when there is none.
    bool Undo();
    bool Redo();
    int stateCount() const { return static_cast<int>(states_.size()); }

    // Used by the surface: a fresh history from its initial layer, and a state after a stroke.
    void Reset(const engine::Image& initial);
    void Record(const engine::Image& state);
    void Clear();

private:
    PaintManager* owner_;  // the surface that owns this history
    std::vector<engine::Image> states_;
    int current_ = -1;
    bool enabled_ = true;
};

}  // namespace libs::paint
