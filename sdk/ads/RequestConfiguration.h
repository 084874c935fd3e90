#pragma once

namespace sdk::ads {

enum class TagForChildDirectedTreatment { Unspecified, True, False };
enum class TagForUnderAgeOfConsent { Unspecified, True, False };

// Settings the first network applies to every later ad request.
struct RequestConfiguration {
    TagForChildDirectedTreatment tagForChildDirectedTreatment = TagForChildDirectedTreatment::Unspecified;
    TagForUnderAgeOfConsent tagForUnderAgeOfConsent = TagForUnderAgeOfConsent::Unspecified;
};

}  // namespace sdk::ads
