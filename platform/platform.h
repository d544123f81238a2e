// Everything the portable logic reaches the operating system through.
#pragma once

#include "platform/dialogs.h"
#include "platform/elevation.h"
#include "platform/file_system.h"
#include "platform/payload_store.h"
#include "platform/registry.h"
#include "platform/shell.h"

namespace korvelle::platform {

struct Platform {
    FileSystem& files;
    Registry& registry;
    PayloadStore& payloads;
    Shell& shell;
    FileDialog& fileDialog;
    Elevation& elevation;
};

}  // namespace korvelle::platform
