/*
 * Closes the descriptor with the object and answers access questions from the requested bits.
 */
#include "kernel/FileObject.h"

#include <unistd.h>

#include "platform/kernel.h"

namespace platform {

FileObject::~FileObject() { close(fd_); }

bool FileObject::CanRead() const { return (access_ & GENERIC_READ) != 0; }

bool FileObject::CanWrite() const { return (access_ & GENERIC_WRITE) != 0; }

}  // namespace platform
