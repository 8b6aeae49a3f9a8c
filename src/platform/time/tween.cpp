/*
 * Moves properties of a target, or a plain number, between two values on the loop's frames. The
 * public calls build tracks, and start wraps them in a run whose step turns elapsed time into a
 * fraction, eases it and sets each track. A list of weak pointers, one per runtime, lets a new
 * tween find earlier ones on its target and take over the properties they share.
 */
#include "platform/time/tween.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

#include "platform/display/display_object.h"
#include "platform/runtime.h"

namespace varnelt::inline platform {
namespace {

enum class Property { X, Y, Width, Height, ScaleX, ScaleY, Rotation, Alpha, Number };

struct Accessor {
    std::optional<double> TweenValues::*value;
    Property property;
    double (DisplayObject::*get)() const;
    void (DisplayObject::*set)(double);
};

// autoAlpha shares Property::Alpha with alpha, so a tween of either takes over from an earlier
// tween of the other.
constexpr Accessor ACCESSORS[] = {
    {&TweenValues::x, Property::X, &DisplayObject::x, &DisplayObject::setX},
    {&TweenValues::y, Property::Y, &DisplayObject::y, &DisplayObject::setY},
    {&TweenValues::width, Property::Width, &DisplayObject::width, &DisplayObject::setWidth},
    {&TweenValues::height, Property::Height, &DisplayObject::height, &DisplayObject::setHeight},
    {&TweenValues::scaleX, Property::ScaleX, &DisplayObject::scaleX, &DisplayObject::setScaleX},
    {&TweenValues::scaleY, Property::ScaleY, &DisplayObject::scaleY, &DisplayObject::setScaleY},
    {&TweenValues::rotation, Property::Rotation, &DisplayObject::rotation, &DisplayObject::setRotation},
    {&TweenValues::alpha, Property::Alpha, &DisplayObject::alpha, &DisplayObject::setAlpha},
    {&TweenValues::autoAlpha, Property::Alpha, &DisplayObject::alpha, &DisplayObject::setAlpha},
};

/// One property on its way. The end that is not given is read from the target when the tween starts.
struct Track {
    Property property;
    std::optional<double> from;
    std::optional<double> to;
    std::function<double()> get;
    std::function<void(double)> set;
};

/// A tween under way. Its frame callback, which belongs to the target, is its only holder.
struct Run {
    const Object* target;
    Duration duration;
    std::vector<Track> tracks;
    TweenOptions options;
    Callback<> onFrame;
    std::optional<Duration> start;
    std::shared_ptr<void> busy;

    void step() {
        const bool first = !start;
        // Time counts from the first frame, not from the call, so a wait before that frame does
        // not shorten the tween.
        if (first) start = loop().now() + options.delay;
        const Duration elapsed = loop().now() - *start;
        if (elapsed < 0ms) {
            if (first) showGivenStarts();
            return;
        }

        // With 200 ms, repeat 1 and yoyo, 250 ms gives runs 1.25, run 1 and progress 0.25, shown
        // as 0.75 on the way back. At 400 ms the tween is over: run is held at 1 and progress at
        // 1, which yoyo turns to 0, so it ends on its from value.
        const double runs = duration > 0ms ? elapsed / duration : 1;
        const bool over = duration <= 0ms || (options.repeat != Tween::FOREVER && runs >= options.repeat + 1);
        const double run = over ? std::max(options.repeat, 0) : std::floor(runs);
        const double progress = over ? 1 : runs - run;
        const bool backwards = options.yoyo && std::fmod(run, 2) != 0;
        show(ease(options.ease, backwards ? 1 - progress : progress));

        // onStep may cancel the tween, so that is tested again before completion. The cancel comes
        // before onComplete, which then no longer finds this run among the live ones.
        if (onFrame.active()) options.onStep();
        if (!over || !onFrame.active()) return;
        onFrame.cancel();
        options.onComplete();
    }

    void readMissingEnds(Track& track) {
        if (!track.from) track.from = track.get();
        if (!track.to) track.to = track.get();
    }

    /// Something that tweens in waits out its delay at its starting point.
    void showGivenStarts() {
        for (Track& track : tracks) {
            // A track with a given end is left alone: its start is read once the delay is over,
            // from wherever the target is by then.
            if (track.to) continue;
            readMissingEnds(track);
            track.set(*track.from);
        }
    }

    void show(double fraction) {
        // Both ends are read for all tracks before the first setter runs, so no start is taken
        // from a target that another track has just moved.
        for (Track& track : tracks) readMissingEnds(track);
        // On a copy: a setter may start a tween that takes tracks from this one.
        for (const Track& track : std::vector(tracks)) track.set(std::lerp(*track.from, *track.to, fraction));
    }
};

class Runs {
public:
    /// All of them when `target` is null.
    std::vector<std::shared_ptr<Run>> of(const Object* target) {
        std::vector<std::shared_ptr<Run>> found;
        // Each lookup also sweeps out runs that are gone or cancelled, whatever their target.
        std::erase_if(runs_, [&](const std::weak_ptr<Run>& weak) {
            const auto run = weak.lock();
            if (!run || !run->onFrame.active()) return true;
            if (!target || run->target == target) found.push_back(run);
            return false;
        });
        return found;
    }

    void add(const std::shared_ptr<Run>& run) { runs_.push_back(run); }

private:
    std::vector<std::weak_ptr<Run>> runs_;
};

Runs& runs() {
    return runtime().instanceOf<Runs>();
}

// An earlier tween loses only the properties that the new one has: after a tween of x and y, a new
// one of x leaves the old one moving y. One left with no tracks is cancelled, without its
// onComplete.
Callback<> start(Object& target, Duration duration, std::vector<Track> tracks, TweenOptions options) {
    const auto replaced = [&](const Track& old) { return std::ranges::count(tracks, old.property, &Track::property); };
    for (const auto& earlier : runs().of(&target)) {
        if (std::erase_if(earlier->tracks, replaced) > 0 && earlier->tracks.empty()) earlier->onFrame.cancel();
    }

    const auto run = std::make_shared<Run>(Run{&target, duration, std::move(tracks), std::move(options)});
    // An endless run takes no token, or the loop would stay busy for as long as it lives.
    if (run->options.repeat != Tween::FOREVER) run->busy = loop().keepBusy();
    run->onFrame = target.pending([run] { run->step(); });
    runs().add(run);
    loop().everyFrame(run->onFrame);
    return run->onFrame;
}

std::vector<Track> tracksOf(DisplayObject& target, const TweenValues& values, std::optional<double> Track::*givenEnd) {
    std::vector<Track> tracks;
    for (const Accessor& accessor : ACCESSORS) {
        if (!(values.*accessor.value)) continue;
        Track& track = tracks.emplace_back(Track{.property = accessor.property});
        track.*givenEnd = values.*accessor.value;
        track.get = [&target, &accessor] { return (target.*accessor.get)(); };
        track.set = [&target, &accessor](double value) {
            (target.*accessor.set)(value);
            if (accessor.value == &TweenValues::autoAlpha) target.setVisible(value > 0);
        };
    }
    return tracks;
}

}  // namespace

// Each curve maps 0 to 0 and 1 to 1. The halves of QuadInOut meet at 0.5: 0.25 gives 0.125 and
// 0.75 gives 0.875.
double ease(Ease curve, double progress) {
    const double rest = 1 - progress;
    switch (curve) {
        case Ease::Linear: break;
        case Ease::QuadOut: return 1 - rest * rest;
        case Ease::QuadInOut: return progress < 0.5 ? 2 * progress * progress : 1 - 2 * rest * rest;
        case Ease::SineOut: return std::sin(progress * std::numbers::pi / 2);
        case Ease::QuintOut: return 1 - std::pow(rest, 5);
    }
    return progress;
}

TweenHandle Tween::to(DisplayObject& target, Duration duration, const TweenValues& values, TweenOptions options) {
    return TweenHandle(start(target, duration, tracksOf(target, values, &Track::to), std::move(options)));
}

TweenHandle Tween::from(DisplayObject& target, Duration duration, const TweenValues& values, TweenOptions options) {
    return TweenHandle(start(target, duration, tracksOf(target, values, &Track::from), std::move(options)));
}

void Tween::number(Object& owner, Duration duration, double from, double to, Callback<double> apply,
                   TweenOptions options) {
    // Both ends are given, so the null getter is never called. Numbers of one owner share
    // Property::Number, so a new one replaces the one under way.
    start(owner, duration, {{Property::Number, from, to, nullptr, std::move(apply)}}, std::move(options));
}

// Stops property and number tweens alike; values stay as last set, and onComplete is not called.
void Tween::cancel(const Object& target) {
    for (const auto& run : runs().of(&target)) run->onFrame.cancel();
}

bool Tween::isTweening(const Object& target) {
    return !runs().of(&target).empty();
}

std::size_t Tween::liveCount() {
    return runs().of(nullptr).size();
}

}  // namespace varnelt::inline platform
