/*
 * Keeps copies of the whole layer in a list, with current_ as the cursor. Undo and redo move the
 * cursor and pass that copy to the surface.
 */
#include "libs/paint/UndoHistory.h"

#include <algorithm>

#include "libs/paint/PaintManager.h"

namespace libs::paint {

void UndoHistory::Reset(const engine::Image& initial) {
    states_.clear();
    states_.push_back(initial);
    current_ = 0;
}

void UndoHistory::Clear() {
    states_.clear();
    current_ = -1;
}

void UndoHistory::Record(const engine::Image& state) {
    // Drops the states past the cursor, so a new stroke ends redo. After Clear, -1 + 1 gives an
    // empty list.
    states_.resize(static_cast<size_t>(current_ + 1));
    states_.push_back(state);
    // Large layers keep fewer states, but always the one before the last stroke.
    const size_t budget = std::max<size_t>(2, MAX_BYTES / std::max<size_t>(1, state.ByteCount()));
    while (states_.size() > std::min<size_t>(MAX_STATES, budget)) states_.erase(states_.begin());
    // Trimming shifts the indices, so the cursor comes from the final size.
    current_ = static_cast<int>(states_.size()) - 1;
}

bool UndoHistory::Undo() {
    if (!CanUndo()) return false;
    --current_;
    owner_->RestoreLayer(states_[static_cast<size_t>(current_)]);
    return true;
}

bool UndoHistory::Redo() {
    if (!CanRedo()) return false;
    ++current_;
    owner_->RestoreLayer(states_[static_cast<size_t>(current_)]);
    return true;
}

}  // namespace libs::paint
