/*
 * Registers the six fields of AnimationEvent with the reflection system, pairing each field name
 * with its member pointer so the record can be handled generically.
 */
#include "engine/anim/AnimationEvent.h"

#include "engine/reflect/TypeRegistry.h"

ENGINE_REFLECT(engine::AnimationEvent, "engine.AnimationEvent") {
    using T = engine::AnimationEvent;
    type.Field("time", &T::time);
    type.Field("functionName", &T::functionName);
    type.Field("intParameter", &T::intParameter);
    type.Field("floatParameter", &T::floatParameter);
    type.Field("stringParameter", &T::stringParameter);
    type.Field("objectReferenceParameter", &T::objectReferenceParameter);
}
