/*
 * Drives the game from setup to finish. OnCreate checks the scene data and locks the pen, then
 * Start builds the dots, plays their entrance and unlocks input after a delay. Hovering and
 * tapping both end in OnPenHover, which advances _currentDotIndex, the index of the dot to reach
 * next; the highlights and the pen's tag follow from it. The last dot leads through a glide and a
 * pause to GameCompleted.
 */
#include "app/YolBase/GameTemplates/ConnectTheDots/Scripts/CTDHandler.h"

#include "app/YolBase/GameUtils/Scripts/Basic/Container.h"
#include "app/YolBase/GameUtils/Scripts/Basic/Tappable.h"
#include "app/Zavrin/PluginManager.h"
#include "app/extensions/CustomExtensions.h"
#include "engine/base/Log.h"
#include "engine/math/Quaternion.h"
#include "engine/physics2d/CircleCollider2D.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/render/SortingGroup.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/tween/Ease.h"
#include "engine/tween/GenericTweens.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/TweenControl.h"

namespace YolBase::GameTemplates::ConnectTheDots::Scripts {

using GameUtils::Connect_The_Dots::Scripts::CTDPen;
using GameUtils::Scripts::SpriteRendererGroup;
using GameUtils::Scripts::Tappable;
using GameUtils::Scripts::Basic::Container;
using Library::Extensions::CustomExtensions;

namespace {
const engine::Color GREEN{0, 1, 0, 1};
}

// The tests run from the most basic to the most detailed and the first fault wins, so a later test
// can rely on the earlier ones. Passing guarantees a pen, a parent, two or more dots and a
// template for each.
bool CTDHandler::CheckData() {
    std::string fault;
    const int dots = dotsParent ? dotsParent->childCount() : 0;
    if (!_pen)
        fault = "no CTDPen below it";
    else if (!dotsParent)
        fault = "dotsParent is not set";
    else if (dots < 2)
        fault = "it needs at least two dots, dotsParent has " + std::to_string(dots);
    else if (static_cast<int>(dotsRenderLst.size()) < dots)
        fault = "dotsRenderLst has " + std::to_string(dotsRenderLst.size()) + " entries for " +
                std::to_string(dots) + " dots";
    // Runs only while no fault is set, so i stays within dotsRenderLst, whose size was compared
    // with the dot count above.
    for (size_t i = 0; fault.empty() && i < static_cast<size_t>(dots); ++i) {
        if (!dotsRenderLst[i]) fault = "dotsRenderLst entry " + std::to_string(i) + " is missing";
    }
    if (fault.empty()) return true;
    engine::Log::Error("CTDHandler on " + gameObject().name + ": " + fault + "; disabled");
    // Start and OnPenHover test this flag themselves, because both would otherwise use data that
    // failed the check.
    _broken = true;
    SetEnabled(false);
    return false;
}

void CTDHandler::OnCreate() {
    SingletonComponent::OnCreate();
    _currentDotIndex = 1;
    _pen = GetComponentInChildren<CTDPen>(true);
    if (!CheckData()) return;
    // The pen starts on dot 0, so the first dot to reach is index 1, named "DOT 2".
    _pen->tagToCompare = DotName(1);
    if (SpriteRendererGroup* finalImage = _finalImage.get()) {
        // Its own Awake, which may fill it, runs after this one when it sits below the game.
        if (finalImage->spriteRenderers.empty()) finalImage->PopulateSpriteRenderersWithChildren();
        // The colour goes on after the renderer list is filled, and Start later reads this alpha
        // as the end value of the fade-in.
        finalImage->SetColor(finalImageStartColor);
        finalImage->SetSortingLayer("Background");
    }
    // Dragging stays off until the delayed call in Start turns it on.
    _pen->isDraggable = false;
}

void CTDHandler::Start() {
    if (_broken) return;
    // Must come first: it fills the dot lists that everything below indexes and adds the Tappable
    // components that AddTappingCallbacks looks for.
    InitializeDots();
    AddTappingCallbacks();
    CTDPen& pen = *_pen;
    auto penAt = [&pen](const engine::Transform& dot) {
        engine::Vector3 p = dot.position();
        p.z = pen.transform().position().z;  // the pen keeps its own depth
        return p;
    };
    pen.transform().SetPosition(penAt(*_dotsPositionTransforms.front()));
    // The last dot is recorded before the first to close the outline: with four dots the recorded
    // order becomes 3, 0, 1, 2, 3. These positions are read before the entrance tweens below start
    // moving the dots.
    pen.AddCompletedPosition(_dotsPositionTransforms.back()->position());
    pen.AddCompletedPosition(_dotsPositionTransforms.front()->position());
    if (SpriteRendererGroup* finalImage = _finalImage.get())
        finalImage->FadeIn(0.75f, 0.0f, finalImage->Alpha());
    for (int i = 0; i < _dotsCount; ++i) {
        engine::Transform& dot = *_dotsPositionTransforms[static_cast<size_t>(i)];
        // Staggers the entrance: dot 0 starts at once and dot 3 after 0.45 s.
        const float delay = static_cast<float>(i) * 0.15f;
        engine::tween::LocalMoveTo(dot, {0, 0, 0}, 1.3f)
            .From()
            .SetEase(engine::tween::Ease::OutBack)
            .SetDelay(delay);
        engine::tween::ScaleTo(dot, engine::Vector3{0, 0, 0}, 1.3f)
            .From()
            .SetEase(engine::tween::Ease::OutBack)
            .SetDelay(delay);
    }
    if (auto* hover = pen.hoverAction.get()) {
        // The listener looks the handler up through the reference at each call, and does nothing
        // when the lookup gives null.
        engine::Ref<CTDHandler> self = this;
        hover->OnTimerEnd.AddListener([self] {
            if (CTDHandler* handler = self.get()) handler->OnPenHover();
        });
    } else {
        engine::Log::Warning("CTDHandler on " + gameObject().name +
                             ": the pen has no hover tool; only taps reach dots");
    }
    // With 10 dots this is 1.5 + 0.5 = 2 s. The first pulse, the pen's renderer and the unlocking
    // of input all share the value.
    const float delay = static_cast<float>(_dotsCount) * 0.15f + 0.5f;
    // Index 1 exists because CheckData demands two dots. The pulse scales the visible child while
    // the entrance scales its parent, so the two tweens do not write the same scale.
    if (engine::Transform* next = _dotsRenderTransforms[1].get())
        HandleNextDotTween(&next->gameObject(), delay);
    pen.RendererInit(delay);
    engine::Ref<CTDHandler> self = this;
    engine::tween::DelayedCall(
        delay,
        [self] {
            CTDHandler* handler = self.get();
            if (!handler || !handler->_pen) return;
            handler->_pen->isDraggable = true;
            // Dot 0 counts as reached from the start, since the pen already stands on it.
            ColorDot(handler->_dotsRenderTransforms[0].get(), GREEN, 0.5f);
            for (auto& dot : handler->_dotsPositionTransforms) {
                if (!dot) continue;
                // Every dot becomes tappable at once; OnDotTapped sorts out which one counts.
                if (auto* tappable = dot->gameObject().GetComponent<Tappable>()) tappable->isTappable = true;
            }
        },
        false)
        .SetLink(*this);
}

void CTDHandler::InitializeDots() {
    _pen = GetComponentInChildren<CTDPen>(true);
    // Sets _dotsCount and both lists, so it has to run before the loop and before AddRenderDots.
    PopulateDotsTransformsList();
    for (int i = 0; i < _dotsCount; ++i) {
        engine::GameObject& dot = _dotsPositionTransforms[static_cast<size_t>(i)]->gameObject();
        const std::string name = DotName(i);
        dot.name = name;
        auto& collider = CustomExtensions::GetOrAddComponent<engine::CircleCollider2D>(dot);
        collider.SetRadius(circleColliderRadius);
        collider.SetIsTrigger(false);
        auto& container = CustomExtensions::GetOrAddComponent<Container>(dot);
        // The collider's container, the tappable and the dot itself carry the same name, the one
        // the pen's tagToCompare is set to when this dot is next.
        container.tagToCompare = name;
        auto& tappable = CustomExtensions::GetOrAddComponent<Tappable>(dot);
        tappable.tagToCompare = name;
        // Off during the entrance; the delayed call in Start switches it on.
        tappable.isTappable = false;
    }
    AddRenderDots();
}

void CTDHandler::PopulateDotsTransformsList() {
    _dotsPositionTransforms.clear();
    for (int i = 0; i < dotsParent->childCount(); ++i)
        _dotsPositionTransforms.emplace_back(&dotsParent->GetChild(i));
    _dotsCount = static_cast<int>(_dotsPositionTransforms.size());
    // Sized to match the positions, so AddRenderDots can assign by index.
    _dotsRenderTransforms.assign(static_cast<size_t>(_dotsCount), nullptr);
}

void CTDHandler::AddRenderDots() {
    for (int i = 0; i < _dotsCount; ++i) {
        engine::Transform& dot = *_dotsPositionTransforms[static_cast<size_t>(i)];
        // Clears old artwork, leaving at most one child, and that one only if it bears the
        // interaction collider's name. Destruction must be immediate because the loop reads
        // childCount again; a deferred one would keep it running.
        while (dot.childCount() > 1 || (dot.childCount() == 1 &&
                                        dot.GetChild(0).gameObject().name != InteractionColliderObjectName)) {
            engine::Object::DestroyImmediate(&dot.GetChild(0).gameObject());
        }
        engine::GameObject& visible = engine::Object::Instantiate(
            *dotsRenderLst[static_cast<size_t>(i)], dot.position(), engine::Quaternion::identity, &dot);
        _dotsRenderTransforms[static_cast<size_t>(i)] = &visible.transform();
        dot.SetLocalScale({dotScale, dotScale, dotScale});
        auto& group = CustomExtensions::GetOrAddComponent<engine::SortingGroup>(dot.gameObject());
        // Earlier dots draw above later ones: of five dots, the first gets order 5 and the last
        // gets 1.
        group.sortingOrder = _dotsCount - i;
        group.SetSortingLayerName("Midground");
    }
    // Runs after the loop so that the group collects the renderers just instantiated.
    CustomExtensions::GetOrAddComponent<SpriteRendererGroup>(dotsParent->gameObject())
        .PopulateSpriteRenderersWithChildren();
}

void CTDHandler::AddTappingCallbacks() {
    engine::Ref<CTDHandler> self = this;
    for (int i = 0; i < _dotsCount; ++i) {
        auto* tappable =
            _dotsPositionTransforms[static_cast<size_t>(i)]->gameObject().GetComponent<Tappable>();
        if (!tappable) continue;
        // The index is captured by value, so each listener keeps its own dot number after the loop
        // ends.
        tappable->onTap.AddListener([self, i] {
            if (CTDHandler* handler = self.get()) handler->OnDotTapped(i);
        });
    }
}

void CTDHandler::OnDotTapped(int index) {
    CTDPen* pen = _pen.get();
    // A tap on a dot other than the one the pen's tag names is ignored, which keeps the dots in
    // order.
    if (!pen || pen->tagToCompare != DotName(index)) return;
    OnPenHover();
    pen->isDraggable = false;
    // OnPenHover has already advanced the index, so the tapped dot is one behind it: tapping dot 1
    // raises the index from 1 to 2 and the target is 1.
    const int target = index == 0 ? 0 : _currentDotIndex - 1;
    if (target < 0 || target >= _dotsCount || !_dotsPositionTransforms[static_cast<size_t>(target)]) return;
    engine::Ref<CTDPen> penRef = pen;
    Glide(*_dotsPositionTransforms[static_cast<size_t>(target)], 0.5f, true, [penRef] {
        if (CTDPen* live = penRef.get()) live->isDraggable = true;
    });
}

// Moves the pen to a dot at the pen's own depth, then runs onArrival. The caller must have checked
// that _pen is set; defaultEase true leaves the tween's ease untouched.
void CTDHandler::Glide(engine::Transform& dot, float seconds, bool defaultEase,
                       engine::tween::TweenCallback onArrival) {
    engine::Transform& pen = _pen->transform();
    engine::Vector3 end = dot.position();
    end.z = pen.position().z;
    engine::tween::Tween glide = engine::tween::MoveTo(pen, end, seconds);
    if (!defaultEase) glide.SetEase(engine::tween::Ease::InOutBack);
    glide.OnComplete(std::move(onArrival));
}

void CTDHandler::OnPenHover() {
    CTDPen* pen = _pen.get();
    const int i = _currentDotIndex;
    // Every dot is reached already: a late hover or tap must not read past the dots or end twice.
    if (!pen || _broken || i >= _dotsCount) return;
    engine::Transform& dot = *_dotsPositionTransforms[static_cast<size_t>(i)];
    engine::Vector3 initial = dot.position();
    initial.z = pen->transform().position().z;
    pen->SetInitialPos(initial);
    pen->AddCompletedPosition(dot.position());
    // With five dots this branch is taken at i = 4. It skips the connect sound and onDotConnected;
    // GameCompleted has its own sound and event.
    if (i >= _dotsCount - 1) {
        pen->isDraggable = false;
        engine::Ref<CTDHandler> self = this;
        Glide(dot, 0.5f, false, [self] {
            if (!self) return;
            // The pause begins on arrival, so GameCompleted follows about 0.5 + 0.5 = 1 s after
            // the dot is reached.
            engine::tween::DelayedCall(
                0.5f,
                [self] {
                    if (CTDHandler* handler = self.get()) handler->GameCompleted();
                },
                false)
                .SetLink(*self);
        });
        // Now equal to _dotsCount, which selects the finishing branch of HandleHighlights and
        // makes further OnPenHover calls return early.
        _currentDotIndex = i + 1;
        HandleHighlights();
        return;
    }
    // Advanced before the highlights and the event, so HandleHighlights and the listeners see the
    // new state. From i = 1 the index becomes 2 and the tag "DOT 3".
    _currentDotIndex = i + 1;
    pen->tagToCompare = DotName(i + 1);
    if (auto* hub = ::PluginManager::Instance()) hub->PlaySound(dotConnectSound.get());
    HandleHighlights();
    onDotConnected.Invoke();
}

void CTDHandler::HandleHighlights() {
    // No dot is left to pulse, so the last one turns green and the pulse is stopped. Its scale is
    // put back because the tween may be cut off in mid-swing.
    if (_currentDotIndex == _dotsCount) {
        ColorDot(_dotsRenderTransforms.back().get(), GREEN, 0.0f);
        if (_nextDotTween.IsActive()) _nextDotTween.Kill();
        if (engine::Transform* target = _pulseTarget.get()) target->SetLocalScale(_pulseStartScale);
        _pulseTarget = nullptr;
    } else if (_currentDotIndex > 0 && _currentDotIndex < _dotsCount) {
        // At index 2 of 5, dot 2 starts pulsing and dot 1 turns green.
        if (engine::Transform* next = _dotsRenderTransforms[static_cast<size_t>(_currentDotIndex)].get())
            HandleNextDotTween(&next->gameObject(), 0.0f);
        ColorDot(_dotsRenderTransforms[static_cast<size_t>(_currentDotIndex - 1)].get(), GREEN, 0.0f);
    }
}

void CTDHandler::HandleNextDotTween(engine::GameObject* object, float delay) {
    if (_nextDotTween.IsActive()) {
        // The old scale is restored before the new target's scale is read below. If the same
        // object is passed again, a half-swollen scale would otherwise be stored as its resting
        // one.
        if (engine::Transform* target = _pulseTarget.get()) target->SetLocalScale(_pulseStartScale);
        _nextDotTween.Kill();
    }
    _pulseTarget = nullptr;
    // A null object simply leaves no pulse running.
    if (!object) return;
    engine::Transform& target = object->transform();
    _pulseTarget = &target;
    _pulseStartScale = target.localScale();
    // The loop has no end of its own, so the tween is kept in order to be killed later.
    _nextDotTween = engine::tween::ScaleTo(target, 1.1f, 0.3f)
                        .SetEase(engine::tween::Ease::InOutSine)
                        .SetLoops(-1, engine::tween::LoopType::Yoyo)
                        .SetDelay(delay);
}

void CTDHandler::ColorDot(engine::Transform* dot, engine::Color color, float seconds) {
    if (!dot) return;
    for (engine::SpriteRenderer* renderer :
         dot->gameObject().GetComponentsInChildren<engine::SpriteRenderer>(true)) {
        // Zero seconds sets the colour directly and creates no tween.
        if (seconds <= 0.0f) {
            renderer->color = color;
            continue;
        }
        engine::tween::To(
            *renderer, [renderer] { return renderer->color; },
            [renderer](engine::Color c) { renderer->color = c; }, color, seconds);
    }
}

void CTDHandler::GameCompleted() {
    if (_completed) return;
    // Set before any effect or event, so a listener that calls back in here cannot start the
    // ending twice.
    _completed = true;
    const engine::Color clear{0, 0, 0, 0};
    if (CTDPen* pen = _pen.get()) {
        for (engine::LineRenderer* line :
             {pen->currentLineRenderer.get(), pen->completedLineRenderer.get()}) {
            if (!line) continue;
            // A line has separate start and end colours, so each needs its own fade.
            engine::tween::To(
                *line, [line] { return line->startColor; }, [line](engine::Color c) { line->startColor = c; },
                clear, 0.6f);
            engine::tween::To(
                *line, [line] { return line->endColor; }, [line](engine::Color c) { line->endColor = c; },
                clear, 0.6f);
        }
        if (SpriteRendererGroup* group = pen->SpriteRendererGroup()) group->FadeOut(0.6f);
    }
    if (SpriteRendererGroup* dots = _dotsImage.get()) {
        // Collects the renderers again so that visible dots instantiated below this group at run
        // time fade too.
        dots->PopulateSpriteRenderersWithChildren();
        dots->FadeOut(0.6f);
    }
    if (SpriteRendererGroup* finalImage = _finalImage.get()) {
        finalImage->DoColor({1, 1, 1, 1}, 2.0f);
        engine::tween::ScaleTo(finalImage->transform(), 0.92f, 1.0f)
            .SetEase(engine::tween::Ease::InOutBack)
            .SetDelay(0.5f);
    }
    engine::Log::Info("All Dots Connected");
    // Raised while the tweens are still running: the fades take 0.6 s and the picture's colour 2
    // s, so listeners should not expect a finished screen.
    onAllDotsConnected.Invoke();
    if (auto* hub = ::PluginManager::Instance()) hub->PlaySound(gameCompletedSound.get());
}

// Members are registered under these strings, so renaming a C++ member leaves its registered name
// unchanged, while editing a string changes the name used for lookup.
ENGINE_REFLECT(CTDHandler, "YolBase.GameTemplates.ConnectTheDots.Scripts.CTDHandler") {
    using T = CTDHandler;
    type.Base<engine::Behaviour>();
    type.Field("dotConnectSound", &T::dotConnectSound);
    type.Field("gameCompletedSound", &T::gameCompletedSound);
    type.Field("onDotConnected", &T::onDotConnected);
    type.Field("onAllDotsConnected", &T::onAllDotsConnected);
    type.Field("circleColliderRadius", &T::circleColliderRadius);
    type.Field("finalImageStartColor", &T::finalImageStartColor);
    type.Field("dotsRenderLst", &T::dotsRenderLst);
    type.Field("dotScale", &T::dotScale);
    type.Field("_finalImage", &T::_finalImage);
    type.Field("_dotsImage", &T::_dotsImage);
    type.Field("dotsParent", &T::dotsParent);
    type.Method("OnPenHover", &T::OnPenHover);
    type.Method("GameCompleted", &T::GameCompleted);
    type.Method("HandleHighlights", &T::HandleHighlights);
}

}  // namespace YolBase::GameTemplates::ConnectTheDots::Scripts
