// extremap's number entry: keys of the input typed into the parameter
// panel's value cells (the start and the search parameters) and into the
// surface-step box, on the graphics screen; every value stored is a float
// that the cells can show.
//
// Input: which entry (the start fields, the search fields, the step box),
// then the keys.
#include <pc/graphics.h>

#include <cmath>

#include "harness.h"
#include "screen.h"
#include "search.h"

namespace {

void open_graphics() {
    static const bool opened = [] {
        int driver = pc::VGA, mode = pc::VGAHI;
        pc::initgraph(&driver, &mode, "");
        return true;
    }();
    (void)opened;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::Input in(data, size);
    const std::uint8_t which = in.byte();
    open_graphics();
    fuzz::run("", [] { start(10); });   // the panel and the values at start
    fuzz::run(in.rest(), [which] {
        switch (which % 3) {
        case 0: start(2); break;
        case 1: start(3); break;
        default: set_s(); break;
        }
    });
    for (const float v : {fst.x, fst.y, min.x, max.x, min.y, max.y, dat.e, dat.h, dat.alfa})
        if (!std::isfinite(v) || v == 0) fuzz::fail("a value entry stored a value no entry may give");
    return 0;
}
