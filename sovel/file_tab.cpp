// FILE_TAB: the file opener, the table painter, the timed message, the table
// copier and the labelled line fetch.

#include "file_tab.h"

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>

#include "ekran.h"
#include "inp_klaw.h"
#include "pc/console.h"
#include "rasnoe_.h"
#include "sound_.h"
#include "str_zif.h"

std::FILE* F_PRIEMNIK = nullptr;
char Kluch[13] = "НАЧ.ИМЯ_.???";

namespace {

constexpr int kLineBuffer = 80;   // one read takes at most 79 characters
constexpr int kLabel = 8;         // labels and markers compare 8 characters
constexpr int kSlotColumns = 80;
constexpr int kSlotRows = 25;
constexpr int kSlotBytes = 4000;

constexpr const char* kFileEnd = "Файл_зак";
constexpr const char* kTableEnd = "Конец_та";

// The full name of the open receiver: Kluch holds only its first 12 characters.
std::string receiver_name;

// ---- Text mode ----------------------------------------------------------
// A text-mode stream over a file: a CR LF pair reads as one "\n" (the
// system's files came with CR LF; LF alone reads as it is). Writes pass
// through unchanged and reach the file at once.

struct Text_file {
    std::FILE* raw;
    off64_t pos;   // offset in the translated stream
};

ssize_t text_read(void* cookie, char* buf, std::size_t size) {
    auto& f = *static_cast<Text_file*>(cookie);
    std::size_t n = 0;
    while (n < size) {
        int c = std::getc(f.raw);
        if (c == EOF) break;
        if (c == '\r') {
            const int next = std::getc(f.raw);
            if (next == '\n') c = '\n';
            else if (next != EOF) std::ungetc(next, f.raw);
        }
        buf[n++] = static_cast<char>(c);
    }
    if (n == 0 && std::ferror(f.raw) != 0) return -1;
    f.pos += static_cast<off64_t>(n);
    return static_cast<ssize_t>(n);
}

ssize_t text_write(void* cookie, const char* buf, std::size_t size) {
    auto& f = *static_cast<Text_file*>(cookie);
    const std::size_t n = std::fwrite(buf, 1, size, f.raw);
    f.pos += static_cast<off64_t>(n);
    return std::fflush(f.raw) == 0 ? static_cast<ssize_t>(n) : 0;   // 0 tells the stream of an error
}

// Positions are counted in the translated stream: a seek reads forward from
// the start of the file. The reader only ever rewinds.
int text_seek(void* cookie, off64_t* offset, int whence) {
    auto& f = *static_cast<Text_file*>(cookie);
    off64_t target = *offset;
    if (whence == SEEK_CUR) target += f.pos;
    else if (whence != SEEK_SET) target = -1;
    if (target < 0) {
        errno = EINVAL;
        return -1;
    }
    if (target != f.pos) {
        if (std::fseek(f.raw, 0, SEEK_SET) != 0) return -1;
        f.pos = 0;
        char skip[256];
        while (f.pos < target) {
            const auto want = static_cast<std::size_t>(std::min<off64_t>(target - f.pos, sizeof skip));
            if (text_read(cookie, skip, want) <= 0) break;
        }
    }
    *offset = f.pos;
    return 0;
}

int text_close(void* cookie) {
    auto* f = static_cast<Text_file*>(cookie);
    const int result = std::fclose(f->raw);
    delete f;
    return result;
}

bool is_directory(const char* path) {
    struct stat st {};
    return stat(path, &st) == 0 && S_ISDIR(st.st_mode);
}

// ---- Lines and fields ---------------------------------------------------

bool begins(const char* line, const char* label) { return std::strncmp(line, label, kLabel) == 0; }

bool read_line(std::FILE* f, char* line) { return std::fgets(line, kLineBuffer, f) != nullptr; }

// Reads lines until one begins with the label. False at a line beginning
// with "Файл_зак", or at the end of a file that has none.
bool find_label(std::FILE* f, const char* label, char* line) {
    while (read_line(f, line)) {
        if (begins(line, kFileEnd)) return false;
        if (begins(line, label)) return true;
    }
    return false;
}

// The two-character number at positions pos and pos + 1 (from 1) of a line;
// characters beyond the line's text read as spaces.
int field(const char* line, int pos) {
    const std::size_t length = std::strcspn(line, "\n");
    char text[3] = {' ', ' ', '\0'};
    for (std::size_t k = 0; k < 2; ++k) {
        const std::size_t at = static_cast<std::size_t>(pos - 1) + k;
        if (at < length) text[k] = line[at];
    }
    return SZI_(text, 2);
}

void read_key() {
    if (pc::getch() == 0) pc::getch();
}

// ---- Failures -------------------------------------------------------------

// The file is closed before the key is waited for: the wait may be the end.
[[noreturn]] void missing_label(std::FILE* f, const char* Tabl) {
    std::fclose(f);
    CLRSCR_Ekran(0);
    pc::gotoxy(11, 11);
    std::printf("Таблицы с наименованием     %s    НЕТ !!!", Tabl);
    Sig_(4, 5, 0);
    read_key();
    pc::quit(1);
}

// A table that runs into "Файл_зак" or into the end of the file. With
// keep_screen the screen under the message comes back before the end.
[[noreturn]] void missing_end(std::FILE* f, const char* Tabl, bool keep_screen) {
    std::fclose(f);
    if (keep_screen) MVK_('Z', 1);
    CLRSCR_Ekran(0);
    pc::gotoxy(11, 11);
    std::printf("Таблица      %s   не имеет завершения  -  \"Конец_таблицы\"!!!", Tabl);
    Sig_(4, 5, 0);
    read_key();
    if (keep_screen) MVK_('V', 1);
    pc::quit(1);
}

// ---- Drawing into a slot ----------------------------------------------------

// Writes the characters text[0..n) into the character bytes of slot s from
// column x of row r on (both from 1). A text running past the row goes on in
// the next, as the slot is linear; nothing is written past the slot's end,
// nor past the cell memory: a save level deeper than the slots (s 8 and on)
// has no slot, or only the start of one.
void put_chars(int s, int x, int r, const char* text, std::size_t n) {
    if (s < 0) return;
    const std::size_t slot = static_cast<std::size_t>(s) * kSlotBytes;
    const std::size_t first = static_cast<std::size_t>((r - 1) * kSlotColumns + (x - 1));
    std::uint8_t* memory = pc::video_memory();
    for (std::size_t k = 0; k < n && first + k < kSlotBytes / 2; ++k) {
        const std::size_t at = slot + (first + k) * 2;
        if (at >= pc::kVideoMemorySize) break;
        memory[at] = static_cast<std::uint8_t>(text[k]);
    }
}

// Colours w x h cells of slot s from column x, row y (from 1), clipped to the
// slot's 80 x 25 cells.
void colour(int x, int y, int w, int h, int fg, int bg, int s) {
    const int left = std::max(x, 1);
    const int top = std::max(y, 1);
    const int right = std::min(x + w, kSlotColumns + 1);
    const int bottom = std::min(y + h, kSlotRows + 1);
    if (right > left && bottom > top) Pr_Zw(left - 1, top - 1, right - left, bottom - top, fg, bg, s);
}

// The two rectangles of an end line's colour fields over the table's body of
// Max - 1 columns and H_T rows from (X, Y).
void colour_table(const char* end_line, int s, int X, int Y, int Max, int H_T) {
    const int dx = field(end_line, 31);
    const int dy = field(end_line, 35);
    colour(X, Y, Max - 1, H_T, field(end_line, 23), field(end_line, 27), s);
    colour(X + dx, Y + dy, Max - 1 - 2 * dx, H_T - 2 * dy, field(end_line, 39), field(end_line, 43), s);
}

}  // namespace

std::FILE* Open_text(const char* s, char R) {
    if (is_directory(s)) return nullptr;
    const char mode[] = {R, '+', 't', '\0'};
    const char* opened = mode;
    std::FILE* raw = std::fopen(s, mode);
    if (raw == nullptr && R == 'r') {
        opened = "rt";
        raw = std::fopen(s, opened);
    }
    if (raw == nullptr) return nullptr;
    auto* cookie = new Text_file{raw, 0};
    std::FILE* text = fopencookie(cookie, opened, cookie_io_functions_t{text_read, text_write, text_seek, text_close});
    if (text == nullptr) text_close(cookie);
    return text;
}

std::FILE* Open_file(const char* s, char R, std::int16_t Err) {
    if (std::FILE* f = Open_text(s, R)) {
        END = 1;
        return f;
    }
    MVK_statik('Z');
    CLRSCR(0, 7);
    pc::gotoxy(23, 11);
    std::printf("Не могу открыть файл  \"%s\" ", s);
    Sig_(2, 10, 0);
    read_key();
    MVK_statik('V');
    if (Err == 0) pc::quit(0);
    END = 0;
    return nullptr;
}

int W_Tabl_(const char* Tabl, const char* Fail) {
    std::FILE* f = Open_file(Fail, 'r', 0);
    char line[kLineBuffer];
    if (!find_label(f, Tabl, line)) missing_label(f, Tabl);

    // The format asks for X and Y of at least 1: a first character before the
    // table's row would fall outside it.
    const int X = std::max(field(line, 30), 1);
    const int Y = std::max(field(line, 38), 1);
    const bool clear = std::strlen(line) >= 64 && line[63] == 'Y';

    const int s = MVK_statik('Z');
    if (clear) CLRSCR_Ekran(s);
    int Max = 0;
    int H_T = 0;
    std::size_t n = 0;
    for (int r = Y;; ++r) {
        if (!read_line(f, line)) missing_end(f, Tabl, false);
        n = std::strlen(line);
        if (begins(line, kTableEnd) || r > kSlotRows) break;
        Max = std::max(Max, static_cast<int>(n));
        ++H_T;
        if (n > 0) line[n - 1] = '\0';
        put_chars(s, X, r, line, n);
        if (begins(line, kFileEnd)) missing_end(f, Tabl, false);
    }
    std::fclose(f);
    if (n >= 16) colour_table(line, s, X, Y, Max, H_T);
    return MVK_statik('V');
}

int Soob_W_Tabl_(const char* Tabl, const char* File, std::int16_t Powt, std::int16_t temp, std::int16_t dlit,
                 char G) {
    MVK_statik('Z');
    W_Tabl_(Tabl, File);
    Sig_(Powt, temp, 0);
    if (G != 'g') {
        DELAY(dlit);
        MVK_statik('V');
        return 0;
    }
    Klaw_(G, 10, '~', 'L');
    MVK_statik('V');
    DELAY(255);
    pc::nosound();
    return G;
}

void F_Tabl_(const char* Fail_Pri, const char* Fail_Per, const char* Tabl, char* c) {
    // The whole name is compared: two long names that share their first 12
    // characters are two receivers.
    if (F_PRIEMNIK == nullptr || receiver_name != Fail_Pri) {
        if (F_PRIEMNIK != nullptr) std::fclose(F_PRIEMNIK);
        F_PRIEMNIK = Open_file(Fail_Pri, 'w', 0);
        receiver_name = Fail_Pri;
        Kop(Kluch, Fail_Pri);
        std::fputs("/*\n", F_PRIEMNIK);
    }

    std::FILE* f = Open_file(Fail_Per, 'r', 0);
    if (!find_label(f, Tabl, c)) missing_label(f, Tabl);
    for (;;) {
        if (!read_line(f, c)) missing_end(f, Tabl, true);
        if (begins(c, kTableEnd)) {
            read_line(f, c);
            break;
        }
        std::fputs(c, F_PRIEMNIK);
        if (begins(c, kFileEnd)) missing_end(f, Tabl, true);
        if (begins(c, Tabl)) break;
    }
    std::fflush(F_PRIEMNIK);
    std::fclose(f);
}

void Str_FORM(const char* Metka, const char* Name_Otkuda, char* sts) {
    std::FILE* f = Open_file(Name_Otkuda, 'r', 0);
    do {
        if (!read_line(f, sts)) {
            std::fclose(f);
            CLRSCR(0, 7);
            pc::gotoxy(11, 11);
            std::printf("Метка \"%s\"  в файле \"%s\" не обнаружена", Metka, Name_Otkuda);
            read_key();
            pc::quit(0);
        }
    } while (!begins(sts, Metka));
    if (!read_line(f, sts)) sts[0] = '\0';   // the label on the last line: nothing follows
    std::fclose(f);
}
