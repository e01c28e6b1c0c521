// Unit tests link this in place of the tool's fail: a failure returns control
// to the test with the message instead of ending the process.
#pragma once

#include <functional>
#include <optional>
#include <string>

/// Runs `step`; gives the formatted message when it failed, nullopt when it returned.
std::optional<std::string> failure_of(const std::function<void()>& step);
