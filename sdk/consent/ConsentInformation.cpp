/*
 * Keeps the consent status, the privacy options requirement and the permission to request ads
 * under one mutex. Update reads the script when it is called but applies the outcome later, on a
 * worker of its delivery queue. The user's answer arrives through RecordAnswer, which also writes
 * it to a JSON file that ReadDisk loads on first need in a later run. When an update is applied, a
 * stored answer outranks the script's requirement, and the under-age tag outranks both.
 */
#include "sdk/consent/ConsentInformation.h"

#include <mutex>

#include <nlohmann/json.hpp>

#include "engine/base/Log.h"
#include "engine/base/Statics.h"
#include "engine/platform/Application.h"
#include "engine/platform/Device.h"
#include "engine/platform/Files.h"
#include "sdk/common/DeliveryQueue.h"
#include "sdk/common/SdkScript.h"

namespace sdk::consent {
namespace {

struct State {
    std::mutex mutex;
    // True once the file has been tried or memory has overtaken it. RecordAnswer and Reset set it
    // as well, so that an older file cannot replace what they wrote.
    bool readDisk = false;
    std::optional<bool> storedAnswer;  // the user's answer in an earlier form, if any
    ConsentStatus status = ConsentStatus::Unknown;
    PrivacyOptionsRequirementStatus privacy = PrivacyOptionsRequirementStatus::Unknown;
    bool canRequestAds = false;
    common::DeliveryQueue queue;
};

State& S() {
    static State state;
    return state;
}

std::string StorePath() {
    return engine::Application::persistentDataPath() + "/consent.json";
}

// Under the lock. A broken file is logged and treated as no answer.
void ReadDisk(State& s) {
    if (s.readDisk) return;
    // Set before the read, so a missing or malformed file is not tried again on each query.
    s.readDisk = true;
    auto text = engine::Files::ReadAllText(StorePath());
    if (!text) return;
    auto json = nlohmann::json::parse(*text, nullptr, false);
    if (json.is_object() && json.contains("answer") && json["answer"].is_string() &&
        (json["answer"] == "accept" || json["answer"] == "decline")) {
        // A stored refusal also counts as Obtained; only canRequestAds tells the two answers
        // apart. A missing file leaves the status Unknown and ads not permitted.
        s.storedAnswer = json["answer"] == "accept";
        s.status = ConsentStatus::Obtained;
        s.canRequestAds = *s.storedAnswer;
        return;
    }
    engine::Log::Error("Consent: " + StorePath() + " is malformed; the stored answer is ignored.");
}

}  // namespace

ENGINE_STATICS_RESET(ConsentInformation) {
    ConsentInformation::ResetRun();
}

const char* ConsentStatusName(ConsentStatus status) {
    switch (status) {
        case ConsentStatus::Unknown:
            return "Unknown";
        case ConsentStatus::NotRequired:
            return "NotRequired";
        case ConsentStatus::Required:
            return "Required";
        case ConsentStatus::Obtained:
            return "Obtained";
    }
    // Reached only for a value outside the enumerators.
    return "Unknown";
}

void ConsentInformation::Update(const ConsentRequestParameters& parameters,
                                std::function<void(std::optional<FormError> error)> onUpdated) {
    using common::SdkScript;
    common::ScriptedCall call = SdkScript::Call("consent.update", "Consent information update failed.");
    bool required = SdkScript::Bool("consent.required", false);
    // Falls back to the value just read: with consent required and no privacy entry in the script,
    // privacy options are required too.
    bool privacyRequired = SdkScript::Bool("consent.privacyOptionsRequired", required);
    engine::Log::Info(std::string("Consent: updating consent information (under age of consent: ") +
                      (parameters.tagForUnderAgeOfConsent ? "true" : "false") + ").");
    // The state keeps its earlier values and onUpdated is not called.
    if (call.neverAnswers()) return;
    std::optional<FormError> error;
    // Being offline comes first, so it hides a scripted failure, yet the call above has already
    // used its entry of a result list.
    if (engine::Device::IsOffline())
        error = FormError{FormError::NETWORK_ERROR, "Network error: no connection."};
    else if (!call.succeeds())
        error = FormError{FormError::INTERNAL_ERROR, call.error};

    bool underAge = parameters.tagForUnderAgeOfConsent;
    common::DeliveryQueue queue;
    {
        std::lock_guard lock(S().mutex);
        // ResetRun replaces the queue under this lock, so it is copied under it too. The copy
        // shares the same underlying queue, which keeps updates in order.
        queue = S().queue;
    }
    queue.Deliver(call.delay, common::DeliveryThread::Worker,
                  [error, required, privacyRequired, underAge, onUpdated = std::move(onUpdated)] {
                      // A failed update changes nothing, so an earlier status stays valid; the
                      // callback then gets the error.
                      if (!error) {
                          State& s = S();
                          std::lock_guard lock(s.mutex);
                          // Has to come before the choice below, which needs the stored answer. A
                          // first read after it would also overwrite the new status with Obtained.
                          ReadDisk(s);
                          // The stored answer is passed over but kept, so a later update without
                          // the tag applies it again.
                          if (underAge) {
                              s.status = ConsentStatus::NotRequired;
                              s.canRequestAds = true;
                          } else if (s.storedAnswer) {
                              s.status = ConsentStatus::Obtained;
                              s.canRequestAds = *s.storedAnswer;
                          } else {
                              // With no stored answer, required = true gives Required and no ads,
                              // while false gives NotRequired and ads allowed.
                              s.status = required ? ConsentStatus::Required : ConsentStatus::NotRequired;
                              s.canRequestAds = !required;
                          }
                          s.privacy = privacyRequired ? PrivacyOptionsRequirementStatus::Required
                                                      : PrivacyOptionsRequirementStatus::NotRequired;
                      }
                      // The lock ended with the block above, so the callback can query this class
                      // without deadlocking on the mutex.
                      if (onUpdated) onUpdated(error);
                  });
}

bool ConsentInformation::CanRequestAds() {
    State& s = S();
    std::lock_guard lock(s.mutex);
    ReadDisk(s);
    return s.canRequestAds;
}

ConsentStatus ConsentInformation::GetConsentStatus() {
    State& s = S();
    std::lock_guard lock(s.mutex);
    ReadDisk(s);
    return s.status;
}

// Does not read the file, because only the answer is stored there: the value stays Unknown until
// an update succeeds.
PrivacyOptionsRequirementStatus ConsentInformation::GetPrivacyOptionsRequirementStatus() {
    std::lock_guard lock(S().mutex);
    return S().privacy;
}

// GetConsentStatus takes the lock, so this must not be called with it held.
bool ConsentInformation::IsConsentFormAvailable() {
    return GetConsentStatus() == ConsentStatus::Required;
}

// Memory is updated first and the file is written outside the lock, so queries do not wait for the
// disk. If storing fails, the answer in memory still stands.
void ConsentInformation::RecordAnswer(bool accepted) {
    State& s = S();
    {
        std::lock_guard lock(s.mutex);
        s.readDisk = true;
        s.storedAnswer = accepted;
        s.status = ConsentStatus::Obtained;
        s.canRequestAds = accepted;
    }
    engine::Log::Info(std::string("Consent: the user ") + (accepted ? "accepted." : "declined."));
    std::string folder = engine::Application::persistentDataPath();
    // ReadDisk accepts exactly these two texts under "answer", so both places must change
    // together.
    nlohmann::json record = {{"answer", accepted ? "accept" : "decline"}};
    if (!engine::Files::CreateDirectory(folder) ||
        !engine::Files::WriteAllText(StorePath(), record.dump(2) + "\n")) {
        engine::Log::Error("Consent: the answer could not be stored; it holds for this run only.");
    }
}

void ConsentInformation::Reset() {
    {
        State& s = S();
        std::lock_guard lock(s.mutex);
        // The file is deleted only after the lock is released; without this flag a query in
        // between could load the old answer back.
        s.readDisk = true;
        s.storedAnswer.reset();
        s.status = ConsentStatus::Unknown;
        s.privacy = PrivacyOptionsRequirementStatus::Unknown;
        s.canRequestAds = false;
    }
    engine::Files::Delete(StorePath());
    engine::Log::Info("Consent: the stored consent was reset.");
}

// Unlike Reset this leaves the file alone and clears readDisk, so the next query loads the stored
// answer again, as after a fresh start.
void ConsentInformation::ResetRun() {
    State& s = S();
    std::lock_guard lock(s.mutex);
    s.readDisk = false;
    s.storedAnswer.reset();
    s.status = ConsentStatus::Unknown;
    s.privacy = PrivacyOptionsRequirementStatus::Unknown;
    s.canRequestAds = false;
    s.queue = common::DeliveryQueue();
}

}  // namespace sdk::consent
