// float_env.h: the floating-point environment the program runs in, for the length of a call.
// The program starts with the default one (x87: 64-bit significands, round to nearest, all
// exceptions masked; the same for SSE) and never changes it; a process hosting the library
// may have (fesetround, an x87 precision of 53 bits), which would change the bits of every
// result. The caller's environment, flags included, comes back when the call ends.
#pragma once

#include <cfenv>

namespace equalg::library {

class DefaultFloatEnv {
 public:
  DefaultFloatEnv() {
    std::fegetenv(&saved_);
    std::fesetenv(FE_DFL_ENV);
  }
  ~DefaultFloatEnv() { std::fesetenv(&saved_); }
  DefaultFloatEnv(const DefaultFloatEnv&) = delete;
  DefaultFloatEnv& operator=(const DefaultFloatEnv&) = delete;

 private:
  std::fenv_t saved_;
};

}  // namespace equalg::library
