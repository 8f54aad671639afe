// How many pictures are decoded at once: as many as the cores this process may
// run on, never more than there are pictures, or as many as the user asks for.
#pragma once

#include <cstddef>

namespace tavistry {

// The processors this process may run on now (its CPU affinity, which taskset
// and container limits narrow), at least 1.
std::size_t UsableCores();

// The workers for pictures pictures: requested, or UsableCores() when
// requested is 0, capped by pictures and at least 1.
std::size_t WorkerCount(std::size_t requested, std::size_t pictures);

}  // namespace tavistry
