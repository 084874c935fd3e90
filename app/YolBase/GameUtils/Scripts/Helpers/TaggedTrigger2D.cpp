/*
 * Passes physics trigger callbacks on to public events when Matches accepts the other collider.
 * The test runs anew on each callback from the present state of both components, so a tag changed
 * or a side disabled during a contact also silences the stay and exit events that follow. Changing
 * the tag at run time therefore regroups objects without touching their colliders.
 */
#include "app/YolBase/GameUtils/Scripts/Helpers/TaggedTrigger2D.h"

#include <charconv>

#include "engine/core/GameObject.h"
#include "engine/base/Random.h"
#include "engine/base/Time.h"
#include "engine/reflect/TypeRegistry.h"

namespace {
// 26 capitals, 10 digits, a space and 26 small letters make 63 characters, so valid indexes run
// from 0 to 62.
constexpr std::string_view ALPHABET = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789 abcdefghijklmnopqrstuvwxyz";

// The shortest text that reads back as the same float, independent of the locale.
std::string InvariantText(float value) {
    // Ample for the shortest form of a float; to_chars writes no terminating zero, so the text is
    // cut at result.ptr.
    char buffer[32];
    auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
}
}  // namespace

void TaggedTrigger2D::RandomizeTagToCompare() {
    // The time suffix keeps tags made at different times apart even if their random parts
    // coincide.
    _tagToCompare = RandomString(15) + "_" + InvariantText(engine::Time::time);
}

std::string TaggedTrigger2D::RandomString(int length) {
    std::string text;
    // A length of zero or less gives an empty string.
    for (int i = 0; i < length; ++i) text += ALPHABET[size_t(engine::Random::Range(0, int(ALPHABET.size())))];
    return text;
}

bool TaggedTrigger2D::Matches(engine::Collider2D& other) const {
    if (!isEnabled) return false;
    auto* peer = other.gameObject().GetComponent<TaggedTrigger2D>();
    // The peer's switch counts as much as this one's, so disabling either side stops the events on
    // both.
    return peer && peer->isEnabled && peer->_tagToCompare == _tagToCompare;
}

void TaggedTrigger2D::OnTriggerEnter2D(engine::Collider2D& other) {
    // Listeners receive the other object's collider, not this one's.
    if (Matches(other)) TriggerEnterEvent.Invoke(&other);
}
void TaggedTrigger2D::OnTriggerStay2D(engine::Collider2D& other) {
    if (Matches(other)) TriggerStayEvent.Invoke(&other);
}
void TaggedTrigger2D::OnTriggerExit2D(engine::Collider2D& other) {
    if (Matches(other)) TriggerExitEvent.Invoke(&other);
}

ENGINE_REFLECT(TaggedTrigger2D, "TaggedTrigger2D") {
    using T = TaggedTrigger2D;
    type.Base<engine::Behaviour>();
    type.Field("_tagToCompare", &T::_tagToCompare);
    type.Field("TriggerEnterEvent", &T::TriggerEnterEvent);
    type.Field("TriggerStayEvent", &T::TriggerStayEvent);
    type.Field("TriggerExitEvent", &T::TriggerExitEvent);
    type.Field("isEnabled", &T::isEnabled);
    type.Method("SetEnabled", &T::SetEnabled);
    type.Method("UpdateTagToCompare", &T::UpdateTagToCompare);
    type.Method("RandomizeTagToCompare", &T::RandomizeTagToCompare);
}
