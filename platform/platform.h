// Everything the portable logic reaches the operating system through.
#pragma once

#include "platform/desktop.h"
#include "platform/dialogs.h"
#include "platform/elevation.h"
#include "platform/file_system.h"
#include "platform/payload_store.h"
#include "platform/registry.h"

namespace korvelle::platform {

struct Platform {
    FileSystem& files;
    Registry& registry;
    PayloadStore& payloads;
    Desktop& desktop;
    FileDialog& fileDialog;
    Elevation& elevation;
};

}  // namespace korvelle::platform
