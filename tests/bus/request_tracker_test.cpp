// The tracker of a run's requests on a wire the test plays, on a clock of its own: each write
// comes back as written or with its frame start hit, so that nothing tells it. What the program
// believes of the devices (heard, in access, where they answer) follows what the wire showed.

#include "bus/request_tracker.h"

#include <gtest/gtest.h>

#include <deque>
#include <vector>

#include "bus/protocol.h"

namespace {

using State = bus::RequestTracker::State;
constexpr std::int64_t kMs = 1000;

class PlayedLink : public bus::Link {
  public:
    std::uint32_t Send(unsigned char* frame, int length) override {
        std::array<std::uint8_t, bus::kMaxEncodedLength> out{};
        const std::size_t n =
            bus::EncodeFrame(std::span<std::uint8_t>(frame, static_cast<std::size_t>(length)), out);
        const std::uint32_t seq = wire.Sent(std::span(out.data(), n), now);
        if (!startHits.empty() && startHits.front()) out[0] ^= 0x01;
        if (!startHits.empty()) startHits.pop_front();
        echoes.insert(echoes.end(), out.begin(), out.begin() + static_cast<std::ptrdiff_t>(n));
        dataIds.push_back(static_cast<std::uint16_t>(frame[3] | frame[4] << 8));
        return seq;
    }
    std::span<const bus::WireEvent> Read() override {
        return wire.Take(std::exchange(echoes, {}), now);
    }
    bus::WireReader& Wire() override { return wire; }
    void Purge() override {
        echoes.clear();
        wire.Clear();
    }
    bool Usable() const override { return true; }
    std::int64_t NowUs() const override { return now; }
    void Pause(std::int64_t us) override { now += us; }

    std::deque<bool> startHits;  // of the next writes, in turn
    std::vector<std::uint8_t> echoes;
    std::vector<std::uint16_t> dataIds;  // of every write
    bus::WireReader wire;
    std::int64_t now = 1'000'000;
};

const bus::Request kEnter{bus::kSensorConfigAddress, bus::kTypeEnter, 0x0A00};

class RequestTrackerTest : public ::testing::Test {
  protected:
    void Pass(std::int64_t us) {
        link.now += us;
        link.Read();
    }
    PlayedLink link;
    bus::RequestTracker run;
};

TEST_F(RequestTrackerTest, ACopyForgottenThenTheSameBytesAgainIsHeardOnce) {
    link.startHits = {true};
    run.Send(link, kEnter, 0);
    Pass(2 * kMs);
    run.ForgetRequests();  // the run starts again from its enter frame
    run.Send(link, kEnter, 0);
    Pass(2 * kMs);
    // The reader takes the echo for the first copy's: it is the request's all the same.
    EXPECT_EQ(run.Judge(link), State::kAllHeard);
    Pass(300 * kMs);
    EXPECT_FALSE(run.ResendUnheard(link));
    EXPECT_EQ(link.dataIds.size(), 2u);
}

TEST_F(RequestTrackerTest, APurgeWhileALeaveFrameIsAwaitedLeavesItUnheard) {
    link.startHits = {false, true};
    run.Send(link, kEnter, 0);
    run.Send(link, {bus::kSensorConfigAddress, bus::kTypeLeave, 0x0A00}, 1);
    Pass(2 * kMs);
    EXPECT_EQ(run.Judge(link), State::kAwaited);
    link.Purge();
    EXPECT_EQ(run.Judge(link), State::kUnheard);
    ASSERT_TRUE(run.ResendUnheard(link));
    Pass(2 * kMs);
    EXPECT_EQ(run.Judge(link), State::kAllHeard);
    EXPECT_FALSE(run.InAccess()) << "the leave frame heard took the access out";
}

TEST_F(RequestTrackerTest, ANewApplicationIdIsLeftWhereverTheSensorMayAnswer) {
    const bus::Request idWrite{bus::kSensorConfigAddress, bus::kTypeWrite, 0x0A00, bus::kParamAppId,
                               3};
    const bus::Move moves[] = {{0x0A00, 0x0A03}, {0x0A10, 0x0A13}};
    // The write hit: the sensor may be at the old ID, or the new; heard: only at the new. The
    // second stream was never entered, so it is nowhere to leave.
    for (const bool heard : {false, true}) {
        link.startHits = {false, !heard};
        run.Send(link, kEnter, 0);
        run.Send(link, idWrite, 1, moves);
        Pass(2 * kMs);
        const std::size_t before = link.dataIds.size();
        EXPECT_TRUE(run.Leave(link));
        const std::vector<std::uint16_t> left(link.dataIds.begin() + before, link.dataIds.end());
        using Ids = std::vector<std::uint16_t>;
        EXPECT_EQ(left, (heard ? Ids{0x0A03} : Ids{0x0A00, 0x0A03}));
    }
}

}  // namespace
