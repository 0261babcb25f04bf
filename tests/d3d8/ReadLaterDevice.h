#pragma once

// A recorder that reads its pixels only when they are needed after a present, as a device that
// rasterises on threads of its own does, and whose next read fails when told to: what the
// callers of a present see of a read left to later.

#include <memory>
#include <utility>

#include "platform/d3d8/RecordingDevice.h"

namespace d3d8 {

// What the devices that share it have read, and whether the next read fails.
struct ReadLog {
    int reads = 0;
    bool failNextRead = false;
};

class ReadLaterDevice : public RecordingDevice {
  public:
    ReadLaterDevice(const PresentParameters& params, std::shared_ptr<ReadLog> log)
        : RecordingDevice(params), log_(std::move(log)) {}

    // A factory for SetDeviceFactory whose devices share `log`.
    static DeviceFactory Factory(std::shared_ptr<ReadLog> log) {
        return [log](const PresentParameters& p) {
            return std::make_unique<ReadLaterDevice>(p, log);
        };
    }

  protected:
    bool DoStartReadBack() override { return true; }
    void DoReadBack(Image& image) override {
        ++log_->reads;
        if (std::exchange(log_->failNextRead, false))
            throw Error(D3DERR_DEVICELOST, "reading the back buffer failed");
        RecordingDevice::DoReadBack(image);
    }

  private:
    std::shared_ptr<ReadLog> log_;
};

}  // namespace d3d8
