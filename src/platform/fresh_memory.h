// Memory that is about to be written as a whole. Each page of a large new
// block costs a fault of its own when it is first written, and on this
// kind of machine a fault costs more than filling the page: asking for
// all of them at once is cheaper.
#pragma once

#include <cstddef>

// Asks the system to back every whole page of [data, data + size) now, in
// one call. Changes no byte and never fails: where the system has no such
// call, or refuses it, the pages come as they are written.
void PrefaultForWriting(void* data, std::size_t size);
