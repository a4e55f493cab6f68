// The tracker of a run's requests on a wire the test plays, on a clock of its own: a copy the run
// forgot, its echo never to come, and the same request sent again, whose echo the reader of the
// wire takes for the forgotten copy's. The request is heard, once.

#include "bus/request_tracker.h"

#include <gtest/gtest.h>

#include "bus/protocol.h"

namespace {

class PlayedLink : public bus::Link {
  public:
    std::uint32_t Send(unsigned char* frame, int length) override {
        std::array<std::uint8_t, bus::kMaxEncodedLength> out{};
        const std::size_t n =
            bus::EncodeFrame(std::span<std::uint8_t>(frame, static_cast<std::size_t>(length)), out);
        const std::uint32_t seq = wire.Sent(std::span(out.data(), n), now);
        out[0] ^= std::exchange(startHit, false);  // nothing on the wire tells it for a frame
        if (now < burstUntil) out[3] ^= 0x01;       // a bit of its data ID
        lastAt = now;
        echoes.insert(echoes.end(), out.begin(), out.begin() + static_cast<std::ptrdiff_t>(n));
        ++written;
        return seq;
    }
    std::span<const bus::WireEvent> Read() override {
        return wire.Take(std::exchange(echoes, {}), now);
    }
    bus::WireReader& Wire() override { return wire; }
    void Purge() override {}
    bool Usable() const override { return true; }
    std::int64_t NowUs() const override { return now; }
    void Pause(std::int64_t us) override { now += us; }
    void Pass(std::int64_t ms) {
        now += ms * 1000;
        Read();
    }

    bool startHit = false;
    std::int64_t burstUntil = 0;  // every frame written before then is hit
    std::vector<std::uint8_t> echoes;
    int written = 0;
    std::int64_t lastAt = 0;  // when the latest was written
    bus::WireReader wire;
    std::int64_t now = 1'000'000;
};

TEST(RequestTracker, ACopyForgottenThenTheSameBytesAgainIsHeardOnce) {
    PlayedLink link;
    bus::RequestTracker run;
    const bus::Request enter{bus::kSensorConfigAddress, bus::kTypeEnter, 0x0A00};
    link.startHit = true;
    run.Send(link, enter, 0);
    link.Pass(2);
    run.ForgetRequests();  // the run starts again from its enter frame
    run.Send(link, enter, 0);
    link.Pass(2);
    EXPECT_EQ(run.Judge(link), bus::RequestTracker::State::kAllHeard);
    link.Pass(300);
    EXPECT_FALSE(run.ResendUnheard(link));
    EXPECT_EQ(link.written, 2);
}

// A burst of noise over the way out, every leave frame in it hit in its data ID, as a motor's
// switching noise would: the copies are spread so that one after the burst gets through, within
// the way out's second and five copies; on a clean wire the first one does, at once.
TEST(RequestTracker, TheWayOutOutlastsABurstOfNoiseOverItsLeaveFrames) {
    for (const int burstMs : {0, 80, 250}) {
        SCOPED_TRACE(std::to_string(burstMs) + " ms of noise");
        PlayedLink link;
        bus::RequestTracker run;
        run.Send(link, {bus::kSensorConfigAddress, bus::kTypeEnter, 0x0A00}, 0);
        link.Pass(2);
        const std::int64_t start = link.now;
        const int before = link.written;
        link.burstUntil = start + burstMs * 1000;
        EXPECT_TRUE(run.Leave(link));
        EXPECT_LE(link.written - before, bus::kLeaveCopies);
        EXPECT_EQ(link.written - before == 1, burstMs == 0);
        EXPECT_GE(link.lastAt, link.burstUntil) << "the copy heard came after the burst";
        EXPECT_LT(link.lastAt - start, bus::kLeaveWithinMs * 1000);
    }
}

}  // namespace
