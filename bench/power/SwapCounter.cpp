// Loaded into a program with LD_PRELOAD, this stands in for SDL_GL_SwapWindow: it adds one
// to a counter kept in the file that QUINTARO_SWAP_COUNTER names (sixteen bytes shared with
// the benchmark that reads them: the count, then a mark set once the library is loaded and
// has the file), then presents through SDL's own function. The presents that pass SDL's swap
// by (a swap with damage, a copy of part of the back buffer) are counted too: their functions,
// asked for through SDL_GL_GetProcAddress, are handed out wrapped. So the presented pictures
// of any build of the game can be counted, without its help, and a counter that never
// attached is told apart from a game that presented nothing.

#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <dlfcn.h>
#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

namespace {

// The benchmark looks for this in the second word.
constexpr std::uint64_t kAttached = 0x5155494e54415230ULL;

std::atomic<std::uint64_t>* openCounter() {
    const char* file = std::getenv("QUINTARO_SWAP_COUNTER");
    if (!file) return nullptr;
    const int fd = open(file, O_RDWR);
    if (fd < 0) return nullptr;
    void* shared = mmap(nullptr, 2 * sizeof(std::uint64_t), PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
    close(fd);
    if (shared == MAP_FAILED) return nullptr;
    auto* words = static_cast<std::atomic<std::uint64_t>*>(shared);
    words[1].store(kAttached, std::memory_order_relaxed);
    return words;
}

std::atomic<std::uint64_t>* counter() {
    static std::atomic<std::uint64_t>* const shared = openCounter();
    return shared;
}

// Attached at load, before the game's first picture.
[[gnu::constructor]] void attachAtLoad() { counter(); }

void count() {
    if (auto* shared = counter()) shared->fetch_add(1, std::memory_order_relaxed);
}

using CopySubBuffer = void (*)(void*, unsigned long, int, int, int, int);
using SwapWithDamage = unsigned (*)(void*, void*, const int*, int);
CopySubBuffer realCopySubBuffer = nullptr;
SwapWithDamage realSwapWithDamageKhr = nullptr;
SwapWithDamage realSwapWithDamageExt = nullptr;

void countedCopySubBuffer(void* display, unsigned long drawable, int x, int y, int width, int height) {
    count();
    realCopySubBuffer(display, drawable, x, y, width, height);
}
unsigned countedSwapWithDamageKhr(void* display, void* surface, const int* rects, int n) {
    count();
    return realSwapWithDamageKhr(display, surface, rects, n);
}
unsigned countedSwapWithDamageExt(void* display, void* surface, const int* rects, int n) {
    count();
    return realSwapWithDamageExt(display, surface, rects, n);
}

} // namespace

extern "C" void* SDL_GL_GetProcAddress(const char* name) {
    using Lookup = void* (*)(const char*);
    static const auto real = reinterpret_cast<Lookup>(dlsym(RTLD_NEXT, "SDL_GL_GetProcAddress"));
    void* found = real ? real(name) : nullptr;
    if (!found || !name) return found;
    if (std::strcmp(name, "glXCopySubBufferMESA") == 0) {
        realCopySubBuffer = reinterpret_cast<CopySubBuffer>(found);
        return reinterpret_cast<void*>(&countedCopySubBuffer);
    }
    if (std::strcmp(name, "eglSwapBuffersWithDamageKHR") == 0) {
        realSwapWithDamageKhr = reinterpret_cast<SwapWithDamage>(found);
        return reinterpret_cast<void*>(&countedSwapWithDamageKhr);
    }
    if (std::strcmp(name, "eglSwapBuffersWithDamageEXT") == 0) {
        realSwapWithDamageExt = reinterpret_cast<SwapWithDamage>(found);
        return reinterpret_cast<void*>(&countedSwapWithDamageExt);
    }
    return found;
}

extern "C" void SDL_GL_SwapWindow(void* window) {
    using Swap = void (*)(void*);
    static const auto real = reinterpret_cast<Swap>(dlsym(RTLD_NEXT, "SDL_GL_SwapWindow"));
    count();
    if (real) real(window);
}
