/*
 * Carries out the tracker declared in its header. Send lays out a request, records the
 * configuration accesses it may open, takes over still-awaited copies of an identical request
 * forgotten earlier, and writes it through the link. Judge asks the wire reader about each kept
 * request, drops those heard and closes access on a heard leave frame. ResendUnheard rewrites the
 * first unheard request and forgets the ones after it. Leave sends a leave frame, or reuses one
 * already pending, for each open access and repeats lost ones until all are heard, the time runs
 * out or the copies are spent, then clears all state.
 */
#include "bus/request_tracker.h"

#include <algorithm>

#include "bus/protocol.h"

namespace bus {

// Data ID and value go low byte first (value 0x123456 gives 56 34 12), and the last byte is left
// zero; the link checksums the frame as it sends it.
std::array<std::uint8_t, kFrameLength> Request::Layout() const {
    return {kFrameStart,
            address,
            type,
            static_cast<std::uint8_t>(dataId & 0xFF),
            static_cast<std::uint8_t>(dataId >> 8),
            param,
            static_cast<std::uint8_t>(value & 0xFF),
            static_cast<std::uint8_t>((value >> 8) & 0xFF),
            static_cast<std::uint8_t>((value >> 16) & 0xFF),
            0};
}

bool RequestTracker::Holds(const Access& at) const {
    return std::find(accesses_.begin(), accesses_.end(), at) != accesses_.end();
}

void RequestTracker::SendOnce(Sent& sent, Link& link) {
    auto frame = sent.request.Layout();
    sent.lastCopyUs = link.NowUs();
    // latest_ follows every copy, first or resent, so Latest() names the newest number the link
    // gave out.
    sent.seq = latest_ = link.Send(frame.data(), static_cast<int>(kFrameLength));
    ++sent.copies;
}

// Starts from the newest copy's echo. An earlier copy heard as written wins outright, and one
// still awaited replaces a lost newest copy, since its echo may still come.
Echo RequestTracker::EchoOf(const Sent& sent, Link& link) const {
    Echo echo = link.Wire().EchoOf(sent.seq);
    for (std::uint32_t seq : sent.earlier) {
        const Echo earlier = link.Wire().EchoOf(seq);
        if (earlier == Echo::kAsWritten || (earlier == Echo::kAwaited && echo == Echo::kLost))
            echo = earlier;
    }
    return echo;
}

// Each copy number moves to forgotten_, so a later Send of the same request can claim an echo
// still on its way.
void RequestTracker::Forget(std::vector<Sent>::iterator from, std::vector<Sent>::iterator to) {
    for (auto it = from; it != to; ++it) {
        forgotten_.push_back({it->seq, it->request});
        for (std::uint32_t seq : it->earlier) forgotten_.push_back({seq, it->request});
    }
    sent_.erase(from, to);
    // The reader of the wire awaits no more echoes than this.
    if (forgotten_.size() > WireReader::kMaxAwaited)
        forgotten_.erase(forgotten_.begin(),
                         forgotten_.end() - static_cast<std::ptrdiff_t>(WireReader::kMaxAwaited));
}

std::uint32_t RequestTracker::Send(Link& link, const Request& request, int step,
                                   std::span<const Move> moves) {
    // Judging first drops heard requests, so the bound below counts only pending ones.
    Judge(link);
    // The reader remembers no more than this many writes; an older echo is no longer awaited.
    if (sent_.size() >= WireReader::kMaxAwaited) Forget(sent_.begin(), sent_.begin() + 1);
    // Adds each access once. A move extends access only from a data ID already held, and that ID
    // stays.
    const auto reach = [&](std::uint16_t dataId) {
        if (!Holds({request.address, dataId})) accesses_.push_back({request.address, dataId});
    };
    if (request.type == kTypeEnter) reach(request.dataId);
    for (const Move& m : moves)
        if (Holds({request.address, m.from})) reach(m.to);
    Sent sent{0, step, request, 0, 0, {}};
    // Drops forgotten copies no longer awaited, and takes over those of an identical request as
    // this one's earlier copies.
    std::erase_if(forgotten_, [&](const Forgotten& f) {
        const bool awaited = link.Wire().EchoOf(f.seq) == Echo::kAwaited;
        if (awaited && f.request == request) sent.earlier.push_back(f.seq);
        return !awaited || f.request == request;
    });
    sent_.push_back(std::move(sent));
    SendOnce(sent_.back(), link);
    return sent_.back().seq;
}

RequestTracker::State RequestTracker::Judge(Link& link) {
    State state = State::kAllHeard;
    // The state only worsens: one lost request makes it kUnheard whatever follows.
    for (auto it = sent_.begin(); it != sent_.end();) {
        switch (EchoOf(*it, link)) {
            case Echo::kAsWritten:
                if (it->request.type == kTypeLeave)
                    std::erase(accesses_, Access{it->request.address, it->request.dataId});
                it = sent_.erase(it);
                continue;
            case Echo::kLost:
                state = State::kUnheard;
                break;
            case Echo::kAwaited:
                if (state == State::kAllHeard) state = State::kAwaited;
                break;
        }
        ++it;
    }
    return state;
}

std::optional<RequestTracker::Resent> RequestTracker::ResendUnheard(Link& link) {
    if (Judge(link) != State::kUnheard) return std::nullopt;
    // Judge said kUnheard and erases only heard requests, so a lost one remains and find_if cannot
    // reach the end.
    const auto unheard = std::find_if(
        sent_.begin(), sent_.end(), [&](const Sent& s) { return EchoOf(s, link) == Echo::kLost; });
    const Resent resent{unheard->step, unheard->seq};
    Forget(unheard + 1, sent_.end());
    SendOnce(*unheard, link);
    return resent;
}

bool RequestTracker::Leave(Link& link) {
    // With nothing in access, leaving counts as done. With the port gone, the access is given up
    // and false is returned.
    if (accesses_.empty() || !link.Usable()) {
        const bool left = accesses_.empty();
        Abandon();
        return left;
    }
    link.Read();
    Judge(link);
    // Of the run's requests, only a leave frame to where it is in access still matters: it is
    // the first copy of the way out's own.
    const auto leaving = std::stable_partition(sent_.begin(), sent_.end(), [&](const Sent& s) {
        return s.request.type == kTypeLeave && Holds({s.request.address, s.request.dataId});
    });
    Forget(leaving, sent_.end());
    // A kept leave frame counts as one copy, leaving it at most kLeaveCopies - 1 more.
    for (Sent& s : sent_) s.copies = 1;
    // Iterates a copy because Judge inside Send erases from accesses_ when a leave is heard.
    for (const Access& a : std::vector<Access>(accesses_)) {
        const bool sent = std::any_of(sent_.begin(), sent_.end(), [&](const Sent& s) {
            return s.request.address == a.address && s.request.dataId == a.dataId;
        });
        if (!sent) Send(link, {a.address, kTypeLeave, a.dataId}, -1);
    }
    const std::int64_t deadline = link.NowUs() + std::int64_t{kLeaveWithinMs} * 1000;
    for (;;) {
        link.Read();
        if (Judge(link) == State::kAllHeard) break;
        bool waiting = false;
        for (Sent& s : sent_) {
            // What is left after the judging is awaited, or lost.
            if (EchoOf(s, link) == Echo::kAwaited) {
                waiting = true;
                continue;
            }
            if (s.copies >= kLeaveCopies) continue;
            waiting = true;
            const std::int64_t gapUs =
                std::int64_t{kLeaveCopyGapsMs[static_cast<std::size_t>(s.copies - 1)]} * 1000;
            if (link.NowUs() - s.lastCopyUs >= gapUs) SendOnce(s, link);
        }
        if (!waiting || link.NowUs() >= deadline) break;
        // Long enough for the bytes to move, short beside an echo's time on the wire.
        link.Pause(1000);
    }
    // Only accesses whose leave frame was heard have been erased.
    const bool left = accesses_.empty();
    Abandon();
    return left;
}

void RequestTracker::ForgetRequests() {
    // accesses_ is untouched, and the forgotten copies stay claimable by an identical later Send.
    Forget(sent_.begin(), sent_.end());
}

void RequestTracker::Abandon() {
    sent_.clear();
    forgotten_.clear();
    accesses_.clear();
}

}  // namespace bus
