// Font settings values as they come from MVQLK.INI, which anyone may edit: parsed with and
// without halving, and the style letters on their own.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "framework/draw/font.h"
#include "resources/resources.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool ready = [] {
        resources_install();
        return font_load_screen_list(nullptr) != 0;
    }();
    (void)ready;
    const std::string text(reinterpret_cast<const char*>(data), size);
    for (int halve : {0, 1}) {
        char face[FONT_FACE_SIZE] = {};
        int points = 0, style = 0;
        if (font_parse_spec(face, &points, &style, text.c_str(), halve) && face[FONT_FACE_SIZE - 1] != '\0')
            __builtin_trap();  // the face must fit its field
    }
    std::string letters = text.substr(0, 64);
    font_parse_style(letters.data());
    return 0;
}
