// The bakery app: the engine's host runs the build list from the splash scene.
#include "engine/host/AppHost.h"

int main(int argc, char** argv) { return engine::AppHost::Main(argc, argv); }
