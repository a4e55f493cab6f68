#pragma once
// The requests of one run on the bus (a sensor page's operation, a KXV sequence, a calibration),
// from the frame laid out once to the echo that shows the devices heard it, and where the run has
// the devices in configuration access. A request counts as heard only when its echo came back
// exactly as written: one that came back otherwise, or not at all within the longest an echo may
// take, was not heard and goes out again. What the program believes of the devices changes at
// the moment the frame that changes it goes out, and again once it is heard; and the access a
// run entered has one way out, whatever ends the run.

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "bus/frame.h"
#include "bus/link.h"

namespace bus {

// A request by name. Its frame is laid out from these in one place, whoever sends it.
struct Request {
    std::uint8_t address = 0;  // frame byte 1: whom it is for
    std::uint8_t type = 0;
    std::uint16_t dataId = 0;
    std::uint8_t param = 0;
    std::uint32_t value = 0;  // three bytes, low first; the rest is dropped

    std::array<std::uint8_t, kFrameLength> Layout() const;
    bool operator==(const Request&) const = default;
};

// A request that moves the device: where it answered on `from` it answers on `to` once it has
// taken the request (a new application ID).
struct Move {
    std::uint16_t from;
    std::uint16_t to;
};

// How long the way out may take, and how often it sends one leave frame at the most.
inline constexpr int kLeaveWithinMs = 1000;
inline constexpr int kLeaveCopies = 5;
// The least time between a leave frame's copies, after the first, the second, ... copy. Noise on
// a model's wire comes in bursts; copies spread over more than a quarter of a second cannot all
// fall in one, while a single hit still costs only the first, short gap.
inline constexpr std::array<int, kLeaveCopies - 1> kLeaveCopyGapsMs = {30, 60, 120, 240};

class RequestTracker {
  public:
    // Where a run stands with what it sent, once the wire has been taken.
    enum class State : std::uint8_t {
        kAllHeard,  // every request came back as written
        kAwaited,   // none is known unheard, but some echo is still to come
        kUnheard,   // a request came back otherwise, or not in time: it must go out again
    };
    // A request sent again: the step of the run that had sent it, and the number its copy that
    // was not heard had.
    struct Resent {
        int step;
        std::uint32_t was;
    };

    // Sends `request` and keeps it until the wire shows it heard; `step` is where the run goes
    // back to should the devices not hear it. An enter frame puts its data ID among those the way
    // out leaves; so do `moves` whose `from` is one of them: from the moment the request goes
    // out, the device may be in access at either. Its old data IDs stay among them too, as
    // nothing the run can see tells that the device took the move: not the echo, and not an
    // answer after a request at the new ID, which may be the device's last answer given again.
    std::uint32_t Send(Link& link, const Request& request, int step,
                       std::span<const Move> moves = {});
    // Takes what the wire has shown of the run's requests. One heard is done with: a leave frame
    // heard takes its data ID out of configuration access. Then tells where the run stands.
    State Judge(Link& link);
    // Judges, then sends again, exactly as it was written, the first request the devices did not
    // hear; those sent after it are forgotten, as they went out on its wrong footing. nullopt
    // when none.
    std::optional<Resent> ResendUnheard(Link& link);
    // The number of the latest request sent (or sent again); 0 before any.
    std::uint32_t Latest() const { return latest_; }
    // Whether the run has a device in configuration access, as far as the program knows.
    bool InAccess() const { return !accesses_.empty(); }

    // The one way out: a leave frame for every data ID the run has in configuration access, each
    // sent until it is heard, for a second or five copies at the most, spread by the gaps above,
    // waiting for the echoes on the spot; a leave frame of the run's own still on its way counts
    // as its first copy. True when all were heard; the tracker is clear afterwards either way.
    // Nothing is sent outside access, or where the port is gone.
    bool Leave(Link& link);
    // Forgets the run's requests but not the access it entered: a run that starts again from its
    // enter frame is still in it. A copy forgotten whose echo is still to come is one of the
    // request's own when the run sends it again: the echo that comes is the request's, whichever
    // copy the reader of the wire takes it for.
    void ForgetRequests();
    // Forgets everything: the run is over, or the port failed and nothing more can be sent.
    void Abandon();

  private:
    struct Sent {
        std::uint32_t seq;
        int step;
        Request request;
        int copies;
        std::int64_t lastCopyUs;  // when the latest copy went out
        // Copies of the same request that the run forgot before it sent this one, their echoes
        // still to come when it did.
        std::vector<std::uint32_t> earlier;
    };
    struct Forgotten {
        std::uint32_t seq;
        Request request;
    };
    struct Access {
        std::uint8_t address;
        std::uint16_t dataId;
        bool operator==(const Access&) const = default;
    };

    bool Holds(const Access& at) const;
    void SendOnce(Sent& sent, Link& link);
    // What the wire showed of a request: heard when any of its copies came back as written.
    Echo EchoOf(const Sent& sent, Link& link) const;
    // Forgets the requests in [from, to).
    void Forget(std::vector<Sent>::iterator from, std::vector<Sent>::iterator to);

    std::vector<Sent> sent_;
    std::vector<Forgotten> forgotten_;
    std::vector<Access> accesses_;
    std::uint32_t latest_ = 0;
};

}  // namespace bus
