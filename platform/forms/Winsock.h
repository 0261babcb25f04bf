#pragma once

#include <string>

#include "platform/forms/Control.h"

namespace forms {

constexpr int16_t sckClosed = 0;
constexpr int16_t sckOpen = 1;
constexpr int16_t sckError = 9;

// Socket errors as the control reports them (numbers and texts of the Winsock control).
constexpr int32_t sckAddressInUse = 10048;
constexpr int32_t sckAddressNotAvailable = 10049;
constexpr int32_t sckConnectionReset = 10054;
constexpr int32_t sckBadState = 40006;
constexpr int32_t sckInvalidArg = 40014;

// The UDP socket control. Bind opens the socket on a local port (and address); every datagram
// that arrives raises DataArrival(bytesTotal) from the message loop, and makes its sender the
// remote host and port, so SendData answers whoever wrote last (until RemoteHost or RemotePort
// is set again). GetData reads the waiting datagram (at most maxLen bytes; the rest of that
// datagram is dropped). A datagram the handler leaves unread is dropped when the handler
// returns, so it cannot block the ones behind it. Errors of calls raise vb::Error with the
// control's numbers; errors the socket reports on its own raise the Error event.
class Winsock : public Control {
  public:
    using ParentType = Container;
    Winsock(Container* parent, std::string name, int16_t index = -1);
    ~Winsock() override;
    ControlKind Kind() const override { return ControlKind::Winsock; }
    bool Windowless() const override { return true; }

    // localIP "" binds every local address. The socket must be closed first (error 40006).
    void Bind(int32_t localPort = 0, const std::string& localIP = {});
    void Close();
    // Sends one datagram to RemoteHost:RemotePort, binding an ephemeral port first if needed.
    void SendData(const std::string& data);
    // The waiting datagram, cut to maxLen bytes (-1: all of it).
    void GetData(std::string& data, int32_t maxLen = -1);
    // Like GetData, but the datagram stays waiting.
    void PeekData(std::string& data, int32_t maxLen = -1);

    int16_t State() const { return state_; }
    const std::string& RemoteHost() const { return remoteHost_; }
    void SetRemoteHost(std::string host);
    const std::string& RemoteHostIP() const { return remoteHostIP_; }
    int32_t RemotePort() const { return remotePort_; }
    void SetRemotePort(int32_t port);
    int32_t LocalPort() const { return localPort_; }
    std::string LocalIP() const;
    static std::string LocalHostName();
    // The size of the waiting datagram (0 none).
    int32_t BytesReceived() const {
        return pending_ ? static_cast<int32_t>(pendingData_.size()) : 0;
    }

    void OnFormUnload() override { Close(); }

    Event<int32_t> DataArrival;                // bytesTotal
    Event<int32_t, const std::string&> Error;  // number, description

  private:
    void Readable();
    void Open();
    void RaiseSocketError(int err);
    int fd_ = -1;
    int16_t state_ = sckClosed;
    std::string remoteHost_;
    std::string remoteHostIP_;
    int32_t remotePort_ = 0;
    int32_t localPort_ = 0;
    bool pending_ = false;
    std::string pendingData_;
};

}  // namespace forms
