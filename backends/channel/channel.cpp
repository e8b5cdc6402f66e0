// The channel's messages on a stream socket: a 16-byte header, then the payload.
#include "backends/channel/channel.hpp"

#include <poll.h>
#include <sys/socket.h>
#include <sys/uio.h>
#include <unistd.h>

#include <cerrno>

namespace biosrt {
namespace {

// The struct goes over the socket as it lies in memory, in the machine's own byte order, which
// both ends of a local socket pair share. The fields' order leaves no padding: 2 + 2 + 4 + 8
// bytes.
struct WireHeader {
    uint16_t kind;
    uint16_t flags;
    uint32_t size;
    uint64_t value;
};
static_assert(sizeof(WireHeader) == 16);

// The largest payload a message may carry: the state viewer's views with room to spare.
constexpr uint32_t kMaxPayload = 64u << 20;

// A stream read may return fewer bytes than asked for, so this goes on until length is used up. A
// length of 0 succeeds without a read, which is how a message without payload passes.
bool read_all(int fd, void* bytes, std::size_t length) {
    auto* at = static_cast<uint8_t*>(bytes);
    while (length > 0) {
        const ssize_t got = ::read(fd, at, length);
        if (got < 0 && errno == EINTR) {
            continue;
        }
        // A read of 0 is the end of the stream, a failure even when part of the message has come.
        if (got <= 0) {
            return false;
        }
        at += got;
        length -= static_cast<std::size_t>(got);
    }
    return true;
}

}  // namespace

Channel::~Channel() {
    if (fd_ >= 0) {
        ::close(fd_);
    }
}

Channel& Channel::operator=(Channel&& other) noexcept {
    if (this != &other) {
        if (fd_ >= 0) {
            ::close(fd_);
        }
        fd_ = other.fd_;
        other.fd_ = -1;
    }
    return *this;
}

bool Channel::send(Message kind, uint64_t value, uint16_t flags, std::span<const uint8_t> payload) {
    // Refused before a byte is written, so the stream stays in step; the receiver holds to the
    // same limit.
    if (fd_ < 0 || payload.size() > kMaxPayload) {
        return false;
    }
    WireHeader header{static_cast<uint16_t>(kind), flags, static_cast<uint32_t>(payload.size()),
                      value};
    iovec parts[2] = {{&header, sizeof header},
                      {const_cast<uint8_t*>(payload.data()), payload.size()}};
    std::size_t left = sizeof header + payload.size();
    int part = 0;
    while (left > 0) {
        // MSG_NOSIGNAL's sendmsg: a window that went away is a failed send, not a SIGPIPE.
        msghdr message{};
        message.msg_iov = parts + part;
        message.msg_iovlen = static_cast<std::size_t>(2 - part);
        const ssize_t sent = ::sendmsg(fd_, &message, MSG_NOSIGNAL);
        if (sent < 0 && errno == EINTR) {
            continue;
        }
        if (sent <= 0) {
            return false;
        }
        left -= static_cast<std::size_t>(sent);
        auto moved = static_cast<std::size_t>(sent);
        // One send may end inside either part. With a payload of 100 and 50 bytes sent, the
        // header's 16 are used up, part becomes 1, and the payload moves on by 34 with 66 left. An
        // empty payload is stepped over by the same test, as 0 >= 0.
        while (part < 2 && moved >= parts[part].iov_len) {
            moved -= parts[part].iov_len;
            ++part;
        }
        if (part < 2) {
            parts[part].iov_base = static_cast<uint8_t*>(parts[part].iov_base) + moved;
            parts[part].iov_len -= moved;
        }
    }
    return true;
}

bool Channel::send_text(Message kind, std::string_view text, uint64_t value, uint16_t flags) {
    return send(kind, value, flags, {reinterpret_cast<const uint8_t*>(text.data()), text.size()});
}

bool Channel::receive(Envelope& message) {
    WireHeader header{};
    // The size is checked before the resize below, so a bad header cannot ask for up to 4 GiB of
    // memory.
    if (fd_ < 0 || !read_all(fd_, &header, sizeof header) || header.size > kMaxPayload) {
        return false;
    }
    message.kind = static_cast<Message>(header.kind);
    message.flags = header.flags;
    message.value = header.value;
    message.payload.resize(header.size);
    // When this fails, the envelope already has the new header's fields and an incomplete payload,
    // so it is of use only after true.
    return read_all(fd_, message.payload.data(), header.size);
}

bool Channel::readable(int timeout_ms) const {
    pollfd wanted{fd_, POLLIN, 0};
    int ready = 0;
    do {
        ready = ::poll(&wanted, 1, timeout_ms);
    } while (ready < 0 && errno == EINTR);
    // A hangup or socket error also counts as ready, and the receive that follows then reports it.
    // A descriptor of -1 is ignored by poll, so a finite wait just times out.
    return ready > 0;
}

bool make_channel_pair(int& window_end, int& program_end) {
    int fds[2];
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, fds) != 0) {
        return false;
    }
    window_end = fds[0];
    program_end = fds[1];
    return true;
}

}  // namespace biosrt
