// The session's start as payload words.
#include "backends/channel/program_session.hpp"

#include "backends/channel/payload_words.hpp"

namespace biosrt {

// Packs a session's start into one payload and unpacks it field by field in the same order: a
// clock flag, the clock only when that flag is 1, the replay tick, the script flag, then the
// journal. The journal's length is not written, so it has to come last: the reader gives it
// whatever bytes are left.
std::vector<uint8_t> encode_session_start(const SessionStart& start) {
    PayloadWriter out;
    out.word(start.clock ? 1 : 0);
    if (start.clock) {
        out.date_time(*start.clock);
    }
    out.wide(start.replay_until);
    out.word(start.script_over ? 1 : 0);
    out.bytes(start.journal.encode());
    return std::move(out.out());
}

std::optional<SessionStart> decode_session_start(const std::vector<uint8_t>& payload) {
    PayloadReader in(payload);
    SessionStart start;
    uint32_t has_clock = 0;
    if (!in.word(has_clock) || has_clock > 1) {
        return std::nullopt;
    }
    if (has_clock == 1) {
        HostDateTime clock;
        if (!in.date_time(clock)) {
            return std::nullopt;
        }
        start.clock = clock;
    }
    uint32_t script_over = 0;
    if (!in.wide(start.replay_until) || !in.word(script_over) || script_over > 1) {
        return std::nullopt;
    }
    start.script_over = script_over == 1;
    std::vector<uint8_t> journal(in.left());
    in.bytes(journal.data(), journal.size());
    // The journal's decoder refuses leftover bytes, so a payload with anything behind the journal
    // fails here too.
    std::optional<SessionJournal> decoded = SessionJournal::decode(journal);
    if (!decoded) {
        return std::nullopt;
    }
    start.journal = std::move(*decoded);
    return start;
}

}  // namespace biosrt
