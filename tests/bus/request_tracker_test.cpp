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
    std::vector<std::uint8_t> echoes;
    int written = 0;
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

}  // namespace
