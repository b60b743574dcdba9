#include "speaker.h"

namespace pc::detail {

struct Speaker::Impl {};

void SquareWave::read_samples(std::int16_t* out, std::size_t count) {
    for (std::size_t i = 0; i < count; ++i) out[i] = 0;
}

std::unique_ptr<Speaker> Speaker::open() { return nullptr; }
Speaker::~Speaker() = default;
void Speaker::set_frequency(unsigned) {}

}  // namespace pc::detail
