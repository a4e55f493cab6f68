/*
 * Turns the simulator's command line into Options, then applies them to a Bus. ParseOptions walks
 * the arguments once, checks each flag's value range, and stops with an error text at the first
 * problem. SetUpBus then adds the devices, the receiver's stabilizer, the timing, the noise, the
 * silence count and the faults, in that order. HelpText builds its kind and fault lists from the
 * same tables the parser uses. WantsPortGone tells the caller whether the port is to disappear, a
 * fault that SetUpBus leaves alone.
 */
#include "sim/options.h"

#include <charconv>

namespace sim {

namespace {

// busLevel marks names that can act on the whole bus. `device` and `bus` give the fault to set at
// each level, and a level a name lacks holds the enum's zero value.
struct FaultName {
    const char* name;
    const char* help;
    bool busLevel;
    DeviceFault device;
    BusFault bus;
};

// "garbage" exists at both levels: with @PHYSID it is one device's, without it the bus's.
constexpr FaultName kFaults[] = {
    {"silent", "the device answers nothing", false, DeviceFault::kSilent, {}},
    {"ignore-enter",
     "the device ignores the enter frame and keeps streaming",
     false,
     DeviceFault::kIgnoresEnter,
     {}},
    {"cut-frames", "the device sends only half of each frame", false, DeviceFault::kCutFrames, {}},
    {"slow", "the device answers 20 ms late", false, DeviceFault::kSlowAnswers, {}},
    {"first-stream",
     "the device answers requests on its first stream only",
     false,
     DeviceFault::kFirstStreamOnly,
     {}},
    {"answer-id",
     "the device answers under a data ID of its own (its request's plus 0x10)",
     false,
     DeviceFault::kOwnAnswerId,
     {}},
    {"wrong-value",
     "the device answers every read with 0x77, whatever it holds",
     false,
     DeviceFault::kWrongValue,
     {}},
    {"keep-id",
     "the device hears a write of its application ID, and keeps its own",
     false,
     DeviceFault::kKeepsId,
     {}},
    {"garbage", "random bytes: instead of a device's answers (@PHYSID) or between frames", true,
     DeviceFault::kGarbage, BusFault::kGarbage},
    {"flood", "2100 bytes of noise after every poll of the program", true, {}, BusFault::kFlood},
    {"port-gone", "the port disappears 3 s after the start", true, {}, BusFault::kPortGone},
};

// Noise on the program's writes, or on the frames the devices send, and the bytes it may hit; or
// a burst of noise behind a write, and how many bytes it has.
struct NoiseFlag {
    // `first` and `last` bound the number after the colon, and byDefault stands in when there is
    // none. That number is the byte for the noise kinds and the length for a burst.
    std::string_view name;
    Noise::On on;
    int first;
    int last;
    int byDefault;
};
// Write noise may hit bytes 0 to 9, and device frames bytes 2 to 9, by default byte 6, the value's
// first byte. A burst has 1 to 65536 bytes.
constexpr NoiseFlag kNoiseFlags[] = {
    {"--noise", Noise::On::kWrite, 0, 9, 1},
    {"--answer-noise", Noise::On::kAnswer, 2, 9, 6},
    {"--telemetry-noise", Noise::On::kTelemetry, 2, 9, 6},
    // More than the program keeps of a backlog, by default.
    {"--burst", Noise::On::kBurst, 1, 65536, 2100},
};

const NoiseFlag* FindNoiseFlag(std::string_view arg) {
    for (const NoiseFlag& f : kNoiseFlags)
        if (arg == f.name) return &f;
    return nullptr;
}

// The whole text must be the number: "12" passes, while "12x" and "" fail. from_chars takes a
// leading minus but no plus. On "12x", `out` already holds 12 when false comes back.
bool ParseInt(std::string_view s, int& out) {
    const auto r = std::from_chars(s.data(), s.data() + s.size(), out);
    return r.ec == std::errc() && r.ptr == s.data() + s.size();
}

const FaultName* FindFault(std::string_view name) {
    for (const auto& f : kFaults)
        if (name == f.name) return &f;
    return nullptr;
}

// KIND[@PHYSID[:APPID]]
bool ParseDevice(std::string_view text, DeviceSpec& spec, std::string& error) {
    // With no '@', substr(0, npos) is the whole text. "airspeed@5:2" gives physical ID 5 and
    // application ID 2, while "airspeed@5:" fails on the empty number. Without a colon the
    // application ID keeps the spec's default; with one it is bounded by the kind's maxAppId.
    const auto at = text.find('@');
    spec.kind = FindKind(text.substr(0, at));
    if (!spec.kind) {
        error = "unknown device kind: " + std::string(text.substr(0, at));
        return false;
    }
    if (at == std::string_view::npos) return true;
    std::string_view rest = text.substr(at + 1);
    const auto colon = rest.find(':');
    if (!ParseInt(rest.substr(0, colon), spec.physId) || spec.physId < 0 || spec.physId > 27) {
        error = "physical ID must be 0..27: " + std::string(text);
        return false;
    }
    if (colon != std::string_view::npos && (!ParseInt(rest.substr(colon + 1), spec.appId) ||
                                            spec.appId < 0 || spec.appId > spec.kind->maxAppId)) {
        error = "application ID out of range: " + std::string(text);
        return false;
    }
    return true;
}

}  // namespace

// The value lambda consumes the next argument by advancing i, and fails when the flag is last.
// Flags may come in any order. Devices, faults and noise accumulate; a repeated scalar flag keeps
// its last value.
std::optional<Options> ParseOptions(const std::vector<std::string>& args, std::string& error) {
    Options o;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        auto value = [&]() -> const std::string* {
            if (i + 1 >= args.size()) {
                error = a + " needs a value";
                return nullptr;
            }
            return &args[++i];
        };
        if (a == "--help" || a == "-h") {
            o.help = true;
        } else if (a == "--receiver") {
            o.receiver = true;
        } else if (a == "--port") {
            const std::string* v = value();
            if (!v) return std::nullopt;
            // rfind("COM", 0) tests only the prefix: "COM7" and "COM07" both give 7, and "COM"
            // alone fails on the empty number.
            if (v->rfind("COM", 0) != 0 || !ParseInt(std::string_view(*v).substr(3), o.port) ||
                o.port < 1 || o.port > 32) {
                error = "port must be COM1..COM32: " + *v;
                return std::nullopt;
            }
        } else if (a == "--device") {
            const std::string* v = value();
            if (!v) return std::nullopt;
            DeviceSpec spec;
            if (!ParseDevice(*v, spec, error)) return std::nullopt;
            o.devices.push_back(spec);
        } else if (a == "--fault") {
            const std::string* v = value();
            if (!v) return std::nullopt;
            FaultSpec f;
            // Without '@' the physical ID keeps its default; SetUpBus reads a negative one as no
            // device named.
            const auto at = v->find('@');
            f.name = v->substr(0, at);
            if (!FindFault(f.name)) {
                error = "unknown fault: " + f.name;
                return std::nullopt;
            }
            if (at != std::string::npos &&
                (!ParseInt(std::string_view(*v).substr(at + 1), f.physId) || f.physId < 0 ||
                 f.physId > 27)) {
                error = "fault device must be a physical ID 0..27: " + *v;
                return std::nullopt;
            }
            o.faults.push_back(f);
        } else if (a == "--latency") {
            const std::string* v = value();
            if (!v) return std::nullopt;
            if (!ParseInt(*v, o.latencyMs) || o.latencyMs < 0 || o.latencyMs > 1000) {
                error = "latency must be 0..1000 ms: " + *v;
                return std::nullopt;
            }
        } else if (a == "--receiver-period") {
            const std::string* v = value();
            if (!v) return std::nullopt;
            if (!ParseInt(*v, o.receiverPeriodMs) || o.receiverPeriodMs < 1 ||
                o.receiverPeriodMs > 1000) {
                error = "receiver period must be 1..1000 ms: " + *v;
                return std::nullopt;
            }
        } else if (const NoiseFlag* flag = FindNoiseFlag(a)) {
            const std::string* v = value();
            if (!v) return std::nullopt;
            // count refers to either byte or length, is set to the flag's default, and the colon
            // part may overwrite it. "--answer-noise 3" gives at 3 with byte 6; "--burst 2:500"
            // gives at 2 with length 500. at must be at least 1, since 0 hits nothing.
            Noise noise{.on = flag->on};
            const bool burst = flag->on == Noise::On::kBurst;
            int& count = burst ? noise.length : noise.byte;
            count = flag->byDefault;
            const std::string_view text(*v);
            const auto colon = text.find(':');
            if (!ParseInt(text.substr(0, colon), noise.at) || noise.at < 1 ||
                (colon != std::string_view::npos && (!ParseInt(text.substr(colon + 1), count) ||
                                                     count < flag->first || count > flag->last))) {
                const char* what = burst ? "BYTES" : "BYTE";
                // For "--noise 0" this reads "--noise must be N[:BYTE], N from 1, BYTE 0..9: 0".
                error = a + " must be N[:" + what + "], N from 1, " + what + " " +
                        std::to_string(flag->first) + ".." + std::to_string(flag->last) + ": " + *v;
                return std::nullopt;
            }
            o.noise.push_back(noise);
        } else if (a == "--silent-after") {
            const std::string* v = value();
            if (!v) return std::nullopt;
            // Only a count from 1 is accepted; SilenceAfter treats anything below 1 as never.
            if (!ParseInt(*v, o.silentAfter) || o.silentAfter < 1) {
                error = "--silent-after must be a number of answers from 1: " + *v;
                return std::nullopt;
            }
        } else if (a == "--log") {
            const std::string* v = value();
            if (!v) return std::nullopt;
            o.logFile = *v;
        } else {
            error = "unknown argument: " + a;
            return std::nullopt;
        }
    }
    // The port parser never accepts 0, so 0 here means --port was not given.
    if (!o.help && o.port == 0) {
        error = "--port COMn is required";
        return std::nullopt;
    }
    // physId -1 lets SetUpBus pick the kind's default physical ID.
    if (o.devices.empty()) o.devices.push_back({FindKind("airspeed"), -1, 0});
    return o;
}

std::string HelpText() {
    std::string t =
        "usage: kestrova-sim --port COMn [--device KIND[@PHYSID[:APPID]]]... [--receiver]\n"
        "                    [--receiver-period MS] [--fault NAME[@PHYSID]]... [--latency MS]\n"
        "                    [--noise N[:BYTE]]... [--answer-noise N[:BYTE]]...\n"
        "                    [--telemetry-noise N[:BYTE]]... [--burst N[:BYTES]]...\n"
        "                    [--silent-after N] [--log FILE]\n"
        "Serves a simulated Q.Wire bus on a pseudo-terminal published as COMn until SIGINT or\n"
        "SIGTERM. Without --device: one air-speed sensor. --receiver: the simulator polls its\n"
        "sensors itself, as a receiver does, and the program only listens; the receiver is a KXV\n"
        "stabilizer at physical ID 26 too (unless a device sits there), which the program\n"
        "configures, and keeps quiet while a device is in configuration access; it polls a sensor\n"
        "every 10 ms, or every --receiver-period MS. --latency MS: the\n"
        "bytes of the bus reach the program only every MS ms, late and in chunks, as through a\n"
        "USB adapter's latency timer (16 ms on an FTDI adapter by default). --noise N[:BYTE]: one\n"
        "write of the program is hit by noise on the wire: the Nth poll or frame, counted from "
        "its\n"
        "first request frame (1), has the low bit of its byte BYTE flipped (1, the address, by\n"
        "default; 0 its frame start; 3 or 4, a request's data ID), as the devices and the echo\n"
        "both receive it; --noise N:B --noise N:C hits two bytes of one write.\n"
        "--answer-noise N[:BYTE], --telemetry-noise N[:BYTE]: the Nth answer (type 0x32), or\n"
        "telemetry frame (0x10), the devices send reaches the program with the low bit of its\n"
        "byte BYTE flipped (2 the type, 3-4 the data ID, 5 the parameter code, 6-8 the value, 6\n"
        "by default, 9 the checksum); its checksum stays the device's. Each noise option may\n"
        "be given more than once. --burst N[:BYTES]: right behind the echo of the Nth write,\n"
        "counted as --noise counts, BYTES bytes of noise (2100 by default, more than the program\n"
        "keeps) come over the wire. --silent-after N: every device falls silent after its Nth\n"
        "answer (type 0x32); it still hears, and leaves configuration access when told.\n"
        "\nkinds (default "
        "physical ID):\n";
    for (const SensorKind& k : AllKinds()) {
        // Pads names to column 12 with at least one space: an 8-letter name gets 4 spaces, one of
        // 11 or more letters gets 1.
        t += "  " + std::string(k.name) +
             std::string(12 - std::min<std::size_t>(11, k.name.size()), ' ') +
             std::string(k.title) + " (" + std::to_string(k.defaultPhysId) + ")\n";
    }
    t += "\nfaults (NAME@PHYSID for one device, NAME alone for all devices or the bus):\n";
    for (const auto& f : kFaults)
        t += "  " + std::string(f.name) +
             std::string(14 - std::min<std::size_t>(13, std::string_view(f.name).size()), ' ') +
             f.help + "\n";
    return t;
}

bool SetUpBus(Bus& bus, const Options& options, std::string& error) {
    for (const DeviceSpec& d : options.devices) {
        // Two specs landing on one physical ID, by default or by choice, are refused before the
        // second is added.
        const int phys = d.physId < 0 ? d.kind->defaultPhysId : d.physId;
        if (bus.DeviceAt(phys)) {
            error = "two devices at physical ID " + std::to_string(phys);
            return false;
        }
        bus.AddDevice(*d.kind, phys, d.appId);
    }
    // A receiver is also the KXV stabilizer the program configures, unless one was named.
    const SensorKind& stabilizer = *FindKind("kxv");
    // The stabilizer goes in only with --receiver and only when its default spot is free. Either
    // way the devices named on the command line keep their places.
    if (options.receiver && !bus.DeviceAt(stabilizer.defaultPhysId)) bus.AddDevice(stabilizer);
    bus.SetReceiverMode(options.receiver);
    Timing timing = bus.GetTiming();
    // A latency of 0 leaves handOverPeriod at 0, so the quiet-line hand-over rule applies.
    timing.handOverPeriod = Micros{options.latencyMs} * 1000;
    timing.receiverPollPeriod = Micros{options.receiverPeriodMs} * 1000;
    bus.SetTiming(timing);
    bus.SetNoise(options.noise);
    // Runs after the stabilizer is added, so it falls silent after the same number of answers as
    // the other devices.
    for (auto& d : bus.Devices()) d->SilenceAfter(options.silentAfter);
    for (const FaultSpec& spec : options.faults) {
        const FaultName* f = FindFault(spec.name);
        // A bus-level name goes to the bus unless it is "garbage" with @PHYSID, which falls
        // through to the one device. "flood@3" still floods the whole bus. port-gone is skipped
        // here and left to WantsPortGone's caller.
        if (f->busLevel && (spec.physId < 0 || f->bus != BusFault::kGarbage)) {
            if (f->bus != BusFault::kPortGone) bus.SetFault(f->bus, true);
            continue;
        }
        // Without @PHYSID the fault goes on every device; with it, on the matching one. A physical
        // ID that matches nothing fails the setup.
        bool found = false;
        for (auto& d : bus.Devices()) {
            if (spec.physId >= 0 && d->PhysId() != spec.physId) continue;
            d->SetFault(f->device, true);
            found = true;
        }
        if (!found) {
            error = "no device at physical ID " + std::to_string(spec.physId) + " for " + spec.name;
            return false;
        }
    }
    return true;
}

bool WantsPortGone(const Options& options) {
    // Matches the name alone, so "port-gone@3" counts as well.
    for (const FaultSpec& f : options.faults)
        if (f.name == "port-gone") return true;
    return false;
}

}  // namespace sim
