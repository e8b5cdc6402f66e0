// A window module's export is a WindowModule object in the module itself, whose version and
// open function lie in the module too, as the loader's symbol table and maps tell.
#include "app/window_module_entry.hpp"

#include <biosrt/biosrt.h>

#include <dlfcn.h>
#include <link.h>

#include <cstring>

namespace biosrt {
namespace {

constexpr std::size_t kLongestVersion = 32;  // of any version a message names

// Whether `address` lies in the object loaded at `base`.
bool in_module(const void* address, const void* base) {
    Dl_info info{};
    return address != nullptr && dladdr(address, &info) != 0 && info.dli_fbase == base;
}

}  // namespace

WindowModuleEntry window_module_entry(void* handle, const std::string& file) {
    WindowModuleEntry result;
    const void* symbol = dlsym(handle, kWindowModuleSymbol);
    if (symbol == nullptr) {
        result.error = file + " is no window module: it has no " + kWindowModuleSymbol;
        return result;
    }
    Dl_info info{};
    void* found = nullptr;
    const bool known = dladdr1(symbol, &info, &found, RTLD_DL_SYMENT) != 0 && found != nullptr;
    const auto* entry = static_cast<const ElfW(Sym)*>(found);
    // ST_TYPE is the low nibble of st_info in 32- and 64-bit symbols alike.
    if (!known || ELF64_ST_TYPE(entry->st_info) != STT_OBJECT ||
        entry->st_size != sizeof(WindowModule)) {
        result.error = file + " is no window module: its " + kWindowModuleSymbol +
                       " is not a window module's table";
        return result;
    }
    const auto* module = static_cast<const WindowModule*>(symbol);
    if (!in_module(module->biosrt_version, info.dli_fbase) ||
        !in_module(reinterpret_cast<const void*>(module->open), info.dli_fbase)) {
        result.error = file + " is no window module: its " + kWindowModuleSymbol +
                       " names no version or no open function of its own";
        return result;
    }
    const std::string version(module->biosrt_version,
                              strnlen(module->biosrt_version, kLongestVersion));
    if (version != BIOSRT_VERSION) {
        result.error =
            file + " is of biosrt " + version + ", this program of biosrt " + BIOSRT_VERSION;
        return result;
    }
    result.module = module;
    return result;
}

}  // namespace biosrt
