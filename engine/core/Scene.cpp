/*
 * Builds a scene as a named container that stays unloaded until Runtime marks it.
 */
#include "engine/core/Scene.h"

#include "engine/core/GameObject.h"

namespace engine {

Scene::Scene(std::string name, std::string path, int buildIndex)
    : ObjectContainer(false), name_(std::move(name)), path_(std::move(path)), buildIndex_(buildIndex) {}

Scene::~Scene() = default;

}  // namespace engine
