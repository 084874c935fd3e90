#pragma once
#include "app/extensions/SingletonComponent.h"

namespace Zavrin::Modules::Firebase {

// An older stand-alone starter of the app-services SDK that no start-up code calls; the start-up
// module FirebaseModuleInitializer does the job. Bindable from scene data. Main thread only.
class FirebaseInitializer : public NEL::GameUtils::SingletonComponent<FirebaseInitializer> {
public:
    bool IsInitialized = false;

    // Checks the dependencies; once available turns analytics and fatal crash reports on and,
    // 2 s (game time) later, sends the queued analytics events and starts remote configuration.
    void Initialize();
};

}  // namespace Zavrin::Modules::Firebase
