// The simulator link's replies: a batch of reads queued in the shared request area, sent to a
// module that fills the reply room with the input's bytes and may answer wrongly or spoil the
// record headers, then the FS read set sent and decoded the same way. What must hold: a batch
// whose answer is not 1 or whose headers the module changed delivers nothing; a good batch
// delivers each reply's bytes to the place its request named and nowhere else; the decoded
// frame keeps its shape.
//
// Input: one byte of faults (bit 0: a wrong answer, bit 1: a spoiled header), one byte of
// answer, a little-endian 16-bit position for the spoiled header, one byte of read count, then
// the reply bytes.

#include <sys/stat.h>

#include <algorithm>
#include <mutex>

#include "fuzz/FuzzSupport.h"
#include "platform/ipc/Ipc.h"
#include "platform/ipc/ModuleWindow.h"
#include "simlink/FlightDataGlobals.h"
#include "simlink/SimDataFrame.h"
#include "simlink/clsFSUIPC.h"
#include "simlink/modFSDecode.h"
#include "simlink/modFSRead.h"
#include "simlink/modSkyrend.h"

namespace {

struct Script {
    bool handshake = true;            // answer the link's start honestly
    int32_t answer = 1;               // what the module answers
    int32_t spoilAt = -1;             // a byte of the area the module changes after serving
    std::string replies;              // the bytes of the reply rooms, in record order
    std::vector<std::string> served;  // what each read record's room held when answered
    bool spoiledHeader = false;       // the change hit a header the client checks
};

std::mutex scriptMutex;
Script script;

uint32_t Get32(const uint8_t* p) {
    return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<uint32_t>(p[3]) << 24);
}

ipc::WindowReply Serve(const ipc::WindowMessage& m) {
    ipc::SharedView view(m.atomName, clsFSUIPC::kViewSize);
    if (!view.Valid()) return {ipc::WindowReply::Action::Answer, 0};
    std::lock_guard lock(scriptMutex);
    uint8_t* v = view.Data();
    size_t pos = 0, next = 0;
    std::vector<std::pair<size_t, size_t>> rooms;
    script.served.clear();
    script.spoiledHeader = false;
    while (pos + 16 <= view.Size()) {
        uint32_t id = Get32(v + pos) & 0xFFFF;
        if (id != 1 && id != 2) break;
        uint32_t offset = Get32(v + pos + 4), count = Get32(v + pos + 8);
        size_t header = id == 1 ? 16 : 12;
        if (count > view.Size() - pos - header) break;
        size_t spoil = static_cast<size_t>(script.spoilAt);
        // The client reads the low half of the kind word only.
        if (!script.handshake && script.spoilAt >= 0 && spoil >= pos && spoil < pos + header &&
            spoil != pos + 2 && spoil != pos + 3)
            script.spoiledHeader = true;
        if (id == 1) {
            uint8_t* room = v + pos + header;
            for (uint32_t i = 0; i < count; ++i) {
                uint8_t b = 0;
                if (script.handshake) {
                    // The module's version and the simulator word, FSX.
                    static const uint8_t version[8] = {0x05, 0x00, 0x74, 0x49,
                                                       0x08, 0x00, 0xDE, 0xFA};
                    if (offset >= 0x3304 && offset + i < 0x330C) b = version[offset + i - 0x3304];
                } else if (!script.replies.empty()) {
                    b = static_cast<uint8_t>(script.replies[next++ % script.replies.size()]);
                }
                room[i] = b;
            }
            rooms.emplace_back(pos + header, count);
        }
        pos += header + count;
    }
    if (!script.handshake && script.spoilAt >= 0 && static_cast<size_t>(script.spoilAt) < pos)
        v[script.spoilAt] ^= 0x5A;
    for (auto [at, count] : rooms)
        script.served.emplace_back(reinterpret_cast<const char*>(v + at), count);
    return {ipc::WindowReply::Action::Answer, script.handshake ? 1 : script.answer};
}

clsFSUIPC& Link() {
    static clsFSUIPC link;
    return link;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // The link alone: what it would say goes nowhere.
    simlink::Host() = simlink::HeadlessHost();
    std::string run = fuzz::ScratchFolder() + "/run";
    ::mkdir(run.c_str(), 0700);
    ::setenv("SKYREND_RUNTIME_DIR", run.c_str(), 1);
    static ipc::ModuleWindow module("UIPCMAIN", Serve);
    std::string why;
    if (!module.Start(&why)) fuzz::Breach(why.c_str(), __FILE__, __LINE__);
    clsFSUIPC& link = Link();
    link.Timing.sends = 1;
    link.Timing.handshakePauseMs = 0;
    link.Timing.retryPauseMs = 0;
    int32_t result = 0;
    if (!link.OpenLink(0, result)) fuzz::Breach("the link opens", __FILE__, __LINE__);
    std::lock_guard lock(scriptMutex);
    script.handshake = false;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > 16384) return 0;
    fuzz::Input in(data, size);
    uint8_t faults = in.Byte();
    int32_t answer = static_cast<int8_t>(in.Byte());
    int32_t spoilAt = in.Byte() | (in.Byte() << 8);
    size_t reads = 1 + in.Byte() % 32;
    std::vector<std::pair<int32_t, std::vector<uint8_t>>> asked;
    for (size_t i = 0; i < reads; ++i) {
        int32_t offset = static_cast<int32_t>(in.U32() & 0xFFFF);
        int32_t count = in.Byte() * 4 + in.Byte() % 4;
        asked.push_back({offset, std::vector<uint8_t>(static_cast<size_t>(count) + 8, 0xEE)});
    }
    {
        std::lock_guard lock(scriptMutex);
        script.answer = faults & 1 ? answer : 1;
        script.spoilAt = faults & 2 ? spoilAt : -1;
        script.replies = in.Rest();
    }
    auto honest = [] {
        std::lock_guard lock(scriptMutex);
        script.answer = 1;
        script.spoilAt = -1;
    };
    clsFSUIPC& link = Link();
    int32_t result = 0;
    std::vector<size_t> queued;
    for (size_t i = 0; i < asked.size(); ++i) {
        auto& [offset, buffer] = asked[i];
        int32_t count = static_cast<int32_t>(buffer.size()) - 8;
        if (link.QueueRead(offset, count, buffer.data() + 4, result))
            queued.push_back(i);
        else
            FUZZ_CHECK(result == FSUIPC_ERR_SIZE);
    }
    if (queued.empty()) return 0;
    bool ok = link.ProcessRequests(result);
    Script seen;
    {
        std::lock_guard lock(scriptMutex);
        seen = script;
    }
    if (seen.answer != 1 || seen.spoiledHeader) FUZZ_CHECK(!ok && result == FSUIPC_ERR_DATA);
    if (!ok) {
        // Nothing of a refused batch reaches the caller.
        for (size_t i : queued)
            for (uint8_t b : asked[i].second) FUZZ_CHECK(b == 0xEE);
    } else {
        FUZZ_CHECK(seen.served.size() == queued.size());
        for (size_t k = 0; k < queued.size(); ++k) {
            const std::vector<uint8_t>& buffer = asked[queued[k]].second;
            const std::string& got = seen.served[k];
            FUZZ_CHECK(got.size() + 8 == buffer.size());
            for (size_t j = 0; j < 4; ++j)
                FUZZ_CHECK(buffer[j] == 0xEE && buffer[buffer.size() - 1 - j] == 0xEE);
            FUZZ_CHECK(std::equal(got.begin(), got.end(), buffer.begin() + 4,
                                  [](char c, uint8_t b) { return static_cast<uint8_t>(c) == b; }));
        }
    }

    // The FS read set through the same module, decoded.
    honest();
    FlightDataGlobals g;
    modFSRead::QueueReadSet(g.Fs, 0x07CC, [&](int32_t offset, int32_t count, void* dest) {
        int32_t code = 0;
        link.QueueRead(offset, count, dest, code);
    });
    if (link.ProcessRequests(result)) {
        modFSDecode::Decode(g);
        FUZZ_CHECK(std::count(g.SimDataFrame.begin(), g.SimDataFrame.end(), ' ') ==
                   SimDataFrame::TokenCount(SimDataFrame::EngineBlockCount(g.EngineCount)));
    }
    return 0;
}
