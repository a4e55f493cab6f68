// The tracker of a run's requests on a wire the test plays: each write comes back as written, hit
// in its frame start (nothing the reader can tell), or late, on a clock of the test's own. What the
// program believes of the devices (heard, in access, where they answer) follows what the wire
// showed, and the way out sends each leave frame until it is heard, and not once more.

#include "bus/request_tracker.h"

#include <gtest/gtest.h>

#include <deque>
#include <vector>

#include "bus/protocol.h"

namespace {

using bus::Echo;
using bus::Request;
using State = bus::RequestTracker::State;

// What the wire makes of one write: back as written, back with its frame start hit, or back as
// written this many µs late.
struct Fate {
    bool startHit = false;
    std::int64_t lateUs = 0;
};

class PlayedLink : public bus::Link {
  public:
    std::uint32_t Send(unsigned char* frame, int length) override {
        std::array<std::uint8_t, bus::kMaxEncodedLength> out{};
        const std::size_t n =
            bus::EncodeFrame(std::span<std::uint8_t>(frame, static_cast<std::size_t>(length)), out);
        std::vector<std::uint8_t> echo(out.begin(), out.begin() + static_cast<std::ptrdiff_t>(n));
        const Fate fate = fates.empty() ? Fate{} : fates.front();
        if (!fates.empty()) fates.pop_front();
        written.push_back({frame[2], static_cast<std::uint16_t>(frame[3] | frame[4] << 8)});
        const std::uint32_t seq = wire.Sent(echo, now);
        if (fate.startHit) echo[0] ^= 0x01;
        coming.push_back({now + 1000 + fate.lateUs, echo});
        return seq;
    }
    std::span<const bus::WireEvent> Read() override {
        std::vector<std::uint8_t> due;
        while (!coming.empty() && coming.front().atUs <= now) {
            due.insert(due.end(), coming.front().bytes.begin(), coming.front().bytes.end());
            coming.pop_front();
        }
        return wire.Take(due, now);
    }
    bus::WireReader& Wire() override { return wire; }
    void Purge() override {
        coming.clear();
        wire.Clear();
    }
    bool Usable() const override { return true; }
    std::int64_t NowUs() const override { return now; }
    void Pause(std::int64_t us) override { now += us; }
    void Pass(std::int64_t us) {
        now += us;
        Read();
    }
    int Count(std::uint8_t type) const {
        int n = 0;
        for (const auto& w : written) n += w.type == type;
        return n;
    }

    struct Written {
        std::uint8_t type;
        std::uint16_t dataId;
    };
    struct Coming {
        std::int64_t atUs;
        std::vector<std::uint8_t> bytes;
    };
    std::deque<Fate> fates;
    std::vector<Written> written;
    std::deque<Coming> coming;
    bus::WireReader wire;
    std::int64_t now = 1'000'000;
};

constexpr std::uint8_t kAt = bus::kSensorConfigAddress;
const Request kEnter{kAt, bus::kTypeEnter, 0x0A00};
const Request kLeave{kAt, bus::kTypeLeave, 0x0A00};
constexpr std::int64_t kMs = 1000;

class RequestTrackerTest : public ::testing::Test {
  protected:
    PlayedLink link;
    bus::RequestTracker run;
};

TEST_F(RequestTrackerTest, ALeaveFrameHeardTakesItsAccessOutThereAndThen) {
    run.Send(link, kEnter, 0);
    run.Send(link, kLeave, 1);
    link.Pass(2 * kMs);
    EXPECT_EQ(run.Judge(link), State::kAllHeard);
    EXPECT_FALSE(run.InAccess());
    EXPECT_TRUE(run.Leave(link));
    EXPECT_EQ(link.written.size(), 2u) << "nothing left to leave";
}

TEST_F(RequestTrackerTest, ACopyForgottenThenTheSameBytesAgainIsHeardOnce) {
    link.fates = {{.startHit = true}};
    run.Send(link, kEnter, 0);
    link.Pass(2 * kMs);
    run.ForgetRequests();  // the run starts again from its enter frame
    run.Send(link, kEnter, 0);
    link.Pass(2 * kMs);
    // The reader takes the echo for the first copy's: it is the request's all the same.
    EXPECT_EQ(run.Judge(link), State::kAllHeard);
    link.Pass(300 * kMs);
    EXPECT_FALSE(run.ResendUnheard(link));
    EXPECT_EQ(link.Count(bus::kTypeEnter), 2);
}

TEST_F(RequestTrackerTest, APurgeWhileALeaveFrameIsAwaitedLeavesItUnheard) {
    link.fates = {{}, {.startHit = true}};
    run.Send(link, kEnter, 0);
    run.Send(link, kLeave, 1);
    link.Pass(2 * kMs);
    EXPECT_EQ(run.Judge(link), State::kAwaited);
    link.Purge();
    EXPECT_EQ(run.Judge(link), State::kUnheard);
    ASSERT_TRUE(run.ResendUnheard(link));
    link.Pass(2 * kMs);
    EXPECT_EQ(run.Judge(link), State::kAllHeard);
    EXPECT_FALSE(run.InAccess());
}

TEST_F(RequestTrackerTest, TheWayOutTakesTheRunsLeaveFrameOnItsWayAsItsFirstCopy) {
    // Its echo late, then hit so that nothing tells it: each copy goes out once it is overdue.
    for (const Fate first : {Fate{.lateUs = 50 * kMs}, Fate{.startHit = true}}) {
        link.fates = {{}, first};
        run.Send(link, kEnter, 0);
        const std::size_t before = link.written.size();
        run.Send(link, kLeave, 1);
        EXPECT_TRUE(run.Leave(link));
        EXPECT_EQ(link.written.size() - before, first.startHit ? 2u : 1u);
    }
}

TEST_F(RequestTrackerTest, ANewApplicationIdIsLeftWhereverTheSensorMayAnswer) {
    const Request idWrite{kAt, bus::kTypeWrite, 0x0A00, bus::kParamAppId, 3};
    const bus::Move moves[] = {{0x0A00, 0x0A03}, {0x0A10, 0x0A13}};
    // The write hit: the sensor may be at the old ID, or the new; heard: only at the new. The
    // second stream was never entered, so it is nowhere to leave.
    for (const bool heard : {false, true}) {
        link.fates = {{}, {.startHit = !heard}};
        run.Send(link, kEnter, 0);
        run.Send(link, idWrite, 1, moves);
        link.Pass(2 * kMs);
        const std::size_t before = link.written.size();
        EXPECT_TRUE(run.Leave(link));
        std::vector<std::uint16_t> left;
        for (std::size_t i = before; i < link.written.size(); ++i)
            left.push_back(link.written[i].dataId);
        using Ids = std::vector<std::uint16_t>;
        EXPECT_EQ(left, (heard ? Ids{0x0A03} : Ids{0x0A00, 0x0A03}));
    }
}

TEST_F(RequestTrackerTest, ALeaveFrameNeverHeardGoesOutForASecondAtTheMost) {
    run.Send(link, kEnter, 0);
    link.Pass(2 * kMs);
    link.fates.assign(10, {.startHit = true});
    const std::int64_t start = link.now;
    EXPECT_FALSE(run.Leave(link));
    // Each copy once the one before is overdue.
    EXPECT_EQ(link.Count(bus::kTypeLeave), 1 + bus::kLeaveWithinMs / bus::kLongestEchoWaitMs);
    EXPECT_LE(link.now - start, bus::kLeaveWithinMs * kMs + kMs);
    EXPECT_FALSE(run.InAccess());
}

}  // namespace
