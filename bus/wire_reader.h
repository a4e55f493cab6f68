#pragma once
// The one reader of the wire. What a read of the port returns is whatever the adapter handed
// over since the read before: part of a frame, one frame, or many, with the program's own polls
// and requests among them (the single wire brings back every byte the program writes). The
// reader keeps a frame that a read cut off for the next read, tells the echoes of what the
// program wrote from the devices' frames, and places every frame after the echo it follows, so
// an answer can be judged by where it stands on the wire: after the echo of our own request it
// answers that request; after an earlier, different request, it answers that one. It needs no
// port: the times of the writes and reads come from its caller. It is the one judge of what came
// back of each write, and of when an echo is too late to come.

#include <cstdint>
#include <deque>
#include <span>
#include <vector>

#include "bus/frame.h"

namespace bus {

// One thing the reader recognized, in the order the wire carried it.
struct WireEvent {
    enum class Kind : std::uint8_t {
        kEcho,   // one of ours came back: `seq` names which
        kFrame,  // a whole body whose checksum holds, from a device (or a master we only hear)
    };
    Kind kind = Kind::kFrame;
    // kEcho: the number Sent gave. kFrame: the number of the last of ours whose echo came
    // before it, 0 when none has since the reader was cleared.
    std::uint32_t seq = 0;
    // The question the last request echoed before it asked (see WireReader::Answers); 0 when
    // none came since the reader was cleared.
    std::uint32_t question = 0;
    // kFrame: the byte after its frame start; for an answer to a poll, the poll's own
    // physical-ID byte, which heads the answer on the wire.
    std::uint8_t address = 0;
    Body body{};
};

// How long an echo may take to come back: an adapter holds bytes back for at most its latency
// timer (255 ms at the most on common USB adapters). An echo later than this was lost on the
// wire: the devices did not hear what it echoes.
inline constexpr int kLongestEchoWaitMs = 256;

// What came back of one of our writes.
enum class Echo : std::uint8_t {
    kAwaited,    // nothing yet
    kAsWritten,  // the devices heard it as the program wrote it
    kLost,       // hit by noise, or lost: the devices did not hear it as written
};

class WireReader {
  public:
    // What the program writes is remembered this far back; an echo that never comes (a byte
    // lost on the wire) cannot make the list grow without end.
    static constexpr std::size_t kMaxAwaited = 64;

    WireReader();

    // What is known of this many of the latest writes; of an older one, only that it is not
    // known to have been heard.
    static constexpr std::size_t kRemembered = 1024;

    // Remembers a poll or a request as the program wrote it (the bytes as written, stuffed) at
    // `atUs`, so that its echo is known when it comes back. Numbers start at 1 and only grow.
    std::uint32_t Sent(std::span<const std::uint8_t> written, std::int64_t atUs = 0);

    // Takes the bytes of one read made at `atUs` and returns what they completed, in wire order.
    // The result lives until the next call. A frame cut at the end of `raw` is finished by a
    // later call. Then whatever was written longer than an echo can take before `atUs` is
    // settled, and lost when its echo has not come: a read with no bytes judges that too.
    std::span<const WireEvent> Take(std::span<const std::uint8_t> raw, std::int64_t atUs = 0);

    // Throws away a cut frame, and every echo still awaited is lost, as when the port's input is
    // purged: what the purge threw away was not seen to come back. Frames that come after it
    // follow no echo (seq 0).
    void Clear();

    // Whether what the wire carried after our `seq` is known: after a poll's echo, a whole
    // answer or the next frame start; after a request's echo, the next frame; in any case once
    // an echo could no longer come. An item whose echo came back hit by noise or was given up
    // for lost counts as settled with nothing after it.
    bool Settled(std::uint32_t seq) const { return seq <= settled_; }

    // What came back of our `seq`. One older than the reader remembers was not seen to come back.
    Echo EchoOf(std::uint32_t seq) const;

    // The one rule for whether a frame answers what the program asked last: the last request
    // whose echo came before it is the latest request written, or a byte-identical copy of it
    // (a request sent again asks the same question). A frame after the echo of an earlier,
    // different request answers that one; a frame before any request's echo, none. With no
    // request since Clear, every frame counts (a bus the program only listens to).
    bool Answers(const WireEvent& e) const {
        return e.kind == WireEvent::Kind::kFrame &&
               (latestQuestion_ == 0 || e.question == latestQuestion_);
    }

  private:
    struct Awaited {
        std::uint32_t seq;
        std::uint32_t question;  // a request's; 0 for a poll
        bool poll;
        std::uint8_t address;
        Body body;  // a request's bytes 2..9, unstuffed
    };
    // A request as written, and the question it asks: the number of its first copy.
    struct Question {
        std::uint8_t address;
        Body body;
        std::uint32_t id;
    };

    std::uint32_t QuestionOf(const Awaited& request);
    void StartFrame();
    void Add(std::uint8_t value);
    void EndFrame();
    bool HitOnTheWire(const Awaited& ours) const;
    void Settle(std::uint32_t seq);
    void Record(std::uint32_t seq, Echo echo);
    // The awaited writes in [from, to) came back otherwise or not at all: they await no more.
    // Returns where the rest begins.
    std::deque<Awaited>::iterator Lose(std::deque<Awaited>::iterator from,
                                       std::deque<Awaited>::iterator to);
    void Expire(std::int64_t atUs);
    void Emit(WireEvent::Kind kind, std::uint32_t seq);

    std::deque<Awaited> awaited_;
    std::deque<Question> questions_;
    // The latest writes, from the number firstWritten_ on: when each went out, what came back.
    struct Written {
        std::int64_t atUs;
        Echo echo;
    };
    std::deque<Written> written_;
    std::uint32_t firstWritten_ = 1;
    std::vector<WireEvent> events_;
    bool inFrame_ = false;    // a frame start came, and its frame has not ended
    bool addressed_ = false;  // and its address byte too
    std::uint8_t address_ = 0;
    Body body_{};
    std::size_t count_ = 0;  // body bytes of the frame being read
    Unstuffer unstuffer_;
    std::uint32_t next_ = 1;
    std::uint32_t lastEcho_ = 0;
    std::uint32_t question_ = 0;        // asked by the last request whose echo came
    std::uint32_t latestQuestion_ = 0;  // asked by the latest request written
    std::uint32_t echoedRequest_ = 0;   // a request whose echo came, before the frame after it
    std::uint32_t settled_ = 0;
};

}  // namespace bus
