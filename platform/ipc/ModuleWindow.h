#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

// The module side of a window: listens on the window class's socket in the run-time folder and
// answers each message frame through a handler, on a thread of its own.
namespace ipc {

struct WindowMessage {
    std::uint32_t msg = 0;
    std::uint32_t wParam = 0;
    std::uint32_t lParam = 0;
    std::string messageName;  // the registered message's name ("" for a plain id)
    std::string atomName;     // the name of the atom in wParam ("" when it is none)
};

struct WindowReply {
    enum class Action {
        Answer,  // send result back
        Drop,    // close the connection without an answer (the send fails)
        Ignore,  // keep the connection and never answer (the send times out)
    };
    Action action = Action::Answer;
    std::int32_t result = 0;
};

class ModuleWindow {
  public:
    using Handler = std::function<WindowReply(const WindowMessage&)>;

    ModuleWindow(std::string className, Handler handler);
    ~ModuleWindow();
    ModuleWindow(const ModuleWindow&) = delete;
    ModuleWindow& operator=(const ModuleWindow&) = delete;

    // Creates the socket and starts serving. False (with a reason) when the socket cannot be
    // made, for example because another module already serves the class.
    bool Start(std::string* error = nullptr);
    // Stops serving and removes the socket; a handler waiting in WaitMs returns at once.
    void Stop();
    bool Running() const { return running_; }
    const std::string& Path() const { return path_; }

    // Waits up to ms (a stalling handler); returns early, false, when the window stops.
    bool WaitMs(std::uint32_t ms);

  private:
    void Serve();
    bool HandleClient(int fd);

    std::string className_;
    std::string path_;
    Handler handler_;
    int listenFd_ = -1;
    int wakeRead_ = -1;
    int wakeWrite_ = -1;
    std::vector<int> clients_;
    std::thread thread_;
    std::atomic<bool> running_{false};
    std::mutex mutex_;
    std::condition_variable stopped_;
    bool stopping_ = false;
};

}  // namespace ipc
