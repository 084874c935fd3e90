#pragma once
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/anim/AnimationClip.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

namespace engine::anim {

// One clip's curves bound to the objects below one animator's object. Targets are looked up
// once, when the binding is made (Animator::Rebind makes new ones); a target destroyed later is
// skipped, and a path that finds nothing animates nothing, as a missing child should.
class ClipBinding {
public:
    // `clip` and `root` are weak: the binding notices when either dies.
    ClipBinding(AnimationClip& clip, GameObject& root);

    AnimationClip* clip() const { return clip_.get(); }
    // Writes the clip's values at `time` seconds into the clip (local transform values, active
    // flags, setters and fields). Writes may run lifecycle calls (activation).
    void Apply(float time);

private:
    struct TransformTrack {
        Ref<Transform> target;
        AnimationClip::Target property = AnimationClip::Target::LocalPosition;
        int whole = -1;              // curve of the whole vector
        int axis[3] = {-1, -1, -1};  // curves of single axes (applied after the whole one)
    };
    struct Track {
        int curve = -1;
        Ref<GameObject> object;    // Active
        Ref<Component> component;  // Setter and Field
        const reflect::TypeInfo* declaring = nullptr;
        const reflect::FieldInfo* field = nullptr;
        bool integerField = false;  // the field takes whole numbers
        bool failed = false;        // a write threw once; logged, then skipped
    };
    void ApplyTransform(TransformTrack& track, float time);
    void ApplyTrack(Track& track, float time);
    void WriteField(Track& track, const AnimationClip::Curve& curve, float time);

    Ref<AnimationClip> clip_;
    std::vector<TransformTrack> transforms_;
    std::vector<Track> tracks_;
    std::map<std::string, std::shared_ptr<Object>> kept_;  // assets written into fields, by path
};

}  // namespace engine::anim
