#pragma once
#include <functional>
#include <string>

#include "engine/core/Component.h"

namespace engine {

class Routine;
class RoutineHandle;

// A component that can be enabled and disabled, and that hosts timed routines.
class Behaviour : public Component {
public:
    bool enabled() const { return enabled_; }
    // Runs OnEnable / OnDisable when the change takes effect on an active object.
    void SetEnabled(bool enabled);
    bool IsEnabledSelf() const override { return enabled_; }

    // Starts a routine hosted by this behaviour: it runs synchronously up to its first wait and
    // stops when this behaviour is destroyed or its object becomes inactive (not when only this
    // behaviour is disabled). On an inactive object it logs an error and returns a null handle.
    RoutineHandle StartRoutine(Routine routine);
    // Starts the registered routine operation of that name on this behaviour.
    RoutineHandle StartRoutine(const std::string& methodName);
    // Stops a routine; a routine stopping itself ends at its next wait.
    void StopRoutine(const RoutineHandle& handle);
    void StopRoutine(const std::string& methodName);
    void StopAllRoutines();

    // Calls the registered 0-argument operation of that name after `delaySeconds` of game time
    // (0 runs on a later frame), and again every `repeatRate` seconds for InvokeRepeating.
    void Invoke(const std::string& methodName, float delaySeconds);
    void InvokeRepeating(const std::string& methodName, float delaySeconds, float repeatRate);
    void CancelInvoke();
    void CancelInvoke(const std::string& methodName);
    bool IsInvoking(const std::string& methodName) const;
    bool IsInvoking() const;

private:
    bool enabled_ = true;
};


}  // namespace engine
