// The host's failures: a one-line reason for the user or the test log.
#pragma once

#include <stdexcept>

namespace vst3host {

class HostError : public std::runtime_error {
public:
  using std::runtime_error::runtime_error;
};

}  // namespace vst3host
