#include "platform/memory/memory_platform.h"

namespace korvelle::platform::memory {

// The file-system base is constructed first, so the desktop, the dialog and the
// elevated start may hold on to it.
MemoryPlatform::MemoryPlatform()
    : MemoryDesktop(static_cast<MemoryFileSystem&>(*this)),
      MemoryFileDialog(static_cast<MemoryFileSystem&>(*this)),
      MemoryElevation(static_cast<MemoryFileSystem&>(*this)) {}

Platform MemoryPlatform::platform() { return Platform{*this, *this, *this, *this, *this, *this}; }

}  // namespace korvelle::platform::memory
