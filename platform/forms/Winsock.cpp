/*
 * Wraps a non-blocking IPv4 UDP socket whose arrivals are delivered by the message loop. Bind
 * opens the socket and registers Readable, which copies each datagram into pendingData_ and raises
 * DataArrival; GetData and PeekData serve that copy while the handler runs. SendData resolves the
 * remote host, binds when still closed, and sends. System errors pass through NumberOf, then go to
 * the caller through Fail or to the Error event through RaiseSocketError. Event handlers may call
 * Close, so fd_ is tested again after them.
 */
#include "platform/forms/Winsock.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <linux/errqueue.h>
#include <netdb.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <vector>

#include "platform/vb/Error.h"
#include "platform/win32/MessageLoop.h"

namespace forms {

namespace {

std::string SocketErrorText(int32_t number) {
    switch (number) {
        case sckAddressInUse:
            return "Address in use";
        case sckAddressNotAvailable:
            return "Address is not available from the local machine";
        case sckConnectionReset:
            return "The connection is reset by remote side";
        case 10040:
            return "Datagram is too large to fit into buffer";
        case 10051:
            return "Network is unreachable";
        case 10065:
            return "No route to host";
        case 11001:
            return "Authoritative answer: Host not found";
        case sckBadState:
            return "Wrong protocol or connection state for the requested transaction or request";
        case sckInvalidArg:
            return "The argument passed to a function was not in the correct format or in the "
                   "specified range";
        default:
            return "Unexpected error";
    }
}

// The control's number for a system error.
int32_t NumberOf(int err) {
    switch (err) {
        case EADDRINUSE:
            return sckAddressInUse;
        case EADDRNOTAVAIL:
            return sckAddressNotAvailable;
        // A refused connection is how Linux reports that nobody listens on the remote port, so it
        // shares the reset number.
        case ECONNREFUSED:
        case ECONNRESET:
            return sckConnectionReset;
        case EMSGSIZE:
            return 10040;
        case ENETUNREACH:
            return 10051;
        case EHOSTUNREACH:
            return 10065;
        default:
            // For instance EACCES, 13 on Linux, becomes 10013, which SocketErrorText describes as
            // an unexpected error.
            return 10000 + err;
    }
}

[[noreturn]] void Fail(int32_t number) {
    vb::Raise(number, SocketErrorText(number), "Winsock");
}

// An IPv4 address from a dotted text or a host name; false when neither works.
bool Resolve(const std::string& host, in_addr& out) {
    // Dotted text is converted without a lookup; other text goes to the resolver, which holds the
    // caller until it answers.
    if (inet_pton(AF_INET, host.c_str(), &out) == 1) return true;
    addrinfo hints{};
    // Only IPv4 results are asked for, which is what makes the cast to sockaddr_in below valid.
    hints.ai_family = AF_INET;
    hints.ai_socktype = SOCK_DGRAM;
    addrinfo* res = nullptr;
    if (getaddrinfo(host.c_str(), nullptr, &hints, &res) != 0 || !res) return false;
    out = reinterpret_cast<sockaddr_in*>(res->ai_addr)->sin_addr;
    freeaddrinfo(res);
    return true;
}

// Reads away queued error reports until recvmsg finds none, with 64 as the limit for one call;
// their contents are not used.
void DrainErrorQueue(int fd) {
    char buf[512];
    char control[512];
    for (int i = 0; i < 64; ++i) {
        iovec iov{buf, sizeof buf};
        msghdr msg{};
        msg.msg_iov = &iov;
        msg.msg_iovlen = 1;
        msg.msg_control = control;
        msg.msg_controllen = sizeof control;
        if (recvmsg(fd, &msg, MSG_ERRQUEUE | MSG_DONTWAIT) < 0) return;
    }
}

}  // namespace

Winsock::Winsock(Container* parent, std::string name, int16_t index)
    : Control(parent, std::move(name), index) {
    SetTabStop(false);
}

Winsock::~Winsock() {
    Close();
}

void Winsock::Open() {
    // Non-blocking mode lets Readable read until EAGAIN without hanging when the queue is empty.
    fd_ = socket(AF_INET, SOCK_DGRAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd_ < 0) Fail(NumberOf(errno));
    // Ask for the port-unreachable reports a Windows UDP socket gives as "connection reset".
    int on = 1;
    setsockopt(fd_, IPPROTO_IP, IP_RECVERR, &on, sizeof on);
}

// The arguments are checked and the address resolved before Open, so those failures leave no
// socket behind.
void Winsock::Bind(int32_t localPort, const std::string& localIP) {
    if (state_ != sckClosed) Fail(sckBadState);
    if (localPort < 0 || localPort > 65535) Fail(sckInvalidArg);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_port = htons(static_cast<uint16_t>(localPort));
    if (localIP.empty()) {
        addr.sin_addr.s_addr = htonl(INADDR_ANY);
    } else if (!Resolve(localIP, addr.sin_addr)) {
        Fail(sckAddressNotAvailable);
    }
    Open();
    if (bind(fd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) {
        // close may overwrite errno, so the cause is saved first.
        int err = errno;
        ::close(fd_);
        fd_ = -1;
        Fail(NumberOf(err));
    }
    sockaddr_in bound{};
    socklen_t len = sizeof bound;
    // With port 0 the system picks the port, so the real number is read back.
    getsockname(fd_, reinterpret_cast<sockaddr*>(&bound), &len);
    localPort_ = ntohs(bound.sin_port);
    state_ = sckOpen;
    win32::Loop().WatchFd(fd_, [this] { Readable(); });
}

void Winsock::Close() {
    if (fd_ >= 0) {
        // Unwatching comes first, because the descriptor number can be given to another file once
        // it is closed.
        win32::Loop().UnwatchFd(fd_);
        ::close(fd_);
        fd_ = -1;
    }
    state_ = sckClosed;
    pending_ = false;
    pendingData_.clear();
}

void Winsock::SetRemoteHost(std::string host) {
    remoteHost_ = std::move(host);
}

void Winsock::SetRemotePort(int32_t port) {
    if (port < 0 || port > 65535) Fail(sckInvalidArg);
    remotePort_ = port;
}

void Winsock::SendData(const std::string& data) {
    if (remoteHost_.empty() || remotePort_ == 0) Fail(sckBadState);
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_port = htons(static_cast<uint16_t>(remotePort_));
    // Resolving before binding means an unknown host leaves a closed control closed.
    if (!Resolve(remoteHost_, to.sin_addr)) Fail(11001);
    if (state_ == sckClosed) Bind(0, {});
    ssize_t n =
        sendto(fd_, data.data(), data.size(), 0, reinterpret_cast<sockaddr*>(&to), sizeof to);
    if (n < 0) {
        int err = errno;
        // A port-unreachable report left from an earlier datagram surfaces here; it belongs to
        // that one, so report it as the socket does and try this one again.
        if (err == ECONNREFUSED) {
            DrainErrorQueue(fd_);
            RaiseSocketError(err);
            // The Error handler may have closed the control, leaving nothing to retry on.
            if (fd_ < 0) Fail(sckBadState);
            n = sendto(fd_, data.data(), data.size(), 0, reinterpret_cast<sockaddr*>(&to),
                       sizeof to);
            if (n >= 0) return;
            err = errno;
        }
        Fail(NumberOf(err));
    }
}

void Winsock::GetData(std::string& data, int32_t maxLen) {
    // With ten bytes waiting and maxLen 4, the caller gets the first four and the other six are
    // dropped below.
    PeekData(data, maxLen);
    pending_ = false;
    pendingData_.clear();
}

void Winsock::PeekData(std::string& data, int32_t maxLen) {
    if (!pending_) {
        data.clear();
        return;
    }
    if (maxLen >= 0 && static_cast<size_t>(maxLen) < pendingData_.size())
        data.assign(pendingData_, 0, static_cast<size_t>(maxLen));
    else
        data = pendingData_;
}

std::string Winsock::LocalIP() const {
    if (fd_ >= 0) {
        sockaddr_in bound{};
        socklen_t len = sizeof bound;
        // A socket bound to every address has no single one to report, so the host name is looked
        // up instead, with loopback as the last resort.
        if (getsockname(fd_, reinterpret_cast<sockaddr*>(&bound), &len) == 0 &&
            bound.sin_addr.s_addr != htonl(INADDR_ANY)) {
            char text[INET_ADDRSTRLEN];
            inet_ntop(AF_INET, &bound.sin_addr, text, sizeof text);
            return text;
        }
    }
    in_addr a{};
    if (Resolve(LocalHostName(), a)) {
        char text[INET_ADDRSTRLEN];
        inet_ntop(AF_INET, &a, text, sizeof text);
        return text;
    }
    return "127.0.0.1";
}

std::string Winsock::LocalHostName() {
    // The last byte stays zero, so a name cut to fit is still terminated.
    char name[256] = {};
    if (gethostname(name, sizeof name - 1) != 0) return "localhost";
    return name;
}

void Winsock::RaiseSocketError(int err) {
    int32_t number = NumberOf(err);
    Raise(Error, number, SocketErrorText(number));
}

void Winsock::Readable() {
    // A burst is handled in one turn, but bounded so a flood cannot hold the loop.
    static std::vector<char> buffer(65536);
    for (int i = 0; i < 64 && fd_ >= 0; ++i) {
        sockaddr_in from{};
        socklen_t fromLen = sizeof from;
        // MSG_TRUNC makes the call return the datagram's full length even when it exceeds the
        // buffer, so the copied size is capped below while DataArrival reports the full length.
        ssize_t n = recvfrom(fd_, buffer.data(), buffer.size(), MSG_TRUNC,
                             reinterpret_cast<sockaddr*>(&from), &fromLen);
        if (n < 0) {
            int err = errno;
            if (err == EAGAIN || err == EWOULDBLOCK || err == EINTR) return;
            DrainErrorQueue(fd_);
            RaiseSocketError(err);
            continue;
        }
        size_t got = std::min(static_cast<size_t>(n), buffer.size());
        char ip[INET_ADDRSTRLEN] = {};
        inet_ntop(AF_INET, &from.sin_addr, ip, sizeof ip);
        remoteHostIP_ = ip;
        remoteHost_ = ip;
        remotePort_ = ntohs(from.sin_port);
        pendingData_.assign(buffer.data(), got);
        pending_ = true;
        Raise(DataArrival, static_cast<int32_t>(n));
        // What the handler did not read is gone: the next datagram is a new message.
        pending_ = false;
        pendingData_.clear();
    }
}

}  // namespace forms
