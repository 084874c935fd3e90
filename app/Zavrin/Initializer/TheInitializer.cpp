/*
 * Feeds the start-up modules through a shared queue. Start fills it and begins a Run routine,
 * which takes a module, calls its Initialize and sleeps until one of the two callbacks reports.
 * Modules held back for lack of a connection go to a second queue, from which Update returns them
 * to the first.
 */
#include "app/Zavrin/Initializer/TheInitializer.h"

#include <memory>

#include "app/Zavrin/PluginManager.h"
#include "engine/base/Log.h"
#include "engine/core/GameObject.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/routine/Waits.h"

namespace Zavrin::Initializer {

void TheInitializer::OnCreate() {
    SingletonComponent<TheInitializer>::OnCreate();
    engine::Object::DontDestroyOnLoad(gameObject());
}

void TheInitializer::Start() {
    // The run consumes this copy; the scene list itself stays unchanged.
    for (const auto& module : _moduleInitializers) _moduleInitializerQueue.push_back(module);
    _startTime = ModuleInitializer::Now();
    StartRoutine(Run());
}

engine::Routine TheInitializer::Run() {
    engine::Ref<TheInitializer> self(this);
    while (!_moduleInitializerQueue.empty()) {
        engine::Ref<ModuleInitializer> module = _moduleInitializerQueue.front();
        _moduleInitializerQueue.pop_front();
        if (!module) continue;
        if (!module->RequiresInternet || PluginManager::HasInternetConnection()) {
            // Shared by both callbacks and the wait, since a callback may fire inside Initialize
            // or much later. In the first case the wait finds the flag already set.
            auto completed = std::make_shared<bool>(false);
            module->Initialize([completed] { *completed = true; },
                               [completed, self, module] {
                                   // Queued before the wait ends, so the loop sees the retry even
                                   // when this was the last module. With A and B listed and A
                                   // failing, B runs next and then A again.
                                   if (self && module && module->RetryOnFailure)
                                       self->_moduleInitializerQueue.push_back(module);
                                   *completed = true;
                               });
            // A named wait: this compiler destroys a temporary awaited object twice, which would
            // release the shared flag early.
            const engine::WaitUntil reported([completed] { return *completed; });
            co_await reported;
        } else {
            // RetryOnFailure is not consulted here, so a module with retry off is parked too.
            // Nothing is awaited; the loop moves on to the next module.
            module->OnFailure("No internet connection", [self, module] {
                if (self) self->_noInternetModuleQueue.push_back(module);
            });
        }
    }
}

void TheInitializer::Update() {
    float now = ModuleInitializer::Now();
    // The clock is not reset while nothing is parked: with a start at 0 s, a module parked at 40 s
    // is checked on the next Update, not 30 s later.
    if (_noInternetModuleQueue.empty() || now - _startTime < INTERNET_CHECK_TIME) return;
    _startTime = now;
    if (!PluginManager::HasInternetConnection()) {
        engine::Log::Info("No internet found, delaying module initialization to next check.");
        return;
    }
    // Counted before the loop empties the parked queue. With 2 parked and 1 still waiting its
    // turn, the shared queue ends at 3 and no second run starts; with none waiting it ends at 2
    // and a new run starts.
    std::size_t moved = _noInternetModuleQueue.size();
    while (!_noInternetModuleQueue.empty()) {
        _moduleInitializerQueue.push_back(_noInternetModuleQueue.front());
        _noInternetModuleQueue.pop_front();
    }
    // The queue was empty, so no run is taking from it any more.
    if (_moduleInitializerQueue.size() <= moved) StartRoutine(Run());
}

ENGINE_REFLECT(TheInitializer, "Zavrin.Initializer.TheInitializer") {
    using T = TheInitializer;
    type.Base<engine::Behaviour>();
    type.Field("_moduleInitializers", &T::_moduleInitializers);
}

}  // namespace Zavrin::Initializer
