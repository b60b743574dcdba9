// resline: the control computer of a resistor production line.
//
// A menu leads to the running line (one logged cycle per resistor with a
// random verdict; five rejects in a row stop the line), to a graph of the
// control voltage Uupr against the measured voltage Upz, and to a credit.
// Every screen opens the menu again inside itself when it ends, so menus and
// screens nest; an invalid choice closes the menu it was typed into and
// control goes back down the nesting.
//
// Two ways of writing text are used on purpose: cprintf draws in the current
// text colour ("\n" is a bare line feed), printf and puts leave the cells'
// colours as the last clearing of the screen made them ("\n" also returns to
// column 1).

#include <pc/console.h>
#include <pc/graphics.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <ctime>

using namespace pc;

namespace {

using int16 = std::int16_t;

// Text and drawing colours.
constexpr int kRed = 4;
constexpr int kCyan = 3;
constexpr int kLightRed = 12;
constexpr int kYellow = 14;
constexpr int kWhite = 15;

// Menu choices.
constexpr int16 kChoiceRun = 1;
constexpr int16 kChoiceGraph = 2;
constexpr int16 kChoiceExit = 3;
constexpr int16 kChoiceAbout = 4;

// The line cycle: offsets in seconds of the ten logged steps within one
// resistor's cycle, and the logged line time per resistor.
constexpr float time1[10] = {0.0f, 0.1f, 0.2f, 0.3f, 0.4f, 0.42f, 0.44f, 0.45f, 0.75f, 10.5f};
constexpr float kCyclePeriod = 13.5f;

// Measured voltages: eleven of them, from the base up in steps of 1.4 / 10.
constexpr double kVoltageBase = 3.43;
constexpr double kVoltageStep = 1.4;
constexpr float kVoltageStepDivisor = 10.0f;
constexpr int kVoltageCount = 11;
constexpr double kCodeStep = 0.005585;   // volts per unit of the converter code

// The lookup table of measured voltages; index 0 is not used.
constexpr int kTableSize = 257;
constexpr float kTableStart = 3.43f;
constexpr double kTableStep = 0.01;
// A table entry matches a voltage when it lies within half a step of it: the
// lookup then finds the one entry nearest to the voltage.
constexpr double kTableMatch = kTableStep / 2;

constexpr int kCodeDigits = 8;
constexpr unsigned kCodePause = 2000;       // ms before each code output
constexpr unsigned kAfterFirstCode = 500;   // ms
constexpr unsigned kRejectPause = 30;       // ms
constexpr unsigned kBeforeNextCycle = 1350; // ms
constexpr int16 kRejectsToStop = 5;

// The graph: Upz at the vertical axis, and the abscissa of the curve.
constexpr double kAxisUpz = 3.4;
constexpr float kCurveStart = 3.4f;
constexpr double kCurveEnd = 4.83;
constexpr double kCurveStep = 0.07;
constexpr float kLowLabelAt = 3.4f;     // voltage of the lower value label
constexpr float kHighLabelOf = 4.83f;   // voltage of the upper value label's text
constexpr float kHighLabelAt = 4.87f;   // voltage that places the upper value label

// Menus and screens nest without end in principle, each level keeping its
// screen's state on the stack. At most kMaxMenus menus are open at once. A
// menu that would be one more is not shown: it takes the key that would have
// opened it, if one waits, and returns at once, as an invalid choice does. So
// at the bound a key during a line run is dropped and the run goes on, and a
// stop message, graph or credit closes after its key, and with it everything
// down to the most recently paused line run (or the program ends).
constexpr int kMaxMenus = 64;
int open_menus = 0;   // the one program-wide value: the depth of the nesting

class MenuLevel {
public:
    MenuLevel() { ++open_menus; }
    ~MenuLevel() { --open_menus; }
    MenuLevel(const MenuLevel&) = delete;
    MenuLevel& operator=(const MenuLevel&) = delete;
    bool beyond_bound() const { return open_menus > kMaxMenus; }
};

void menu();

// --- The line -------------------------------------------------------------

// Writes the eight base-2 digits of `ch`, most significant first, after a tab
// and a pause.
void dec2bin(int16 ch)
{
    int16 buf[kCodeDigits];
    for (int i = kCodeDigits - 1; i >= 0; --i) {
        buf[i] = static_cast<int16>(ch % 2);
        ch = static_cast<int16>(ch / 2);
    }
    std::printf("\t");
    delay(kCodePause);
    for (const int16 digit : buf)
        std::printf("%d", digit);
}

// Bisects entries 1 to 256 of massiv_Unz for `upz` and writes `cap_dec` once
// through dec2bin at the first probe that matches.
void bientr(float upz, const float* massiv_Unz, int16 cap_dec)
{
    int low = 1;
    int high = kTableSize - 1;
    while (low <= high) {
        const int middle = (low + high) / 2;
        const float probe = massiv_Unz[middle];
        if (std::fabs(static_cast<double>(probe) - upz) < kTableMatch) {
            dec2bin(cap_dec);
            return;
        }
        if (probe > upz)
            high = middle - 1;
        else
            low = middle + 1;
    }
}

void fill_table(float* massiv_Unz)
{
    massiv_Unz[1] = kTableStart;
    for (int j = 2; j < kTableSize; ++j)
        massiv_Unz[j] = static_cast<float>(massiv_Unz[j - 1] + kTableStep);
}

// Logged line time of step s of the cycle of resistor `resistor`.
double line_time(int s, int16 resistor)
{
    return static_cast<double>(time1[s]) + static_cast<double>(kCyclePeriod) * resistor;
}

// A step line of the log, followed by its label.
void step_line(int s, int16 resistor, const char* label)
{
    std::printf("\n  %0.2f    %s", line_time(s, resistor), label);
}

// The resistor number: the label goes to row 25, and the line feed after the
// number scrolls both up to row 24.
void show_resistor_number(int16 resistor)
{
    textcolor(kYellow);
    gotoxy(5, 24);
    cprintf("\n            Nomer rezistora  ");
    std::printf("%d\n", resistor + 1);
}

// Steps 4 to 6 of the log: the measured voltage, converted to a code that is
// written twice directly and once through the table lookup, and the time each
// writing took on the calendar clock.
void measure(int16 resistor)
{
    const int n = pc::random(kVoltageCount);
    const float upz = static_cast<float>(n * kVoltageStep / kVoltageStepDivisor + kVoltageBase);
    const std::time_t firsta = pc::time(nullptr);
    step_line(4, resistor, "  Pusk ACP  Unz=");
    std::printf("%0.3f", upz);
    step_line(5, resistor, "  Raschet  Uypr            ");
    step_line(6, resistor, "  Vidaca Uupr na CAP: ");

    const float dif = static_cast<float>(upz - kVoltageBase);
    const auto cap_dec = static_cast<int16>(dif / kCodeStep);
    dec2bin(cap_dec);
    delay(kAfterFirstCode);
    const std::time_t seconda = pc::time(nullptr);

    float massiv_Unz[kTableSize] = {};
    fill_table(massiv_Unz);
    const std::time_t first = pc::time(nullptr);
    dec2bin(cap_dec);
    const std::time_t first1 = pc::time(nullptr);
    bientr(upz, massiv_Unz, cap_dec);
    const std::time_t second1 = pc::time(nullptr);
    const std::time_t second = pc::time(nullptr);

    std::printf("\n\t\t\t              %f s", pc::difftime(seconda, firsta));
    std::printf("\t%f s", pc::difftime(second, first));
    std::printf("    %f s", pc::difftime(second1, first1));
}

struct Counts {
    int16 goden = 0;   // good resistors so far in this run
    int16 brak = 0;    // rejects so far in this run
    int16 brak_ = 0;   // rejects in a row
};

// Draws the verdict, counts it and writes it after "RESISTOR - ".
void judge(Counts& counts)
{
    const int16 percent30 = static_cast<int16>(pc::random(5));
    const int16 kr = static_cast<int16>(pc::random(5));
    if (percent30 != 0 && kr != 0) {
        ++counts.goden;
        counts.brak_ = 0;
        std::printf("GODNII");
    } else {
        ++counts.brak;
        ++counts.brak_;
        textcolor(kLightRed);
        cprintf("BRAKOVANNII");
        delay(kRejectPause);
    }
}

void show_counts(const Counts& counts)
{
    gotoxy(60, 24);
    textcolor(kWhite);
    cprintf("GODEN: %d", counts.goden);
    gotoxy(70, 24);
    textcolor(kLightRed);
    cprintf("BRAK:  %d", counts.brak);
    textcolor(kWhite);
}

// One resistor's cycle, from its number to the running totals.
void cycle(int16 resistor, Counts& counts)
{
    show_resistor_number(resistor);
    gotoxy(5, 1);
    std::printf("\r╔═══════════Upravliaushaia EVM═══════════╗");
    step_line(0, resistor, "  Zapusk   EMC");
    step_line(1, resistor, "  Zapusk   EMZ");
    step_line(2, resistor, "  Sbros  EMC");
    step_line(3, resistor, "  Sbros  EMZ");
    measure(resistor);
    step_line(7, resistor, "");
    step_line(8, resistor, "  Pusk EMM");
    std::printf("\n  %0.2f   ", line_time(9, resistor));
    std::printf("   RESISTOR - ");
    judge(counts);
    std::printf("\n\r╚════════════════════════════════════════╝");
    show_counts(counts);
}

// The stop message after five rejects in a row; any key leads to the menu.
void stop_line()
{
    clrscr();
    gotoxy(1, 2);
    cprintf(" Proizoshlo izgotovlenie 5 podriad brakovannix rezistora");
    gotoxy(1, 3);
    cprintf("                  Sistema otkliuchena");
    gotoxy(1, 4);
    cprintf("           Nazhmite Enter dlia vihoda v Menu    ");
    getch();
    menu();
}

// Runs the line until five rejects in a row. A key waiting at the start of a
// cycle opens the menu inside the run; when that menu returns, the cycle goes
// on over whatever the screen shows.
void work()
{
    Counts counts;
    clrscr();
    pc::randomize();
    for (int16 resistor = 0;; ++resistor) {
        if (kbhit())
            menu();
        cycle(resistor, counts);
        if (counts.brak_ == kRejectsToStop) {
            stop_line();
            return;
        }
        delay(kBeforeNextCycle);
        clrscr();
    }
}

// --- The graph ------------------------------------------------------------

// Control voltage for the measured voltage `upz`.
double uupr(float upz)
{
    const double u = upz;
    const double fall = 5.0f - u;            // 5 - U
    const double load = 5.0f - 1.001 * u;    // 5 - 1.001 U
    const double root = std::sqrt(0.01 * fall * fall + 0.100962304 * u * load);
    return 600 * (0.1 * fall + root) / (138.16 * load);
}

// Pixel column of a voltage given by its distance from the vertical axis.
int plot_x(double from_axis) { return static_cast<int>(from_axis * 300 + 40); }
int plot_y(float upz) { return static_cast<int>(440 - 40 * uupr(upz)); }
int label_y(float upz) { return static_cast<int>(450 - 40 * uupr(upz)); }

void draw_axes()
{
    setcolor(kWhite);
    line(40, 440, 40, 40);
    line(40, 440, 600, 440);
    line(40, 40, 20, 57);
    line(40, 40, 57, 57);
    line(600, 440, 585, 425);
    line(600, 440, 585, 455);
}

void draw_curve()
{
    setcolor(kRed);
    float upz = kCurveStart;
    while (upz < kCurveEnd) {
        const auto next = static_cast<float>(upz + kCurveStep);
        line(plot_x(upz - kAxisUpz), plot_y(upz), plot_x(upz - kAxisUpz + kCurveStep), plot_y(next));
        upz = next;
    }
}

// `value` with three significant digits in the shortest general form
// (2.4954 -> "2.5", 7.9224 -> "7.92"). Returns the length of the whole text,
// which is longer than `str` holds only for values far outside the graph.
int gcvt3(double value, char (&str)[8])
{
    return std::snprintf(str, sizeof str, "%.3g", value);
}

void draw_texts()
{
    setcolor(kWhite);
    outtextxy(44, 40, "Uupr,B");
    setcolor(kRed);
    outtextxy(100, 460, "Press ENTER to go to Menu");
    setcolor(kWhite);
    outtextxy(590, 460, "Upz,B");
    outtextxy(40, 450, "3.4");
    outtextxy(474, 450, "4.83");
    char str[8];
    gcvt3(uupr(kLowLabelAt), str);
    outtextxy(44, label_y(kLowLabelAt), str);
    gcvt3(uupr(kHighLabelOf), str);
    outtextxy(44, label_y(kHighLabelAt), str);
}

// Draws the graph of Uupr(Upz); any key closes it and leads to the menu.
void grafic()
{
    clrscr();
    std::puts("\n         Uupr = f(Upz)");
    int driver = DETECT;
    int mode = 0;
    initgraph(&driver, &mode, "");
    draw_axes();
    draw_curve();
    draw_texts();
    getch();
    closegraph();
    menu();
}

// --- The menu -------------------------------------------------------------

// The credit: three lines centred on one another; any key leads to the menu.
void about()
{
    clrscr();
    textcolor(kCyan);
    gotoxy(23, 11);
    cprintf("Resistor production line control");
    gotoxy(23, 12);
    cprintf("    a control computer model");
    gotoxy(23, 13);
    cprintf("    made by the pcsuite team");
    getch();
    menu();
}

void show_menu()
{
    clrscr();
    textcolor(kLightRed);
    cprintf("\n\n\n\n\n\n\n");
    cprintf("\n\r               ╔════════════════════════════════════════════════╗");
    cprintf("\n\r               ║  Zapusk upravliaushei EVM               1      ║");
    cprintf("\n\r               ║  Graphic Uypr(Upz)                      2      ║");
    cprintf("\n\r               ║  Exit                                   3      ║");
    cprintf("\n\r               ║  About                                  4      ║");
    cprintf("\n\r               ╚════════════════════════════════════════════════╝");
    cprintf("\n\r                 Vvedite nomer operacii────────────────────> ");
}

// Shows the menu and carries out the choice. The first key is taken without
// echo; a number typed after it replaces it as the choice, and when no number
// can be read the key's code stays the choice.
void menu()
{
    const MenuLevel level;
    if (level.beyond_bound()) {
        if (kbhit())
            getch();
        return;
    }
    show_menu();
    auto pr = static_cast<int16>(getch());
    int16 typed = 0;
    if (std::scanf("%hi", &typed) == 1)
        pr = typed;
    switch (pr) {
    case kChoiceRun:
        work();
        break;
    case kChoiceGraph:
        grafic();
        break;
    case kChoiceExit:
        std::exit(1);
    case kChoiceAbout:
        about();
        break;
    default:
        break;
    }
}

}  // namespace

// The program ends when the first menu returns: after an invalid choice with
// no paused line run below it.
int main()
{
    clrscr();
    menu();
    return 0;
}
