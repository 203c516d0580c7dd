// A client of the tests' own on the virtual X server, speaking the core protocol on its socket:
// it finds a program's window and does to it what a window manager would (focus it, ask it to
// close as the title bar's close button does). No window manager runs under the tests.
#pragma once

#include <chrono>
#include <cstdint>
#include <cstring>
#include <optional>
#include <poll.h>
#include <string>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>
#include <vector>

namespace xsession {

class XClient {
public:
    using Window = uint32_t;

    XClient() = default;
    ~XClient() { Drop(); }
    XClient(const XClient&) = delete;
    XClient& operator=(const XClient&) = delete;

    // display is ":N"; false when the server does not take us in.
    bool Connect(const std::string& display) {
        Drop();
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        const std::string path = "/tmp/.X11-unix/X" + display.substr(display.find(':') + 1);
        if (path.size() >= sizeof address.sun_path) return false;
        std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
        fd_ = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        const bool in = fd_ >= 0 && connect(fd_, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
        if (!in || !Setup()) Drop();
        return Connected();
    }

    bool Connected() const { return fd_ >= 0; }

    // The top-level window that process pid shows (its _NET_WM_PID), once one is viewable.
    std::optional<Window> ViewableWindowOf(pid_t pid, std::chrono::milliseconds within) {
        const auto until = std::chrono::steady_clock::now() + within;
        const uint32_t pidAtom = Atom("_NET_WM_PID");
        while (Connected() && std::chrono::steady_clock::now() < until) {
            for (Window w : TopLevelWindows())
                if (Viewable(w) && CardinalProperty(w, pidAtom) == uint32_t(pid)) return w;
            poll(nullptr, 0, 2);
        }
        return std::nullopt;
    }

    // Keyboard focus to the window (SetInputFocus, reverting to the pointer's window).
    bool Focus(Window w) {
        Request request(42, 3, 1);
        request.Word(w).Word(0);
        return Send(request) && RoundTrip();
    }

    // The window manager's close: a WM_DELETE_WINDOW message of the WM_PROTOCOLS protocol,
    // sent to the window's owner, and done once the server has dealt it out.
    bool Close(Window w) {
        const uint32_t protocols = Atom("WM_PROTOCOLS"), deleteWindow = Atom("WM_DELETE_WINDOW");
        Request request(25, 11);  // SendEvent to the client that made the window
        request.Word(w).Word(0);
        request.Byte(33).Byte(32).Half(0).Word(w).Word(protocols).Word(deleteWindow).Word(0);
        for (int i = 0; i < 3; ++i) request.Word(0);
        return Send(request) && RoundTrip();
    }

private:
    // One request: opcode, length in 4-byte units, the byte after the opcode, then its words.
    struct Request {
        std::vector<uint8_t> bytes;
        // Room for the request's head at once: growing a vector byte by byte from nothing trips
        // GCC 12's array-bounds warning where this is inlined.
        Request(uint8_t opcode, uint16_t length, uint8_t data = 0) {
            bytes.reserve(size_t(length) * 4);
            Byte(opcode).Byte(data).Half(length);
        }
        Request& Byte(uint8_t b) {
            bytes.push_back(b);
            return *this;
        }
        Request& Half(uint16_t h) { return Byte(uint8_t(h)).Byte(uint8_t(h >> 8)); }
        Request& Word(uint32_t w) { return Half(uint16_t(w)).Half(uint16_t(w >> 16)); }
        Request& Text(const std::string& s) {
            bytes.insert(bytes.end(), s.begin(), s.end());
            while (bytes.size() % 4 != 0) bytes.push_back(0);
            return *this;
        }
    };

    static uint32_t WordAt(const std::vector<uint8_t>& b, size_t at) {
        return b[at] | (b[at + 1] << 8) | (b[at + 2] << 16) | (uint32_t(b[at + 3]) << 24);
    }
    static uint16_t HalfAt(const std::vector<uint8_t>& b, size_t at) { return uint16_t(b[at] | (b[at + 1] << 8)); }

    void Drop() {
        if (fd_ >= 0) close(fd_);
        fd_ = -1;
    }

    bool Send(const Request& r) {
        if (fd_ < 0) return false;
        ++sequence_;
        return write(fd_, r.bytes.data(), r.bytes.size()) == ssize_t(r.bytes.size());
    }

    bool Read(std::vector<uint8_t>& into, size_t n) {
        into.resize(n);
        for (size_t got = 0; got < n;) {
            pollfd p{fd_, POLLIN, 0};
            if (poll(&p, 1, 5000) <= 0) return false;
            const ssize_t r = read(fd_, into.data() + got, n - got);
            if (r <= 0) return false;
            got += size_t(r);
        }
        return true;
    }

    // The reply to the request just sent, whole; nothing for an error (a window that is gone).
    std::optional<std::vector<uint8_t>> Reply() {
        std::vector<uint8_t> reply, more;
        for (;;) {
            if (fd_ < 0 || !Read(reply, 32)) {
                Drop();
                return std::nullopt;
            }
            if (reply[0] == 1) break;
            if (reply[0] == 0 && HalfAt(reply, 2) == sequence_) return std::nullopt;
        }
        if (!Read(more, size_t(WordAt(reply, 4)) * 4)) return std::nullopt;
        reply.insert(reply.end(), more.begin(), more.end());
        return reply;
    }

    // GetInputFocus: once its reply is in, the server has done all that was sent before it.
    bool RoundTrip() { return Send(Request(43, 1)) && Reply().has_value(); }

    // Connection setup with no authorisation, as a local Xvfb takes it; keeps the root window.
    bool Setup() {
        const uint8_t hello[12] = {'l', 0, 11, 0, 0, 0};  // little-endian, protocol 11.0, no name
        if (write(fd_, hello, sizeof hello) != ssize_t(sizeof hello)) return false;
        std::vector<uint8_t> head, body;
        if (!Read(head, 8) || head[0] != 1 || !Read(body, size_t(HalfAt(head, 6)) * 4) || body.size() < 32)
            return false;
        const size_t vendor = HalfAt(body, 16), formats = body[21];
        const size_t screen = 32 + (vendor + 3) / 4 * 4 + formats * 8;
        if (body.size() < screen + 4) return false;
        root_ = WordAt(body, screen);
        return true;
    }

    uint32_t Atom(const std::string& name) {
        Request request(16, uint16_t(2 + (name.size() + 3) / 4));
        request.Half(uint16_t(name.size())).Half(0).Text(name);
        if (!Send(request)) return 0;
        const auto reply = Reply();
        return reply ? WordAt(*reply, 8) : 0;
    }

    std::vector<Window> TopLevelWindows() {
        Request request(15, 2);  // QueryTree of the root
        request.Word(root_);
        std::vector<Window> windows;
        if (!Send(request)) return windows;
        const auto reply = Reply();
        if (!reply) return windows;
        for (size_t i = 0; i < HalfAt(*reply, 16); ++i) windows.push_back(WordAt(*reply, 32 + 4 * i));
        return windows;
    }

    bool Viewable(Window w) {
        Request request(3, 2);  // GetWindowAttributes
        request.Word(w);
        if (!Send(request)) return false;
        const auto reply = Reply();
        return reply && (*reply)[26] == 2;
    }

    std::optional<uint32_t> CardinalProperty(Window w, uint32_t property) {
        Request request(20, 6);  // GetProperty, any type, one word
        request.Word(w).Word(property).Word(0).Word(0).Word(1);
        if (!Send(request)) return std::nullopt;
        const auto reply = Reply();
        if (!reply || (*reply)[1] != 32 || WordAt(*reply, 16) != 1) return std::nullopt;
        return WordAt(*reply, 32);
    }

    int fd_ = -1;
    uint16_t sequence_ = 0;
    Window root_ = 0;
};

}  // namespace xsession
