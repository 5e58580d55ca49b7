/*
 * Gives every back end the virtual destructor that deleting through the base needs.
 */
#include "display/DisplayBackend.h"

namespace platform {

DisplayBackend::~DisplayBackend() = default;

}  // namespace platform
