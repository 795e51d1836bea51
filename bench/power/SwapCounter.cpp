// Loaded into a program with LD_PRELOAD, this stands in for SDL_GL_SwapWindow: it adds one
// to a counter kept in the file that QUINTARO_SWAP_COUNTER names (eight bytes, shared with
// the benchmark that reads it), then presents through SDL's own function. So the
// presented pictures of any build of the game can be counted, without its help.

#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <dlfcn.h>
#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

namespace {

std::atomic<std::uint64_t>* openCounter() {
    const char* file = std::getenv("QUINTARO_SWAP_COUNTER");
    if (!file) return nullptr;
    const int fd = open(file, O_RDWR);
    if (fd < 0) return nullptr;
    void* shared = mmap(nullptr, sizeof(std::uint64_t), PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
    close(fd);
    return shared == MAP_FAILED ? nullptr : static_cast<std::atomic<std::uint64_t>*>(shared);
}

} // namespace

extern "C" void SDL_GL_SwapWindow(void* window) {
    using Swap = void (*)(void*);
    static const auto real = reinterpret_cast<Swap>(dlsym(RTLD_NEXT, "SDL_GL_SwapWindow"));
    static std::atomic<std::uint64_t>* const counter = openCounter();
    if (counter) counter->fetch_add(1, std::memory_order_relaxed);
    if (real) real(window);
}
