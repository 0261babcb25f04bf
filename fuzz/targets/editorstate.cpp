// The editor's state file (Control.cfg), read at start. What must hold: any bytes give a state
// (no exception), every number is in its range, and the state written out reads back as the
// same state, through the text and through the file the editor writes, whose second save is
// byte for byte the first.
//
// Input: the file's bytes.

#include "editor/EditorStateFile.h"
#include "fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > 65536) return 0;
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const editor::EditorState s = editor::ParseEditorState(bytes);
    FUZZ_CHECK(s.Transparent == 0 || s.Transparent == 1);
    FUZZ_CHECK(s.Tab >= 0 && s.Tab < editor::kPropertyTabs);
    for (const std::string* text : {&s.Cockpit, &s.Type, &s.Gauge})
        FUZZ_CHECK(text->find_first_of("\r\n") == std::string::npos);

    const std::string text = editor::FormatEditorState(s);
    FUZZ_CHECK(editor::ParseEditorState(text) == s);

    const std::string file = fuzz::ScratchFolder() + "/Control.cfg";
    FUZZ_CHECK(editor::WriteEditorState(file, s));
    FUZZ_CHECK(editor::ReadEditorState(file) == s);
    FUZZ_CHECK(fuzz::ReadFile(file) == text);
    FUZZ_CHECK(editor::WriteEditorState(file, editor::ReadEditorState(file)));
    FUZZ_CHECK(fuzz::ReadFile(file) == text);
    return 0;
}
