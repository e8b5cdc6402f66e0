// The shared picture: a memory file mapped by both sides.
#include "backends/channel/shared_picture.hpp"

#include <sys/mman.h>
#include <unistd.h>

namespace biosrt {
namespace {

// Maps one PictureMemory over a descriptor with MAP_SHARED, so that both processes see each
// other's writes. create() makes and sizes a new memory file, while map() expects a descriptor
// that already has its size. A SharedPicture owns the mapping and the descriptor; a move leaves -1
// and null behind, which release() skips, so each is given back once.
PictureMemory* map_memory(int fd) {
    void* memory =
        ::mmap(nullptr, sizeof(PictureMemory), PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
    return memory == MAP_FAILED ? nullptr : static_cast<PictureMemory*>(memory);
}

}  // namespace

std::optional<SharedPicture> SharedPicture::create() {
    // Closed on exec: the window opens it to the one program it hands it to.
    const int fd = ::memfd_create("biosrt-picture", MFD_CLOEXEC);
    if (fd < 0) {
        return std::nullopt;
    }
    PictureMemory* memory = nullptr;
    // A new memory file has length 0, and touching a mapped page past the end of its file raises
    // SIGBUS, so the size is set first.
    if (::ftruncate(fd, sizeof(PictureMemory)) != 0 || (memory = map_memory(fd)) == nullptr) {
        ::close(fd);
        return std::nullopt;
    }
    return SharedPicture(fd, memory);
}

std::optional<SharedPicture> SharedPicture::map(int fd) {
    PictureMemory* memory = map_memory(fd);
    if (memory == nullptr) {
        // The descriptor stays open and with the caller here; once the map succeeds, the returned
        // object closes it.
        return std::nullopt;
    }
    return SharedPicture(fd, memory);
}

SharedPicture::SharedPicture(SharedPicture&& other) noexcept
    : fd_(other.fd_), memory_(other.memory_) {
    other.fd_ = -1;
    other.memory_ = nullptr;
}

SharedPicture& SharedPicture::operator=(SharedPicture&& other) noexcept {
    if (this != &other) {
        release();
        fd_ = other.fd_;
        memory_ = other.memory_;
        other.fd_ = -1;
        other.memory_ = nullptr;
    }
    return *this;
}

SharedPicture::~SharedPicture() {
    release();
}

void SharedPicture::release() {
    if (memory_ != nullptr) {
        ::munmap(memory_, sizeof(PictureMemory));
    }
    if (fd_ >= 0) {
        ::close(fd_);
    }
}

}  // namespace biosrt
