#pragma once
#include <functional>
#include <memory>
#include <string>

namespace engine {

// The pending result of LocalizationTables::GetStringAsync. It completes on a later frame, at the
// dispatcher step; a routine can wait on it (keepWaiting). Copies share one result. Main thread only.
class LocalizedStringOperation {
public:
    LocalizedStringOperation() : state_(std::make_shared<State>()) {}

    bool IsDone() const { return state_->done; }
    // The localized text once done; empty before.
    const std::string& Result() const { return state_->result; }
    bool keepWaiting() const { return !state_->done; }

    // Called by LocalizationTables when the lookup ran: stores the text and calls `completed`.
    void Complete(std::string text, const std::function<void(const std::string&)>& completed) const {
        state_->result = std::move(text);
        state_->done = true;
        if (completed) completed(state_->result);
    }

private:
    struct State {
        bool done = false;
        std::string result;
    };
    std::shared_ptr<State> state_;
};

}  // namespace engine
