#pragma once

#include <string>

namespace eng {

/// A shared library opened at run time rather than by the loader at program start, for the big
/// ones a player may never need in a run (the network's, the sound mixer's and what they pull in).
/// Closed when the object goes.
class SharedLibrary {
public:
    /// Opens `soname` (for example "libcurl.so.4"); `IsOpen` tells whether it worked, `Error` why not.
    explicit SharedLibrary(const char* soname);
    ~SharedLibrary();
    SharedLibrary(const SharedLibrary&) = delete;
    SharedLibrary& operator=(const SharedLibrary&) = delete;

    bool IsOpen() const { return handle_ != nullptr; }
    const std::string& Error() const { return error_; }

    /// Points `fn` at the library's function `symbol`; false (with `Error` set) when it has none.
    template <class F> bool Find(F& fn, const char* symbol) {
        fn = reinterpret_cast<F>(Address(symbol));
        return fn != nullptr;
    }

private:
    void* Address(const char* symbol);

    void* handle_ = nullptr;
    std::string error_;
};

} // namespace eng
