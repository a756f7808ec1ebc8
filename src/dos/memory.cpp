// The memory functions the compiler calls for copies and clearing of objects. The string
// instructions address with SI, DI and CX, which is all one 64 KiB segment needs.

#include <cstddef>

extern "C" {

void* memcpy(void* destination, const void* source, std::size_t size) {
    void* to = destination;
    __asm__ volatile("rep movsb" : "+D"(to), "+S"(source), "+c"(size) : : "memory");
    return destination;
}

void* memmove(void* destination, const void* source, std::size_t size) {
    auto* to = static_cast<unsigned char*>(destination);
    const auto* from = static_cast<const unsigned char*>(source);
    if (to <= from || to >= from + size) {
        return memcpy(destination, source, size);
    }
    // Overlapping with the destination above: copied from the last byte down.
    to += size - 1;
    from += size - 1;
    __asm__ volatile("std\n\trep movsb\n\tcld" : "+D"(to), "+S"(from), "+c"(size) : : "memory");
    return destination;
}

void* memset(void* destination, int value, std::size_t size) {
    void* to = destination;
    __asm__ volatile("rep stosb" : "+D"(to), "+c"(size) : "a"(value) : "memory");
    return destination;
}

} // extern "C"
