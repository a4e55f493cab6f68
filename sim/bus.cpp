/*
 * Simulates the serial line shared by the program and its sensor devices. Every byte on the wire
 * (the program's echo, a device's answer, a receiver poll or injected noise) goes into rx_ stamped
 * with the time it arrives, and lineFree_ keeps those times from overlapping. Write splits the
 * program's bytes into units at each frame start, echoes each unit and lets the devices hear it;
 * devices answer through Send after their reply delay. Available, Read, DiscardInput and
 * NextDelivery each call Advance first, so receiver polls and garbage due by then are already
 * queued, and then ask Deliverable how many bytes the reader gets.
 */
#include "sim/bus.h"

#include <algorithm>
#include <climits>
#include <cstdio>

#include "bus/protocol.h"

namespace sim {

namespace {

constexpr std::size_t kFloodBytes = 2100;  // past the readers' 2000-byte limit in one burst
// Spacing between garbage bursts in Micros; Advance adds it once per burst, so a late call catches
// up on every burst due since the last one.
constexpr Micros kGarbagePeriod = 37'000;

}  // namespace

Bus::Bus(Timing timing) : timing_(timing) {}

Device& Bus::AddDevice(const SensorKind& kind, int physId, int appId) {
    // Devices are held by unique_ptr, so the returned reference stays valid as more are added; a
    // negative physId takes the kind's default.
    devices_.push_back(
        std::make_unique<Device>(kind, physId < 0 ? kind.defaultPhysId : physId, appId));
    return *devices_.back();
}

// Returns the first device with that phys ID, or nullptr when none has it.
Device* Bus::DeviceAt(int physId) {
    for (auto& d : devices_)
        if (d->PhysId() == physId) return d.get();
    return nullptr;
}

void Bus::SetReceiverMode(bool on, Micros now) {
    receiver_ = on;
    // The first receiver poll goes out at the next Advance at or after now.
    nextReceiverPoll_ = now;
}

void Bus::SetFault(BusFault fault, bool on, Micros now) {
    switch (fault) {
        case BusFault::kGarbage:
            garbage_ = on;
            nextGarbage_ = now;
            break;
        case BusFault::kFlood:
            flood_ = on;
            break;
        case BusFault::kPortGone:
            gone_ = on;
            break;
    }
}

Micros Bus::Transmit(const std::vector<std::uint8_t>& bytes, Micros start) {
    // Bytes queue behind whatever already holds the line, and byte i ends (i + 1) byte times after
    // the start. For example, with byteNanos 1,000,000, three bytes from 0 arrive at 1000, 2000
    // and 3000, and lineFree_ ends at 3000.
    const Micros s = std::max(start, lineFree_);
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        const Micros at = s + static_cast<Micros>((i + 1) * timing_.byteNanos / 1000);
        rx_.push_back({at, bytes[i]});
        lineFree_ = at;
    }
    return lineFree_;
}

void Bus::Note(Micros when, const char* what, const std::vector<std::uint8_t>& bytes) {
    if (!log_) return;
    std::string line = what;
    char hex[4];
    for (std::uint8_t b : bytes) {
        std::snprintf(hex, sizeof hex, " %02X", b);
        line += hex;
    }
    log_(when, line);
}

void Bus::Poll(std::uint8_t address, Micros end, bool fromProgram) {
    for (auto& d : devices_) {
        // Only the first device whose table entry matches the address is asked; an empty answer
        // from it also ends the search.
        if (bus::kPhysIdTable[static_cast<std::size_t>(d->PhysId())] != address) continue;
        std::vector<std::uint8_t> answer = d->OnPoll(end);
        if (answer.empty()) break;
        const Micros delay =
            d->HasFault(DeviceFault::kSlowAnswers) ? timing_.slowReplyDelay : timing_.replyDelay;
        // The poll's echo heads the answer: the device sends no head of its own.
        Send(std::move(answer), 0, end + delay);
        break;
    }
    // The flood follows only the program's polls, not the receiver's, and lands after any answer,
    // since lineFree_ is already past it.
    if (flood_ && fromProgram) Note(Transmit(NoiseBytes(kFloodBytes), lineFree_), "flood   ", {});
}

// What the devices make of one write of the program: a poll when the address byte ends it,
// otherwise a frame, which counts only when it unstuffs to 8 bytes with a good checksum.
void Bus::HearUnit(const std::vector<std::uint8_t>& unit, Micros end) {
    std::size_t i = 0;
    while (i < unit.size()) {
        if (unit[i] != bus::kFrameStart || i + 1 >= unit.size()) {
            ++i;
            continue;
        }
        const std::uint8_t address = unit[i + 1];
        std::size_t j = i + 2;
        while (j < unit.size() && unit[j] != bus::kFrameStart) ++j;
        // Nothing lies between the address and the next frame start, so the unit is a poll.
        if (j == i + 2) {
            Poll(address, end, true);
        } else {
            std::array<std::uint8_t, 16> body{};
            const std::size_t n =
                bus::Unstuff(std::span<const std::uint8_t>(unit.data() + i + 2, j - i - 2), body);
            std::array<std::uint8_t, bus::kFrameLength> whole{bus::kFrameStart, address};
            std::copy(body.begin(), body.begin() + 8, whole.begin() + 2);
            if (n == bus::kBodyLength && bus::FrameChecksum(whole) == body[7]) {
                bus::Body b;
                std::copy(body.begin(), body.begin() + 8, b.begin());
                // Every device with that request address gets the frame, so several can answer. A
                // silent device still goes through OnFrame but sends nothing.
                for (auto& d : devices_) {
                    if (d->Kind().requestAddress != address) continue;
                    if (const auto answer = d->OnFrame(b, end)) {
                        if (d->HasFault(DeviceFault::kSilent)) continue;
                        const Micros delay = d->HasFault(DeviceFault::kSlowAnswers)
                                                 ? timing_.slowReplyDelay
                                                 : timing_.replyDelay;
                        const std::uint8_t self =
                            bus::kPhysIdTable[static_cast<std::size_t>(d->PhysId())];
                        // The answer carries its own start and address bytes; passing kPollLength
                        // as head keeps noise off those two bytes.
                        Send(EncodeBody(self, *answer, true), bus::kPollLength, end + delay);
                    }
                }
            }
        }
        // Scanning resumes at the next frame start, so one unit can hold several frames.
        i = j;
    }
}

std::vector<std::uint8_t> Bus::NoiseBytes(std::size_t n) {
    std::vector<std::uint8_t> noise(n);
    for (auto& b : noise)
        b = static_cast<std::uint8_t>((noiseState_ = noiseState_ * 1664525u + 1013904223u) >> 24);
    return noise;
}

std::size_t Bus::HitByNoise(std::vector<std::uint8_t>& unit, Micros now) {
    // While the count is 0, poll-sized writes are not counted. The first longer write starts the
    // count, and from then on polls count too.
    if (heardSinceRequest_ == 0 && unit.size() <= bus::kPollLength) return 0;
    ++heardSinceRequest_;
    bool hit = false;
    std::size_t burst = 0;
    for (const Noise& n : noise_) {
        if (n.at != heardSinceRequest_) continue;
        if (n.on == Noise::On::kBurst) burst += static_cast<std::size_t>(n.length);
        if (n.on != Noise::On::kWrite) continue;
        const auto at = static_cast<std::size_t>(n.byte);
        // Flips bit 0 of the chosen byte; an index past the unit hits the address byte at index 1.
        unit[at < unit.size() ? at : 1] ^= 0x01;
        hit = true;
    }
    if (hit) Note(now, "noise   ", unit);
    return burst;
}

// A device's frame, stuffed, after `head` bytes of its own (0x7E and its address, or none when
// the poll's echo heads it), hit where the noise says. Its checksum stays the one the device
// computed over what it meant to send.
void Bus::HitSentByNoise(std::vector<std::uint8_t>& bytes, std::size_t head, Micros now) {
    std::array<std::uint8_t, 2 * bus::kBodyLength> body{};
    const auto sent = std::span<const std::uint8_t>(bytes).subspan(std::min(head, bytes.size()));
    // A cut frame or garbage is not a frame the noise counts.
    if (bus::Unstuff(sent, body) != bus::kBodyLength) return;
    Noise::On on;
    if (body[0] == bus::kTypeAnswer)
        on = Noise::On::kAnswer;
    else if (body[0] == bus::kTypeTelemetry)
        on = Noise::On::kTelemetry;
    else
        return;
    // Answers and telemetry are counted separately, so an entry's at names the nth frame of its
    // kind.
    const int count = ++sent_[static_cast<std::size_t>(on)];
    bool hit = false;
    for (const Noise& n : noise_) {
        // byte counts from the frame start, so 2 to 9 are the eight body bytes, with 2 mapping to
        // body[0].
        if (n.on != on || n.at != count || n.byte < 2 || n.byte > 9) continue;
        body[static_cast<std::size_t>(n.byte - 2)] ^= 0x01;
        hit = true;
    }
    if (!hit) return;
    std::array<std::uint8_t, 2 * bus::kBodyLength> stuffed{};
    const std::size_t n = bus::Stuff(std::span(body).first(bus::kBodyLength), stuffed);
    // The head is kept and the re-stuffed body replaces the rest; stuffing may change its length.
    bytes.resize(head);
    bytes.insert(bytes.end(), stuffed.begin(), stuffed.begin() + static_cast<std::ptrdiff_t>(n));
    Note(now, "noise   ", bytes);
}

Micros Bus::Send(std::vector<std::uint8_t> bytes, std::size_t head, Micros start) {
    HitSentByNoise(bytes, head, start);
    const Micros done = Transmit(bytes, start);
    Note(done, "sent    ", bytes);
    return done;
}

bool Bus::AnyInConfig() const {
    for (const auto& d : devices_)
        if (d->InConfig()) return true;
    return false;
}

void Bus::Advance(Micros now) {
    while (receiver_ && nextReceiverPoll_ <= now) {
        // While the program configures a device it is the one master: the receiver keeps quiet.
        if (AnyInConfig()) {
            nextReceiverPoll_ += timing_.receiverPollPeriod;
            continue;
        }
        std::vector<const Device*> sensors;
        for (auto& d : devices_)
            if (!d->Kind().streams.empty()) sensors.push_back(d.get());
        if (!sensors.empty()) {
            // Round robin over the devices that have streams; receiverIndex_ keeps counting across
            // calls.
            const Device* d = sensors[receiverIndex_++ % sensors.size()];
            const std::uint8_t address = bus::kPhysIdTable[static_cast<std::size_t>(d->PhysId())];
            const std::vector<std::uint8_t> poll = {bus::kFrameStart, address};
            const Micros end = Transmit(poll, nextReceiverPoll_);
            Note(end, "receiver", poll);
            Poll(address, end, false);
        }
        // Skipped slots still advance the schedule, so polls stay on their period.
        nextReceiverPoll_ += timing_.receiverPollPeriod;
    }
    while (garbage_ && nextGarbage_ <= now) {
        // The length is taken from the state before NoiseBytes advances it.
        const std::vector<std::uint8_t> noise = NoiseBytes(1 + (noiseState_ >> 29));
        Note(Transmit(noise, nextGarbage_), "garbage ", noise);
        nextGarbage_ += kGarbagePeriod;
    }
}

void Bus::Write(const std::uint8_t* data, std::size_t n, Micros now) {
    // A gone port drops the write unseen. Advance runs first, so receiver polls and garbage due
    // earlier reach the line before the echo.
    if (gone_ || n == 0) return;
    Advance(now);
    Note(now, "received", std::vector<std::uint8_t>(data, data + n));
    // A read of the pty may bring several of the program's writes at once (a busy machine runs
    // the simulator late). On the wire each went out after the answer to the one before, so
    // each frame is echoed and heard, and answered, in turn.
    for (std::size_t i = 0; i < n;) {
        std::size_t j = i + 1;
        while (j < n && data[j] != bus::kFrameStart) ++j;
        std::vector<std::uint8_t> unit(data + i, data + j);
        // Units shorter than a poll are neither counted nor hit by noise.
        const std::size_t burst = unit.size() >= bus::kPollLength ? HitByNoise(unit, now) : 0;
        const Micros end = Transmit(unit, now);  // the echo
        // The burst follows the echo on the line, so any answer queues behind it.
        if (burst > 0) Note(Transmit(NoiseBytes(burst), end), "burst   ", {});
        HearUnit(unit, end);
        i = j;
    }
}

std::size_t Bus::Deliverable(Micros now) const {
    if (timing_.handOverPeriod > 0) {
        // Bytes are handed over only up to the last period boundary: with period 16000 and now
        // 40000, only those arriving by 32000.
        const Micros handedOver = now - now % timing_.handOverPeriod;
        std::size_t count = 0;
        while (count < rx_.size() && rx_[count].at <= handedOver) ++count;
        return count;
    }
    std::size_t count = 0;
    std::size_t i = 0;
    while (i < rx_.size() && rx_[i].at <= now) {
        std::size_t j = i;
        while (j + 1 < rx_.size() && rx_[j + 1].at - rx_[j].at <= timing_.deliveryGap) ++j;
        if (rx_[j].at > now) break;
        count = j + 1;
        i = j + 1;
    }
    return count;
}

std::size_t Bus::Available(Micros now) {
    if (gone_) return 0;
    Advance(now);
    return Deliverable(now);
}

std::size_t Bus::Read(std::uint8_t* out, std::size_t max, Micros now) {
    if (gone_) return 0;
    Advance(now);
    const std::size_t n = std::min(max, Deliverable(now));
    for (std::size_t i = 0; i < n; ++i) {
        out[i] = rx_.front().value;
        rx_.pop_front();
    }
    return n;
}

void Bus::DiscardInput(Micros now) {
    Advance(now);
    const std::size_t n = Deliverable(now);
    // Only deliverable bytes are dropped; bytes still on the way stay queued.
    rx_.erase(rx_.begin(), rx_.begin() + static_cast<std::ptrdiff_t>(n));
}

Micros Bus::NextDelivery(Micros now) {
    Advance(now);
    // Stays INT64_MAX when nothing is pending and neither receiver nor garbage is scheduled.
    Micros next = INT64_MAX;
    const std::size_t ready = Deliverable(now);
    if (ready < rx_.size() && timing_.handOverPeriod > 0) {
        const Micros p = timing_.handOverPeriod;
        // Rounds the next byte's arrival up to a period boundary: 33000 with period 16000 gives
        // 48000.
        next = (rx_[ready].at + p - 1) / p * p;
    } else if (ready < rx_.size()) {
        std::size_t j = ready;
        while (j + 1 < rx_.size() && rx_[j + 1].at - rx_[j].at <= timing_.deliveryGap) ++j;
        // Without periods, the pending run becomes ready when its last byte arrives.
        next = rx_[j].at;
    } else if (ready > 0) {
        // Everything queued is already deliverable, so it is ready now.
        next = now;
    }
    if (receiver_) next = std::min(next, nextReceiverPoll_);
    if (garbage_) next = std::min(next, nextGarbage_);
    return next;
}

}  // namespace sim
