/*
 * Wraps a callback in a routine that waits first and calls it afterwards, then starts that routine
 * on the given behaviour.
 */
#include "app/extensions/ComponentExtensions.h"

#include "engine/base/Error.h"

namespace Library::Extensions {
namespace {
// Parameters are taken by value so that the routine's own frame keeps the action alive across the
// wait, after the caller's arguments are gone.
engine::Routine InvokeLater(std::function<void()> action, float delay, bool realTime) {
    if (realTime) co_await engine::WaitForSecondsRealtime(delay);
    else co_await engine::WaitForSeconds(delay);
    if (action) action();
}

engine::Routine InvokeWhen(std::function<bool()> func, std::function<void()> action) {
    co_await engine::WaitUntil(std::move(func));
    if (!action) throw engine::Error("WaitUntilAndInvoke: the action is required");
    action();
}
}  // namespace

void ComponentExtensions::Invoke(engine::Behaviour& mb, std::function<void()> action, float delay, bool realTime) {
    // The handle is dropped, so a caller cannot stop this one call by it, unlike with
    // WaitUntilAndInvoke.
    mb.StartRoutine(InvokeLater(std::move(action), delay, realTime));
}

engine::RoutineHandle ComponentExtensions::WaitUntilAndInvoke(engine::Behaviour& behaviour, std::function<bool()> func,
                                                              std::function<void()> action) {
    return behaviour.StartRoutine(InvokeWhen(std::move(func), std::move(action)));
}

}  // namespace Library::Extensions
