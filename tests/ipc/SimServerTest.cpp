#include "tools/simserver/SimServer.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>

#include "RuntimeDirFixture.h"
#include "platform/ipc/Ipc.h"
#include "tools/simserver/Assignment.h"
#include "tools/simserver/OffsetSpace.h"

namespace {

using simserver::Assignment;
using simserver::ParseAssignment;

std::vector<uint8_t> Bytes(std::initializer_list<int> b) {
    std::vector<uint8_t> v;
    for (int x : b) v.push_back(static_cast<uint8_t>(x));
    return v;
}

TEST(AssignmentTest, ValidAssignments) {
    struct Case {
        const char* text;
        uint32_t offset;
        std::vector<uint8_t> bytes;
    };
    float f = 1.5f;
    double d = -2.25;
    std::vector<uint8_t> fb(4), db(8);
    // The expected float bytes are copied from the host's own representation, while the integer
    // cases below spell theirs out in little-endian order.
    std::memcpy(fb.data(), &f, 4);
    std::memcpy(db.data(), &d, 8);
    // Offsets are hexadecimal with or without 0x, so "36" means 0x36, while values are decimal:
    // 4096 is 0x1000 and gives the bytes 00 10. STR:N always yields N bytes: KJFK in 6 gets two
    // zeros behind it, and in 3 it is cut to KJF with no closing zero.
    const Case cases[] = {
        {"0AEC=U8:2", 0x0AEC, Bytes({2})},
        {"0x0aec=U8:255", 0x0AEC, Bytes({255})},
        {"36=S8:-1", 0x36, Bytes({0xFF})},
        {"3BFA=U16:4096", 0x3BFA, Bytes({0x00, 0x10})},
        {"2B4=S16:-2", 0x2B4, Bytes({0xFE, 0xFF})},
        {"3304=U32:4294967295", 0x3304, Bytes({0xFF, 0xFF, 0xFF, 0xFF})},
        {"560=S32:-2147483648", 0x560, Bytes({0, 0, 0, 0x80})},
        {"570=U64:1", 0x570, Bytes({1, 0, 0, 0, 0, 0, 0, 0})},
        {"570=S64:-1", 0x570, Bytes({0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF})},
        {"2000=FLT32:1.5", 0x2000, fb},
        {" 2000 = FLT64:-2.25 ", 0x2000, db},
        {"3000=STR:6:KJFK", 0x3000, Bytes({'K', 'J', 'F', 'K', 0, 0})},
        {"3000=STR:3:KJFK", 0x3000, Bytes({'K', 'J', 'F'})},
        {"3000=STR:2:", 0x3000, Bytes({0, 0})},
        {"FFFF=U8:1", 0xFFFF, Bytes({1})},
    };
    for (const Case& c : cases) {
        std::string why;
        auto a = ParseAssignment(c.text, &why);
        ASSERT_TRUE(a) << c.text << ": " << why;
        EXPECT_EQ(a->offset, c.offset) << c.text;
        EXPECT_EQ(a->bytes, c.bytes) << c.text;
    }
}

TEST(AssignmentTest, MalformedAssignmentsSayWhy) {
    // Several cases sit one step past a limit: offset 10000 is one above FFFF, and 256 one above
    // the largest U8. FFFF=U16:1 has a valid offset and value, but its second byte would fall at
    // 0x10000.
    const std::pair<const char*, const char*> cases[] = {
        {"0AEC", "expected OFFSET=TYPE:VALUE"},
        {"=U8:1", "bad offset"},
        {"XYZ=U8:1", "bad offset"},
        {"10000=U8:1", "bad offset"},
        {"0AEC=U8", "expected TYPE:VALUE"},
        {"0AEC=U9:1", "unknown type"},
        {"0AEC=U8:256", "bad U8 value"},
        {"0AEC=U8:-1", "bad U8 value"},
        {"0AEC=S16:40000", "bad S16 value"},
        {"0AEC=U32:12abc", "bad U32 value"},
        {"0AEC=FLT32:1e60", "bad FLT32 value"},
        {"0AEC=FLT64:nan", "bad FLT64 value"},
        {"0AEC=FLT64:", "bad FLT64 value"},
        {"3000=STR:KJFK", "expected STR:N:TEXT"},
        {"3000=STR:0:KJFK", "expected STR:N:TEXT"},
        {"FFFF=U16:1", "runs past the end"},
    };
    for (auto [text, reason] : cases) {
        std::string why;
        EXPECT_FALSE(ParseAssignment(text, &why)) << text;
        EXPECT_NE(why.find(reason), std::string::npos) << text << ": " << why;
    }
}

class AssignmentFileTest : public RuntimeDirTest {};

TEST_F(AssignmentFileTest, OnePerLineWithCommentsAndTheFirstBadLine) {
    const std::string good = dir_ + "/good.set";
    // The temporary stream closes at the end of the statement, so the text is on disk before the
    // parser opens it. Comment, blank line, CRLF ends and indentation must all drop out, leaving
    // two entries.
    std::ofstream(good) << "# engines\r\n0AEC=U8:4\r\n\r\n  3BFA=U16:2047\n";
    std::string why;
    auto list = simserver::ParseAssignmentFile(good, &why);
    ASSERT_TRUE(list) << why;
    ASSERT_EQ(list->size(), 2u);
    EXPECT_EQ((*list)[1].offset, 0x3BFAu);

    const std::string bad = dir_ + "/bad.set";
    std::ofstream(bad) << "0AEC=U8:4\n0AEC=U8:400\n";
    EXPECT_FALSE(simserver::ParseAssignmentFile(bad, &why));
    EXPECT_EQ(why.rfind(bad + ":2: bad U8 value", 0), 0u) << why;
    EXPECT_FALSE(simserver::ParseAssignmentFile(dir_ + "/missing.set", &why));
    EXPECT_NE(why.find("cannot be read"), std::string::npos);
}

TEST(OffsetSpaceTest, ValuesAreLittleEndianAndCutAtTheEnd) {
    simserver::OffsetSpace s;
    // Stored as 05 00 74 49 from 0x3304 on, so the word at 0x3306 is made of 74 49 and reads
    // 0x4974.
    s.SetU32(0x3304, 0x49740005);
    EXPECT_EQ(s.U8(0x3304), 0x05);
    EXPECT_EQ(s.U16(0x3306), 0x4974);
    s.SetU32(0xFFFE, 0x11223344);  // two bytes fit
    EXPECT_EQ(s.U16(0xFFFE), 0x3344);
    EXPECT_EQ(s.U32(0xFFFE), 0x3344u);  // bytes past the end read as 0
    EXPECT_EQ(s.U8(0x10000), 0);
    s.SetString(0x3000, "KLAX", 3);
    EXPECT_EQ(s.String(0x3000, 6), "KLA");
}

// Drives the module with a hand-made request area, as a client of ours never would.
class ModuleTest : public RuntimeDirTest {
  protected:
    // The base goes first, since it names the private folder before the first ipc call. Mapping
    // and atom must carry the same name: the atom is all that a message says about which area to
    // serve.
    void SetUp() override {
        RuntimeDirTest::SetUp();
        name_ = "FSASMLIB:IPC:T" + std::to_string(::getpid()) + ":1";
        map_ = ipc::CreateFileMapping(name_, 0x8000);
        view_ = static_cast<uint8_t*>(ipc::MapViewOfFile(map_));
        ASSERT_NE(view_, nullptr);
        atom_ = ipc::GlobalAddAtom(name_);
        msg_ = ipc::RegisterWindowMessage("FSASMLIB:IPC");
    }
    // The ipc objects are released before the base removes the folder and the variable that names
    // it.
    void TearDown() override {
        ipc::UnmapViewOfFile(view_);
        ipc::CloseHandle(map_);
        ipc::GlobalDeleteAtom(atom_);
        RuntimeDirTest::TearDown();
    }
    // Copies bytes instead of casting the pointer because positions need not be aligned, as with
    // 57 below. Nothing checks the range: pos + 4 must stay within the 0x8000 bytes of the view.
    void Put(size_t pos, uint32_t v) { std::memcpy(view_ + pos, &v, 4); }
    uint32_t Get(size_t pos) const {
        uint32_t v;
        std::memcpy(&v, view_ + pos, 4);
        return v;
    }
    // Returns the server's answer, 1 for served and 0 for refused. It starts at -1, so a send that
    // got no answer cannot pass for either. A msg of 0 stands for the registered IPC message.
    int32_t Send(uint32_t msg = 0) {
        ipc::HWND w = ipc::FindWindow("UIPCMAIN");
        int32_t answer = -1;
        EXPECT_TRUE(ipc::SendMessageTimeout(w, msg ? msg : msg_, atom_, 0, 2000, &answer));
        ipc::ForgetWindow(w);
        return answer;
    }

    std::string name_;
    ipc::HANDLE map_ = 0;
    uint8_t* view_ = nullptr;
    ipc::ATOM atom_ = 0;
    uint32_t msg_ = 0;
};

TEST_F(ModuleTest, ServesReadsAndWritesWithExplicitValuesOnTop) {
    simserver::ServerOptions o;
    o.simCode = 10;
    o.notReadyPolls = 1;
    simserver::SimServer server(o);
    ASSERT_TRUE(server.Start());
    server.SetValue<uint16_t>(0x0BC8, 7);

    // write 0x0BC8 (held by an explicit value) and 0x0BCA, read 0x3304..0x330B and the busy byte
    Put(0, 2), Put(4, 0x0BC8), Put(8, 4), Put(12, 0x00050009);
    Put(16, 1), Put(20, 0x3304), Put(24, 8), Put(28, 0), Put(32, 0), Put(36, 0);
    Put(40, 1), Put(44, 0x3364), Put(48, 1), Put(52, 0), Put(56, 0);
    // A write record has 12 bytes of header and a read record 16, each followed by its data
    // without padding. The records therefore start at 0, 16 and 40, and the single byte read at 56
    // puts the end mark, an id of 0, at 57.
    Put(57, 0);
    EXPECT_EQ(Send(), 1);
    EXPECT_EQ(Get(32), 0x49740005u);
    EXPECT_EQ(Get(36), 0xFADE000Au);
    EXPECT_EQ(view_[56], 1);  // busy on the first poll
    auto space = server.Snapshot();
    // The client's 0x00050009 splits into 9 for 0x0BC8 and 5 for 0x0BCA. The explicit 7 outlasts
    // the 9, while the neighbour takes its 5.
    EXPECT_EQ(space.U16(0x0BC8), 7);
    EXPECT_EQ(space.U16(0x0BCA), 5);

    // The records are still in the area, so sending again repeats them. The 0xCC makes sure that
    // the 0 expected next was written by the server.
    view_[56] = 0xCC;
    EXPECT_EQ(Send(), 1);
    EXPECT_EQ(view_[56], 0);  // ready from the second on
}

// A flight started some seconds in: the script's clock begins there and runs on in real time.
TEST_F(ModuleTest, TheScriptStartsWhereItIsAskedTo) {
    struct Clock : simserver::FlightScript {
        explicit Clock(double* seen) : seen_(seen) {}
        void Update(double seconds, simserver::OffsetSpace&) override { *seen_ = seconds; }
        double* seen_;
    };
    // Declared before the server, so it outlives the script that writes through the pointer.
    // Starting at -1, it also shows whether Update ran at all before Send returned.
    double seen = -1;
    simserver::ServerOptions o;
    o.startAtSeconds = 600;
    simserver::SimServer server(o, std::make_unique<Clock>(&seen));
    ASSERT_TRUE(server.Start());
    Put(0, 1), Put(4, 0x3304), Put(8, 4), Put(12, 0), Put(16, 0), Put(20, 0);
    EXPECT_EQ(Send(), 1);
    EXPECT_GE(seen, 600);
    EXPECT_LT(seen, 660);
}

TEST_F(ModuleTest, BadRequestAreasAreAnsweredWithZero) {
    simserver::SimServer server(simserver::ServerOptions{});
    ASSERT_TRUE(server.Start());
    struct Case {
        const char* name;
        std::vector<std::pair<size_t, uint32_t>> fields;
    };
    // The area is not cleared between cases, so each one overwrites the fields it depends on. In
    // the second, 0x8000 bytes of data behind a 16-byte header cannot fit an area of 0x8000. Empty
    // fields select the fill below: 2048 records of 16 bytes, which leave no room for an end mark.
    const Case cases[] = {
        {"unknown record", {{0, 3}, {4, 0x3304}, {8, 4}}},
        {"count past the area", {{0, 1}, {4, 0}, {8, 0x8000}}},
        {"no end mark", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.fields.empty()) {
            // Reads of 0 bytes end to end, never a record id of 0.
            for (size_t pos = 0; pos + 16 <= 0x8000; pos += 16)
                Put(pos, 1), Put(pos + 4, 0), Put(pos + 8, 0), Put(pos + 12, 0);
        } else {
            for (auto [pos, v] : c.fields) Put(pos, v);
        }
        EXPECT_EQ(Send(), 0);
    }
    // A message other than the IPC one is not served, nor an area of another name.
    Put(0, 0);
    // The end mark now stands first, so the endless records of the last case cannot be the reason
    // for this 0.
    EXPECT_EQ(Send(ipc::RegisterWindowMessage("something else")), 0);
    const std::string other = "other-object:" + std::to_string(::getpid());
    ipc::HANDLE h = ipc::CreateFileMapping(other, 0x8000);
    ipc::ATOM atom = ipc::GlobalAddAtom(other);
    ipc::HWND w = ipc::FindWindow("UIPCMAIN");
    int32_t answer = -1;
    // Sent directly because Send passes the fixture's own atom. The call itself has to succeed: a
    // refusal is an answer of 0, not a timeout.
    ASSERT_TRUE(ipc::SendMessageTimeout(w, msg_, atom, 0, 2000, &answer));
    EXPECT_EQ(answer, 0);
    ipc::ForgetWindow(w);
    ipc::GlobalDeleteAtom(atom);
    ipc::CloseHandle(h);
}

}  // namespace
