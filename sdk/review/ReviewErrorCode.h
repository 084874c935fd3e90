#pragma once
#include <string>

namespace sdk::review {

// Why the store's review flow failed.
enum class ReviewErrorCode { NoError, ErrorUnknown, StoreNotFound, InvalidRequest, InternalError };

const char* ReviewErrorCodeName(ReviewErrorCode code);
// The code named `name`, or ErrorUnknown.
ReviewErrorCode ReviewErrorCodeFromName(const std::string& name);

}  // namespace sdk::review
