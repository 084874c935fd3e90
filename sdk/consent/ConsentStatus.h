/*
 * Names the consent states and the privacy-options states, each including an Unknown value.
 */
#pragma once

namespace sdk::consent {

enum class ConsentStatus { Unknown, NotRequired, Required, Obtained };
enum class PrivacyOptionsRequirementStatus { Unknown, NotRequired, Required };

const char* ConsentStatusName(ConsentStatus status);

}  // namespace sdk::consent
