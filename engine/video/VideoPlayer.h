#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/event/Event.h"

namespace engine {

class Camera;
class MixerSourceState;
class RenderContext;
class Texture;
class Texture2D;
class VideoClip;
class VideoDecoder;
struct AudioData;

enum class VideoSource {
    VideoClip,  // `clip`
    Url,        // `url`
};

enum class VideoRenderMode {
    CameraFarPlane = 0,   // behind everything targetCamera draws
    CameraNearPlane = 1,  // in front of everything targetCamera draws
    RenderTexture = 2,    // into targetTexture
    APIOnly = 4,          // only into texture(), for code to use
};

enum class VideoAudioOutputMode {
    None = 0,    // the audio track is not decoded
    Direct = 2,  // the first track plays through the mixer, volume and mute per track
};

// How a frame is fitted into a target of another shape (camera planes and render textures).
enum class VideoAspectRatio {
    NoScaling,        // pixel for pixel, centred
    FitVertically,    // full height, width by the video's aspect (cropped or bordered)
    FitHorizontally,  // full width, height by the video's aspect
    FitInside,        // the whole frame visible, bordered
    FitOutside,       // the whole target covered, cropped
    Stretch,          // the whole target, aspect ignored
};

// Plays a local video file (FFmpeg through VideoDecoder) into a texture or a camera plane, with
// its first audio track through the mixer.
//
// Timing: requests (Prepare, Play, a new source) are carried out by the player's frame hook on a
// later frame, never inside the call, so every event is raised from the frame loop. Preparing
// opens the file, decodes the first frame (shown at once in texture() and the target) and, in
// Direct audio mode, the whole audio track. The video clock runs in real time
// (Time::unscaledDeltaTime, unaffected by timeScale) times playbackSpeed; each frame the player
// decodes on the main thread the frames that have come due and shows the latest.
//
// A missing, empty, unreadable or broken source raises errorReceived (and logs the reason) on a
// later frame and leaves the player stopped; opening is bounded by VideoDecoder's deadlines.
//
// Sources: `url` is a "file://" URL, an absolute path, or a path relative to
// Application::streamingAssetsPath(). Assigning `url` selects VideoSource::Url, assigning `clip`
// selects VideoSource::VideoClip. A new source while the player is playing (or waiting to play)
// prepares and plays the new one.
class VideoPlayer : public Behaviour {
public:
    static constexpr int MAX_AUDIO_TRACKS = 64;          // tracks whose direct volume and mute are kept
    static constexpr double AUDIO_RESYNC_SECONDS = 0.1;  // audio drift that triggers a seek

    VideoPlayer();
    ~VideoPlayer() override;

    // --- source ---------------------------------------------------------------------------
    VideoSource source() const { return source_; }
    void SetSource(VideoSource value);
    std::string url() const { return url_; }
    void SetUrl(const std::string& value);
    Ref<VideoClip> clip() const { return clip_; }
    void SetClip(const Ref<VideoClip>& value);

    // --- playback -------------------------------------------------------------------------
    // Plays as soon as enabled on an active object; with no source yet, plays the first source
    // assigned later.
    bool playOnAwake = true;
    // True: the clock starts when the first frame is shown. False: it counts from the Play call,
    // so frames due during preparation are skipped.
    bool waitForFirstFrame = true;
    // At the end, loops to the first frame (raising loopPointReached each time) instead of stopping.
    bool isLooping = false;

    // Opens the source and decodes its first frame on a later frame; prepareCompleted (or
    // errorReceived) follows. Nothing when already prepared or preparing.
    void Prepare();
    bool isPrepared() const { return prepared_; }
    // Starts playing (preparing first when needed); resumes a paused player where it paused.
    // Nothing on a player that is already playing. Needs an enabled player on an active object.
    void Play();
    // Freezes the clock and the audio; Play resumes. On a stopped player it prepares and holds
    // at the first frame.
    void Pause();
    // Ends playback, closes the file and stops the audio; the clock and frame go back to the
    // start, isPrepared turns false. The target keeps the last frame shown.
    void Stop();
    // From Play until paused, stopped, ended (without looping) or failed, preparation included.
    bool isPlaying() const;
    bool isPaused() const { return paused_ && (preparing_ || prepared_); }

    // Seconds on the video clock since the first frame.
    double time() const { return clock_; }
    // Index of the frame shown (0 first); -1 before the first frame.
    std::int64_t frame() const { return frameIndex_; }
    // Known once prepared (0 before).
    std::uint64_t frameCount() const { return frameCount_; }
    float frameRate() const { return frameRate_; }
    double length() const;                  // seconds
    int width() const { return width_; }    // pixels
    int height() const { return height_; }  // pixels

    // Factor on the clock (and the audio's speed and pitch): 0 holds the current frame, 2 plays
    // twice as fast. Negative values are clamped to 0.
    float playbackSpeed() const { return playbackSpeed_; }
    void SetPlaybackSpeed(float value);

    // --- output ---------------------------------------------------------------------------
    VideoRenderMode renderMode = VideoRenderMode::CameraFarPlane;
    // For RenderTexture mode: a RenderTexture keeps its size and gets the frame fitted by
    // aspectRatio; a Texture2D is resized to the video and gets its pixels.
    Ref<Texture> targetTexture;
    // For the camera plane modes; when unset, the camera on the player's own object. The plane
    // covers the camera's viewport fitted by aspectRatio and shows while the player is prepared.
    // The far plane stays behind the opaque meshes through the depth test, so on a target
    // without a depth buffer it covers them.
    Ref<Camera> targetCamera;
    float targetCameraAlpha = 1.0f;  // 0..1, opacity of the camera plane
    VideoAspectRatio aspectRatio = VideoAspectRatio::FitHorizontally;
    // The latest frame (video size, row 0 at the bottom), owned by the player; null before the
    // first frame. Lives as long as the player.
    Texture* texture() const;

    // --- audio ----------------------------------------------------------------------------
    // Read when the player prepares.
    VideoAudioOutputMode audioOutputMode = VideoAudioOutputMode::Direct;
    // Audio tracks of the prepared source that can play: 0 or 1 (the first track only).
    int audioTrackCount() const;
    // Linear gain 0..1 and mute of a track in Direct mode; they apply at once, also while
    // playing. Only track 0 sounds; a track beyond MAX_AUDIO_TRACKS is refused with a warning.
    void SetDirectAudioVolume(int track, float volume);
    float GetDirectAudioVolume(int track) const;
    void SetDirectAudioMute(int track, bool mute);
    bool GetDirectAudioMute(int track) const;

    // --- events (raised from the frame loop; listeners may change the player) --------------
    Event<VideoPlayer*> prepareCompleted;
    Event<VideoPlayer*> started;                            // playback began (not on resuming from a pause)
    Event<VideoPlayer*> loopPointReached;                   // the end was reached, looping or not
    Event<VideoPlayer*, const std::string&> errorReceived;  // with the reason

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    // For the module's frame hook: moves every enabled player on by `unscaledDeltaSeconds`.
    static void AdvanceAll(double unscaledDeltaSeconds);
    // For the render pass: the camera-plane draw of this player into `camera`'s pass.
    void DrawCameraPlane(const Camera& camera, RenderContext& context) const;

private:
    enum class EventKind { PrepareCompleted, Started, LoopPointReached, Error };
    struct Pending {
        EventKind kind;
        std::string message;  // for errors
    };

    void Advance(double unscaledDeltaSeconds, std::vector<Pending>& events);
    bool HasSource() const;
    std::string ResolvedSource(std::string& error) const;
    void RequestPrepare();
    void SourceChanged();
    void Close();
    bool OpenNow(std::string& error);
    void StartPlayback(std::vector<Pending>& events);
    void StepFrames(std::vector<Pending>& events);
    bool RewindToStart(std::string& error);
    bool DecodeLookahead(std::string& error);
    void Present();
    void WriteTarget();
    void SyncAudio();
    void StopAudio();
    void Fail(const std::string& message, std::vector<Pending>& events);
    void Raise(const std::vector<Pending>& events);
    std::string Describe() const;

    VideoSource source_ = VideoSource::Url;
    std::string url_;
    Ref<VideoClip> clip_;
    float playbackSpeed_ = 1.0f;

    // Requests.
    bool preparing_ = false;
    int requestFrame_ = 0;  // Time::frameCount when the request was made
    bool playRequested_ = false;
    int startFrame_ = 0;            // Time::frameCount of the Play call
    float playRequestTime_ = 0.0f;  // Time::unscaledTime of the Play call
    bool paused_ = false;

    // The open file.
    std::unique_ptr<VideoDecoder> decoder_;
    bool prepared_ = false;
    bool playing_ = false;  // the clock has started
    bool ended_ = false;    // the end was reached without looping; Play starts over
    double clock_ = 0.0;    // seconds
    std::int64_t frameIndex_ = -1;
    std::uint64_t frameCount_ = 0;
    float frameRate_ = 0.0f;
    int width_ = 0;
    int height_ = 0;
    std::vector<std::uint8_t> shown_;  // RGBA8 of the frame shown, row 0 at the bottom
    double shownTime_ = 0.0;           // its presentation time, seconds
    std::vector<std::uint8_t> next_;   // the decoded frame after it
    double nextTime_ = 0.0;
    bool hasNext_ = false;
    bool shownDirty_ = false;  // shown_ changed since the last Present
    std::unique_ptr<Texture2D> frameTexture_;
    Ref<Texture> writtenTarget_;  // the target that holds the frame shown
    double duration_ = 0.0;       // seconds, as the file states it

    // Audio.
    std::shared_ptr<const AudioData> audio_;
    std::shared_ptr<MixerSourceState> audioState_;
    int voice_ = 0;
    std::array<float, MAX_AUDIO_TRACKS> trackVolume_{};
    std::array<bool, MAX_AUDIO_TRACKS> trackMute_{};
};

}  // namespace engine
