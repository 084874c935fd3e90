/*
 * Sets up a jigsaw from the children of one area and follows it to its end. Start pairs pieces
 * with slots through shared tags and hooks up their events, and OnGameInit pops the pieces in
 * using _partsData. Each finished slide into a slot raises _counter, and when it equals the number
 * of data entries OnGameComplete plays the ending and raises OnGameOver. _ready is set only at the
 * end of Start, so OnGameInit does nothing after a refused set-up.
 */
#include "app/YolBase/GameTemplates/JigsawPuzzleParts/Scripts/JigsawPuzzlePartsManager.h"

#include <string>

#include "app/YolBase/GameUtils/Scripts/Basic/Container.h"
#include "app/YolBase/GameUtils/Scripts/Basic/Draggable.h"
#include "app/Zavrin/Modules/AudioHandler/AudioHandler.h"
#include "engine/base/Log.h"
#include "engine/core/GameObject.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/TweenControl.h"

namespace YolBase::Core::GameTemplates::JigsawPuzzleParts {
namespace tw = engine::tween;
using YolBase::GameUtils::Scripts::Basic::Container;
using YolBase::GameUtils::Scripts::Basic::Draggable;

void JigsawPuzzlePartsManager::Start() {
    _parts.clear();
    if (!_splitArea) {
        engine::Log::Error(gameObject().name + ": the parts jigsaw has no _splitArea");
        return;
    }
    engine::Transform& area = _splitArea->transform();
    // Rounding up counts a last piece that has no slot: 7 children give 4. The parity test below
    // refuses that layout even when _partsData has 4 entries.
    const int pieces = (area.childCount() + 1) / 2;
    if (pieces != int(_partsData.size()) || area.childCount() % 2 != 0) {
        engine::Log::Error(gameObject().name + ": the parts jigsaw has " + std::to_string(area.childCount()) +
                           " children under _splitArea (a piece and its slot each) but " +
                           std::to_string(_partsData.size()) + " entries in _partsData");
        return;
    }
    for (int i = 0; i < area.childCount(); i += 2) {
        engine::Transform& piece = area.GetChild(i);
        auto* draggable = piece.gameObject().GetComponent<Draggable>();
        if (!draggable) {
            engine::Log::Error(piece.gameObject().name + ": a jigsaw piece needs a Draggable");
            continue;
        }
        // The tag carries the piece's child index, not its piece number. The slot loop subtracts 1
        // from its own index to get the same text, so piece child 4 and slot child 5 share
        // "Part_4". Change both loops together.
        draggable->tagToCompare = "Part_" + std::to_string(i);
        draggable->isDraggable = true;
        draggable->onPointerDownEvent.AddListener(*this, [this] { OnPointerDown.Invoke(); });
        draggable->onPointerUpEvent.AddListener(*this, [this] { OnPointerUp.Invoke(); });
        draggable->onIncorrectHandledEvent.AddListener(*this, [this] { OnIncorrectPlacement.Invoke(); });
        _parts.emplace_back(piece);
    }
    for (int j = 1; j < area.childCount(); j += 2) {
        auto* slot = area.GetChild(j).gameObject().GetComponent<Container>();
        if (!slot) {
            engine::Log::Error(area.GetChild(j).gameObject().name + ": a jigsaw slot needs a Container");
            continue;
        }
        slot->tagToCompare = "Part_" + std::to_string(j - 1);
        slot->acceptObjects = true;
        // The slot is its own storage parent, so the zero position, zero rotation and unit scale
        // set below are relative to the slot and line the piece up with it.
        slot->storageParent = engine::Ref<engine::Transform>(slot->transform());
        slot->setPositionOnHandle = true;
        slot->useFixedPositions = true;
        slot->fixedPositions = {{0, 0, 0}};
        slot->animate = true;
        slot->animationType = Container::AnimationType::Linear;
        slot->setSortingLayer = true;
        slot->sortingLayer = "Default";
        slot->setRotationOnHandle = true;
        slot->childLocalRotation = {0, 0, 0};
        slot->setScaleOnHandle = true;
        slot->childLocalScale = 1.0f;
        // Locks the piece as soon as the slot takes it, so it cannot be dragged away during the
        // slide. Counting waits for the end of the slide, in the next listener.
        slot->onHandleInteraction.AddListener(*this, [](engine::Transform* piece) {
            if (!piece) return;
            if (auto* draggable = piece->gameObject().GetComponent<Draggable>()) {
                draggable->isDraggable = false;
                draggable->SetColliderActive(false);
            }
        });
        engine::Ref<Container> slotRef(slot);
        slot->onHandleTweenCompletion.AddListener(*this, [this, slotRef] {
            // Raised before the count goes up, so listeners hear of the last placement before the
            // ending begins.
            OnCorrectPlacement.Invoke();
            if (slotRef) {
                // A filled slot stops accepting, so it cannot be counted a second time.
                slotRef->acceptObjects = false;
                slotRef->SetColliderActive(false);
            }
            ++_counter;
            // Equality starts the ending on one exact placement: with 6 entries, when the sixth
            // slide finishes.
            if (_counter == int(_partsData.size())) OnGameComplete();
        });
    }
    _ready = true;
}

// _parts has at most one entry per piece, and Start has checked the piece count against
// _partsData, so index k stays in range for both.
void JigsawPuzzlePartsManager::OnGameInit() {
    if (!_ready) return;
    for (size_t k = 0; k < _parts.size(); ++k) {
        engine::Transform* piece = _parts[k].get();
        if (!piece) continue;
        const LocalPositionRotationAndScale& data = _partsData[k];
        piece->SetLocalPosition(data.LocalPosition);
        piece->SetLocalEulerAngles(data.LocalRotation);
        // The callback gets its own reference to the clip and so does not need this object when it
        // runs.
        engine::Ref<engine::AudioClip> clip = _partsEnterClip;
        // Position and rotation are set at once; only the scale is animated. Delays grow by 0.25 s
        // per piece while each tween takes 0.5 s, so neighbours overlap: the first starts at 0.25
        // s and the third runs from 0.75 s to 1.25 s. The sound belongs to the tween's start, so
        // it follows the same stagger.
        tw::ScaleTo(*piece, data.LocalScale, 0.5f)
            .SetEase(tw::Ease::OutBack)
            .SetDelay(0.25f * float(k + 1))
            .SetLink(*this)
            .OnStart([clip] {
                if (!clip) return;
                if (auto* audio = Zavrin::Modules::AudioHandler::AudioHandler::Instance())
                    audio->PlaySound(clip.get());
            });
    }
}

// The picture shows after 0.25 s and OnGameOver follows 0.5 s later, at 0.75 s. The plain interval
// stands in for the punch when there is no dotted line, which keeps that timing the same.
void JigsawPuzzlePartsManager::OnGameComplete() {
    auto sequence = tw::NewSequence();
    sequence.AppendInterval(0.25f).AppendCallback([this] { ShowFinalImage(); });
    if (_dottedLine)
        sequence.Append(tw::PunchScale(*_dottedLine, {0.1f, 0.1f, 0.1f}, 0.5f, 1, 0.0f));
    else
        sequence.AppendInterval(0.5f);
    sequence.AppendCallback([this] { OnGameOver.Invoke(); }).SetLink(*this);
}

void JigsawPuzzlePartsManager::ShowFinalImage() {
    if (_finalImage) _finalImage->gameObject().SetActive(true);
    if (!_dottedLine) return;
    // Only the renderer is switched off, not the object: the punch that follows still animates
    // this transform, and the final picture may be one of its children.
    if (auto* renderer = _dottedLine->gameObject().GetComponent<engine::SpriteRenderer>())
        renderer->SetEnabled(false);
    // The comparison spares the final picture, which was activated just above and would otherwise
    // be hidden again.
    for (engine::Transform* child : _dottedLine->children())
        if (child != _finalImage.get()) child->gameObject().SetActive(false);
}

// Registered without a base type, as plain data, so that the entries of _partsData can be filled
// by field name.
ENGINE_REFLECT(LocalPositionRotationAndScale,
               "YolBase.Core.GameTemplates.JigsawPuzzleParts.LocalPositionRotationAndScale") {
    type.Field("LocalPosition", &LocalPositionRotationAndScale::LocalPosition);
    type.Field("LocalRotation", &LocalPositionRotationAndScale::LocalRotation);
    type.Field("LocalScale", &LocalPositionRotationAndScale::LocalScale);
}

// _counter, _parts and _ready are left out because they are built up at run time. OnGameInit is
// the one method callable by name; the ending is reached from the slot listeners.
ENGINE_REFLECT(JigsawPuzzlePartsManager,
               "YolBase.Core.GameTemplates.JigsawPuzzleParts.JigsawPuzzlePartsManager") {
    using T = JigsawPuzzlePartsManager;
    type.Base<engine::Behaviour>();
    type.Field("_splitArea", &T::_splitArea);
    type.Field("_partsData", &T::_partsData);
    type.Field("_dottedLine", &T::_dottedLine);
    type.Field("_finalImage", &T::_finalImage);
    type.Field("_partsEnterClip", &T::_partsEnterClip);
    type.Field("OnPointerDown", &T::OnPointerDown);
    type.Field("OnPointerUp", &T::OnPointerUp);
    type.Field("OnCorrectPlacement", &T::OnCorrectPlacement);
    type.Field("OnIncorrectPlacement", &T::OnIncorrectPlacement);
    type.Field("OnGameOver", &T::OnGameOver);
    type.Method("OnGameInit", &T::OnGameInit);
}

}  // namespace YolBase::Core::GameTemplates::JigsawPuzzleParts
