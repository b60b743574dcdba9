// extremap: looks for the minimum or the maximum of one of four functions of
// two variables by gradient descent, over a picture of its value bands.
#include <pc/console.h>
#include <pc/graphics.h>

#include "screen.h"
#include "search.h"

using namespace pc;

namespace {

constexpr int kEnter = 0x1C0D;
constexpr int kF1 = 0x3B00, kF2 = 0x3C00, kF3 = 0x3D00, kF4 = 0x3E00, kF5 = 0x3F00;
constexpr int kF6 = 0x4000, kF7 = 0x4100, kF8 = 0x4200, kF10 = 0x4400;
constexpr int kLeft = 0x4B00, kRight = 0x4D00;

int stat = 1;   // the menu item of the key loop, 1..7

// The Enter action of menu item n; false for item 7, which ends the program.
bool perform(int n) {
    switch (n) {
    case 1: f1(nfunc); break;
    case 2: par(); break;
    case 3: f5(); break;
    case 4: f6(); break;
    case 5: f7(); break;
    case 6: save(); break;
    default: return false;
    }
    return true;
}

// Moves the selection one item left (-1) or right (+1), wrapping from 1 to 7.
void move_selection(int by) {
    dromen(stat, 0);
    stat = (stat - 1 + by + 7) % 7 + 1;
    dromen(stat, 1);
}

// One key of the loop; false when the program is to end.
bool dispatch(int key) {
    switch (key) {
    case kEnter: return perform(stat);
    case kF1: f1(nfunc); break;
    case kF2: start(2); break;
    case kF3: start(3); break;
    case kF4: fmn(); break;
    case kF5: f5(); break;
    case kF6: f6(); break;
    case kF7: f7(); break;
    case kF8: save(); break;
    case kF10: return false;
    case kLeft: move_selection(-1); break;
    case kRight: move_selection(1); break;
    default: break;
    }
    return true;
}

}  // namespace

int main() {
    dat.fmn = 0;
    dat.step = -1;
    dat.h = 0.1f;
    int driver = VGA, mode = VGAHI;
    initgraph(&driver, &mode, "");
    set(2, 7);
    dromen(10, 0);
    dromen(1, 1);
    stat = 1;
    while (dispatch(bioskey(0))) {
    }
    closegraph();
    return 0;
}
