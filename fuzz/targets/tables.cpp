// The tutor's labelled tables: any text as the data file, read by the table
// painter (W_Tabl_, and as a message Soob_W_Tabl_), the table copier
// (F_Tabl_) and the labelled line fetch (Str_FORM), for one of the tutor's
// labels or one of the input's own. A missing label or end asks for a key,
// which comes from the input.
//
// Input: the operation, the number of saved screens it is shown over (the
// save level, past the six slots up to 255), the label (a byte: one of the tutor's, or 0x80 and more: the
// next 8 bytes), the number of keys and the keys, the data file.
#include <iterator>
#include <string>

#include "ekran.h"
#include "file_tab.h"
#include "harness.h"
#include "sovel.h"
#include "tutor.h"

namespace {

constexpr const char* kLabels[] = {
    "Автор___", "Помощь__", "Помощь_1", "Половина", "Подкл_ТФ", "Под_Ф_ск", "Возвр_ТФ", "Оглавлен",
    "НЕТ_Отка", "НЕТ___ТФ", "НЕТ_подк", "ПодНЕзав", "НЕТ_СкСт", "Экран_СВ", "Экран_НЗ", "Крыша_СВ",
    "Дно_Сниз", "Прев_дли", "Эксп_ПрФ", "НЕТ_ЭтПр", "НЕТ_incl", "НЕ_Запис", "Файл_зак", "Конец_та",
};

constexpr const char* kData = "data.txt";
constexpr const char* kReceiver = "receiver.txt";

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::Input in(data, size);
    const std::uint8_t op = in.byte();
    const int depth = in.byte();
    const std::uint8_t which = in.byte();
    const std::string label(which < 0x80 ? kLabels[which % std::size(kLabels)] : std::string(in.take(8)));
    const std::string keys(in.take(in.byte() % 8));

    fuzz::scratch::clear();
    fuzz::tutor::reset();
    // Operations 128 and on find no data file: its error asks for a key.
    if (op < 128) fuzz::scratch::write(kData, in.rest());

    for (int k = 0; k < depth; ++k) MVK_statik('Z');
    switch (op % 5) {
    case 0: fuzz::run(keys, [&] { W_Tabl_(label.c_str(), kData); }); break;
    case 1: fuzz::run(keys, [&] { Soob_W_Tabl_(label.c_str(), kData, 2, 1, 300, 'N'); }); break;
    case 2: fuzz::run(keys, [&] { Soob_W_Tabl_(label.c_str(), kData, 1, 1, 0, 'g'); }); break;
    case 3:
        fuzz::run(keys, [&] {
            char c[80];
            F_Tabl_(kReceiver, kData, label.c_str(), c);
            F_Tabl_(kReceiver, kData, label.c_str(), c);   // appended to the open receiver
        });
        break;
    default:
        fuzz::run(keys, [&] {
            char sts[80];
            Str_FORM(label.c_str(), kData, sts);
        });
        break;
    }
    return 0;
}
