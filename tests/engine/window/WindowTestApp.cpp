#include "engine/host/AppHost.h"

// `bakery` without the game: the engine, the renderer and the window front end.
int main(int argc, char** argv) {
    return engine::AppHost::Main(argc, argv);
}
