#include "engine/core/SharedLibrary.h"

#include <dlfcn.h>

namespace eng {

SharedLibrary::SharedLibrary(const char* soname) {
    // RTLD_LOCAL: its symbols stay its own, so nothing else binds to them by accident.
    handle_ = dlopen(soname, RTLD_NOW | RTLD_LOCAL);
    if (!handle_) {
        const char* why = dlerror();
        error_ = why ? why : std::string("cannot open ") + soname;
    }
}

SharedLibrary::~SharedLibrary() {
    if (handle_)
        dlclose(handle_);
}

void* SharedLibrary::Address(const char* symbol) {
    if (!handle_)
        return nullptr;
    dlerror();
    void* p = dlsym(handle_, symbol);
    if (!p) {
        const char* why = dlerror();
        error_ = why ? why : std::string("no symbol ") + symbol;
    }
    return p;
}

} // namespace eng
