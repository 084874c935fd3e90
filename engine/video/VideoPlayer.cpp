/*
 * Plays a video against a clock and delivers its picture to a texture, a target texture or a
 * camera plane. Requests such as Play mostly set flags; once per frame AdvanceAll steps the
 * enabled players, and Advance opens the source, moves clock_ and lets StepFrames swap in the
 * frame that is due. One frame is decoded ahead into next_, so its time is known before it is
 * shown. Present uploads the shown frame, and SyncAudio makes the sound follow clock_. Events are
 * queued during the step and raised after it.
 */
#include "engine/video/VideoPlayer.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstring>
#include <limits>

#include "engine/audio/AudioData.h"
#include "engine/audio/AudioDevice.h"
#include "engine/audio/MixerSourceState.h"
#include "engine/base/Log.h"
#include "engine/base/Statics.h"
#include "engine/base/Time.h"
#include "engine/core/FrameHooks.h"
#include "engine/core/GameObject.h"
#include "engine/core/ProjectSettings.h"
#include "engine/core/Runtime.h"
#include "engine/platform/Application.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderContext.h"
#include "engine/render/RenderPass.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/ShaderRegistry.h"
#include "engine/render/Texture2D.h"
#include "engine/video/VideoClip.h"
#include "engine/video/VideoDecoder.h"

namespace engine {

namespace {

// Clip-space depth of the far camera plane: just in front of the far plane, so the depth test
// keeps it behind whatever the camera's opaque pass drew.
constexpr float FAR_PLANE_Z = 0.999f;
// Frames whose time is this close to the clock count as due (timestamps are rounded in files).
constexpr double DUE_EPSILON = 1e-6;
// Used when the file gives no frame rate: the last frame then stays for 1/30 second.
constexpr double DEFAULT_FRAME_RATE = 30.0;

// The list holds raw pointers, so OnDisable and the destructor both take the player out. A
// providerId of 0 means that no draw provider is registered.
struct State {
    std::vector<VideoPlayer*> players;  // enabled players, in enable order
    int providerId = 0;
};

State& S() {
    static State state;
    return state;
}

Mixer& M() {
    return AudioDevice::mixer();
}

// Before the render pass (order 0), so cameras and canvases see this frame's video frame.
[[maybe_unused]] const int hook = FrameHooks::Add(
    FramePhase::Render, [] { VideoPlayer::AdvanceAll(Time::unscaledDeltaTime); }, -200, "video");

// When the picture is cropped, x or y is negative and the size exceeds the target.
struct FitRect {
    float x, y, width, height;  // target pixels, origin bottom-left
};

// Places the picture centred in the target. The result is not clipped, which is left to the
// callers.
FitRect Fit(float sourceWidth, float sourceHeight, float targetWidth, float targetHeight,
            VideoAspectRatio mode) {
    // Without a source size there is no ratio to keep, and the divisions below would have a zero
    // divisor.
    if (sourceWidth <= 0.0f || sourceHeight <= 0.0f || mode == VideoAspectRatio::Stretch) {
        return {0.0f, 0.0f, targetWidth, targetHeight};
    }
    float width = sourceWidth, height = sourceHeight;
    switch (mode) {
        case VideoAspectRatio::NoScaling:
            break;
        case VideoAspectRatio::FitHorizontally:
            width = targetWidth;
            height = targetWidth * sourceHeight / sourceWidth;
            break;
        case VideoAspectRatio::FitVertically:
            height = targetHeight;
            width = targetHeight * sourceWidth / sourceHeight;
            break;
        case VideoAspectRatio::FitInside:
        case VideoAspectRatio::FitOutside: {
            // For 200 x 100 in a 100 x 100 target sx is 0.5 and sy is 1. FitInside takes 0.5,
            // giving 100 x 50 at (0, 25); FitOutside takes 1, giving 200 x 100 at (-50, 0).
            const float sx = targetWidth / sourceWidth, sy = targetHeight / sourceHeight;
            const float scale = mode == VideoAspectRatio::FitInside ? std::min(sx, sy) : std::max(sx, sy);
            width = sourceWidth * scale;
            height = sourceHeight * scale;
            break;
        }
        case VideoAspectRatio::Stretch:
            break;
    }
    return {(targetWidth - width) * 0.5f, (targetHeight - height) * 0.5f, width, height};
}

// Copies `frame` into `target` fitted by `mode`; uncovered pixels turn opaque black.
void CopyFitted(const Image& frame, Image& target, VideoAspectRatio mode) {
    const int tw = target.Width(), th = target.Height();
    if (tw == 0 || th == 0 || frame.Empty()) return;
    const FitRect rect = Fit(float(frame.Width()), float(frame.Height()), float(tw), float(th), mode);
    const int x = int(std::lround(rect.x)), y = int(std::lround(rect.y));
    const int width = int(std::lround(rect.width)), height = int(std::lround(rect.height));
    // Filled only when the picture leaves a gap; otherwise it overwrites the whole target anyway.
    if (x > 0 || y > 0 || x + width < tw || y + height < th) target.Fill({0, 0, 0, 255});
    // A very flat picture can round away: 1000 x 1 fitted inside 100 x 100 is 0.1 high, so only
    // the black remains.
    if (width <= 0 || height <= 0) return;
    Image scaled;
    // At equal size the frame is used directly, which saves making a scaled copy.
    const bool sameSize = width == frame.Width() && height == frame.Height();
    if (!sameSize) scaled = frame.Resized(width, height);
    const Image& source = sameSize ? frame : scaled;
    // A negative offset means the picture sticks out on the left or at the bottom: x = -50 skips
    // 50 source columns and writes from column 0.
    const int sx = std::max(0, -x), sy = std::max(0, -y);
    target.CopyRegion(source, sx, sy, source.Width() - sx, source.Height() - sy, std::max(0, x),
                      std::max(0, y));
}

// One provider serves all players. AdvanceAll calls this each frame, and it does nothing while an
// id is held.
void EnsureDrawProvider() {
    if (S().providerId != 0) return;
    DrawProvider provider;
    provider.collect = [](const Camera& camera, RenderContext&, std::vector<DrawItem>& items) {
        const auto& layers = ProjectSettings::sortingLayers();
        for (VideoPlayer* player : S().players) {
            const bool far = player->renderMode == VideoRenderMode::CameraFarPlane;
            if (!far && player->renderMode != VideoRenderMode::CameraNearPlane) continue;
            if (!player->isActiveAndEnabled() || !player->isPrepared() || !player->texture()) continue;
            // Without an assigned camera the one on the player's own object is used. If there is
            // none either, target stays null, matches no camera and nothing is drawn.
            const Camera* target = player->targetCamera.get();
            if (!target) target = player->GetComponent<Camera>();
            if (target != &camera) continue;
            // First of everything in the 2D list (the far plane), or last (the near plane).
            DrawItem item;
            if (!layers.empty()) item.sortingLayerID = far ? layers.front().id : layers.back().id;
            item.sortingOrder = far ? std::numeric_limits<int>::min() : std::numeric_limits<int>::max();
            item.distance = far ? std::numeric_limits<float>::max() : std::numeric_limits<float>::lowest();
            // The item is drawn after this function has returned, so it holds a Ref and checks it
            // again: the player may be gone by then.
            Ref<VideoPlayer> ref(player);
            const Camera* cameraPointer = &camera;
            item.draw = [ref, cameraPointer](RenderContext& context) {
                if (VideoPlayer* live = ref.get()) live->DrawCameraPlane(*cameraPointer, context);
            };
            items.push_back(std::move(item));
        }
    };
    S().providerId = RenderPass::AddDrawProvider(std::move(provider));
}

void Unregister(VideoPlayer* player) {
    auto& list = S().players;
    list.erase(std::remove(list.begin(), list.end(), player), list.end());
}

// Compares without regard to case, as the decoder does when it resolves the URL.
bool StartsWithFileScheme(const std::string& text) {
    if (text.size() < 7) return false;
    for (int i = 0; i < 7; ++i) {
        if (std::tolower(static_cast<unsigned char>(text[std::size_t(i)])) != "file://"[i]) return false;
    }
    return true;
}

}  // namespace

// The render pass drops its providers on a reset; the next frame registers again.
ENGINE_STATICS_RESET(VideoPlayer) {
    S().players.clear();
    S().providerId = 0;
}

// audioState_ is handed to each voice SyncAudio starts, so volume, mute and pitch have one place
// to live across voices.
VideoPlayer::VideoPlayer() : audioState_(std::make_shared<MixerSourceState>()) {
    trackVolume_.fill(1.0f);
    trackMute_.fill(false);
}

// The list holds a raw pointer to this player, which has to go even if OnDisable did not run.
VideoPlayer::~VideoPlayer() {
    StopAudio();
    Unregister(this);
}

// --- source ------------------------------------------------------------------------------

void VideoPlayer::SetSource(VideoSource value) {
    if (value == source_) return;
    source_ = value;
    SourceChanged();
}

// Assigning a url also selects it as the source. Assigning the same one again while it is selected
// does not disturb playback.
void VideoPlayer::SetUrl(const std::string& value) {
    const bool changed = value != url_ || source_ != VideoSource::Url;
    url_ = value;
    source_ = VideoSource::Url;
    if (changed) SourceChanged();
}

// Works as SetUrl does, comparing by identity: a different clip object with the same path counts
// as a change.
void VideoPlayer::SetClip(const Ref<VideoClip>& value) {
    const bool changed = value.get() != clip_.get() || source_ != VideoSource::VideoClip;
    clip_ = value;
    source_ = VideoSource::VideoClip;
    if (changed) SourceChanged();
}

bool VideoPlayer::HasSource() const {
    return source_ == VideoSource::Url ? !url_.empty() : clip_.get() != nullptr;
}

// A plain relative url is looked up in the streaming assets folder, so "intro.mp4" becomes that
// folder plus "/intro.mp4". URLs of other schemes are passed on unchanged, and VideoDecoder::Open
// then reports them as unsupported.
std::string VideoPlayer::ResolvedSource(std::string& error) const {
    if (source_ == VideoSource::VideoClip) {
        if (!clip_) error = clip_.IsDestroyed() ? "the video clip was destroyed" : "no video clip assigned";
        return clip_ ? clip_->originalPath() : std::string();
    }
    if (url_.empty()) {
        error = "no video source: the url is empty";
        return {};
    }
    if (StartsWithFileScheme(url_) || url_.find("://") != std::string::npos || url_.front() == '/')
        return url_;
    return Application::streamingAssetsPath() + "/" + url_;
}

// Keeps what the caller asked for (playing, paused, preparing) and carries it over to the new source.
void VideoPlayer::SourceChanged() {
    // Read before Close, which clears prepared_.
    const bool wanted = playRequested_ || preparing_ || prepared_;
    const bool play = playRequested_, pause = paused_;
    Close();
    clock_ = 0.0;
    frameIndex_ = -1;
    playRequested_ = play;
    paused_ = pause;
    // A source taken away leaves a playing player waiting for the next one, as play on awake does.
    if (wanted && HasSource()) RequestPrepare();
}

// --- requests ----------------------------------------------------------------------------

void VideoPlayer::RequestPrepare() {
    // Only notes the wish; Advance opens the source in a later frame than this one.
    preparing_ = true;
    requestFrame_ = Time::frameCount;
}

void VideoPlayer::Prepare() {
    if (!isActiveAndEnabled()) {
        Log::Warning(Describe() + ": cannot prepare a disabled or inactive player");
        return;
    }
    if (prepared_ || preparing_) return;
    RequestPrepare();
}

// Resumes a paused player, asks again for one that waits for a source, or starts afresh. On a
// player that is already running it changes nothing.
void VideoPlayer::Play() {
    if (!isActiveAndEnabled()) {
        Log::Warning(Describe() + ": cannot play a disabled or inactive player");
        return;
    }
    if (playRequested_ && paused_) {
        paused_ = false;
        startFrame_ = Time::frameCount;
        if (voice_) M().SetPaused(voice_, false);
        return;
    }
    if (playRequested_) {
        // Still waiting for a source (play on awake): asking again reports what is missing.
        if (!preparing_ && !prepared_) RequestPrepare();
        return;
    }
    playRequested_ = true;
    paused_ = false;
    startFrame_ = Time::frameCount;
    // StartPlayback measures from this moment when waitForFirstFrame is off.
    playRequestTime_ = Time::unscaledTime;
    if (!prepared_ && !preparing_) RequestPrepare();
}

// Pausing a player that was not started counts as Play followed by Pause: it prepares, shows its
// first frame and waits for Play.
void VideoPlayer::Pause() {
    if (!isActiveAndEnabled()) {
        Log::Warning(Describe() + ": cannot pause a disabled or inactive player");
        return;
    }
    if (!playRequested_) {
        playRequested_ = true;
        startFrame_ = Time::frameCount;
        playRequestTime_ = Time::unscaledTime;
        if (!prepared_ && !preparing_) RequestPrepare();
    }
    paused_ = true;
    if (voice_) M().SetPaused(voice_, true);
}

// Unlike Pause this releases the decoder, so the next Play has to prepare again. The frame texture
// keeps its last picture.
void VideoPlayer::Stop() {
    Close();
    playRequested_ = false;
    paused_ = false;
    preparing_ = false;
    clock_ = 0.0;
    frameIndex_ = -1;
}

// True from the request on, even before the first frame moves, but false while play on awake still
// waits for a source.
bool VideoPlayer::isPlaying() const {
    return playRequested_ && !paused_ && (preparing_ || prepared_);
}

// Prefers the frame count, which StepFrames corrects at the end of the stream: 300 frames at 30
// per second are 10 seconds. Otherwise it is the stated duration, 0 if unknown.
double VideoPlayer::length() const {
    if (frameRate_ > 0.0f && frameCount_ > 0) return double(frameCount_) / frameRate_;
    return duration_;
}

// At speed 0 the clock stands still while the player still counts as playing. The pitch is set
// along with it so that sound and clock_ run at the same rate.
void VideoPlayer::SetPlaybackSpeed(float value) {
    playbackSpeed_ = value > 0.0f ? value : 0.0f;  // NaN too
    audioState_->pitch = playbackSpeed_;
}

Texture* VideoPlayer::texture() const {
    return frameTexture_.get();
}

// --- audio -------------------------------------------------------------------------------

int VideoPlayer::audioTrackCount() const {
    // Turns to 1 once a source was prepared with Direct output and its sound could be decoded.
    return audio_ ? 1 : 0;
}

void VideoPlayer::SetDirectAudioVolume(int track, float volume) {
    if (track < 0 || track >= MAX_AUDIO_TRACKS) {
        Log::Warning(Describe() + ": no audio track " + std::to_string(track));
        return;
    }
    // NaN is replaced first, because clamp would let it through.
    trackVolume_[std::size_t(track)] = std::clamp(std::isnan(volume) ? 0.0f : volume, 0.0f, 1.0f);
    // Just one track is decoded, so only track 0 reaches the voice; the values of the others are
    // merely stored.
    if (track == 0) audioState_->volume = trackVolume_[0];
}

float VideoPlayer::GetDirectAudioVolume(int track) const {
    return track >= 0 && track < MAX_AUDIO_TRACKS ? trackVolume_[std::size_t(track)] : 0.0f;
}

void VideoPlayer::SetDirectAudioMute(int track, bool mute) {
    if (track < 0 || track >= MAX_AUDIO_TRACKS) {
        Log::Warning(Describe() + ": no audio track " + std::to_string(track));
        return;
    }
    trackMute_[std::size_t(track)] = mute;
    if (track == 0) audioState_->mute = mute;
}

bool VideoPlayer::GetDirectAudioMute(int track) const {
    return track >= 0 && track < MAX_AUDIO_TRACKS && trackMute_[std::size_t(track)];
}

// The voice follows the video clock: started at the clock's position, re-seeked when it drifts
// (a real device consumes samples on its own clock), paused with the video.
void VideoPlayer::SyncAudio() {
    if (!audio_) return;
    if (!playing_) {
        StopAudio();
        return;
    }
    // The voice is kept while paused, so that resuming continues it instead of starting a new one.
    if (paused_) {
        if (voice_) M().SetPaused(voice_, true);
        return;
    }
    // Near or past the end of the track (it may be shorter than the video) nothing is restarted.
    if (clock_ + AUDIO_RESYNC_SECONDS >= audio_->Length()) return;
    // A nonzero voice_ does not prove that the mixer still has the voice, so both are checked.
    if (!voice_ || !M().HasVoice(voice_)) {
        VoiceParams params;
        params.source = audioState_;
        params.startTime = clock_;
        voice_ = M().Play(audio_, params);
        return;
    }
    if (M().IsPaused(voice_)) M().SetPaused(voice_, false);
    // Small differences are left alone, since a seek for each of them would break up the sound.
    if (std::abs(M().Position(voice_) - clock_) > AUDIO_RESYNC_SECONDS) M().Seek(voice_, clock_);
}

void VideoPlayer::StopAudio() {
    // 0 stands for no voice, so calling this again does nothing.
    if (voice_) M().Stop(voice_);
    voice_ = 0;
}

// --- lifecycle ---------------------------------------------------------------------------

void VideoPlayer::OnEnable() {
    // Removing first keeps the player from being listed, and so advanced, twice.
    Unregister(this);
    S().players.push_back(this);
    if (!playOnAwake) return;
    if (HasSource()) {
        Play();
        return;
    }
    // Waits for a source: the first one assigned plays.
    playRequested_ = true;
    startFrame_ = Time::frameCount;
    playRequestTime_ = Time::unscaledTime;
}

void VideoPlayer::OnDisable() {
    Stop();
    Unregister(this);
}

void VideoPlayer::OnDestroy() {
    Stop();
}

// --- the frame step ----------------------------------------------------------------------

void VideoPlayer::AdvanceAll(double unscaledDeltaSeconds) {
    EnsureDrawProvider();
    // Works on a copy, because listeners may enable, disable or destroy players and so change the
    // list during the loop.
    std::vector<Ref<VideoPlayer>> players(S().players.begin(), S().players.end());
    for (const Ref<VideoPlayer>& ref : players) {
        VideoPlayer* player = ref.get();
        // A listener of an earlier player may have destroyed or disabled this one in the same
        // pass.
        if (!player || !player->isActiveAndEnabled()) continue;
        std::vector<Pending> events;
        Guarded("VideoPlayer", player, [&] { player->Advance(unscaledDeltaSeconds, events); });
        if (events.empty()) continue;
        Guarded("VideoPlayer event", player, [&] { player->Raise(events); });
    }
}

void VideoPlayer::Advance(double unscaledDeltaSeconds, std::vector<Pending>& events) {
    // Opening waits for a later frame than the request, so listeners added right after the call
    // still hear of the result. The opening itself runs inside this step.
    if (preparing_ && Time::frameCount > requestFrame_) {
        preparing_ = false;
        std::string error;
        if (!OpenNow(error)) {
            Fail(error, events);
            return;
        }
        prepared_ = true;
        events.push_back({EventKind::PrepareCompleted, {}});
    }
    if (!prepared_) return;
    // A player that has just been prepared can start in this same step, as the Play request
    // usually lies in an earlier frame. The clock first moves one step later, so the time before
    // the start is not added.
    if (playRequested_ && !paused_ && !playing_) {
        if (Time::frameCount > startFrame_) StartPlayback(events);
    } else if (playing_ && !paused_) {
        clock_ += unscaledDeltaSeconds * playbackSpeed_;
        StepFrames(events);
    }
    // However many frames came due, only the last one is uploaded.
    if (shownDirty_) {
        Present();
    } else if (renderMode == VideoRenderMode::RenderTexture && targetTexture.get() != writtenTarget_.get()) {
        WriteTarget();  // a target assigned (or the mode chosen) after the frame was shown
    }
    SyncAudio();
}

void VideoPlayer::StartPlayback(std::vector<Pending>& events) {
    // Right after opening, frame 0 is shown and the lookahead is filled, so no rewind is needed.
    // After an earlier playback it is.
    if (ended_ || frameIndex_ != 0) {
        std::string error;
        if (!RewindToStart(error)) {
            Fail(error, events);
            return;
        }
    }
    ended_ = false;
    playing_ = true;
    // With waitForFirstFrame off, the time spent opening counts as played: Play at 10.0 and a
    // start at 10.4 give a clock of 0.4 at speed 1, and StepFrames skips to the frame due then.
    clock_ = waitForFirstFrame
                 ? 0.0
                 : std::max(0.0, double(Time::unscaledTime - playRequestTime_) * playbackSpeed_);
    events.push_back({EventKind::Started, {}});
    StepFrames(events);
}

// Shows the latest frame that has come due; at the end, loops or stops.
void VideoPlayer::StepFrames(std::vector<Pending>& events) {
    const double frameDuration = 1.0 / (frameRate_ > 0.0f ? double(frameRate_) : DEFAULT_FRAME_RATE);
    std::string error;
    for (;;) {
        // At 30 frames per second and a clock of 0.1, the frames at 0.033, 0.067 and 0.1 are due
        // and the last one stays. The skipped ones are decoded all the same, since the decoder
        // delivers frames in order.
        while (hasNext_ && nextTime_ <= clock_ + DUE_EPSILON) {
            // The swap also hands the old buffer back to the decoder for reuse.
            std::swap(shown_, next_);
            shownTime_ = nextTime_;
            ++frameIndex_;
            shownDirty_ = true;
            if (!DecodeLookahead(error)) {
                Fail(error, events);
                return;
            }
        }
        if (hasNext_) return;
        // The decoder has run out here, so the true count is known and replaces the one from the
        // container.
        frameCount_ = std::uint64_t(frameIndex_ + 1);
        // The last frame lasts one frame duration.
        const double end = shownTime_ + frameDuration;
        // A last frame at 1.9 lasting 0.1 ends at 2.0; until then it just stays on screen.
        if (clock_ + DUE_EPSILON < end) return;
        events.push_back({EventKind::LoopPointReached, {}});
        // The player remains prepared with its last picture; ended_ makes the next Play rewind
        // first.
        if (!isLooping) {
            playing_ = false;
            playRequested_ = false;
            paused_ = false;
            ended_ = true;
            clock_ = end;
            StopAudio();
            return;
        }
        // Carries the overshoot into the next pass: with an end of 2.0, a clock of 2.5 becomes 0.5
        // and one of 5.0 becomes 1.0. The loop then shows the frame due at that time.
        clock_ = std::fmod(clock_ - end, end);
        if (!RewindToStart(error)) {
            Fail(error, events);
            return;
        }
        // Moves the sound back together with the picture, rather than waiting for SyncAudio to
        // notice the drift.
        if (voice_) M().Seek(voice_, clock_);
    }
}

bool VideoPlayer::RewindToStart(std::string& error) {
    if (!decoder_->Rewind()) {
        error = decoder_->error();
        return false;
    }
    // No frame of the new pass is shown yet; StepFrames counts the first one up to 0. The old
    // picture stays in shown_ until then.
    frameIndex_ = -1;
    return DecodeLookahead(error);
}

// Fills next_ with the following frame. False means a failure; a normal end returns true with
// hasNext_ false.
bool VideoPlayer::DecodeLookahead(std::string& error) {
    const std::string before = decoder_->error();
    hasNext_ = decoder_->DecodeNextFrame(next_);
    if (hasNext_) {
        nextTime_ = decoder_->frameTime();
        return true;
    }
    // The decoder keeps its last error after later successes, for example from a sound track that
    // failed to decode. Comparing with the text from before the call stops that old error from
    // being taken for a new one.
    if (decoder_->error() != before && !decoder_->error().empty()) {
        error = decoder_->error();
        return false;
    }
    // An end before the first frame was shown is a failure, because there is no picture to hold or
    // to loop.
    if (frameIndex_ < 0) {
        error = "video '" + decoder_->path() + "': no frames";
        return false;
    }
    return true;
}

// On success shown_ holds frame 0, next_ the one after it if there is one, and the clock stands at
// 0. The decoding, including the whole sound track, is done before it returns.
bool VideoPlayer::OpenNow(std::string& error) {
    const std::string path = ResolvedSource(error);
    if (path.empty()) return false;
    decoder_ = std::make_unique<VideoDecoder>();
    if (!decoder_->Open(path)) {
        // Copied before the decoder that owns the text is destroyed.
        error = decoder_->error();
        decoder_.reset();
        return false;
    }
    width_ = decoder_->width();
    height_ = decoder_->height();
    frameRate_ = float(decoder_->frameRate());
    duration_ = decoder_->duration();
    // The container's count when it has one (a stream duration may leave out the last frame's
    // length); corrected once the end is reached.
    frameCount_ = decoder_->frameCount() > 0             ? std::uint64_t(decoder_->frameCount())
                  : frameRate_ > 0.0f && duration_ > 0.0 ? std::uint64_t(std::llround(duration_ * frameRate_))
                                                         : 0;
    ended_ = false;
    frameIndex_ = -1;
    clock_ = 0.0;
    // The first frame is shown at once, so a prepared player has a picture.
    if (!DecodeLookahead(error)) {
        decoder_.reset();
        return false;
    }
    std::swap(shown_, next_);
    shownTime_ = nextTime_;
    frameIndex_ = 0;
    shownDirty_ = true;
    // A file with a single frame passes: frameIndex_ is already 0, so running out counts as a
    // normal end.
    if (!DecodeLookahead(error)) {
        decoder_.reset();
        return false;
    }
    // Sound is chosen here, so a change of audioOutputMode takes effect at the next preparation.
    if (audioOutputMode == VideoAudioOutputMode::Direct && decoder_->hasAudio()) {
        VideoAudioTrack track;
        // A sound track that cannot be decoded costs only the sound, not the video.
        if (decoder_->DecodeAudio(track)) {
            auto data = std::make_shared<AudioData>();
            data->samples = std::move(track.samples);
            data->channels = track.channels;
            data->frequency = track.frequency;
            audio_ = std::move(data);
        } else {
            Log::Warning(Describe() + ": " + decoder_->error() + "; playing without sound");
        }
    }
    return true;
}

// Drops what belongs to the open source but leaves the requests playRequested_, paused_ and
// preparing_ alone: SourceChanged carries them over, while Stop and Fail clear them.
void VideoPlayer::Close() {
    StopAudio();
    decoder_.reset();
    audio_.reset();
    prepared_ = false;
    playing_ = false;
    ended_ = false;
    hasNext_ = false;
}

// Closes and clears the requests before the event is raised, so a listener finds a stopped player
// and may call Play again.
void VideoPlayer::Fail(const std::string& message, std::vector<Pending>& events) {
    Log::Error(Describe() + ": " + message);
    Close();
    preparing_ = false;
    playRequested_ = false;
    paused_ = false;
    events.push_back({EventKind::Error, message});
}

void VideoPlayer::Raise(const std::vector<Pending>& events) {
    // A listener may stop, change or destroy this player: nothing of it is touched after the
    // last Invoke, and once it is gone the remaining events are dropped.
    Ref<VideoPlayer> self(this);
    for (const Pending& event : events) {
        VideoPlayer* live = self.get();
        if (!live) return;
        switch (event.kind) {
            case EventKind::PrepareCompleted:
                live->prepareCompleted.Invoke(live);
                break;
            case EventKind::Started:
                live->started.Invoke(live);
                break;
            case EventKind::LoopPointReached:
                live->loopPointReached.Invoke(live);
                break;
            case EventKind::Error:
                live->errorReceived.Invoke(live, event.message);
                break;
        }
    }
}

std::string VideoPlayer::Describe() const {
    return "VideoPlayer on '" + gameObject().name + "'";
}

// --- output ------------------------------------------------------------------------------

void VideoPlayer::Present() {
    shownDirty_ = false;
    // A buffer that does not fit the size is not shown: 640 x 480 needs exactly 1228800 bytes. The
    // texture then keeps its earlier picture.
    if (shown_.size() != std::size_t(width_) * std::size_t(height_) * 4u) return;
    if (!frameTexture_) {
        frameTexture_ = std::make_unique<Texture2D>(width_, height_);
        frameTexture_->name = "VideoPlayer frame";
    } else if (frameTexture_->width() != width_ || frameTexture_->height() != height_) {
        // The same texture object is resized for a new source, so pointers taken from texture()
        // stay valid.
        frameTexture_->Reinitialize(width_, height_, TextureFormat::RGBA32, false);
    }
    Image& pixels = frameTexture_->pixels();
    // The decoder already puts row 0 at the bottom, as textures do, so a plain copy is enough.
    std::memcpy(pixels.Bytes(), shown_.data(), std::min(pixels.ByteCount(), shown_.size()));
    frameTexture_->Apply(false);
    // Forgetting the target in the other modes makes Advance write the frame at once if
    // RenderTexture is chosen again.
    if (renderMode == VideoRenderMode::RenderTexture)
        WriteTarget();
    else
        writtenTarget_.Reset();
}

void VideoPlayer::WriteTarget() {
    Texture* target = targetTexture.get();
    // Noted before the checks, because Advance compares against it: a target of an unsupported
    // type is then not tried again in each step.
    writtenTarget_ = targetTexture;
    if (!target || !frameTexture_) return;
    const Image& frame = frameTexture_->image();
    if (auto* renderTexture = dynamic_cast<RenderTexture*>(target)) {
        CopyFitted(frame, renderTexture->target().ColorBuffer(), aspectRatio);
    } else if (auto* texture2D = dynamic_cast<Texture2D*>(target)) {
        // A Texture2D takes on the frame's size, so aspectRatio plays no part here. A render
        // texture keeps its own size and gets the picture fitted.
        if (texture2D->width() != width_ || texture2D->height() != height_) {
            if (!texture2D->Reinitialize(width_, height_)) return;
        }
        texture2D->pixels().CopyRegion(frame, 0, 0, width_, height_, 0, 0);
        texture2D->Apply();
    }
}

void VideoPlayer::DrawCameraPlane(const Camera& camera, RenderContext& context) const {
    if (!frameTexture_) return;
    const float viewWidth = float(camera.pixelWidth()), viewHeight = float(camera.pixelHeight());
    if (viewWidth <= 0.0f || viewHeight <= 0.0f) return;
    const FitRect rect = Fit(float(width_), float(height_), viewWidth, viewHeight, aspectRatio);
    // Maps target pixels to clip space, -1 to 1: in a view 800 wide, a picture at x = 100 that is
    // 600 wide runs from -0.75 to 0.75.
    const float x0 = rect.x / viewWidth * 2.0f - 1.0f, x1 = (rect.x + rect.width) / viewWidth * 2.0f - 1.0f;
    const float y0 = rect.y / viewHeight * 2.0f - 1.0f,
                y1 = (rect.y + rect.height) / viewHeight * 2.0f - 1.0f;
    const bool far = renderMode == VideoRenderMode::CameraFarPlane;
    const float z = far ? FAR_PLANE_Z : 0.0f;
    const Color tint{1.0f, 1.0f, 1.0f, std::clamp(targetCameraAlpha, 0.0f, 1.0f)};
    DrawVertex vertices[4];
    vertices[0].position = {x0, y0, z}, vertices[0].uv = {0.0f, 0.0f};
    vertices[1].position = {x0, y1, z}, vertices[1].uv = {0.0f, 1.0f};
    vertices[2].position = {x1, y1, z}, vertices[2].uv = {1.0f, 1.0f};
    vertices[3].position = {x1, y0, z}, vertices[3].uv = {1.0f, 0.0f};
    for (DrawVertex& vertex : vertices) vertex.color = tint;
    // Two triangles that share the diagonal from bottom-left to top-right.
    static const uint32_t indices[] = {0, 1, 2, 0, 2, 3};
    ShaderProperties properties;
    properties.SetTexture(PropertyToID("_MainTex"), frameTexture_->Binding());
    RenderState state;
    state.blend = BlendMode::Alpha;
    // The near plane skips the test and so covers what was drawn before it.
    state.depthTest = far;  // behind the meshes the opaque pass drew
    state.depthWrite = false;
    // The plane is given in clip space; the camera's matrices come back for the items after it.
    const Matrix4x4 view = context.view(), projection = context.projection();
    context.SetMatrices(Matrix4x4::identity, Matrix4x4::identity);
    context.Draw(vertices, indices, Matrix4x4::identity, ShaderRegistry::Get(ShaderRegistry::DEFAULT_SHADER),
                 properties, state);
    context.SetMatrices(view, projection);
}

// --- registration ------------------------------------------------------------------------

ENGINE_REFLECT_ENUM(VideoSource, "engine.VideoSource", {{"VideoClip", 0}, {"Url", 1}});
// No mode has the number 3, so the values do not run on consecutively; the same goes for 1 in the
// list below.
ENGINE_REFLECT_ENUM(VideoRenderMode, "engine.VideoRenderMode",
                    {{"CameraFarPlane", 0}, {"CameraNearPlane", 1}, {"RenderTexture", 2}, {"APIOnly", 4}});
ENGINE_REFLECT_ENUM(VideoAudioOutputMode, "engine.VideoAudioOutputMode", {{"None", 0}, {"Direct", 2}});
ENGINE_REFLECT_ENUM(VideoAspectRatio, "engine.VideoAspectRatio",
                    {{"NoScaling", 0},
                     {"FitVertically", 1},
                     {"FitHorizontally", 2},
                     {"FitInside", 3},
                     {"FitOutside", 4},
                     {"Stretch", 5}});

ENGINE_REFLECT(VideoPlayer, "engine.VideoPlayer") {
    type.Base<Behaviour>();
    // The source properties go through their setters, so a write by reflection also reaches
    // SourceChanged; url and clip select their own kind of source as well. playbackSpeed likewise
    // keeps its lower limit and sets the pitch.
    type.Property("source", &VideoPlayer::source, &VideoPlayer::SetSource);
    type.Property("url", &VideoPlayer::url, &VideoPlayer::SetUrl);
    type.Property("clip", &VideoPlayer::clip, &VideoPlayer::SetClip);
    type.Field("playOnAwake", &VideoPlayer::playOnAwake);
    type.Field("waitForFirstFrame", &VideoPlayer::waitForFirstFrame);
    type.Field("isLooping", &VideoPlayer::isLooping);
    type.Property("playbackSpeed", &VideoPlayer::playbackSpeed, &VideoPlayer::SetPlaybackSpeed);
    // Plain fields give no notice of a change; Advance compares the target texture in each step
    // and so picks up a new one by itself.
    type.Field("renderMode", &VideoPlayer::renderMode);
    type.Field("targetTexture", &VideoPlayer::targetTexture);
    type.Field("targetCamera", &VideoPlayer::targetCamera);
    type.Field("targetCameraAlpha", &VideoPlayer::targetCameraAlpha);
    type.Field("aspectRatio", &VideoPlayer::aspectRatio);
    type.Field("audioOutputMode", &VideoPlayer::audioOutputMode);
    type.Field("prepareCompleted", &VideoPlayer::prepareCompleted);
    type.Field("started", &VideoPlayer::started);
    type.Field("loopPointReached", &VideoPlayer::loopPointReached);
    type.Field("errorReceived", &VideoPlayer::errorReceived);
    type.Method("Prepare", &VideoPlayer::Prepare);
    type.Method("Play", &VideoPlayer::Play);
    type.Method("Pause", &VideoPlayer::Pause);
    type.Method("Stop", &VideoPlayer::Stop);
    type.Method("SetPlaybackSpeed", &VideoPlayer::SetPlaybackSpeed);
}

}  // namespace engine
