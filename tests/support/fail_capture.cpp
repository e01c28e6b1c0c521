// A fail for unit tests: formats the message and jumps back to failure_of.
// The tool's code holds nothing that needs unwinding, so a jump is safe.
#include "fail_capture.h"

#include <csetjmp>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>

#include "driver/fail.h"

namespace {
std::jmp_buf* active = nullptr;
char message[1024];
}  // namespace

void fail(const char* format, ...) {
  va_list args;
  va_start(args, format);
  std::vsnprintf(message, sizeof message, format, args);
  va_end(args);
  if (active == nullptr) {
    std::fprintf(stderr, "fail outside failure_of: %s", message);
    std::abort();
  }
  std::longjmp(*active, 1);
}

std::optional<std::string> failure_of(const std::function<void()>& step) {
  std::jmp_buf here;
  std::jmp_buf* outer = active;
  active = &here;
  if (setjmp(here) != 0) {
    active = outer;
    return std::string(message);
  }
  step();
  active = outer;
  return std::nullopt;
}
