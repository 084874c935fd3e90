/*
 * Numbers the sources from an atomic counter that starts at 1.
 */
#include "engine/audio/MixerSourceState.h"

namespace engine {
namespace {
std::atomic<int> nextSourceId{1};
}

MixerSourceState::MixerSourceState() : id(nextSourceId.fetch_add(1)) {}

}  // namespace engine
