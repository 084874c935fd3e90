// The bakery app: the composition step connects the modules, then the engine's host runs the
// build list from the splash scene.
#include "app/AppComposition.h"
#include "engine/host/AppHost.h"

int main(int argc, char** argv) {
    bakery::ComposeApp();
    return engine::AppHost::Main(argc, argv);
}
